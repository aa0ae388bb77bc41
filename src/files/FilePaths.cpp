/*
 * Locates the program's files below the application folder whatever letter case their names have
 * on disk. A name that is missing still yields a path, the one at which it would be created.
 */
#include "files/FilePaths.h"

#include <QDir>

QString FindEntry(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // Hidden and system entries count too: a dangling link still occupies the name.
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    if (entries.contains(name))
        return dir.filePath(name);
    // The list is sorted, so of several case variants the same one is picked each time.
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

QString SettingsFilePath(const QString& appPath) {
    return FindEntry(appPath, QStringLiteral("VRK740TL.ini"));
}

QString DataFolderPath(const QString& appPath, const QString& folderName) {
    return FindEntry(appPath, folderName);
}

QString CommandFilePath(const QString& appPath, const QString& name) {
    return FindEntry(DataFolderPath(appPath, QStringLiteral("CmdData")), name + QStringLiteral(".K74"));
}
