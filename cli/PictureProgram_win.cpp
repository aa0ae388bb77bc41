#include "PictureProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdlib>

// Windows cannot run another program in place of this one: the picture program runs as a child with this
// program's console, output and arguments, and its exit status becomes this program's. A console event
// reaches both, as they share the console.
QString RunPictureProgram(const QString& privateFolder, char*[]) {
    const QString program = QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + privateFolder +
                                            QStringLiteral("/" VRK_PICTURE_PROGRAM));
    QProcess child;
    // Windows looks for a program's DLLs beside it, not beside its parent: Qt's are here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) +
                                                   QLatin1Char(';') + environment.value(QStringLiteral("PATH")));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    child.start(program, QCoreApplication::arguments().mid(1));
    if (!child.waitForStarted(-1))
        return program + QStringLiteral(": ") + child.errorString();
    child.waitForFinished(-1);
    std::exit(child.exitStatus() == QProcess::NormalExit ? child.exitCode() : EXIT_FAILURE);
}
