#include "PrinterDevice.h"

#include "base/InterfaceSettings.h"

QString PrinterDevice(const InterfaceSettings& s) {
    switch (s.InterfaceKind) {
    case VirtualParallel:
        return s.lptDevice(s.LptPort);
    case USB:
        return s.usbDevice(s.UsbPort);
    case Parallel:
        return QStringLiteral("/dev/parport%1").arg(s.LptPort - 1);
    case LAN:
        return QStringLiteral("lan:%1:%2").arg(s.LanHost).arg(s.LanPort);
    default:
        return s.comDevice(s.ComPort);
    }
}

QString InterfaceOptionName(int interfaceKind) {
    switch (interfaceKind) {
    case Parallel:
        return QStringLiteral("parallel");
    case VirtualParallel:
        return QStringLiteral("virtual");
    case USB:
        return QStringLiteral("usb");
    case LAN:
        return QStringLiteral("lan");
    default:
        return QStringLiteral("serial");
    }
}
