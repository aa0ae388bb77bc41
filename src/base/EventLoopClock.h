#pragma once

#include "base/Clock.h"

// The program's clock: a nested event loop ended by a timer (or early by a stop), so window events and
// timers go on being served and the CPU stays idle. Below 100 ms it returns at once without serving anything.
class EventLoopClock : public Clock {
public:
    static constexpr int LookAgainMs = 5;

    void waitMs(int ms, const EndEarly& endEarly = {}) override;
    bool waitUntil(const std::function<bool()>& done, int timeoutMs, const EndEarly& endEarly = {}) override;
};
