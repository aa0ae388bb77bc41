/*
 * Ties image names to the files in the NVBI folder. NvbNames turns the folder's files into
 * upper-case names, and NvbFilePath turns such a name back into a path, leaving the match of
 * letter case to FindEntry.
 */
#include "nvimage/NvbNames.h"

#include "files/FilePaths.h"

#include <QDir>

bool IsValidNvbName(const QString& name) {
    if (name.isEmpty() || name.size() > 10)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Upper case in ASCII only: the dotless i must not turn into an I and pass.
        char16_t c = name.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
        const bool letter = c >= u'A' && c <= u'Z';
        if (i == 0 ? !letter : !(letter || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_'))
            return false;
    }
    return true;
}

QString NvbFolder(const QString& appPath) {
    return DataFolderPath(appPath, QStringLiteral("NVBI"));
}

QStringList NvbNames(const QString& appPath) {
    const QDir dir(NvbFolder(appPath));
    QStringList names;
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase)) {
        // A file called just ".NVB" has 4 characters and would give an empty name.
        if (file.size() <= 4 || !file.endsWith(QLatin1String(".NVB"), Qt::CaseInsensitive))
            continue;
        const QString name = file.chopped(4).toUpper();
        // Where the file system tells case apart, "logo.nvb" and "LOGO.NVB" both become LOGO.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QString NvbFilePath(const QString& appPath, const QString& name) {
    return FindEntry(NvbFolder(appPath), name + QStringLiteral(".NVB"));
}
