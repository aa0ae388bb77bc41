/*
 * Writes the records of runs for the log and reads them back. RunRecordLine turns an entry into
 * one line of JSON; PrintLogRuns goes the other way, through logLines, which reads the files, and
 * readRuns, which picks out the records and keeps one entry per run. entryJson and entryFrom have
 * to agree on the keys, because what the first writes the second reads.
 */
#include "LogRuns.h"

#include "CtlOptions.h"
#include "Report.h"

#include "base/LogFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The closing brace-to-be is matched by its opening one here, so other log text with the word
// Record is passed over. The two blanks must come from the log line itself, as RunRecordLine does
// not write them.
const QLatin1String RecordMarker("  Record: {");

QJsonObject entryJson(const RunEntry& run) {
    // Qt::ISODate writes the offset, such as +02:00, only for a time that carries one; a plain
    // local time would lose it.
    const QDateTime start = run.start.toOffsetFromUtc(run.start.offsetFromUtc());
    return QJsonObject{{QStringLiteral("start"), start.toString(Qt::ISODate)},
                       {QStringLiteral("program"), run.program},
                       {QStringLiteral("pid"), run.pid},
                       {QStringLiteral("command"), run.command},
                       {QStringLiteral("device"), run.device},
                       {QStringLiteral("changes"), QJsonArray::fromStringList(run.changes)},
                       {QStringLiteral("logos"), QJsonArray::fromStringList(run.logos)},
                       {QStringLiteral("result"), run.result},
                       {QStringLiteral("reason"), run.reason},
                       {QStringLiteral("exitStatus"), run.exitStatus < 0 ? QJsonValue() : QJsonValue(run.exitStatus)}};
}

QStringList strings(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray())
        list << item.toString();
    return list;
}

// Start and process number identify a run, so an entry without a valid one of each is refused.
// Other missing fields become empty, and a null or missing exit status becomes -1, which entryJson
// wrote as null.
std::optional<RunEntry> entryFrom(const QJsonObject& o) {
    RunEntry run;
    run.start = QDateTime::fromString(o.value(QStringLiteral("start")).toString(), Qt::ISODate);
    run.pid = qint64(o.value(QStringLiteral("pid")).toDouble());
    if (!run.start.isValid() || run.pid <= 0)
        return std::nullopt;
    run.program = o.value(QStringLiteral("program")).toString();
    run.command = o.value(QStringLiteral("command")).toString();
    run.device = o.value(QStringLiteral("device")).toString();
    run.changes = strings(o.value(QStringLiteral("changes")));
    run.logos = strings(o.value(QStringLiteral("logos")));
    run.result = o.value(QStringLiteral("result")).toString();
    run.reason = o.value(QStringLiteral("reason")).toString();
    run.exitStatus = o.value(QStringLiteral("exitStatus")).toInt(-1);
    return run;
}

// Every line of the log files, oldest file first (a month's older part, log-YYYY-MM.1.txt, before the rest).
QStringList logLines() {
    const QDir folder(LogFile::folder());
    // Sorting by name gives the order in time: after the same month, the 1 of "1.txt" sorts before
    // the t of "txt".
    QStringList names = folder.entryList({QStringLiteral("log-*.txt")}, QDir::Files, QDir::Name);
    QStringList lines;
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened is left out, and the rest are still read.
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

// The runs' records; a run's later record (its end) takes the place of its earlier one (its start).
QList<RunEntry> readRuns() {
    QList<RunEntry> runs;
    // Maps process number and start time to a place in runs. The number alone would not do, since
    // the system uses process numbers again.
    QHash<QPair<qint64, QDateTime>, qsizetype> seen;
    for (const QString& line : logLines()) {
        const qsizetype at = line.indexOf(RecordMarker);
        if (at < 0)
            continue;
        // The marker includes the opening brace, so one step back keeps it in the JSON: a marker
        // of 11 characters found at 30 starts the parse at 40. A line cut off in the middle does
        // not parse and is skipped.
        const QJsonDocument document = QJsonDocument::fromJson(line.mid(at + RecordMarker.size() - 1).toUtf8());
        const std::optional<RunEntry> run = document.isObject() ? entryFrom(document.object()) : std::nullopt;
        if (!run)
            continue;
        const QPair<qint64, QDateTime> key{run->pid, run->start};
        if (const auto known = seen.constFind(key); known != seen.cend()) {
            // Replaced in place, so a run keeps the position of its first record.
            runs[*known] = *run;
        } else {
            seen.insert(key, runs.size());
            runs << *run;
        }
    }
    return runs;
}

QString runText(const RunEntry& run) {
    QString text = run.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + run.program +
                   QStringLiteral("[%1]").arg(run.pid);
    if (!run.command.isEmpty())
        text += QStringLiteral("  ") + run.command;
    text += QLatin1Char('\n');
    if (!run.device.isEmpty())
        text += QStringLiteral("  device: ") + run.device + QLatin1Char('\n');
    for (const QString& change : run.changes)
        text += QStringLiteral("  changed ") + change + QLatin1Char('\n');
    for (const QString& name : run.logos)
        text += QStringLiteral("  logo ") + name + QLatin1Char('\n');
    // A run without an exit status is still going or was killed, so it gets no result line.
    if (run.exitStatus >= 0)
        text += QStringLiteral("  result: %1, exit status %2").arg(run.result).arg(run.exitStatus) +
                (run.reason.isEmpty() ? QString() : QStringLiteral(" (") + run.reason + QLatin1Char(')')) +
                QLatin1Char('\n');
    return text;
}

} // namespace

QString RunRecordLine(const RunEntry& entry) {
    // Compact JSON has no line breaks, which the reader needs, as it splits the log at each one.
    return QStringLiteral("Record: ") +
           QString::fromUtf8(QJsonDocument(entryJson(entry)).toJson(QJsonDocument::Compact));
}

int PrintLogRuns(const CtlOptions& o, Report& report) {
    QJsonArray list;
    QString text;
    for (const RunEntry& run : readRuns()) {
        // A run that started exactly at the given time is still shown.
        if (o.since.isValid() && run.start < o.since)
            continue;
        if (!o.devices.isEmpty() && !o.devices.contains(run.device))
            continue;
        list.append(entryJson(run));
        text += runText(run);
    }
    report.set(QStringLiteral("runs"), list);
    report.print(text);
    return Completed;
}
