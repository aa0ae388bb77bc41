#include "link/VirtualParallelPort.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "link/DeviceFailure.h"
#include "link/IFCommon.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
// Opens an existing device for writing; never creates a file. Non-blocking, so that a FIFO without
// a reader fails instead of hanging and a device that stalls never holds up the window.
// A plain file is appended to, like a printer that keeps everything it was sent.
int openDevice(const QString& path) {
    return ::open(path.toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
}

} // namespace

VirtualParallelPort::VirtualParallelPort(IFCommon& port) : m_port(port) {}

VirtualParallelPort::~VirtualParallelPort() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void VirtualParallelPort::open() {
    // A reader that leaves a FIFO would otherwise end the process; the write reports EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    AppState& state = m_port.state();
    state.port.PortOpenFailed = true;
    const QString device = state.interface.lptDevice(state.interface.LptPort);
    if (m_fd < 0)
        m_fd = openDevice(device);
    state.port.ReceivedHex.clear();
    if (m_fd >= 0) {
        state.port.PortOpenFailed = false;
        return;
    }
    const DeviceFailure failure = DescribeDeviceFailure(device, SystemErrorText(errno), DeviceKind::Printer);
    m_port.log().WriteLog(QStringLiteral("Virtual Port Error! ") + failure.line());
    m_port.prompts().message(QStringLiteral("Virtual Port"),
                             QStringLiteral("Can not open the printer device.\r\nPlease check the printer "
                                            "port.\r\n\r\n") +
                                 failure.boxText(),
                             Prompts::Icon::Information);
}

bool VirtualParallelPort::stalled() const {
    pollfd entry{m_fd, POLLOUT, 0};
    return ::poll(&entry, 1, 0) == 0;
}

void VirtualParallelPort::send(const QByteArray& bytes) {
    if (m_fd < 0)
        return;
    const PortFlags& flags = m_port.state().port;
    for (const char b : bytes) {
        if (flags.AbortRequested)
            return;
        for (;;) {
            if (::write(m_fd, &b, 1) == 1)
                break;
            if (errno == EINTR)
                continue;
            // A device that takes nothing now is waited for like a busy printer, with the same question.
            if (errno == EAGAIN) {
                if (!m_port.WaitWhileBusy([this] { return stalled(); }))
                    return;
                continue;
            }
            m_port.portFailed(SystemErrorText(errno));
            return;
        }
    }
}

QString VirtualParallelPort::close() {
    if (m_fd < 0)
        return {};
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return SystemErrorText(errno);
    return {};
}
