#include "base/WholeFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// A write that stops short sets no error; only the next one, which fails at once, tells why.
QString reason(const QSaveFile& file) {
    const QString text = file.errorString();
    return text.isEmpty() || text == QLatin1String("Unknown error") ? QStringLiteral("the write stopped short") : text;
}

} // namespace

QString WholeFileWriteProblem(const QString& path) {
    const QFileInfo target(path);
    if ((target.exists() || target.isSymLink()) && !target.isFile())
        return QStringLiteral("not a regular file");
    // Its temporary file is made and dropped, as the write would make it: the folder's permissions, a read-only
    // file system, a missing folder all show.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reason(file);
    file.cancelWriting();
    return {};
}

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    // exists() and isFile() follow links, so a link counts as what it leads to.
    const QFileInfo target(path);
    if ((target.exists() || target.isSymLink()) && !target.isFile())
        return QStringLiteral("not a regular file");
    // The save file follows links itself: the new file takes the place of the link's target.
    QSaveFile file(path);
    // Unbuffered, so every failed write shows here: a failed flush inside commit() would go unnoticed
    // and put a cut-off file in place of the good one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return reason(file);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            return reason(file); // not committed: the temporary file goes, the old file stays
        written += n;
    }
    if (!file.commit())
        return reason(file);
    return {};
}
