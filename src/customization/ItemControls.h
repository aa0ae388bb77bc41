#pragma once

#include "base/CustomizationData.h"

#include <QString>

// What the item lists on the pages hold: the selected entry of every list (-1 for none) and the
// texts of the two editable numeric lists. The pages show one and are read back into one, so the
// transfer rules live here, away from the widgets.
struct ItemControls {
    std::array<int, 44> index{};
    QString cutPositionText;
    QString twoWayPrintText;
};

// The controls' state that shows the data; the numeric lists select an entry where one matches.
ItemControls ShowCustomizationData(const CustomizationData& data);

// Reads the controls into the data (code 35 excepted).
void CollectCustomizationData(const ItemControls& controls, CustomizationData& data);

// The number a numeric list's text stands for: the text before a "(" at the third character or later.
QString NumericListValueText(const QString& text);

// The stored value of a numeric list's text, for Register and the files alike: the number is rounded
// (halves to even) before its range is tested, so 999.4 is 999 and -999.4 is 64537 everywhere.
// Cut position: -999..999, a negative n stored as 65536 + n; two-way adjustment: 0..65535; else 0.
qint32 CutPositionValue(const QString& text);
qint32 TwoWayPrintValue(const QString& text);
