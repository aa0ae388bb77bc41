#pragma once

#include <QString>
#include <QStringList>

struct CtlOptions;

// Runs one operation on many printers at once: one child process of this tool per printer, each
// with the shared arguments plus the options that select its printer, so each keeps its own port,
// event loop and waits. Their output lines come out prefixed with "[device] ", then a summary
// table (device, result, seconds). diff --json gives one JSON array instead, an object per printer
// with its device, result, seconds and differences. Returns 0 when every printer completed, 2 when a
// run reported bad usage or an unreadable file, else 1. SIGTERM and SIGINT are passed on to every
// run, which stops at its next step; they are waited for and shown as stopped.
int RunFleet(const QString& program, const CtlOptions& options, const QStringList& devices);
