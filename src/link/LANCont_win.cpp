#include "link/SystemPorts.h"

#include "base/InterfaceSettings.h"
#include "base/Log.h"
#include "link/PortContext.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace {

// The network printer: raw TCP to LANHost:LANPort, both ways, through Qt's socket. The connection is made
// with the window served and given up after five seconds.
class LANCont final : public Transport {
public:
    explicit LANCont(PortContext& context) : m_context(context) {
        // Commands are small and a reply is awaited after each: no delay for coalescing.
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(&m_socket, &QAbstractSocket::errorOccurred, &m_socket, [this] {
            if (m_connected && !m_failed) {
                m_failed = true;
                m_context.portFailed(reasonOf(m_socket));
            }
        });
    }

    PortResult open() override;
    PortResult send(const QByteArray& bytes) override;
    PortResult receive() override;
    bool replyCanStillCome() const override { return !m_failed; }
    bool busy() override { return m_failed || m_socket.bytesToWrite() > SendBufferBytes; }
    PortResult close() override;

private:
    // A receipt printer takes a few KiB at a time: the busy wait holds the send once this much is queued.
    static constexpr qint64 SendBufferBytes = 16384;
    static constexpr int ConnectTimeoutMs = 5000;

    static QString reasonOf(const QTcpSocket& socket) {
        switch (socket.error()) {
        case QAbstractSocket::RemoteHostClosedError:
            return QStringLiteral("The printer closed the connection.");
        case QAbstractSocket::ConnectionRefusedError:
            return QStringLiteral("connection refused: nothing listens on that port");
        case QAbstractSocket::HostNotFoundError:
            return QStringLiteral("host not found");
        default:
            return socket.errorString();
        }
    }

    PortContext& m_context;
    QTcpSocket m_socket;
    bool m_connected = false;
    bool m_failed = false;
    bool m_cut = false; // the last send ended early: what it left is not waited for on closing
};

PortResult LANCont::open() {
    const InterfaceSettings& s = m_context.settings();
    QString reason;
    if (s.LanHost.trimmed().isEmpty()) {
        reason = QStringLiteral("no host set");
    } else {
        m_socket.connectToHost(s.LanHost.trimmed(), s.LanPort);
        const bool settled = m_context.waitUntil(
            [this] {
                return m_socket.state() == QAbstractSocket::ConnectedState ||
                       m_socket.state() == QAbstractSocket::UnconnectedState;
            },
            ConnectTimeoutMs);
        if (m_socket.state() == QAbstractSocket::ConnectedState)
            m_connected = true;
        else if (!settled)
            reason = m_context.isStopRequested() ? QStringLiteral("stopped while connecting")
                                                 : QStringLiteral("time-out, no answer within 5 s");
        else
            reason = reasonOf(m_socket);
    }
    if (!m_connected) {
        m_socket.abort();
        const QString failure = LanAddressText(s) + QStringLiteral(": ") + reason;
        m_context.log().WriteLog(QStringLiteral("LAN Port Error! ") + failure);
        return PortResult::failed(PortResult::Status::OpenFailed, failure);
    }
    m_context.log().WriteLog(QStringLiteral("Opened LAN Port"));
    return {};
}

PortResult LANCont::send(const QByteArray& bytes) {
    m_cut = true;
    for (qsizetype done = 0; done < bytes.size();) {
        const PortResult ready = m_context.waitWhileBusy([this] { return busy(); });
        if (!ready.ok())
            return ready;
        const qint64 n = m_socket.write(bytes.constData() + done, qMin<qint64>(bytes.size() - done, SendBufferBytes));
        if (n < 0) {
            m_failed = true;
            m_context.portFailed(reasonOf(m_socket));
            return m_context.stopCause();
        }
        done += n;
        m_socket.flush();
    }
    m_cut = false;
    return m_context.stopCause();
}

PortResult LANCont::receive() {
    PortResult result;
    if (m_connected && !m_failed) {
        // A reply is cut where the serial line cuts it; what follows it is dropped.
        result.received = m_socket.readAll().left(MaxReplyBytes);
    }
    return result;
}

PortResult LANCont::close() {
    if (!m_connected)
        return {};
    m_connected = false;
    // Everything handed over must have left for the printer before the operation counts as done.
    PortResult result = m_context.stopCause();
    if (!m_failed && !m_cut && m_socket.bytesToWrite() > 0) {
        if (result.ok())
            result = m_context.waitWhileBusy([this] { return !m_failed && m_socket.bytesToWrite() > 0; });
        if (!m_failed && m_socket.bytesToWrite() > 0) {
            m_failed = true;
            m_context.portFailed(QStringLiteral("The printer did not take all data."));
        }
    }
    if (m_failed)
        result = m_context.stopCause();
    m_socket.disconnectFromHost();
    m_socket.abort();
    return result;
}

} // namespace

std::unique_ptr<Transport> MakeLanPort(PortContext& context) {
    return std::make_unique<LANCont>(context);
}
