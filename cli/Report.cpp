/*
 * Gathers what happens during a run and turns it, with the exit status, into a result word, an
 * error text and at most one JSON document. finish() must come last, since fields and notes added
 * after it no longer reach the document. Text goes to the RunOutput taken for the thread, else to
 * the process's own streams.
 */
#include "Report.h"

#include "RunOutput.h"
#include "StandardOutput.h"
#include "StreamPrompts.h"

#include "link/OperationResult.h"

#include <QJsonDocument>

QString ResultText(int status, bool stopped) {
    switch (status) {
    case Completed:
        return QStringLiteral("completed");
    case Differs:
        return QStringLiteral("differs");
    case BadUsage:
        return QStringLiteral("error");
    // Failed and any unlisted status end here, the one place where the stop flag counts.
    default:
        return stopped ? QStringLiteral("stopped") : QStringLiteral("failed");
    }
}

void PrintOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (RunOutput* output = ThreadOutput())
        return output->out(bytes);
    WriteOut(bytes);
}

void Report::print(const QString& text) const {
    if (!m_json)
        PrintOut(text);
}

int Report::fail(int status, const QString& text) {
    PrintError(QStringLiteral("vrk740ctl: ") + text);
    // The first error is kept, as later ones are often its consequences; those are still printed.
    if (m_error.isEmpty())
        m_error = text;
    return status;
}

int Report::stop(int status, const QString& text) {
    warn(text);
    noteProblem(text);
    return status;
}

void Report::warn(const QString& text) const {
    PrintError(QStringLiteral("vrk740ctl: ") + text);
}

void Report::noteMessage(const QString& text) {
    if (m_message.isEmpty())
        m_message = text;
}

void Report::noteProblem(const QString& text) {
    if (m_problem.isEmpty())
        m_problem = text;
}

int Report::noteResult(const OperationResult& result) {
    if (result.completed())
        return Completed;
    // Noted even when an earlier fail() keeps the reason from being printed. A stopped result thus
    // returns 1, and finish(1) gives "stopped" rather than "failed".
    if (result.status == OperationResult::Status::Stopped)
        m_stopped = true;
    if (m_error.isEmpty())
        stop(Failed, result.reason);
    return Failed;
}

QString Report::error(int status) const {
    // Differs is an outcome, not an error: status 3 gives the result "differs" and no "error" key.
    if (status != Failed && status != BadUsage)
        return {};
    return !m_error.isEmpty()     ? m_error
           : !m_problem.isEmpty() ? m_problem
           : !m_message.isEmpty() ? m_message
                                  : QStringLiteral("the operation did not run to its end");
}

int Report::finish(int status) {
    if (m_finished)
        return status;
    m_finished = true;
    RunRecord record{resultText(status), m_fields};
    // Inserted after the command's fields, so it replaces a field of the same name.
    record.document.insert(QStringLiteral("result"), record.result);
    if (const QString error = this->error(status); !error.isEmpty())
        record.document.insert(QStringLiteral("error"), error);
    // Among several printers the record goes to the table or the array as it is, never through text.
    if (RunOutput* output = ThreadOutput(); output && output->keep(record))
        return status;
    if (m_json)
        PrintOut(QString::fromUtf8(QJsonDocument(record.document).toJson(QJsonDocument::Indented)));
    return status;
}
