#include "PrinterDevice.h"

#include "base/InterfaceKindNames.h"
#include "base/InterfaceSettings.h"
#include "link/InterfaceInfo.h"

QString PrinterDevice(const InterfaceSettings& s) {
    // As --device takes a network printer.
    if (s.InterfaceKind == LAN)
        return QStringLiteral("lan:%1:%2").arg(s.LanHost).arg(s.LanPort);
    return s.InterfaceKind == WindowsDriver ? s.comDevice(s.ComPort) : PortDeviceName(s);
}

QString InterfaceOptionName(int interfaceKind) {
    const QString name = InterfaceKindName(interfaceKind).toLower();
    return name.isEmpty() ? QStringLiteral("serial") : name;
}
