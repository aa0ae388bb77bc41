/*
 * Checks, reports on and creates the two data folders, NVBI and CmdData, that a working folder
 * needs, each marked by a file called Dummy. Lookups go through DataFolderPath and FindEntry
 * throughout, so the check, the report and the preparation look for the same entries.
 */
#include "app/DataFolders.h"

#include "files/FilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int CheckDataFolder(const QString& appPath, const QString& folderName) {
    const QFileInfo marker(FindEntry(DataFolderPath(appPath, folderName), QStringLiteral("Dummy")));
    return marker.isFile() && marker.isReadable() ? 0 : 1;
}

QStringList DataFolderProblems(const QString& appPath) {
    QStringList problems;
    for (const QString& name : {QStringLiteral("NVBI"), QStringLiteral("CmdData")}) {
        if (CheckDataFolder(appPath, name) == 0)
            continue;
        const QFileInfo folder(DataFolderPath(appPath, name));
        const QFileInfo marker(FindEntry(folder.filePath(), QStringLiteral("Dummy")));
        // The tests run from the outside in, so one folder gives one line, with the first cause
        // met.
        if (!folder.isDir())
            problems << QStringLiteral("No folder %1 in %2").arg(name, QDir::toNativeSeparators(appPath));
        else if (!marker.exists())
            problems << QStringLiteral("No marker file Dummy in %1").arg(QDir::toNativeSeparators(folder.filePath()));
        else
            problems << QStringLiteral("The marker file %1 is no readable file")
                            .arg(QDir::toNativeSeparators(marker.filePath()));
    }
    return problems;
}

QString MenuWorkingFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset, empty or relative XDG_DATA_HOME is not an absolute path and gives way to the
    // default below the home folder.
    if (!QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/vrk740-customizer");
}

QString PrepareWorkingFolder(const QString& appPath) {
    if (!QDir().mkpath(appPath))
        return QStringLiteral("cannot make the folder ") + appPath;
    for (const QString& name : {QStringLiteral("NVBI"), QStringLiteral("CmdData")}) {
        const QString folder = DataFolderPath(appPath, name);
        if (!QDir().mkpath(folder))
            return QStringLiteral("cannot make the folder ") + folder;
        QFile marker(FindEntry(folder, QStringLiteral("Dummy")));
        // Opening for writing creates the empty marker. It happens only when the marker is
        // missing, so an existing one is never truncated.
        if (!marker.exists() && !marker.open(QIODevice::WriteOnly))
            return marker.fileName() + QStringLiteral(": ") + marker.errorString();
    }
    return {};
}
