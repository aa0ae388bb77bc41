/*
 * Hands fuzz input to code that reads files, through one temporary folder that libFuzzer's
 * initialisation call creates before the first input.
 */
#include "FuzzInput.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The image plugins (JPEG, GIF, icons) are found through the application.
    static QCoreApplication app(*argc, *argv);
    // Static, so the folder outlives every input and is removed at normal exit.
    static QTemporaryDir dir;
    folder = &dir;
    return 0;
}

QString FuzzInputFile(const QString& name, const QByteArray& bytes) {
    const QString path = folder->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // The file's destructor flushes and closes it before the caller opens the path.
    return path;
}
