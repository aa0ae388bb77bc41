#pragma once

struct CtlOptions;
class Report;

// vrk740ctl log: the runs kept in the log files, oldest first, each with its start, program, command line,
// device, the items it changed (old -> new), the logos it registered and its result and exit status;
// --since and --device pick the runs shown. In JSON an array "runs" of objects with those fields.
int PrintLogRuns(const CtlOptions& o, Report& report);
