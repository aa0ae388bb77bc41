#pragma once

#include <QList>

class IFCommon;
class OperationView;

struct ReceiveResult {
    bool completed = false; // every item was requested and End customization sent
    QList<int> failedItems; // items without a proper reply
    int replaced = 0;       // values the range check replaced by their fallbacks
};

// Reads the printer's items into state.customization, range-checks and shows them.
ReceiveResult Receive(IFCommon& port, OperationView& view);
