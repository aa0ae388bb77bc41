#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What one run ended with: the word for its result and the document a script gets, built once by its Report.
struct RunRecord {
    QString result;       // completed, failed, stopped, error or differs
    QJsonObject document; // the command's fields, "result" and, when it failed, "error"
};

// Where the output of the run on this thread goes. A run on its own writes to the process's stdout and
// stderr; each printer of several runs on a thread of its own, whose output the several-printers mode takes
// to put the device in front of its lines (or to keep its JSON document).
class RunOutput {
public:
    virtual ~RunOutput() = default;
    virtual void out(const QByteArray& bytes) = 0;
    virtual void err(const QByteArray& bytes) = 0;
    // Takes the run's record in place of the printed document; false when the record is to be printed.
    virtual bool keep(const RunRecord&) { return false; }
};

// The output taken for the calling thread, or null: the process's own.
RunOutput* ThreadOutput();
// Takes the calling thread's output from now on; null gives it back to the process.
void TakeThreadOutput(RunOutput* output);
