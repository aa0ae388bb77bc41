#include "ApplyCommand.h"

#include "ItemTables.h"
#include "Report.h"

#include "base/AppState.h"
#include "customization/CustomizationItem.h"
#include "files/ItemDifferences.h"
#include "link/IFCommon.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"

namespace {

// The printer's items, or nothing when they did not all come.
std::optional<CustomizationData> readPrinter(IFCommon& port, OperationView& view) {
    const ReceiveResult result = Receive(port, view);
    if (!result.completed || !result.failedItems.isEmpty())
        return std::nullopt;
    return port.state().customization;
}

QString labels(const QList<int>& codes) {
    QStringList names;
    for (int code : codes)
        names << QString::fromLatin1(FindItem(code)->label);
    return names.join(QStringLiteral(", "));
}

} // namespace

int RunApply(const CustomizationData& wanted, bool checkOnly, IFCommon& port, OperationView& view, Report& report) {
    report.set(QStringLiteral("changed"), false);
    report.set(QStringLiteral("verified"), false);
    report.set(QStringLiteral("differences"), QJsonValue::Null);
    const std::optional<CustomizationData> before = readPrinter(port, view);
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
    report.set(QStringLiteral("changed"), true);
    if (checkOnly) {
        report.print(QStringLiteral("%1 item(s) differ; --check registers nothing.\n").arg(codes.size()));
        return Differs;
    }
    port.state().customization = wanted;
    if (Register(port, view) != RegistrationResult::Completed)
        return report.stop(Failed, QStringLiteral("the registration stopped"));
    const std::optional<CustomizationData> after = readPrinter(port, view);
    if (!after)
        return report.stop(Failed, QStringLiteral("the printer's items were not all read back"));
    if (const QList<int> left = DifferingItems(wanted, *after); !left.isEmpty())
        return report.fail(Failed, QStringLiteral("the printer does not hold the registered items: ") + labels(left));
    report.set(QStringLiteral("verified"), true);
    report.print(QStringLiteral("Registered %1 differing item(s); read back and verified.\n").arg(codes.size()));
    return Completed;
}
