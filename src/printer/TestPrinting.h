#pragma once

#include "link/OperationResult.h"

class IFCommon;
class OperationView;

// Sends test-print entry 0..6 for the command type selected in the window (-1 for none). Completed once
// the printer has it all; not when the port could not be opened, failed, or the send was stopped.
OperationResult TestPrint(IFCommon& port, OperationView& view, int entry, int commandType);
