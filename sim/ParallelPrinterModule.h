#pragma once

#include "link/IFCommon.h"

#include <QString>

// vrk740ctl --simulate-parallel loads the simulated parallel printer at run time from a module of its own,
// so the tool links no simulator code. The module's one entry point hands out the factory for
// IFCommon::setRegisterIoFactory; the printer behind it lives as long as the process, and `print` gets each
// transcript line as its command completes.
using AttachSimulatedParallelPrinter = void (*)(IFCommon::RegisterIoFactory* factory,
                                                void (*print)(const QString& line));
inline constexpr char AttachSimulatedParallelPrinterSymbol[] = "vrk740AttachSimulatedParallelPrinter";
