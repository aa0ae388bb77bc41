#pragma once

#include <QString>

// The system's own name for port number `port` of each kind, where the user has bound it to no other device.
QString SystemComDevice(int port);
QString SystemLptDevice(int port);
QString SystemUsbDevice(int port);
