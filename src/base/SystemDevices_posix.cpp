/*
 * Builds Linux device paths, which count from 0 where ports count from 1: port 1 is /dev/ttyS0.
 */
#include "base/SystemDevices.h"

QString SystemComDevice(int port) {
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

QString SystemLptDevice(int port) {
    return QStringLiteral("/dev/lp%1").arg(port - 1);
}

QString SystemUsbDevice(int port) {
    return QStringLiteral("/dev/usb/lp%1").arg(port - 1);
}
