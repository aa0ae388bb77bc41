#pragma once

#include "base/Clock.h"

// The program's clock: a nested event loop ended by a timer (or early by a stop), so window events and
// timers go on being served and the CPU stays idle. Below 100 ms it returns at once without serving anything.
class EventLoopClock : public Clock {
public:
    void waitMs(int ms, const EndEarly& endEarly = {}) override;
};
