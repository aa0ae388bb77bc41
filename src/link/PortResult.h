#pragma once

#include <QByteArray>
#include <QString>

// What a call to the port layer did: done (with the bytes received, for a reception), or why it stopped.
struct PortResult {
    enum class Status {
        Done,
        Stopped,      // a stop was requested: the user, a signal, the window closing
        BusyDeclined, // the printer stayed busy past the time-out and the user chose not to go on
        OpenFailed,   // the port could not be opened; the reason says why
        PortFailed,   // the port hung up or failed while in use (the device went away); the reason says why
    };

    Status status = Status::Done;
    QByteArray received; // what the printer sent
    QByteArray reply;    // of a request: the one whole reply that answers it; empty when none did
    QString reason;      // why the port could not be opened or failed; on closing, why the system refused to close
    QByteArray unasked;  // of a request: what came unasked before it was sent (discarded)

    bool ok() const { return status == Status::Done; }
    static PortResult failed(Status status, const QString& reason = {}) { return {status, {}, {}, reason, {}}; }
};

// A reply is cut at this many bytes; one that reaches it is longer than any item's and counts as failed.
constexpr int MaxReplyBytes = 64;
