#pragma once

#include "base/InterfaceSettings.h"

#include <optional>

// The name of a kind as the settings file writes it ("Serial", "Virtual", ...); the command line takes it in
// lower case. The Windows driver kind has none.
QString InterfaceKindName(int kind);

// The kind a name stands for, in any letter case.
std::optional<InterfaceKindValue> InterfaceKindNamed(const QString& name);
