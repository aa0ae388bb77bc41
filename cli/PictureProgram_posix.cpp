/*
 * Replaces the running process with a program found relative to this executable's own folder, so
 * the working directory plays no part.
 */
#include "PictureProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

QString RunPictureProgram(const QString& privateFolder, char* argv[]) {
    const QString program = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + privateFolder +
                                            QStringLiteral("/" VRK_PICTURE_PROGRAM));
    ::execv(QFile::encodeName(program).constData(), argv);
    // A successful execv never returns, so getting here means it failed.
    return program + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}
