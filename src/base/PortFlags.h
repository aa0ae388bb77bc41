#pragma once

#include <QString>

// The outcome flags of the port layer and the last reception, shared with the printer operations.
struct PortFlags {
    bool PortOpenFailed = false;
    bool AbortRequested = false; // the user stopped, or the operation decided to stop
    bool TimeOutExpired = false;
    QString ReceivedHex; // bytes of the last reception as upper-case hexadecimal pairs
};
