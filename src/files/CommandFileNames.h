#pragma once

#include <QString>
#include <QStringList>

// The file name box takes at most this many typed characters.
constexpr int CommandFileNameMaxLength = 16;

// A data set's name: at least one character, each a digit, a letter A-Z or a-z, "-" or "_".
bool IsValidCommandFileName(const QString& name);

// The data files of CmdData as the list shows them: each name without its extension, upper-cased,
// after one blank; regular files only, the extension in any letter case, in name order.
QStringList CommandFileListEntries(const QString& appPath);

// True when the data file of that name exists as a regular file (names match in any letter case).
bool Check_File(const QString& appPath, const QString& name);
