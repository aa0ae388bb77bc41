#pragma once

class PortOperation;

enum class PrinterOperation { Registering, Receiving };

// Asks the printer who it is; anything but the single byte 0x59 stops the operation with a message.
bool VerifyPrinterID(PortOperation& op, PrinterOperation operation);
