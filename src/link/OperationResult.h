#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a printer operation did: a registration, a receive, a test print, an NV bit image registration. One
// type for all of them, read by the window, by vrk740ctl's text and JSON and by the log file's closing line
// of a run; nobody reads the log for it.
struct OperationResult {
    enum class Status {
        Completed, // ran to its end; a receive got a proper reply for every item
        Cancelled, // nothing was done: the question was answered Cancel, or another operation held the port
        Stopped,   // a stop was requested (the user, a signal, the window closing)
        Failed,    // the port, the printer (a wrong printer ID too) or a file let it down: the reason says how
    };

    Status status = Status::Completed;
    // Why it did not complete, one line in the tool's words; empty when it did.
    QString reason;
    QString device;         // the printer's device, or its address and port
    bool ranToEnd = false;  // every step was taken: a receive asked for every item and sent End customization
    QList<int> items;       // the items sent (a registration), or received with a proper reply (a receive)
    QList<int> failedItems; // items without a proper reply, or with a value the tool cannot hold
    QList<int> outOfRange;  // of those, the items whose value the tool cannot hold
    QStringList images;     // the NV bit images sent

    bool completed() const { return status == Status::Completed; }
    static OperationResult cancelled(const QString& reason) {
        OperationResult result;
        result.status = Status::Cancelled;
        result.reason = reason;
        return result;
    }
};
