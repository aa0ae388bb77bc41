#pragma once

#include <QMetaObject>
#include <chrono>
#include <functional>

struct Wait;

// How often a condition is looked at while it is awaited: first after `first`, then every `every`. A
// complete reply is taken within a few milliseconds; a line state or a serial queue needs finer looks.
struct Looks {
    std::chrono::nanoseconds first = std::chrono::milliseconds(5);
    std::chrono::nanoseconds every = std::chrono::milliseconds(5);
};

// Every fixed wait of the program goes through the one clock made at start and handed to whoever
// waits: the program's clock waits while window events go on being served, a test's clock notes the
// wait and returns at once.
class Clock {
public:
    // Connects `end` to what ends a wait early (a stop); the connection is undone when the wait ends.
    using EndEarly = std::function<QMetaObject::Connection(std::function<void()> end)>;

    virtual ~Clock() = default;
    // Below 100 ms there is no wait.
    virtual void wait(const Wait& wait, const EndEarly& endEarly = {}) = 0;

    // Waits until `done` holds, looking at it as `looks` says, for at most timeoutMs; ends early like wait.
    // True when `done` held. What is awaited comes from outside, so no clock skips it.
    virtual bool waitUntil(const std::function<bool()>& done, int timeoutMs, const EndEarly& endEarly = {},
                           Looks looks = {}) = 0;
};
