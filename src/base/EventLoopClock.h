#pragma once

#include "base/Clock.h"

#include <memory>

class FineTimer;

// The program's clock: a nested event loop ended by a timer (or early by a stop), so window events and
// timers go on being served and the CPU stays idle. Below 100 ms it returns at once without serving
// anything, and so does a wait meant for a person's eyes or the window's pace where nobody watches (the
// command-line tool).
class EventLoopClock : public Clock {
public:
    explicit EventLoopClock(bool watched = true);
    ~EventLoopClock() override;
    void wait(const Wait& wait, const EndEarly& endEarly = {}) override;
    // A wait of this length, for tests of the clock itself.
    void waitMs(int ms, const EndEarly& endEarly = {});
    bool waitUntil(const std::function<bool()>& done, int timeoutMs, const EndEarly& endEarly = {},
                   Looks looks = {}) override;

private:
    bool m_watched;
    // Kept from one wait to the next: a serial line's busy wait takes one per character.
    std::unique_ptr<FineTimer> m_look;
    bool m_looking = false;
};
