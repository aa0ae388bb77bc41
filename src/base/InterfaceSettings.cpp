/*
 * Resolves port numbers to device names, a binding taking precedence over the system's name, and
 * formats the network address.
 */
#include "base/InterfaceSettings.h"

#include "base/SystemDevices.h"

QString InterfaceSettings::comDevice(int port) const {
    return ComDevices.value(port, SystemComDevice(port));
}

QString InterfaceSettings::lptDevice(int port) const {
    return LptDevices.value(port, SystemLptDevice(port));
}

QString InterfaceSettings::usbDevice(int port) const {
    return UsbDevices.value(port, SystemUsbDevice(port));
}

QString LanAddressText(const InterfaceSettings& settings) {
    const QString host = settings.LanHost.trimmed();
    // Only an IPv6 address holds colons: "::1" with port 9100 gives "[::1]:9100".
    const bool v6 = host.contains(QLatin1Char(':'));
    return (v6 ? QLatin1Char('[') + host + QLatin1Char(']') : host) + QLatin1Char(':') +
           QString::number(settings.LanPort);
}
