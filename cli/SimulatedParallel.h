#pragma once

#include <QString>

class IFCommon;

// Puts the simulated parallel printer behind the port's registers (--simulate-parallel), loaded from its
// module among the tool's private files (`privateFolder`, relative to this program's folder). Each command
// it parses goes to stderr as "printer: ..."; an empty text, or why the module could not be loaded.
QString PlugSimulatedParallelPrinter(IFCommon& port, const QString& privateFolder);
