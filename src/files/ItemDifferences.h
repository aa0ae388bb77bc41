#pragma once

#include "base/CustomizationData.h"

#include <QList>
#include <QString>
#include <optional>

class Clock;
class OperationView;

// The items a command data file stands for: loaded over the values its writer leaves out (the VR-K740
// defaults), so this is what was saved. Nothing when it is no regular file or cannot be read as one.
std::optional<CustomizationData> CommandFileItems(const QString& path, Clock& clock, OperationView* view = nullptr);

// The transferable item codes whose values differ, in ascending order.
QList<int> DifferingItems(const CustomizationData& expected, const CustomizationData& actual);

// "3 items differ from NAME: Buzzer, Code Page, Auto Cutter"; "0 items differ from NAME" when equal.
QString DifferingItemsLine(const QString& name, const QList<int>& codes);
