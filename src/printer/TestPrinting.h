#pragma once

class IFCommon;
class OperationView;

// Sends test-print entry 0..6 for the command type selected in the window (-1 for none).
// False when nothing was sent because the port could not be opened or the send was stopped.
bool TestPrint(IFCommon& port, OperationView& view, int entry, int commandType);
