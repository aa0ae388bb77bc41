/*
 * Probes many addresses at once with Qt sockets that share the calling thread's event loop. Each
 * round opens sockets up to the limit, turns the loop for one slice, then reads every socket's
 * state and moves its attempt on from connecting to awaiting the reply. No socket signals are
 * connected: the state is polled between slices. Attempts settled in a round are erased at its
 * end.
 */
#include "link/LanSweep.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Connections open at once.
constexpr int MaxOpen = 64;
constexpr int SliceMs = 20;

struct Attempt {
    qsizetype index = 0;
    // Null once the attempt is settled; the clean-up at the end of the round goes by this.
    std::unique_ptr<QTcpSocket> socket;
    bool connected = false;
    QDeadlineTimer deadline;
    bool whole = false;
    QByteArray received;
};

} // namespace

// Qt's sockets on the calling thread, its event loop turned in slices so that a stop is seen at once.
void SweepLan(const QList<LanTarget>& targets, const SearchProbe& probe, int connectMs, int replyMs,
              const std::atomic_bool& stop, const std::function<void(const LanAnswer&)>& done) {
    std::vector<Attempt> open;
    qsizetype next = 0;
    QEventLoop loop;
    const auto finish = [&](Attempt& attempt, const QString& reason) {
        attempt.socket.reset();
        done(LanAnswer{targets[attempt.index], reason.isEmpty(), reason});
    };
    while ((next < targets.size() || !open.empty()) && !stop) {
        while (next < targets.size() && int(open.size()) < MaxOpen) {
            Attempt attempt{next++, std::make_unique<QTcpSocket>(), false, QDeadlineTimer(connectMs), false, {}};
            // Returns without waiting for the connection; a failure shows up in a later round as
            // the unconnected state.
            attempt.socket->connectToHost(targets[attempt.index].address, targets[attempt.index].port);
            open.push_back(std::move(attempt));
        }
        // The sockets make progress while the loop runs; the timer ends it after 20 ms, so that
        // states, deadlines and the stop get looked at.
        QTimer::singleShot(SliceMs, &loop, &QEventLoop::quit);
        loop.exec();
        for (Attempt& attempt : open) {
            QTcpSocket& socket = *attempt.socket;
            if (!attempt.connected && socket.state() == QAbstractSocket::ConnectedState) {
                // Connected: the request goes out at once; it is small enough for any socket buffer.
                attempt.connected = true;
                attempt.deadline = QDeadlineTimer(replyMs);
                if (socket.write(probe.request) != probe.request.size()) {
                    finish(attempt, QStringLiteral("the request did not go out"));
                    continue;
                }
            } else if (!attempt.connected && socket.state() == QAbstractSocket::UnconnectedState) {
                // The reason is built before the call destroys the socket. Afterwards the
                // reference dangles, hence the continue.
                finish(attempt, socket.error() == QAbstractSocket::ConnectionRefusedError
                                    ? QStringLiteral("connection refused")
                                    : socket.errorString());
                continue;
            } else if (attempt.connected) {
                // At most 64 bytes are kept: with 60 held, 4 more are taken and the rest is
                // discarded. Reading comes before the state test below, so bytes sent just before
                // a close still count.
                attempt.received.append(socket.readAll().left(64 - attempt.received.size()));
                if (!attempt.whole && attempt.received.size() >= probe.reply.size()) {
                    // Anything that follows the reply comes with it or right after.
                    attempt.whole = true;
                    // Set once, when the expected length is reached: a replyMs of 500 leaves 20 ms
                    // for stray bytes, which would make the comparison below fail.
                    attempt.deadline = QDeadlineTimer(qMin(replyMs, 20));
                }
                if (socket.state() != QAbstractSocket::ConnectedState)
                    attempt.deadline = QDeadlineTimer(0); // closed by the other end: judge what came
            }
            if (attempt.deadline.hasExpired())
                finish(attempt, !attempt.connected ? QStringLiteral("no answer within %1 ms").arg(connectMs)
                                : attempt.received == probe.reply ? QString()
                                                                  : JudgeReply(attempt.received, probe));
        }
        std::erase_if(open, [](const Attempt& attempt) { return !attempt.socket; });
    }
    // Reached with attempts left only after a stop.
    for (Attempt& attempt : open)
        finish(attempt, QStringLiteral("stopped"));
}
