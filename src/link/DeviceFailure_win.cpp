#include "link/DeviceFailure.h"

#include <QCoreApplication>

// Windows opens a port for one program at a time: a refused open is most often one another program holds.
UserText AccessHint(const QString&, DeviceKind) {
    return UserText::translated("DeviceFailure",
                                QT_TRANSLATE_NOOP("DeviceFailure", "another program holds the port: close it, or "
                                                                   "choose another port"));
}
