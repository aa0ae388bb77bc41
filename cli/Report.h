#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

struct OperationResult;

// One exit status scheme for every command.
enum ExitStatus { Completed = 0, Failed = 1, BadUsage = 2, Differs = 3 };

// The word a JSON document, the log's closing line and the table of several printers give for an exit
// status: "stopped" only for a failure that a stop asked for (a signal) caused, "failed" for the others.
QString ResultText(int status, bool stopped = false);

// What one run tells a script. In plain mode the command's text goes to stdout and errors to stderr;
// with --json stdout carries one JSON object whatever happens: the command's fields, "result" and, when
// the run did not complete, "error". Errors still go to stderr as well.
class Report {
public:
    explicit Report(bool json) : m_json(json) {}

    bool json() const { return m_json; }
    // Plain output; nothing in JSON mode.
    void print(const QString& text) const;
    void set(const QString& key, const QJsonValue& value) { m_fields.insert(key, value); }

    // Prints "vrk740ctl: text" on stderr, keeps it as the run's error and returns the status.
    int fail(int status, const QString& text);
    // Prints "vrk740ctl: text" on stderr as fail() does, but a message met on the way (the port's, the
    // printer's) stays the run's error: it tells why. Returns the status.
    int stop(int status, const QString& text);
    // A warning that does not change the outcome, on stderr only.
    void warn(const QString& text) const;
    // Something that went wrong on the way: the run's error unless fail() gave one. A message (as the
    // window would show it in a box) says more than a problem, so it goes first.
    void noteMessage(const QString& text);
    void noteProblem(const QString& text);
    // A printer operation's result: Completed, or Failed with its reason said as stop() says it (unless
    // fail() has told why already).
    int noteResult(const OperationResult& result);

    // What the run changed on the printer, for the log's record of it: an item ("CodePage: CP437 -> CP860"),
    // an NV bit image sent.
    void noteChange(const QString& change) { m_changes << change; }
    void noteLogo(const QString& name) { m_logos << name; }
    const QStringList& changes() const { return m_changes; }
    const QStringList& logos() const { return m_logos; }

    // The run ended because a stop was asked for (a signal), not because something let it down.
    void noteStopped() { m_stopped = true; }
    bool stopped() const { return m_stopped; }
    // ResultText of the status for this run.
    QString resultText(int status) const { return ResultText(status, m_stopped); }

    // Why the run failed, for a status that says it did: fail()'s text, else the first problem (an
    // operation's reason, which carries the port's own), else the first message.
    QString error(int status) const;
    // Ends the run: in JSON mode prints the document, once. Returns the status.
    int finish(int status);

private:
    bool m_json;
    bool m_finished = false;
    bool m_stopped = false;
    QStringList m_changes;
    QStringList m_logos;
    QJsonObject m_fields;
    QString m_error;   // from fail()
    QString m_message; // the first message
    QString m_problem; // the first problem: an operation's reason, or why its result does not count
};

// Output for a script that is no part of a Report: the text as it is, flushed.
void PrintOut(const QString& text);
