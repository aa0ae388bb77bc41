#pragma once

#include "link/PortResult.h"

#include <QList>

class IFCommon;
class OperationView;

struct ReceiveResult {
    bool completed = false; // every item was requested and End customization went out whole
    QList<int> failedItems; // items without a proper reply
    int answered = 0;       // items with a proper reply
    int replaced = 0;       // received values the range check replaced by their fallbacks
    // Why the receive ended before its end: Stopped (asked for, or a wrong printer ID), BusyDeclined, OpenFailed
    // or PortFailed (also when the port failed after a stop); Done when it ran to its end.
    PortResult::Status ending = PortResult::Status::Done;
    bool beginWithoutEnd = false; // Begin customization went out, End customization did not (or not surely)
};

// Reads the printer's items into state.customization, range-checks and shows them. An item without
// a proper reply keeps the value state.customization held before.
ReceiveResult Receive(IFCommon& port, OperationView& view);
