/*
 * Waits in a nested event loop that a timer, a met condition or the caller's early end can quit. A
 * fixed wait ends by time or early, while waitUntil() also tests its condition at each tick of a
 * FineTimer. That timer is kept between calls, and a wait nested in another gets its own.
 */
#include "base/EventLoopClock.h"

#include "base/FineTimer.h"
#include "base/Waits.h"

#include <QEventLoop>
#include <QScopedValueRollback>
#include <QTimer>

EventLoopClock::EventLoopClock(bool watched) : m_watched(watched) {}

EventLoopClock::~EventLoopClock() = default;

void EventLoopClock::wait(const Wait& wait, const EndEarly& endEarly) {
    if (m_watched || wait.reason == Wait::For::Printer)
        waitMs(wait.ms, endEarly);
}

void EventLoopClock::waitMs(int ms, const EndEarly& endEarly) {
    if (ms < 100)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    QMetaObject::Connection early;
    if (endEarly)
        early = endEarly([&loop] { loop.quit(); });
    loop.exec();
    // The connected function refers to the local loop, so it must be gone before the loop is.
    QObject::disconnect(early);
}

bool EventLoopClock::waitUntil(const std::function<bool()>& done, int timeoutMs, const EndEarly& endEarly,
                               Looks looks) {
    if (done())
        return true;
    // A wait begun while another one waits (an event served meanwhile) looks with a timer of its own.
    std::unique_ptr<FineTimer> own;
    // Sharing the timer would let the inner wait restart it and then stop it, leaving the outer
    // one without looks.
    if (m_looking)
        own = std::make_unique<FineTimer>();
    else if (!m_look)
        m_look = std::make_unique<FineTimer>();
    FineTimer& look = own ? *own : *m_look;
    const QScopedValueRollback looking(m_looking, true);

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may end a 5 s wait 5 % early: a time-out must not come before its time.
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&look, &FineTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QMetaObject::Connection early;
    bool ended = false;
    if (endEarly)
        early = endEarly([&] {
            ended = true;
            loop.quit();
        });
    deadline.start(timeoutMs);
    look.start(looks.first, looks.every);
    loop.exec();
    look.stop();
    QObject::disconnect(early);
    // The last look catches a condition met just before the deadline; an early end gives false
    // even if the condition holds.
    return !ended && done();
}
