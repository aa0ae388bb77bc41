#pragma once

#include <QString>

// 0 when the marker file "Dummy" of the data folder exists and its length can be read, else 1.
// Folder and marker are matched without regard to letter case.
int CheckDataFolder(const QString& appPath, const QString& folderName);
