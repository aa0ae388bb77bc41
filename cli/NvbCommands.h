#pragma once

struct CtlOptions;
class IFCommon;
class OperationView;
class Report;

// The nvb commands (CtlProgram::nvb).
int RunNvb(const CtlOptions& options, IFCommon& port, OperationView& view, Report& report);
