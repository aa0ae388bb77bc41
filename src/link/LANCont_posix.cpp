#include "link/LANCont.h"

#include "base/InterfaceSettings.h"
#include "base/Log.h"
#include "link/DeviceFailure.h"
#include "link/PortContext.h"
#include "link/TcpConnect.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>

#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A receipt printer takes a few KiB at a time; a small send buffer lets the busy wait see a printer
// that stops taking data within its time-out instead of after megabytes.
constexpr int SendBufferBytes = 16384;

struct Connection {
    int fd = -1;
    QString reason; // why there is none
};

// Why there is no connection: the connect's own time-out and a stop, else what the system said.
QString connectFailure(int error) {
    switch (error) {
    case ETIMEDOUT:
        return QStringLiteral("time-out, no answer within 5 s");
    case ECANCELED:
        return QStringLiteral("stopped while connecting");
    default:
        return ConnectFailureText(error);
    }
}

// The host's addresses: a literal address at once, a name through the system's resolver in the background.
QList<QHostAddress> lookUp(PortContext& context, const QString& host, const QDeadlineTimer& deadline, QString& reason) {
    if (QHostAddress literal; literal.setAddress(host))
        return {literal};
    QObject receiver;
    std::optional<QHostInfo> info;
    const int id = QHostInfo::lookupHost(host, &receiver, [&](const QHostInfo& result) { info = result; });
    if (!context.waitUntil([&] { return info.has_value(); }, int(qMax<qint64>(1, deadline.remainingTime())))) {
        QHostInfo::abortHostLookup(id);
        reason = connectFailure(context.isStopRequested() && !deadline.hasExpired() ? ECANCELED : ETIMEDOUT);
        return {};
    }
    if (info->error() != QHostInfo::NoError || info->addresses().isEmpty()) {
        reason = QStringLiteral("host not found");
        return {};
    }
    return info->addresses();
}

// Starts a non-blocking connect and waits for it with the window served, until the deadline.
Connection connectTo(PortContext& context, const QHostAddress& address, quint16 port, const QDeadlineTimer& deadline) {
    Connection c;
    int error = 0;
    c.fd = StartTcpConnect(address, port, error);
    if (c.fd < 0) {
        c.reason = connectFailure(error);
        return c;
    }
    const int yes = 1;
    const int size = SendBufferBytes;
    // Commands are small and a reply is awaited after each: no delay for coalescing.
    ::setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    ::setsockopt(c.fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    if (error == EINPROGRESS) {
        pollfd entry{c.fd, POLLOUT, 0};
        const auto connected = [&entry] { return ::poll(&entry, 1, 0) != 0; };
        context.waitUntil(connected, int(qMax<qint64>(1, deadline.remainingTime())));
        socklen_t errorLength = sizeof error;
        if (!connected())
            // Still connecting when the operation was stopped, or when the time was up.
            error = context.isStopRequested() && !deadline.hasExpired() ? ECANCELED : ETIMEDOUT;
        else if (::getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &errorLength) != 0)
            error = errno;
    }
    if (error != 0) {
        ::close(c.fd);
        c.fd = -1;
        c.reason = connectFailure(error);
    }
    return c;
}

} // namespace

LANCont::LANCont(PortContext& context) : StreamTransport(context) {}

PortResult LANCont::open() {
    const InterfaceSettings& s = context().settings();
    const QDeadlineTimer deadline(ConnectTimeoutMs);
    Connection c;
    if (s.LanHost.trimmed().isEmpty()) {
        c.reason = QStringLiteral("no host set");
    } else {
        const QList<QHostAddress> addresses = lookUp(context(), s.LanHost.trimmed(), deadline, c.reason);
        for (const QHostAddress& address : addresses) {
            c = connectTo(context(), address, s.LanPort, deadline);
            if (c.fd >= 0 || deadline.hasExpired() || context().isStopRequested())
                break;
        }
    }
    if (c.fd < 0) {
        // The window says it in the log alone; the command line says it on stderr with what to do.
        DeviceFailure failure{LanAddressText(s), UserText::same(c.reason), {}, {}};
        failure.optionsHint = QStringLiteral("is the printer switched on, on the network and at this address? "
                                             "vrk740ctl find --lan ") +
                              LanAddressText(s) + QStringLiteral(" looks for it");
        return context().refuseOpen(QStringLiteral("LAN"), QString(), failure);
    }
    adopt(c.fd, true);
    context().log().WriteLog(QStringLiteral("Opened LAN Port"));
    return {};
}

int LANCont::bytesNotTaken() {
    // Sent but not yet acknowledged by the printer, plus what is still waiting to be sent.
    int queued = 0;
    return ::ioctl(fd(), TIOCOUTQ, &queued) == 0 ? queued : 0;
}
