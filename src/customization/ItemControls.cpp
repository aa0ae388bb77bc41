/*
 * Converts between stored item values and the state of the page's lists. Plain lists carry the
 * value as their index in both directions. The two numeric lists are read back from their text
 * alone, so a typed number without a matching entry survives the round trip if it is in range.
 */
#include "customization/ItemControls.h"

#include "base/NumberText.h"
#include "customization/CustomizationItem.h"

QString NumericListValueText(const QString& text) {
    const qsizetype paren = text.indexOf(QLatin1Char('('));
    if (paren >= 2)
        return text.left(paren).trimmed();
    return text;
}

ItemControls ShowCustomizationData(const CustomizationData& data) {
    ItemControls controls;
    // Zero would select the first entry; the Interface item is skipped below and keeps -1.
    controls.index.fill(-1);
    for (const CustomizationItem& item : Catalogue())
        if (item.isList() && item.code != ItemCode::Interface)
            controls.index[item.code] = data[item.code];

    // Stored 0 to 35 selects index 35 to 70, and 65501 to 65535 selects 0 to 34. Beyond the list
    // only text is set: 65000 shows as -536.
    const qint32 cut = data[ItemCode::CutPosition];
    if (cut >= 0 && cut <= 35)
        controls.index[ItemCode::CutPosition] = cut + 35;
    else if (cut >= 65501 && cut <= 65535)
        controls.index[ItemCode::CutPosition] = cut - 65501;
    else if (cut >= 65536 - MaxCutPosition && cut <= 65500)
        controls.cutPositionText = NumberText(cut - 65536).trimmed();
    else
        controls.cutPositionText = NumberText(cut).trimmed();
    if (controls.index[ItemCode::CutPosition] >= 0)
        controls.cutPositionText = CutPositionEntries().at(controls.index[ItemCode::CutPosition]);

    const qint32 twoWay = data[ItemCode::TwoWayPrint];
    if (twoWay >= 0 && twoWay < 256) {
        controls.index[ItemCode::TwoWayPrint] = twoWay;
        controls.twoWayPrintText = TwoWayPrintEntries().at(twoWay);
    } else {
        controls.twoWayPrintText = NumberText(twoWay).trimmed();
    }
    return controls;
}

void CollectCustomizationData(const ItemControls& controls, CustomizationData& data) {
    // A list with no selection stores its -1.
    for (const CustomizationItem& item : Catalogue())
        if (item.isList() && item.code != ItemCode::Interface)
            data[item.code] = controls.index[item.code];

    data[ItemCode::CutPosition] = CutPositionValue(controls.cutPositionText);
    data[ItemCode::TwoWayPrint] = TwoWayPrintValue(controls.twoWayPrintText);
}

qint32 CutPositionValue(const QString& text) {
    const double v = RoundHalfEven(LeadingNumber(NumericListValueText(text)));
    // The range is tested on the double, before the cast, so a huge number cannot overflow qint32.
    if (v < -MaxCutPosition || v > MaxCutPosition)
        return 0;
    // The printer takes the 16-bit two's complement of a negative adjustment.
    return v < 0 ? 65536 + qint32(v) : qint32(v);
}

qint32 TwoWayPrintValue(const QString& text) {
    const double v = RoundHalfEven(LeadingNumber(NumericListValueText(text)));
    return v < 0 || v > 65535 ? 0 : qint32(v);
}
