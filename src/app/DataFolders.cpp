#include "app/DataFolders.h"

#include "files/FilePaths.h"

#include <QFileInfo>

int CheckDataFolder(const QString& appPath, const QString& folderName) {
    const QFileInfo marker(FindEntry(DataFolderPath(appPath, folderName), QStringLiteral("Dummy")));
    return marker.isFile() && marker.isReadable() ? 0 : 1;
}
