#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Where the interface window looks for devices to offer, besides the serial ports the system lists.
struct DeviceFolders {
    QString serialById = QStringLiteral("/dev/serial/by-id"); // stable names of USB serial adapters
    QString usbPrinters = QStringLiteral("/dev/usb");         // lp0, lp1, ...: USB printer-class devices
    QString dev = QStringLiteral("/dev");                     // where devices come and go
    bool systemSerialPorts = true;                            // the serial ports the system lists as well
};

// A device to offer: its path, and the text to show for it.
struct DeviceCandidate {
    QString path;
    QString shown;
};

// The serial ports the system lists.
QStringList SystemSerialPorts();
// The stable names first (each showing the tty it stands for now), then the serial ports found.
QList<DeviceCandidate> SerialDevicesFound(const DeviceFolders& folders);
QList<DeviceCandidate> UsbPrintersFound(const DeviceFolders& folders);
