#pragma once

#include <QObject>

// Turns SIGTERM and SIGINT into a Qt signal on the event loop, so they end the program through
// the same shut-down as Exit. The signal's number comes along, so it can be passed on as it came.
class UnixSignals : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);

signals:
    void terminationRequested(int signalNumber);
};

// "SIGTERM" or "SIGINT", as the log names the cause of a stop.
QString SignalName(int signalNumber);

// A write beyond the file size limit (RLIMIT_FSIZE) then fails with an error that the writer reports,
// instead of the SIGXFSZ that would end the process with nothing said.
void IgnoreFileSizeSignal();
