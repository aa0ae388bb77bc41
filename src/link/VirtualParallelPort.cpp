#include "link/VirtualParallelPort.h"

#include "base/AppState.h"
#include "link/IFCommon.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Opens an existing device for writing; never creates a file. O_NONBLOCK only for the open itself,
// so that a FIFO without a reader fails instead of hanging; the writes then block as a device's do.
// A plain file is appended to, like a printer that keeps everything it was sent.
int openDevice(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool writeByte(int fd, char byte) {
    for (;;) {
        const ssize_t n = ::write(fd, &byte, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
}
} // namespace

VirtualParallelPort::VirtualParallelPort(IFCommon& port) : m_port(port) {}

VirtualParallelPort::~VirtualParallelPort() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void VirtualParallelPort::open() {
    AppState& state = m_port.state();
    state.port.PortOpenFailed = true;
    if (m_fd < 0)
        m_fd = openDevice(state.interface.lptDevice(state.interface.LptPort));
    if (m_fd >= 0)
        state.port.PortOpenFailed = false;
    state.port.ReceivedHex.clear();
}

void VirtualParallelPort::send(const QByteArray& bytes) {
    if (m_fd < 0)
        return;
    const PortFlags& flags = m_port.state().port;
    for (const char b : bytes) {
        if (flags.AbortRequested)
            break;
        if (!writeByte(m_fd, b))
            break; // a failed write ends the send without a word
    }
}

QString VirtualParallelPort::close() {
    if (m_fd < 0)
        return {};
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}
