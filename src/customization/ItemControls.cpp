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
    controls.index.fill(-1);
    for (const CustomizationItem& item : Catalogue())
        if (item.isList() && item.code != ItemCode::Interface)
            controls.index[item.code] = data[item.code];

    const qint32 cut = data[ItemCode::CutPosition];
    if (cut >= 0 && cut <= 35)
        controls.index[ItemCode::CutPosition] = cut + 35;
    else if (cut >= 65501 && cut <= 65535)
        controls.index[ItemCode::CutPosition] = cut - 65501;
    else if (cut >= 64537 && cut <= 65500)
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
    for (const CustomizationItem& item : Catalogue())
        if (item.isList() && item.code != ItemCode::Interface)
            data[item.code] = controls.index[item.code];

    const double cut = LeadingNumber(NumericListValueText(controls.cutPositionText));
    if (cut >= 0 && cut <= 999)
        data[ItemCode::CutPosition] = qint32(RoundHalfEven(cut));
    else if (cut >= -999 && cut <= -1)
        data[ItemCode::CutPosition] = qint32(RoundHalfEven(65536 - std::abs(cut)));
    else
        data[ItemCode::CutPosition] = 0;

    const double twoWay = LeadingNumber(NumericListValueText(controls.twoWayPrintText));
    // Rounding is done before the range test so that 65535.5 cannot slip in as 65536.
    const double twoWayRounded = RoundHalfEven(twoWay);
    data[ItemCode::TwoWayPrint] = twoWay >= 0 && twoWayRounded < 65536 ? qint32(twoWayRounded) : 0;
}
