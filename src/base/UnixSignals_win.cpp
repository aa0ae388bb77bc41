#include "base/UnixSignals.h"

#include <QPointer>
#include <atomic>
#include <csignal>
#include <mutex>
#include <vector>

#include <windows.h>

// The console's control events stand for the signals: Ctrl+C for SIGINT, Ctrl+Break for SIGTERM, and the
// console closed (or the user logging off, the system shutting down) for SIGHUP, as a terminal closed is on
// POSIX. The system calls the handler on a thread of its own; the event goes on to the event loop from there.
namespace {
constexpr int HangUp = 1;

std::atomic<int> firstSignal = 0;
std::mutex processLock;
QPointer<UnixSignals> process;       // the one that hears the console; guarded by processLock
std::vector<UnixSignals*> followers; // those that hear it again on their own threads; guarded by processLock
HANDLE shutDown = nullptr;           // set once the process's listener is gone: the program has shut down

void deliver(UnixSignals* to, int signalNumber) {
    QMetaObject::invokeMethod(
        to, [to, signalNumber] { emit to->terminationRequested(signalNumber); }, Qt::QueuedConnection);
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    const int signalNumber = event == CTRL_C_EVENT ? SIGINT : event == CTRL_BREAK_EVENT ? SIGTERM : HangUp;
    int none = 0;
    firstSignal.compare_exchange_strong(none, signalNumber);
    {
        const std::lock_guard<std::mutex> lock(processLock);
        if (process)
            deliver(process.data(), signalNumber);
    }
    // The process ends as soon as the handler returns from a closed console: it waits, within the few seconds
    // the system grants, for the shut-down that the event started.
    if (signalNumber == HangUp && shutDown)
        WaitForSingleObject(shutDown, 4000);
    return TRUE;
}
} // namespace

UnixSignals::UnixSignals(QObject* parent) : QObject(parent) {
    {
        const std::lock_guard<std::mutex> lock(processLock);
        process = this;
    }
    if (!shutDown)
        shutDown = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    // Events heard here go on to every follower, each on its own thread.
    connect(this, &UnixSignals::terminationRequested, this, [this](int signalNumber) {
        const std::lock_guard<std::mutex> lock(processLock);
        for (UnixSignals* follower : followers)
            deliver(follower, signalNumber);
    });
}

UnixSignals::UnixSignals(UnixSignals& process, QObject* parent) : QObject(parent), m_process(&process) {
    const std::lock_guard<std::mutex> lock(processLock);
    followers.push_back(this);
}

UnixSignals::~UnixSignals() {
    const std::lock_guard<std::mutex> lock(processLock);
    std::erase(followers, this);
    if (process == this) {
        process = nullptr;
        SetEvent(shutDown);
    }
}

int UnixSignals::received() {
    return firstSignal;
}

QString SignalName(int signalNumber) {
    switch (signalNumber) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case HangUp:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("SIGTERM");
    }
}

// Windows raises no signal for a write to a closed pipe or past a size limit: the write fails and is reported.
void IgnoreWriteSignals() {}
