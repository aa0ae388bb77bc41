#include "base/InterfaceSettings.h"

QString InterfaceSettings::comDevice(int port) const {
    return ComDevices.value(port, QStringLiteral("/dev/ttyS%1").arg(port - 1));
}

QString InterfaceSettings::lptDevice(int port) const {
    return LptDevices.value(port, QStringLiteral("/dev/lp%1").arg(port - 1));
}

QString InterfaceSettings::usbDevice(int port) const {
    return UsbDevices.value(port, QStringLiteral("/dev/usb/lp%1").arg(port - 1));
}

QString LanAddressText(const InterfaceSettings& settings) {
    const QString host = settings.LanHost.trimmed();
    const bool v6 = host.contains(QLatin1Char(':'));
    return (v6 ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') +
           QString::number(settings.LanPort);
}
