#include "base/EventLoopClock.h"

#include <QEventLoop>
#include <QTimer>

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
