#pragma once

#include "link/SearchProbe.h"

class PortOperation;

enum class PrinterOperation { Registering, Receiving };

// Asks the printer who it is; anything but the single byte 0x59 stops the operation with a message.
bool VerifyPrinterID(PortOperation& op, PrinterOperation operation);

// What a search for the printer sends to each port: the printer-ID request, and the reply that tells a VR-K740.
SearchProbe PrinterIdProbe();
