#pragma once

#include <QString>
#include <QStringList>

// 0 when the marker file "Dummy" of the data folder exists and its length can be read, else 1.
// Folder and marker are matched without regard to letter case.
int CheckDataFolder(const QString& appPath, const QString& folderName);

// What keeps the folder from being a working folder, one line per data folder at fault, each naming
// where it was looked for; empty when both data folders and their markers are there.
QStringList DataFolderProblems(const QString& appPath);

// The working folder the menu entry starts the tool in and prepares: $XDG_DATA_HOME/vrk740-customizer.
QString MenuWorkingFolder();

// Makes the folder a working folder: the data folders and their markers, each made only where it is
// missing (an existing folder is found in any letter case). The system's reason when one cannot be
// made, else an empty text.
QString PrepareWorkingFolder(const QString& appPath);
