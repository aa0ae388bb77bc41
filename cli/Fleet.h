#pragma once

#include <QString>
#include <QStringList>

// Runs one operation on many printers at once: one child process of this tool per printer, each
// with the shared arguments plus the options that select its printer, so each keeps its own port,
// event loop and waits. Their output lines come out prefixed with "[device] ", then a summary
// table (device, result, seconds). Returns 0 when every printer completed, 2 when a run reported
// bad usage or an unreadable file, else 1. SIGTERM and SIGINT end the children and still print the table.
int RunFleet(const QString& program, const QStringList& sharedArguments, const QStringList& devices);
