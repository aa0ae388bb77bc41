/*
 * Passes stop signals from an asynchronous handler to Qt event loops on several threads. The
 * handler writes the signal's number as one byte to a process-wide socket pair; the object
 * listening there copies the byte to its followers' own sockets, then emits terminationRequested,
 * and each follower does the same from its own notifier. A follower has to be destroyed before the
 * object it follows, whose lock and list its destructor uses.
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
// SIGQUIT (Ctrl-\) too: its default, a core dump, would leave the printer in the middle of a command.
constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void onSignal(int signalNumber) {
    int none = 0;
    firstSignal.compare_exchange_strong(none, signalNumber);
    const char byte = char(signalNumber);
    // write may be called in a signal handler; taking the followers' lock or emitting a Qt signal
    // may not.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}
} // namespace

UnixSignals::UnixSignals(QObject* parent) : QObject(parent) {
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    listen(signalPipe[0]);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t handled;
    sigemptyset(&handled);
    for (const int signalNumber : StopSignals) {
        ::sigaction(signalNumber, &action, nullptr);
        // Unblocked only after the handlers are installed, so that a signal held pending reaches
        // onSignal and not its default action.
        sigaddset(&handled, signalNumber);
    }
    ::sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

UnixSignals::UnixSignals(UnixSignals& process, QObject* parent) : QObject(parent), m_process(&process) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_heard) != 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(process.m_lock);
        // A byte copied here before listen runs waits in the socket until the notifier sees it.
        process.m_followers.push_back(m_heard[1]);
    }
    listen(m_heard[0]);
}

UnixSignals::~UnixSignals() {
    if (!m_process || m_heard[0] < 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(m_process->m_lock);
        // Taken off the list before the socket is closed, so that the copying loop cannot write to
        // a descriptor number that has since been reused.
        std::erase(m_process->m_followers, m_heard[1]);
    }
    ::close(m_heard[0]);
    ::close(m_heard[1]);
}

void UnixSignals::listen(int socket) {
    auto* notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, socket] {
        char byte;
        if (::read(socket, &byte, 1) != 1)
            return;
        {
            // Held during the writes, so a follower on another thread cannot close its socket
            // meanwhile.
            const std::lock_guard<std::mutex> lock(m_lock);
            for (const int follower : m_followers)
                [[maybe_unused]] const ssize_t n = ::write(follower, &byte, 1);
        }
        emit terminationRequested(byte);
    });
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
    case SIGQUIT:
        return QStringLiteral("SIGQUIT");
    default:
        return QStringLiteral("SIGTERM");
    }
}

void IgnoreWriteSignals() {
    ::signal(SIGXFSZ, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
}
