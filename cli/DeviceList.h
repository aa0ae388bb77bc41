#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Most printers one run takes on at once; each is one process of this tool.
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
