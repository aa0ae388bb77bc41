#pragma once

#include <QString>

struct InterfaceSettings;

// The device a run talks to, as the user names it: the bound path of the port, /dev/parportN, or
// lan:HOST:PORT.
QString PrinterDevice(const InterfaceSettings& settings);

// The printer itself, whatever name reaches it: the device's real path (a link such as /dev/serial/by-id/...
// resolved to its target), or lan:ADDRESS:PORT with the host name looked up and the address in one form.
QString PrinterIdentity(const InterfaceSettings& settings);

// The kind as --interface names it: serial, parallel, virtual, usb or lan.
QString InterfaceOptionName(int interfaceKind);
