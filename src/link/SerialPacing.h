#pragma once

#include "link/PortContext.h"

#include <QString>
#include <chrono>

struct InterfaceSettings;

// How long one character takes on the line: start bit, data bits, parity bit and stop bits at the speed.
std::chrono::nanoseconds CharacterTime(const InterfaceSettings& s);
// How the serial transport looks at the transmit queue before each byte and before closing.
BusyLooks SerialQueueLooks(const InterfaceSettings& s);

// "19200,N,8,1": speed, parity letter, data bits and stop bits.
QString SerialSettingsText(const InterfaceSettings& s);
