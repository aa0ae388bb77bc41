#pragma once

#include "base/InterfaceSettings.h"

#include <QString>
#include <optional>

// The interface summary of the main window, lines separated by CR LF.
QString InterfaceInfoText(const InterfaceSettings& settings);
// The device (or the network address) the configured interface reaches the printer through.
QString PortDeviceName(const InterfaceSettings& settings);
// Whether replies come back over the kind (the Receive Data button).
bool CanReceive(int interfaceKind);
// The value of the Interface item for the kind; nothing for the kinds that leave it unchanged.
std::optional<int> InterfaceItemValue(int interfaceKind);
