/*
 * Drives the timeout signal from a timerfd watched by a socket notifier, or from the QTimer when
 * no descriptor could be made. start() arms the descriptor before enabling the notifier, and
 * stop() undoes both.
 */
#include "base/FineTimer.h"

#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

FineTimer::FineTimer(QObject* parent)
    : QObject(parent), m_fd(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    m_coarse.setTimerType(Qt::PreciseTimer);
    connect(&m_coarse, &QTimer::timeout, this, &FineTimer::timeout);
    if (m_fd < 0)
        return;
    m_notifier.setSocket(m_fd);
    connect(&m_notifier, &QSocketNotifier::activated, this, [this] {
        std::uint64_t expirations = 0;
        // The read takes the whole count of expirations and resets it, so several missed ticks
        // give one signal; unread, the descriptor would keep waking the loop.
        if (::read(m_fd, &expirations, sizeof expirations) == sizeof expirations)
            emit timeout();
    });
}

FineTimer::~FineTimer() {
    m_notifier.setEnabled(false);
    if (m_fd >= 0)
        ::close(m_fd);
}

void FineTimer::start(std::chrono::nanoseconds first, std::chrono::nanoseconds interval) {
    if (m_fd < 0) {
        // Rounding up turns 0.2 ms into 1 ms, not 0, which would fire without pause.
        m_coarse.start(std::chrono::ceil<std::chrono::milliseconds>(interval));
        return;
    }
    arm(first, interval);
    m_notifier.setEnabled(true);
}

void FineTimer::stop() {
    m_coarse.stop();
    if (m_fd < 0)
        return;
    m_notifier.setEnabled(false);
    // A zero first time disarms a timerfd.
    arm({}, {});
}

void FineTimer::arm(std::chrono::nanoseconds first, std::chrono::nanoseconds interval) {
    const auto time = [](std::chrono::nanoseconds ns) {
        return timespec{time_t(ns.count() / 1000000000), long(ns.count() % 1000000000)};
    };
    const itimerspec setting{time(interval), time(first)};
    ::timerfd_settime(m_fd, 0, &setting, nullptr);
}
