#include "link/VirtualParallelPort.h"

#include "base/InterfaceSettings.h"
#include "link/DeviceFailure.h"
#include "link/PortContext.h"

#include <QCoreApplication>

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

VirtualParallelPort::VirtualParallelPort(PortContext& context) : m_context(context) {}

VirtualParallelPort::~VirtualParallelPort() {
    if (m_fd >= 0)
        ::close(m_fd);
}

PortResult VirtualParallelPort::open() {
    // A reader that leaves a FIFO would otherwise end the process; the write reports EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    const InterfaceSettings& s = m_context.settings();
    const QString device = s.lptDevice(s.LptPort);
    if (m_fd < 0)
        m_fd = openDevice(device);
    if (m_fd >= 0)
        return {};
    const DeviceFailure failure =
        DescribeDeviceFailure(device, UserText::same(SystemErrorText(errno)), DeviceKind::Printer);
    return m_context.refuseOpen(
        QStringLiteral("Virtual"),
        QCoreApplication::translate("VirtualParallelPort",
                                    "Can not open the printer device.\r\nPlease check the printer port."),
        failure);
}

bool VirtualParallelPort::stalled() const {
    pollfd entry{m_fd, POLLOUT, 0};
    return ::poll(&entry, 1, 0) == 0;
}

PortResult VirtualParallelPort::send(const QByteArray& bytes) {
    if (m_fd < 0)
        return {};
    for (const char b : bytes) {
        if (m_context.isStopRequested())
            return m_context.stopCause();
        for (;;) {
            if (::write(m_fd, &b, 1) == 1)
                break;
            if (errno == EINTR)
                continue;
            // A device that takes nothing now is waited for like a busy printer, with the same question.
            if (errno == EAGAIN) {
                if (const PortResult ready = m_context.waitWhileBusy([this] { return stalled(); }); !ready.ok())
                    return ready;
                continue;
            }
            m_context.portFailed(SystemErrorText(errno));
            return m_context.stopCause();
        }
    }
    return {};
}

PortResult VirtualParallelPort::close() {
    if (m_fd < 0)
        return {};
    // A FIFO whose reader left after the last write lost what was still in it.
    PortResult result;
    if (const QString reason = HangUpReason(m_fd); !reason.isEmpty() && !m_context.failed()) {
        m_context.portFailed(reason);
        result = m_context.stopCause();
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        result.reason = SystemErrorText(errno);
    return result;
}
