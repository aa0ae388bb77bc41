#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

struct CtlOptions;
class Report;

// One run of vrk740ctl as the log file keeps it for vrk740ctl log: when it started, its program and process (a
// thread's for each printer of several), its command line and device, the items it changed (old -> new) and
// the logos it registered, and how it ended.
struct RunEntry {
    QDateTime start;
    QString program;
    qint64 pid = 0;
    QString command;
    QString device;
    QStringList changes;
    QStringList logos;
    QString result;      // completed, failed, stopped, error or differs; empty while it has not ended
    QString reason;      // why it failed
    int exitStatus = -1; // -1: the run ended without saying (still going, or killed)
};

// The log line that records the run: "Record: " and the entry as one line of JSON, the same object as
// vrk740ctl log --json gives (times in ISO 8601 with their offset from UTC, the process as a number). A run
// writes it as it starts and again, whole, as it ends; the reader takes the last one of each run.
QString RunRecordLine(const RunEntry& entry);

// vrk740ctl log: the runs recorded in the log files, oldest first; --since and --device pick the runs shown. In
// JSON an array "runs" of the records.
int PrintLogRuns(const CtlOptions& o, Report& report);
