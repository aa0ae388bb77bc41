#pragma once

#include <QString>

// The entry of the folder whose name matches without regard to letter case (an exact match first);
// the folder joined with the name as given when there is none.
QString FindEntry(const QString& folder, const QString& name);

QString SettingsFilePath(const QString& appPath);
QString DataFolderPath(const QString& appPath, const QString& folderName);
// The command data file of the data set named N: CmdData/N.K74.
QString CommandFilePath(const QString& appPath, const QString& name);
