#pragma once

#include "base/CustomizationData.h"

class IFCommon;
class OperationView;
class Report;

// apply: reads the printer, and when its items differ from the wanted ones registers those and reads
// them back to verify. With checkOnly it only compares and sends no Set command. Exit status: 0 when
// the printer holds the items afterwards (or already did), 3 when checkOnly finds differences, 1 on failure.
int RunApply(const CustomizationData& wanted, bool checkOnly, IFCommon& port, OperationView& view, Report& report);
