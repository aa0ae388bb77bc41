#include "base/InterfaceSettings.h"

QString InterfaceSettings::comDevice(int port) const {
    return ComDevices.value(port, QStringLiteral("/dev/ttyS%1").arg(port - 1));
}

QString InterfaceSettings::lptDevice(int port) const {
    return LptDevices.value(port, QStringLiteral("/dev/lp%1").arg(port - 1));
}
