/*
 * Translates between interface kinds and their names through one table, searched in either
 * direction.
 */
#include "base/InterfaceKindNames.h"

#include <utility>

namespace {

// WindowsDriver has no row, so its name comes back empty and no text is ever read as that kind.
constexpr std::pair<InterfaceKindValue, const char*> KindNames[] = {
    {Serial, "Serial"}, {Parallel, "Parallel"}, {USB, "USB"}, {LAN, "LAN"}, {VirtualParallel, "Virtual"},
};

} // namespace

QString InterfaceKindName(int kind) {
    for (const auto& [k, name] : KindNames)
        if (k == kind)
            return QLatin1String(name);
    return {};
}

std::optional<InterfaceKindValue> InterfaceKindNamed(const QString& name) {
    for (const auto& [kind, text] : KindNames)
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return kind;
    return std::nullopt;
}
