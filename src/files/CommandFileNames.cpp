/*
 * Decides which names a data set may have, lists those in CmdData and looks one up, without
 * opening a file.
 */
#include "files/CommandFileNames.h"

#include "files/FilePaths.h"

#include <QDir>
#include <QFileInfo>

bool IsValidCommandFileName(const QString& name) {
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        // Only ASCII counts: a letter such as Ä is refused, and so are points and path separators.
        const char16_t u = c.unicode();
        const bool allowed =
            (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-' || u == '_';
        if (!allowed)
            return false;
    }
    return true;
}

QStringList CommandFileListEntries(const QString& appPath) {
    const QDir folder(DataFolderPath(appPath, QStringLiteral("CmdData")));
    // Name filters ignore letter case, so x.k74 is listed too.
    const QStringList files =
        folder.entryList({QStringLiteral("*.K74")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    QStringList entries;
    for (const QString& file : files) {
        // Drops the four characters of the extension, so x.k74 is listed as " X"; the list's click
        // handler strips the blank again.
        const QString name = file.chopped(4).toUpper();
        if (!name.isEmpty())
            entries << QLatin1Char(' ') + name;
    }
    return entries;
}

bool Check_File(const QString& appPath, const QString& name) {
    return QFileInfo(CommandFilePath(appPath, name)).isFile();
}
