#pragma once

#include <QString>

class IFCommon;

// Puts the simulated parallel printer behind the port's registers (--simulate-parallel), loaded from its
// module, which lies where the build and the installation place it relative to this program. Each command
// it parses goes to stderr as "printer: ..."; an empty text, or why the module could not be loaded.
QString PlugSimulatedParallelPrinter(IFCommon& port);
