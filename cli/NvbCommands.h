#pragma once

struct CtlOptions;
class IFCommon;
class OperationView;
class Report;

// The nvb commands: convert a picture, list, show and register stored NV bit images. Returns the exit status.
int RunNvb(const CtlOptions& options, IFCommon& port, OperationView& view, Report& report);
