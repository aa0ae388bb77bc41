/*
 * Turns customization data into aligned tables for people and JSON for scripts. The item codes
 * come from TransferableItems or from the caller's list of differences; FindItem supplies labels
 * and keys, ItemEntryText the readable value. Both tables gather their rows first and hand them to
 * alignedRows, since the widths are known only once every row has been seen.
 */
#include "ItemTables.h"

#include "customization/CustomizationItem.h"
#include "customization/ItemEntryText.h"

#include <QStringList>

namespace {

// The code must be one that FindItem knows, as its result is dereferenced at once.
QString label(int code) {
    return QString::fromLatin1(FindItem(code)->label);
}

// Rows of cells with every column but the last padded to its widest cell.
QString alignedRows(const QList<QStringList>& rows) {
    // Rows may differ in length; the list of widths grows with the longest one.
    QList<qsizetype> widths;
    for (const QStringList& row : rows)
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (widths.size() <= i)
                widths.append(0);
            widths[i] = qMax(widths[i], row[i].size());
        }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        // Two blanks part the columns: with a widest cell of 6, each cell is padded to 8. The last
        // cell of a row stays as it is.
        for (qsizetype i = 0; i < row.size(); ++i)
            line += i + 1 < row.size() ? row[i].leftJustified(widths[i] + 2) : row[i];
        text += line.trimmed() + QLatin1Char('\n');
    }
    return text;
}

} // namespace

QString ItemTable(const CustomizationData& data, int baseModel) {
    QList<QStringList> rows;
    for (int code : TransferableItems) {
        QStringList row{label(code), ItemEntryText(code, data[code])};
        // The stored values are compared, not their texts, and the default depends on the base
        // model.
        if (data[code] == DefaultValue(code, baseModel))
            row << QStringLiteral("(default)");
        rows << row;
    }
    return alignedRows(rows);
}

QString DifferenceTable(const QList<int>& codes, const CustomizationData& file, const CustomizationData& printer) {
    // Without this the header would stand alone.
    if (codes.isEmpty())
        return {};
    QList<QStringList> rows{{QStringLiteral("Item"), QStringLiteral("File"), QStringLiteral("Printer")}};
    for (int code : codes)
        rows << QStringList{label(code), ItemEntryText(code, file[code]), ItemEntryText(code, printer[code])};
    return alignedRows(rows);
}

QJsonArray DifferenceJson(const QList<int>& codes, const CustomizationData& file, const CustomizationData& printer) {
    QJsonArray array;
    for (int code : codes)
        array.append(QJsonObject{{QStringLiteral("code"), code},
                                 {QStringLiteral("item"), label(code)},
                                 {QStringLiteral("key"), QString::fromLatin1(FindItem(code)->key)},
                                 {QStringLiteral("file"), ItemEntryText(code, file[code])},
                                 {QStringLiteral("printer"), ItemEntryText(code, printer[code])},
                                 {QStringLiteral("fileValue"), file[code]},
                                 {QStringLiteral("printerValue"), printer[code]}});
    return array;
}

QJsonObject ItemValuesJson(const CustomizationData& data) {
    QJsonObject items;
    // QJsonObject sorts by key, so the order of TransferableItems does not show in the output.
    for (int code : TransferableItems)
        items.insert(QString::fromLatin1(FindItem(code)->key), data[code]);
    return items;
}

QJsonObject ItemEntriesJson(const CustomizationData& data) {
    QJsonObject entries;
    for (int code : TransferableItems)
        entries.insert(QString::fromLatin1(FindItem(code)->key), ItemEntryText(code, data[code]));
    return entries;
}
