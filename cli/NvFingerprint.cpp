#include "NvFingerprint.h"

#include "base/RegularFile.h"
#include "base/WholeFile.h"
#include "files/FilePaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString FolderName = QStringLiteral("NVRegistered");

// One file per printer, named after its device so that printers never share one.
QString entryPath(const QString& appPath, const QString& printer) {
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(printer));
    return QDir(FindEntry(appPath, FolderName)).filePath(name);
}

} // namespace

QString NvFingerprint(const QStringList& imagesHex) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& image : imagesHex)
        hash.addData((image + QLatin1Char('\n')).toLatin1());
    return QString::fromLatin1(hash.result().toHex());
}

QString StoredNvFingerprint(const QString& appPath, const QString& printer) {
    // A FIFO put there would hold the run in open() for ever.
    QFile file(entryPath(appPath, printer));
    if (!OpenRegularFile(file).isEmpty())
        return {};
    return QString::fromLatin1(file.read(128)).trimmed();
}

bool StoreNvFingerprint(const QString& appPath, const QString& printer, const QString& fingerprint) {
    const QString path = entryPath(appPath, printer);
    // Only a fingerprint that a later run would read needs forgetting; anything else there is left alone.
    if (fingerprint.isEmpty())
        return StoredNvFingerprint(appPath, printer).isEmpty() || QFile::remove(path);
    if (!QDir(appPath).mkpath(QFileInfo(path).path()))
        return false;
    return WriteWholeFile(path, (fingerprint + QLatin1Char('\n')).toLatin1()).isEmpty();
}
