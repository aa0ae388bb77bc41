#include "LogRuns.h"

#include "CtlOptions.h"
#include "Report.h"

#include "base/LogFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

// The lines of one run, as they stand in the log file.
struct Run {
    QDateTime start;
    QString program; // "vrk740ctl[1234]"
    QString command;
    QString device;
    QStringList changes;
    QStringList logos;
    QString result;
    QString reason;      // why it failed, as its last line says
    int exitStatus = -1; // -1: the run ended without saying (the window, a run still going or killed)
};

// "2026.12.16 12:00:01  vrk740ctl[1234]  message": the time, the program with its process and the message.
struct LogLine {
    QDateTime time;
    QString program;
    QString message;
};

std::optional<LogLine> splitLine(const QString& line) {
    const qsizetype programEnd = line.indexOf(QLatin1String("  "), 21);
    if (line.size() < 21 || programEnd < 0)
        return std::nullopt;
    LogLine parts{QDateTime::fromString(line.left(19), QStringLiteral("yyyy.MM.dd HH:mm:ss")),
                  line.mid(21, programEnd - 21), line.mid(programEnd + 2)};
    if (!parts.time.isValid())
        return std::nullopt;
    return parts;
}

// Every line of the log files, oldest file first (a month's older part, log-YYYY-MM.1.txt, before the rest).
QStringList logLines() {
    const QDir folder(LogFile::folder());
    QStringList names = folder.entryList({QStringLiteral("log-*.txt")}, QDir::Files, QDir::Name);
    QStringList lines;
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

QList<Run> readRuns() {
    static const QRegularExpression result(QStringLiteral("^Result: (\\w+), exit status (\\d+)(?: \\((.*)\\))?$"));
    static const QRegularExpression logo(QStringLiteral("^NV bit image \\d+ of \\d+ sent: (.+)$"));
    QList<Run> runs;
    QHash<QString, qsizetype> current; // the open run of each program and process
    for (const QString& text : logLines()) {
        const std::optional<LogLine> line = splitLine(text);
        if (!line)
            continue;
        if (line->message.startsWith(QLatin1String("=== Program Start")) || !current.contains(line->program)) {
            current.insert(line->program, runs.size());
            runs.append(Run{line->time, line->program, {}, {}, {}, {}, {}, {}, -1});
        }
        Run& run = runs[current.value(line->program)];
        const QString& message = line->message;
        if (message.startsWith(QLatin1String("Command line: ")))
            run.command = message.mid(14);
        else if (message.startsWith(QLatin1String("Device: ")))
            run.device = message.mid(8);
        else if (message.startsWith(QLatin1String("Changing ")))
            run.changes << message.mid(9);
        else if (const QRegularExpressionMatch m = logo.match(message); m.hasMatch())
            run.logos << m.captured(1);
        else if (const QRegularExpressionMatch m = result.match(message); m.hasMatch()) {
            run.result = m.captured(1);
            run.exitStatus = m.captured(2).toInt();
            run.reason = m.captured(3);
        }
    }
    return runs;
}

QJsonObject runJson(const Run& run) {
    return QJsonObject{{QStringLiteral("start"), run.start.toString(Qt::ISODate)},
                       {QStringLiteral("program"), run.program},
                       {QStringLiteral("command"), run.command},
                       {QStringLiteral("device"), run.device},
                       {QStringLiteral("changes"), QJsonArray::fromStringList(run.changes)},
                       {QStringLiteral("logos"), QJsonArray::fromStringList(run.logos)},
                       {QStringLiteral("result"), run.result},
                       {QStringLiteral("reason"), run.reason},
                       {QStringLiteral("exitStatus"), run.exitStatus < 0 ? QJsonValue() : QJsonValue(run.exitStatus)}};
}

QString runText(const Run& run) {
    QString text = run.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("  ") + run.program;
    if (!run.command.isEmpty())
        text += QStringLiteral("  ") + run.command;
    text += QLatin1Char('\n');
    if (!run.device.isEmpty())
        text += QStringLiteral("  device: ") + run.device + QLatin1Char('\n');
    for (const QString& change : run.changes)
        text += QStringLiteral("  changed ") + change + QLatin1Char('\n');
    for (const QString& name : run.logos)
        text += QStringLiteral("  logo ") + name + QLatin1Char('\n');
    if (run.exitStatus >= 0)
        text += QStringLiteral("  result: %1, exit status %2").arg(run.result).arg(run.exitStatus) +
                (run.reason.isEmpty() ? QString() : QStringLiteral(" (") + run.reason + QLatin1Char(')')) +
                QLatin1Char('\n');
    return text;
}

} // namespace

int PrintLogRuns(const CtlOptions& o, Report& report) {
    QJsonArray list;
    QString text;
    for (const Run& run : readRuns()) {
        if (o.since.isValid() && run.start < o.since)
            continue;
        if (!o.devices.isEmpty() && !o.devices.contains(run.device))
            continue;
        list.append(runJson(run));
        text += runText(run);
    }
    report.set(QStringLiteral("runs"), list);
    report.print(text);
    return Completed;
}
