#pragma once

#include <QJsonObject>
#include <QString>

struct OperationResult;

// One exit status scheme for every command.
enum ExitStatus { Completed = 0, Failed = 1, BadUsage = 2, Differs = 3 };

// The word a JSON document and the table of several printers give for an exit status.
QString ResultText(int status);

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

    // Why the run failed, for a status that says it did: fail()'s text, else the first message, else the
    // first problem.
    QString error(int status) const;
    // Ends the run: in JSON mode prints the document, once. Returns the status.
    int finish(int status);

private:
    bool m_json;
    bool m_finished = false;
    QJsonObject m_fields;
    QString m_error;   // from fail()
    QString m_message; // the first message
    QString m_problem; // the first problem: an operation's reason, or why its result does not count
};

// Output for a script that is no part of a Report: the text as it is, flushed.
void PrintOut(const QString& text);
