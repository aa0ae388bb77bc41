/*
 * Compares the item values a saved command data file stands for with another set of values. The
 * codes found by DifferingItems go into DifferingItemsLine, which words them with their labels.
 */
#include "files/ItemDifferences.h"

#include "customization/CustomizationItem.h"
#include "files/SettingsFile.h"

std::optional<CustomizationData> CommandFileItems(const QString& path, Clock& clock, OperationView* view) {
    CustomizationData data{};
    // The writer leaves out what equals the VR-K740 defaults, whatever the base model.
    SetDefaultData(data, VRK740);
    // A refused file gives nothing rather than the bare defaults, which would pass for a saved
    // data set.
    if (!LoadCommandFile(path, data, clock, view))
        return std::nullopt;
    return data;
}

QList<int> DifferingItems(const CustomizationData& expected, const CustomizationData& actual) {
    QList<int> codes;
    for (int code : TransferableItems)
        if (expected[code] != actual[code])
            codes << code;
    return codes;
}

QString DifferingItemsLine(const QString& name, const QList<int>& codes) {
    QStringList labels;
    // Each code must be one FindItem knows, since its result is used directly.
    for (int code : codes)
        labels << QString::fromLatin1(FindItem(code)->label);
    const QString count = codes.size() == 1 ? QStringLiteral("1 item differs from ")
                                            : QStringLiteral("%1 items differ from ").arg(codes.size());
    return count + name + (labels.isEmpty() ? QString() : QStringLiteral(": ") + labels.join(QStringLiteral(", ")));
}
