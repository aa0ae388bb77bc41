/*
 * Turns the interface settings into display text and a device name, and answers per interface kind
 * whether replies come back and which item value applies. The functions keep no state; each picks
 * its result from the kind alone, reading only the fields that kind uses.
 */
#include "link/InterfaceInfo.h"

QString InterfaceInfoText(const InterfaceSettings& s) {
    const QString crlf = QStringLiteral("\r\n");
    switch (s.InterfaceKind) {
    case Serial:
        // The baud field holds hundreds, and parity and flow index into letter strings: 96, parity
        // 0, 8 bits, 1 stop bit and flow 0 give "9600bps", "N81N" and "DTR/DSR".
        return QStringLiteral("COM%1:").arg(s.ComPort) + crlf + QString::number(s.ComBaud) + QStringLiteral("00bps") +
               crlf + QStringLiteral("NOE").mid(s.ComParity, 1) + QString::number(s.ComBitLength) +
               QString::number(s.ComStopBit) + QStringLiteral("NX").mid(s.ComFlow, 1) + crlf +
               (s.ComFlow == 0 ? QStringLiteral("DTR/DSR") : QStringLiteral("XON/XOFF"));
    case Parallel:
        return QStringLiteral("LPT%1:").arg(s.LptPort) + crlf +
               QStringLiteral("(%1h)").arg(QString::number(LptBaseAddressOf(s.LptPort, 0x378), 16).toUpper()) + crlf;
    case USB:
        return QStringLiteral("USB") + crlf + QStringLiteral("USB%1:").arg(s.UsbPort);
    case LAN:
        return QStringLiteral("LAN") + crlf + LanAddressText(s);
    case WindowsDriver:
        return QStringLiteral("Windows Driver");
    case VirtualParallel:
        return QStringLiteral("Virtual Port") + crlf + QStringLiteral("LPT%1:").arg(s.LptPort);
    }
    return {};
}

QString PortDeviceName(const InterfaceSettings& s) {
    switch (s.InterfaceKind) {
    case Serial:
        return s.comDevice(s.ComPort);
    case Parallel:
        // Parport devices count from 0 and LPT ports from 1, so LPT1 is /dev/parport0.
        return QStringLiteral("/dev/parport%1").arg(s.LptPort - 1);
    case USB:
        return s.usbDevice(s.UsbPort);
    case LAN:
        return LanAddressText(s);
    case VirtualParallel:
        return s.lptDevice(s.LptPort);
    }
    // The Windows driver kind ends here with an empty name.
    return {};
}

bool CanReceive(int interfaceKind) {
    return interfaceKind == Serial || interfaceKind == Parallel || interfaceKind == USB || interfaceKind == LAN;
}

std::optional<int> InterfaceItemValue(int interfaceKind) {
    switch (interfaceKind) {
    case Serial:
    case Parallel:
    case USB:
    case LAN:
        return interfaceKind;
    case VirtualParallel:
        // The virtual port shares the fixed value 1 instead of returning its own kind.
        return 1;
    default:
        return std::nullopt;
    }
}
