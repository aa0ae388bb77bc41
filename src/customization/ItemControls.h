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
