/*
 * Turns interface settings into text in two forms: the device as the settings name it, and an
 * identity meant to match when two names reach one printer. For local ports the identity starts
 * from the named form; for network ones it is built anew from the resolved address.
 */
#include "PrinterDevice.h"

#include "base/InterfaceKindNames.h"
#include "base/InterfaceSettings.h"
#include "link/InterfaceInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>

QString PrinterDevice(const InterfaceSettings& s) {
    // As --device takes a network printer.
    if (s.InterfaceKind == LAN)
        return QStringLiteral("lan:%1:%2").arg(s.LanHost).arg(s.LanPort);
    return s.InterfaceKind == WindowsDriver ? s.comDevice(s.ComPort) : PortDeviceName(s);
}

QString PrinterIdentity(const InterfaceSettings& s) {
    if (s.InterfaceKind == LAN) {
        QString host = s.LanHost.trimmed().toLower();
        QHostAddress address(host);
        if (address.isNull()) {
            // A name that does not resolve stays itself: no other name can be taken for it.
            const QList<QHostAddress> addresses = QHostInfo::fromName(host).addresses();
            if (!addresses.isEmpty())
                address = addresses.first();
        }
        if (!address.isNull()) {
            // Set for plain IPv4 as well as IPv4-mapped IPv6, so a.b.c.d and ::ffff:a.b.c.d give
            // the same text.
            bool mapped = false;
            const QHostAddress v4(address.toIPv4Address(&mapped));
            host = mapped ? v4.toString() : address.toString();
        }
        return QStringLiteral("lan:%1:%2").arg(host).arg(s.LanPort);
    }
    const QString device = PrinterDevice(s);
    const QString real = QFileInfo(device).canonicalFilePath();
    // The canonical path is empty when the device does not exist; the cleaned name then serves
    // instead.
    return real.isEmpty() ? QDir::cleanPath(device) : real;
}

QString InterfaceOptionName(int interfaceKind) {
    const QString name = InterfaceKindName(interfaceKind).toLower();
    return name.isEmpty() ? QStringLiteral("serial") : name;
}
