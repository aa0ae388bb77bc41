#pragma once

#include <QObject>
#include <mutex>
#include <vector>

// Turns SIGTERM, SIGINT, SIGHUP (the terminal closed) and SIGQUIT (Ctrl-\) into a Qt signal on the event loop, so they
// end the program through the same shut-down as Exit. The signal's number comes along, so it can be passed on as it
// came. A signal that comes before the event loop runs waits for it, and the signals are let through even where the
// parent had blocked them.
class UnixSignals : public QObject {
    Q_OBJECT
public:
    explicit UnixSignals(QObject* parent = nullptr);
    // The signals that `process` takes, heard again on the calling thread through a socket of its own: a run on
    // a thread of its own gets its stops on that thread, as the run on the main thread does.
    explicit UnixSignals(UnixSignals& process, QObject* parent = nullptr);
    ~UnixSignals() override;

    // The first of these signals that came, 0 before any: a stop that came before there was anything to stop.
    static int received();

signals:
    void terminationRequested(int signalNumber);

private:
    void listen(int socket);

    UnixSignals* m_process = nullptr;
    int m_heard[2] = {-1, -1}; // a follower's socket: read here, written by the process's
    std::mutex m_lock;         // the process's, over its followers
    std::vector<int> m_followers;
};

// "SIGTERM", "SIGINT", "SIGHUP" or "SIGQUIT", as the log names the cause of a stop.
QString SignalName(int signalNumber);

// A write beyond the file size limit (RLIMIT_FSIZE), or to a pipe or socket whose reader has gone (a
// closed stdout or stderr, a printer device's FIFO), then fails with an error that the writer reports,
// instead of the SIGXFSZ or SIGPIPE that would end the process with nothing said.
void IgnoreWriteSignals();
