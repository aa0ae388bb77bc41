#pragma once

#include <QObject>

// Turns SIGTERM, SIGINT and SIGHUP (the terminal closed) into a Qt signal on the event loop, so they end
// the program through the same shut-down as Exit. The signal's number comes along, so it can be passed on
// as it came. A signal that comes before the event loop runs waits for it, and the signals are let
// through even where the parent had blocked them.
class UnixSignals : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);

    // The first of these signals that came, 0 before any: a stop that came before there was anything to stop.
    static int received();

signals:
    void terminationRequested(int signalNumber);
};

// "SIGTERM", "SIGINT" or "SIGHUP", as the log names the cause of a stop.
QString SignalName(int signalNumber);

// A write beyond the file size limit (RLIMIT_FSIZE), or to a pipe or socket whose reader has gone (a
// closed stdout or stderr, a printer device's FIFO), then fails with an error that the writer reports,
// instead of the SIGXFSZ or SIGPIPE that would end the process with nothing said.
void IgnoreWriteSignals();
