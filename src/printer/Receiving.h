#pragma once

#include "link/OperationResult.h"

#include <QList>

class IFCommon;
class OperationView;

// Reads the printer's items into state.customization, range-checks and shows them. An item without a proper
// reply, or with a value the tool cannot hold, keeps the value state.customization held before. The result
// runs to its end once every item was requested and End customization went out whole; it completes when
// every item got a proper reply within range (its items), and fails naming those that did not (its
// failedItems, the values out of range among them also as its outOfRange). A receive that stopped before
// its end says so, and whether Begin customization was left without End customization.
OperationResult Receive(IFCommon& port, OperationView& view);

// Why the failed items of a receive failed, each by file key and code: "no proper reply for 1 item(s):
// CodePage (16); 1 received value(s) out of range, not what the tool can hold: CutAdjust (24)".
QString FailedItemsText(const OperationResult& result);
