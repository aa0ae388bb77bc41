#include "base/EventLoopClock.h"

#include <QEventLoop>
#include <QTimer>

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
    QObject::disconnect(early);
}

bool EventLoopClock::waitUntil(const std::function<bool()>& done, int timeoutMs, const EndEarly& endEarly, int lookMs) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // A coarse timer may end a 5 s wait 5 % early: a time-out must not come before its time.
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.setInterval(lookMs);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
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
    look.start();
    loop.exec();
    QObject::disconnect(early);
    return !ended && done();
}
