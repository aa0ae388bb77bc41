/*
 * Translates between stored item values and readable texts, and describes the values an item
 * takes. Lists are answered from the catalogue's entries; the numeric items go through the same
 * conversions as the pages, so both show a value alike.
 */
#include "customization/ItemEntryText.h"

#include "base/NumberText.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemControls.h"

namespace {

// An entry as a comparison key: ASCII upper case, without blanks and commas.
QString entryKey(const QString& text) {
    QString key;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char(','))
            continue;
        // Only ASCII letters are raised, whatever the locale: "19,200bps" and "19200 BPS" both
        // become "19200BPS".
        key += c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - ('a' - 'A')) : c;
    }
    return key;
}

} // namespace

QString ItemEntryText(int code, qint32 value) {
    const CustomizationItem* item = FindItem(code);
    if (!item)
        return QString::number(value);
    // The limit here is the entry count, not acceptedMax: Code Page 11 still reads "User(Space)",
    // though ItemValueOfEntryText does not take that text back.
    if (item->isList())
        return value >= 0 && value < item->entries.size() ? item->entries.at(value).trimmed() : QString::number(value);
    // The numeric lists show a value the way the pages do.
    CustomizationData data{};
    // The other elements stay zero; only the text belonging to this code is read from the result.
    data[code] = value;
    const ItemControls controls = ShowCustomizationData(data);
    return (code == ItemCode::CutPosition ? controls.cutPositionText : controls.twoWayPrintText).trimmed();
}

std::optional<qint32> ItemValueOfEntryText(int code, const QString& text) {
    const CustomizationItem* item = FindItem(code);
    if (!item)
        return std::nullopt;
    if (item->isList()) {
        const QString key = entryKey(text);
        for (qsizetype i = 0; i < item->entries.size() && i <= item->acceptedMax; ++i)
            if (!key.isEmpty() && entryKey(item->entries.at(i)) == key)
                return qint32(i);
        return std::nullopt;
    }
    if (code != ItemCode::CutPosition)
        return std::nullopt;
    // The page shows a negative adjustment as the number; the printer takes its 16-bit two's complement.
    const QString number = NumericListValueText(text.trimmed());
    // Only negative numbers are handled here; "35" gives no value, while "-35" gives 65501.
    if (!number.startsWith(QLatin1Char('-')))
        return std::nullopt;
    const double v = RoundHalfEven(LeadingNumber(number));
    // The upper bound is tested after rounding, so "-0.4" becomes zero and is refused.
    if (v < -MaxCutPosition || v > -1)
        return std::nullopt;
    return 65536 + qint32(v);
}

QString ItemValuesText(int code) {
    const CustomizationItem* item = FindItem(code);
    if (!item)
        return {};
    if (code == ItemCode::CutPosition)
        return QStringLiteral("0 to %1, and -%1 to -1 stored as 65536 + n (%2 to 65535; 65501 is -35) or written as "
                              "the window shows them (-35)")
            .arg(MaxCutPosition)
            .arg(65536 - MaxCutPosition);
    if (code == ItemCode::TwoWayPrint)
        return QStringLiteral("0 to 65535 (the list shows 0 to 255, each 5 microseconds)");
    QStringList values;
    // Stops at acceptedMax, so entries the range check refuses are not offered; Buzzer gives "0
    // OFF, 1 ON".
    for (qsizetype i = 0; i < item->entries.size() && i <= item->acceptedMax; ++i)
        values << QStringLiteral("%1 %2").arg(i).arg(item->entries.at(i).trimmed());
    return values.join(QStringLiteral(", "));
}
