#include "base/FineTimer.h"

// Windows' event loop serves no timer finer than a millisecond: the coarse timer stands in, and the busy
// wait looks at the line at that pace.
FineTimer::FineTimer(QObject* parent) : QObject(parent), m_fd(-1) {
    m_coarse.setTimerType(Qt::PreciseTimer);
    connect(&m_coarse, &QTimer::timeout, this, &FineTimer::timeout);
}

FineTimer::~FineTimer() = default;

void FineTimer::start(std::chrono::nanoseconds, std::chrono::nanoseconds interval) {
    m_coarse.start(std::chrono::ceil<std::chrono::milliseconds>(interval));
}

void FineTimer::stop() {
    m_coarse.stop();
}
