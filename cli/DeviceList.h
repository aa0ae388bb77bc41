#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Most printers one run takes on at once; each is one thread of this tool.
constexpr int MaxDevices = 100;

// The printers of a --devices-from file: one device path or lan:host[:port] per line; blank lines
// and lines starting with # are skipped. An error text instead when the file cannot be taken.
struct DeviceList {
    QStringList devices;
    QString error;
};
DeviceList ReadDeviceList(const QString& path);

// The options that select one printer: --device PATH, or --interface lan --host H [--port P] for
// lan:host[:port] (an IPv6 host in brackets). Nothing when a lan: entry is malformed.
std::optional<QStringList> DeviceArguments(const QString& device);

// The file a device name opens: a path written from / or with ./ or ../ as it is; any other name (printer,
// ttyUSB0, pts/6) is the file of that name in the current folder when there is one, else the device of that
// name under /dev. lan:... entries stay as they are.
QString DevicePath(const QString& device);

// Where a device of the list leads: the file its DevicePath resolves to (links followed), or a LAN printer's
// addresses and port. Two names of one printer (a link and its target, pts/6 and /dev/pts/6,
// lan:localhost and lan:127.0.0.1, a port left out or written out) lead to the same place.
struct PrinterTarget {
    QString path;
    QList<QHostAddress> addresses;
    int port = 0;
};
PrinterTarget ResolvePrinter(const QString& device);
bool SamePrinter(const PrinterTarget& a, const PrinterTarget& b);
