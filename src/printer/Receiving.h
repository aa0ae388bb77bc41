#pragma once

#include "link/OperationResult.h"

#include <QList>

class IFCommon;
class OperationView;

// Reads the printer's items into state.customization, range-checks and shows them. An item without
// a proper reply keeps the value state.customization held before. The result runs to its end once every
// item was requested and End customization went out whole; it completes when every item got a proper
// reply (its items), and fails naming those that did not (its failedItems). A receive that stopped before
// its end says so, and whether Begin customization was left without End customization.
OperationResult Receive(IFCommon& port, OperationView& view);

// "no proper reply for 2 item(s): CodePage (16), CutAdjust (24)": the items by file key and code.
QString NoProperReplyText(const QList<int>& failedItems);
