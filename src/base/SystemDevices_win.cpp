#include "base/SystemDevices.h"

// The device namespace's names: COM10 and above exist only there, and \\.\COM1 is the same port as COM1.
QString SystemComDevice(int port) {
    return QStringLiteral("COM%1").arg(port);
}

QString SystemLptDevice(int port) {
    return QStringLiteral("LPT%1:").arg(port);
}

QString SystemUsbDevice(int port) {
    return QStringLiteral("USB%1").arg(port);
}
