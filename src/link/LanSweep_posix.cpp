/*
 * Probes many addresses at once from one thread, with raw sockets and poll. Each round fills the
 * free places with new connections, waits a slice for events, moves each attempt on from
 * connecting to awaiting its reply, and then drops the settled ones. An attempt ends by an error,
 * by its deadline or by a stop, and each end passes through the one lambda that closes the socket
 * and reports. The callback runs on the calling thread, so a slow one holds up the other attempts.
 */
#include "link/LanSweep.h"

#include "link/TcpConnect.h"

#include <QDeadlineTimer>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Connections open at once: far below the usual limit of 1024 descriptors.
constexpr int MaxOpen = 256;
// Bounds each poll, so that a stop or an expired deadline is noticed within about 20 ms even when
// no socket stirs.
constexpr int SliceMs = 20;

struct Attempt {
    qsizetype index = 0;
    int fd = -1;
    bool connected = false;
    // Runs for the connect first, then is set anew for the reply, and once more when enough bytes
    // are in.
    QDeadlineTimer deadline;
    bool whole = false;
    QByteArray received;
};

} // namespace

void SweepLan(const QList<LanTarget>& targets, const SearchProbe& probe, int connectMs, int replyMs,
              const std::atomic_bool& stop, const std::function<void(const LanAnswer&)>& done) {
    std::vector<Attempt> open;
    qsizetype next = 0;
    // An empty reason means found. The attempt stays in the vector with fd -1 until the round
    // ends, so callers must not touch its socket again.
    const auto finish = [&](Attempt& attempt, const QString& reason) {
        if (attempt.fd >= 0)
            ::close(attempt.fd);
        attempt.fd = -1;
        LanAnswer answer{targets[attempt.index], reason.isEmpty(), reason};
        done(answer);
    };
    while ((next < targets.size() || !open.empty()) && !stop) {
        // Start connections up to the limit; an address refused at once is settled at once.
        while (next < targets.size() && int(open.size()) < MaxOpen) {
            int error = 0;
            Attempt attempt{next++, -1, false, QDeadlineTimer(connectMs), false, {}};
            attempt.fd = StartTcpConnect(targets[attempt.index].address, targets[attempt.index].port, error);
            if (attempt.fd < 0)
                finish(attempt, ConnectFailureText(error));
            else
                open.push_back(std::move(attempt));
        }
        std::vector<pollfd> entries;
        // Built afresh each round in the order of the open attempts; nothing is added or erased
        // before the loop below ends, so entry i belongs to attempt i.
        for (const Attempt& attempt : open)
            entries.push_back({attempt.fd, short(attempt.connected ? POLLIN : POLLOUT), 0});
        ::poll(entries.data(), nfds_t(entries.size()), SliceMs);
        for (std::size_t i = 0; i < open.size(); ++i) {
            Attempt& attempt = open[i];
            const short events = entries[i].revents;
            if (!attempt.connected && events) {
                int error = 0;
                // poll reports a failed connect as well as a made one; SO_ERROR tells them apart.
                socklen_t length = sizeof error;
                ::getsockopt(attempt.fd, SOL_SOCKET, SO_ERROR, &error, &length);
                if (error != 0) {
                    finish(attempt, ConnectFailureText(error));
                    continue;
                }
                // Connected: the request goes out at once; it is small enough for any socket buffer.
                attempt.connected = true;
                attempt.deadline = QDeadlineTimer(replyMs);
                if (::send(attempt.fd, probe.request.constData(), size_t(probe.request.size()), MSG_NOSIGNAL) !=
                    probe.request.size()) {
                    finish(attempt, QStringLiteral("the request did not go out"));
                    continue;
                }
            } else if (attempt.connected && events) {
                char buffer[64];
                const ssize_t n = ::recv(attempt.fd, buffer, sizeof buffer, 0);
                if (n > 0)
                    attempt.received.append(buffer, qMin<qsizetype>(n, 64 - attempt.received.size()));
                // Reaching the expected length does not settle the attempt: for up to 20 ms more,
                // extra bytes can still arrive and spoil the exact match. With a replyMs of 10 the
                // grace is 10 ms.
                if (!attempt.whole && attempt.received.size() >= probe.reply.size()) {
                    // Anything that follows the reply comes with it or right after.
                    attempt.whole = true;
                    attempt.deadline = QDeadlineTimer(qMin(replyMs, 20));
                }
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                    attempt.deadline = QDeadlineTimer(0); // closed by the other end: judge what came
            }
            if (attempt.deadline.hasExpired())
                finish(attempt, !attempt.connected ? QStringLiteral("no answer within %1 ms").arg(connectMs)
                                : attempt.received == probe.reply ? QString()
                                                                  : JudgeReply(attempt.received, probe));
        }
        std::erase_if(open, [](const Attempt& attempt) { return attempt.fd < 0; });
    }
    // Only attempts still open at a stop are reported here; targets not yet started get no call.
    for (Attempt& attempt : open)
        finish(attempt, QStringLiteral("stopped"));
}
