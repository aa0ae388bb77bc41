#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct CtlOptions;

// The run of one printer on the command line given (the shared arguments plus the options that select it),
// on the calling thread; returns its exit status.
using RunPrinter = std::function<int(const QStringList& arguments)>;

// Runs one operation on many printers at once, in this process: one thread per printer, each running
// runPrinter with its own state, log, port and waits. Their output lines come out prefixed with "[device] ",
// then a summary table (device, result, seconds). --json gives one JSON array instead: per printer the
// document of its run's record (see RunRecord), with its device and seconds. The result words come from the
// records, so a run a signal stopped says "stopped" and a failure "failed". Returns the worst exit status of the runs:
// bad usage (2) over a failure (1) over a difference (3) over completed (0). SIGTERM, SIGINT and SIGHUP reach every run
// through the run itself, which stops at its next step; they are waited for and shown as stopped.
int RunFleet(const CtlOptions& options, const QStringList& devices, const RunPrinter& runPrinter);
