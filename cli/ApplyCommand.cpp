/*
 * Brings a printer to a wanted set of items in one pass: receive, compare, register, receive
 * again, compare again. The receives and the registration share port.state().customization, so
 * each step overwrites what the one before left there. The report is filled in as the run goes, so
 * an early return still carries what was known by then.
 */
#include "ApplyCommand.h"

#include "ItemTables.h"
#include "Report.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemEntryText.h"
#include "files/ItemDifferences.h"
#include "link/IFCommon.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"

#include <QJsonArray>

namespace {

// The printer's items, or nothing when they did not all come (the reason, naming the items, is said then).
std::optional<CustomizationData> readPrinter(IFCommon& port, OperationView& view, Report& report) {
    const OperationResult result = Receive(port, view);
    if (!result.completed()) {
        report.noteResult(result);
        return std::nullopt;
    }
    // Returned as a copy, so the caller's picture of the printer outlives the next change to the
    // shared state.
    return port.state().customization;
}

// Each code must be one FindItem knows, because the result is used without a test; the same holds
// for change().
QString labels(const QList<int>& codes) {
    QStringList names;
    for (int code : codes)
        names << QString::fromLatin1(FindItem(code)->label);
    return names.join(QStringLiteral(", "));
}

// "CodePage: CP437 -> CP860", the item by its file key and its values as the window shows them.
QString change(int code, const CustomizationData& before, const CustomizationData& after) {
    return QString::fromLatin1(FindItem(code)->key) + QStringLiteral(": ") + ItemEntryText(code, before[code]) +
           QStringLiteral(" -> ") + ItemEntryText(code, after[code]);
}

} // namespace

int RunApply(const CustomizationData& wanted, bool checkOnly, IFCommon& port, OperationView& view, Report& report) {
    // Set before the first receive so that every return leaves all four fields present; null
    // differences mean that nothing was compared.
    report.set(QStringLiteral("changed"), false);
    report.set(QStringLiteral("verified"), false);
    report.set(QStringLiteral("differences"), QJsonValue::Null);
    report.set(QStringLiteral("sent"), QJsonArray());
    const std::optional<CustomizationData> before = readPrinter(port, view, report);
    if (!before)
        return report.stop(Failed, QStringLiteral("the printer's items were not all received"));
    const QList<int> codes = DifferingItems(wanted, *before);
    report.set(QStringLiteral("differences"), DifferenceJson(codes, wanted, *before));
    report.print(DifferenceTable(codes, wanted, *before));
    if (codes.isEmpty()) {
        report.set(QStringLiteral("verified"), true);
        report.print(QStringLiteral("No item differs; nothing registered.\n"));
        return Completed;
    }
    // Says that items differ, not that the printer was altered: with two differing items, --check
    // ends with changed true, verified false, an empty sent list and Differs.
    report.set(QStringLiteral("changed"), true);
    if (checkOnly) {
        report.print(QStringLiteral("%1 item(s) differ; --check registers nothing (apply would send all %2 items).\n")
                         .arg(codes.size())
                         .arg(TransferableItems.size()));
        return Differs;
    }
    // A registration sends every item, the unchanged ones as they are; the log keeps which ones changed.
    for (int code : codes) {
        port.log().WriteLog(QStringLiteral("Changing ") + change(code, *before, wanted));
        report.noteChange(change(code, *before, wanted));
    }
    // Register is passed no items, so it gets them through the state; this must come before the
    // call.
    port.state().customization = wanted;
    if (const OperationResult registered = Register(port, view); !registered.completed()) {
        // Which items a stopped registration sent is known, but not which of them the printer stored.
        report.set(QStringLiteral("sent"), QJsonValue::Null);
        report.noteResult(registered);
        return report.stop(Failed, QStringLiteral("the registration did not complete"));
    }
    QJsonArray sent;
    for (int code : TransferableItems)
        sent.append(QString::fromLatin1(FindItem(code)->key));
    report.set(QStringLiteral("sent"), sent);
    // The state still holds the wanted values here, and an item without a proper reply keeps the
    // value it had. An incomplete receive could therefore compare as equal, which is why it ends
    // the run instead of reaching the comparison.
    const std::optional<CustomizationData> after = readPrinter(port, view, report);
    if (!after)
        return report.stop(Failed, QStringLiteral("the printer's items were not all read back"));
    if (const QList<int> left = DifferingItems(wanted, *after); !left.isEmpty())
        return report.fail(Failed, QStringLiteral("the printer does not hold the registered items: ") + labels(left));
    report.set(QStringLiteral("verified"), true);
    QString text = QStringLiteral("Registered all %1 items (a registration sends the whole set); %2 changed:\n")
                       .arg(TransferableItems.size())
                       .arg(codes.size());
    // The old values come from the first receive, since the state has been overwritten twice by
    // now.
    for (int code : codes)
        text += QStringLiteral("  ") + change(code, *before, wanted) + QLatin1Char('\n');
    report.print(text + QStringLiteral("Read back and verified.\n"));
    return Completed;
}
