#include "DataFileArgument.h"

#include "Report.h"

#include "files/CommandFileCheck.h"
#include "files/CommandFileNames.h"
#include "files/FilePaths.h"
#include "files/ItemDifferences.h"

#include <QFileInfo>
#include <QJsonArray>

QString DataFilePath(const QString& appPath, const QString& argument) {
    if (QFileInfo::exists(argument) || argument.contains(QLatin1Char('/')))
        return argument;
    QString name = argument;
    if (name.endsWith(QLatin1String(".K74"), Qt::CaseInsensitive))
        name.chop(4);
    return IsValidCommandFileName(name) ? CommandFilePath(appPath, name) : argument;
}

std::optional<CustomizationData> ReadDataFileArgument(const QString& appPath, const QString& argument, bool strict,
                                                      Clock& clock, Report& report) {
    const QString path = DataFilePath(appPath, argument);
    const std::optional<CustomizationData> items = CommandFileItems(path, clock);
    if (!items) {
        report.fail(BadUsage, QStringLiteral("cannot read the command data file ") + argument);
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
    if (strict && !problems.isEmpty()) {
        report.fail(BadUsage, QStringLiteral("--strict: %1 has lines that are not applied").arg(path));
        return std::nullopt;
    }
    return items;
}
