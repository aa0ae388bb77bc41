#include "customization/ItemEntryText.h"

#include "customization/CustomizationItem.h"
#include "customization/ItemControls.h"

QString ItemEntryText(int code, qint32 value) {
    const CustomizationItem* item = FindItem(code);
    if (!item)
        return QString::number(value);
    if (item->isList())
        return value >= 0 && value < item->entries.size() ? item->entries.at(value).trimmed() : QString::number(value);
    // The numeric lists show a value the way the pages do.
    CustomizationData data{};
    data[code] = value;
    const ItemControls controls = ShowCustomizationData(data);
    return (code == ItemCode::CutPosition ? controls.cutPositionText : controls.twoWayPrintText).trimmed();
}
