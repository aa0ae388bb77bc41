#pragma once

#include <QString>

// The reason for a port's Windows error code in the words the POSIX build uses for the usual causes (a
// device not there, one another program holds), so that the hints and texts are the same on both; else the
// system's own text.
QString PortErrorText(unsigned long code);

// The device path to open for a port name: COM10 and above, and any COM port, through the device namespace.
QString DeviceNamespacePath(const QString& device);
