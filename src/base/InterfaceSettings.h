#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

enum InterfaceKindValue : quint8 {
    Serial = 0,
    Parallel = 1,
    USB = 2,
    LAN = 3,
    WindowsDriver = 4,
    VirtualParallel = 5,
};

// How the tool reaches the printer. The device bindings say which device file stands for a
// port number; a port without a binding uses the system's usual name for it.
struct InterfaceSettings {
    static constexpr int DefaultReplyTimeoutMs = 500;
    static constexpr int MinReplyTimeoutMs = 100;
    static constexpr int MaxReplyTimeoutMs = 10000;

    quint8 InterfaceKind = Serial;
    quint8 ComPort = 1;
    qint16 ComBaud = 192; // hundreds of bit/s
    quint8 ComParity = 0; // 0 none, 1 odd, 2 even
    quint8 ComBitLength = 8;
    quint8 ComStopBit = 1;
    quint8 ComFlow = 0; // 0 DTR/DSR, 1 XON/XOFF
    quint8 LptPort = 1;
    qint16 LptNibbleTiming = 0;
    qint16 LptStrobeLength = 0;
    quint8 UsbPort = 1;     // USB1..USB9
    QString LanHost;        // the network printer's name or address
    quint16 LanPort = 9100; // its raw printing port
    // How long a reply may take to arrive whole; a slow link (a network printer over Wi-Fi, a serial
    // device server, a USB adapter with a long latency) needs more than a cable.
    int ReplyTimeoutMs = DefaultReplyTimeoutMs;
    QMap<int, QString> ComDevices;
    QMap<int, QString> LptDevices;
    QMap<int, QString> UsbDevices;
    QStringList SearchExclude; // devices and addresses a search for the printer never touches

    QString comDevice(int port) const;
    QString lptDevice(int port) const;
    QString usbDevice(int port) const;
    bool operator==(const InterfaceSettings&) const = default;
};

// "host:port" of the network printer, an IPv6 address in brackets.
QString LanAddressText(const InterfaceSettings& settings);

// The I/O base address that belongs to a parallel port number; any other number keeps the current one.
constexpr quint16 LptBaseAddressOf(int lptPort, quint16 current) {
    switch (lptPort) {
    case 1:
        return 0x378;
    case 2:
        return 0x278;
    case 3:
        return 0x3BC;
    default:
        return current;
    }
}
