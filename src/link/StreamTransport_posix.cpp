#include "link/StreamTransport.h"

#include "link/DeviceFailure.h"
#include "link/PortContext.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

const QString ClosedText = QStringLiteral("The printer closed the connection.");
} // namespace

StreamTransport::StreamTransport(PortContext& context) : m_context(context) {}

StreamTransport::~StreamTransport() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void StreamTransport::adopt(int fd, bool socket) {
    m_fd = fd;
    m_socket = socket;
}

void StreamTransport::fail(const QString& reason) {
    m_failed = true;
    m_context.portFailed(reason);
}

PortResult StreamTransport::send(const QByteArray& bytes) {
    m_cut = true;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const PortResult ready = m_context.waitWhileBusy([this] { return busy(); });
        if (!ready.ok())
            return ready;
        // A printer that has closed the connection takes no more: nothing further goes after it.
        if (const QString reason = goneReason(); !reason.isEmpty()) {
            fail(reason);
            return m_context.stopCause();
        }
        const char* data = bytes.constData() + done;
        const size_t size = size_t(bytes.size() - done);
        // MSG_NOSIGNAL: a peer that has gone is an error to report, not a signal that ends the process.
        const ssize_t n = m_socket ? ::send(m_fd, data, size, MSG_NOSIGNAL) : ::write(m_fd, data, size);
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            fail(systemError(errno));
    }
    m_cut = false;
    // The last write went into a buffer: a printer that hung up meanwhile has not taken it.
    if (const QString reason = goneReason(); !m_failed && !reason.isEmpty())
        fail(reason);
    return m_context.stopCause();
}

QString StreamTransport::goneReason() const {
    if (const QString reason = HangUpReason(m_fd); !reason.isEmpty())
        return reason;
    // A printer that closed the connection has ended its data (FIN): what is still on its way, or comes after,
    // it will never take, though the connection still takes writes for a moment. A reply still unread stays
    // readable; the end behind it is what counts here.
    pollfd entry{m_fd, POLLRDHUP, 0};
    if (m_socket && ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLRDHUP))
        return ClosedText;
    return {};
}

bool StreamTransport::busy() {
    if (m_fd < 0 || m_failed)
        return true;
    pollfd entry{m_fd, POLLOUT, 0};
    // An error or a hang-up is not busy: the next write finds it and reports it.
    return ::poll(&entry, 1, 0) == 0;
}

PortResult StreamTransport::receive() {
    PortResult result;
    QByteArray& received = result.received;
    char buffer[4096];
    // Bounded, so a flooding peer cannot keep the loop going: what is left is drained next time. A reply
    // is cut where the serial line cuts it; what follows it is dropped.
    for (int reads = 0; m_fd >= 0 && !m_failed && reads < 64; ++reads) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            received.append(buffer, qMin<qsizetype>(n, MaxReplyBytes - received.size()));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the data: a peer that closed the connection, or a device that is no longer there.
        if (n == 0)
            fail(m_socket ? ClosedText
                          : QStringLiteral("End of data (the device went away: unplugged or switched off?)"));
        // A device without a reverse channel refuses reading (EINVAL): it just gives no reply.
        else if (errno == EINVAL)
            m_readable = false;
        else if (errno != EAGAIN)
            fail(systemError(errno));
        break;
    }
    return result;
}

PortResult StreamTransport::close() {
    if (m_fd < 0)
        return {};
    // Everything handed over must have reached the printer before the operation counts as done: within the busy
    // time-out the queue of bytes not yet taken (unsent and, over TCP, unacknowledged) must empty. A connection
    // that was reset or closed by the printer keeps its count of bytes never taken: its end tells the rest.
    const auto draining = [this] { return bytesNotTaken() > 0 && goneReason().isEmpty(); };
    PortResult result = m_context.stopCause();
    // What a cut-off send left is not waited for. After a whole one, a stop asked for meanwhile does not wait
    // either, but what the printer has not taken by then counts as lost.
    if (!m_failed && !m_cut && draining()) {
        if (result.ok())
            result = m_context.waitWhileBusy(draining);
        if (const int left = bytesNotTaken(); !result.ok() && left > 0)
            fail(m_socket ? QStringLiteral("the printer did not take the last %1 bytes").arg(left)
                          : QStringLiteral("the printer did not take the last bytes"));
    }
    // Taken means taken by a printer that is still there: one that hung up, reset or closed the connection after
    // the last write lost what was on its way.
    if (const QString reason = goneReason(); !m_failed && !reason.isEmpty()) {
        fail(reason);
        result = m_context.stopCause();
    }
    const int fd = m_fd;
    m_fd = -1;
    result.reason = ::close(fd) != 0 && errno != EINTR ? systemError(errno) : QString();
    return result;
}
