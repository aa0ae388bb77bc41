/*
 * Carries stop signals from an asynchronous handler to the Qt event loop over a socket pair. The
 * handler keeps the first signal's number and writes each number as one byte; a notifier at the
 * other end reads it and emits terminationRequested. The pair and the first number are shared by
 * the whole process.
 */
#include "base/UnixSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2] = {-1, -1};
// Read by every printer's run, each on a thread of its own; lock-free, so the handler may set it.
std::atomic<int> firstSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free);
constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onSignal(int signalNumber) {
    int none = 0;
    // Succeeds only while the value is still 0, so a later signal does not replace the first.
    firstSignal.compare_exchange_strong(none, signalNumber);
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}
} // namespace

UnixSignals::UnixSignals(QObject* parent) : QObject(parent) {
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        emit terminationRequested(byte);
    });
    // The pair has to exist before a handler is installed, because onSignal writes to it.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets interrupted system calls resume, where the system supports it, instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signalNumber : StopSignals) {
        ::sigaction(signalNumber, &action, nullptr);
        sigaddset(&handled, signalNumber);
    }
    ::sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

int UnixSignals::received() {
    return firstSignal;
}

QString SignalName(int signalNumber) {
    switch (signalNumber) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("SIGTERM");
    }
}

void IgnoreWriteSignals() {
    ::signal(SIGXFSZ, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
}
