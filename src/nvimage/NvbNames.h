#pragma once

#include <QString>
#include <QStringList>

// 1 to 10 characters; a letter A to Z first, then letters, digits 0 to 9, "-" or "_"; either case.
bool IsValidNvbName(const QString& name);

// The NVBI folder of the working folder (found without regard to letter case).
QString NvbFolder(const QString& appPath);
// The stored images' names in upper case, by name, one entry per name whatever the case of the file's name.
QStringList NvbNames(const QString& appPath);
// The file of that name: an existing one whose name differs only in letter case, or NAME.NVB.
QString NvbFilePath(const QString& appPath, const QString& name);
