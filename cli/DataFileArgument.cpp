/*
 * Turns the data file argument of a command into a path and reads its items. A bare name that is
 * valid for a data set leads to that set's file under appPath, and other text is used as a path.
 * Reading prefers a file that exists under the argument as typed, while writing does not look.
 * ReadDataFileArgument puts refusals and skipped lines into the Report.
 */
#include "DataFileArgument.h"

#include "Report.h"

#include "files/CommandFileCheck.h"
#include "files/CommandFileNames.h"
#include "files/FilePaths.h"
#include "files/ItemDifferences.h"
#include "files/SettingsFile.h"

#include <QFileInfo>
#include <QJsonArray>

namespace {

// The data set a bare argument names, or nothing.
QString dataSetName(const QString& argument) {
    if (argument.contains(QLatin1Char('/')))
        return {};
    QString name = argument;
    // The ending goes in any letter case, so REDIR, REDIR.K74 and redir.k74 all pass as bare
    // names.
    if (name.endsWith(QLatin1String(".K74"), Qt::CaseInsensitive))
        name.chop(4);
    return IsValidCommandFileName(name) ? name : QString();
}

} // namespace

QString DataFilePath(const QString& appPath, const QString& argument) {
    const QString name = dataSetName(argument);
    if (QFileInfo::exists(argument) || name.isEmpty())
        return argument;
    return CommandFilePath(appPath, name);
}

QString DataFileOutputPath(const QString& appPath, const QString& argument) {
    const QString name = dataSetName(argument);
    return name.isEmpty() ? argument : CommandFilePath(appPath, name);
}

std::optional<CustomizationData> ReadDataFileArgument(const QString& appPath, const QString& argument, bool strict,
                                                      Clock& clock, Report& report) {
    const QString path = DataFilePath(appPath, argument);
    const std::optional<CustomizationData> items = CommandFileItems(path, clock);
    if (!items) {
        // "CmdData/REDIR.K74:1: no header: ...", or the reason for the whole file after its path.
        const FileRefusal why = CommandFileRefusal(path).value_or(FileRefusal{0, QStringLiteral("cannot be read")});
        // A line number of 0 means the reason concerns the whole file, so only the path is shown.
        report.fail(BadUsage, QStringLiteral("cannot read the command data file ") + path +
                                  (why.line > 0 ? QStringLiteral(":%1: ").arg(why.line) : QStringLiteral(": ")) +
                                  why.reason);
        return std::nullopt;
    }
    const QList<FileProblem> problems = CheckCommandFile(path);
    QJsonArray list;
    for (const FileProblem& problem : problems) {
        report.warn(path + QStringLiteral(":%1: ").arg(problem.line) + problem.text);
        list.append(QJsonObject{{QStringLiteral("line"), problem.line}, {QStringLiteral("text"), problem.text}});
    }
    report.set(QStringLiteral("file"), path);
    report.set(QStringLiteral("problems"), list);
    // Comes after the warnings and the "problems" entry are set, so a strict refusal still tells
    // which lines caused it.
    if (strict && !problems.isEmpty()) {
        report.fail(BadUsage, QStringLiteral("--strict: %1 has lines that are not applied").arg(path));
        return std::nullopt;
    }
    return items;
}
