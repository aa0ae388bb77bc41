#pragma once

#include <QString>
#include <QStringList>

struct CtlOptions;
class UnixSignals;

// Runs one operation on many printers at once: one child process of this tool per printer, each
// with the shared arguments plus the options that select its printer, so each keeps its own port,
// event loop and waits. Their output lines come out prefixed with "[device] ", then a summary
// table (device, result, seconds). --json gives one JSON array instead: per printer the document its
// run printed, with its device and seconds. Returns the worst exit status of the runs: bad usage (2)
// over a failure (1) over a difference (3) over completed (0). SIGTERM, SIGINT and SIGHUP are passed on to
// every run, which stops at its next step; they are waited for and shown as stopped.
int RunFleet(const QString& program, const CtlOptions& options, const QStringList& devices, UnixSignals& unixSignals);
