#pragma once

#include "base/Clock.h"
#include "base/EventLoopClock.h"

#include <QList>

// A clock that notes every wait asked of it and returns at once: the tests do not pay for the fixed
// waits, and can check which were asked for. Runs against the simulated printer, whose replies come
// in real time, let each wait take its full time as well (realTime).
class RecordingClock : public Clock {
public:
    explicit RecordingClock(bool realTime = false) : m_realTime(realTime) {}

    void waitMs(int ms, const EndEarly& endEarly = {}) override {
        m_waits << ms;
        if (m_realTime)
            m_real.waitMs(ms, endEarly);
    }

    const QList<int>& waits() const { return m_waits; }
    void clear() { m_waits.clear(); }
    void setRealTime(bool realTime) { m_realTime = realTime; }

private:
    QList<int> m_waits;
    bool m_realTime;
    EventLoopClock m_real;
};
