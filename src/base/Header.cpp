#include "base/Header.h"

#include <QEventLoop>
#include <QTimer>

QString Version::text() {
    return QStringLiteral("%1.%2").arg(Major).arg(Minor, 2, 10, QLatin1Char('0'));
}

void WaitMs(int ms) {
    if (ms < 100)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
