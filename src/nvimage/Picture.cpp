#include "nvimage/Picture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

LoadedPicture LoadPicture(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, QStringLiteral("Cannot open %1: the file does not exist.").arg(path)};
    if (!info.isFile())
        return {{}, QStringLiteral("Cannot open %1: not a file.").arg(path)};
    // The reader would call a file it may not read "not found"; the file system's reason is the true one.
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString())};
    QImageReader reader(path);
    reader.setAutoTransform(false);
    // The largest useful picture is a few megapixels; refuse a decompression bomb before it is decoded.
    QImageReader::setAllocationLimit(256);
    QImage decoded = reader.read();
    if (decoded.isNull())
        return {{}, QStringLiteral("Cannot read %1: %2").arg(QFileInfo(path).fileName(), reader.errorString())};
    QImage picture(decoded.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, decoded);
    painter.end();
    return {picture, {}};
}

QString PictureFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("BMP File (*.bmp);;JPEG File (*.jpg);;Icon File (*.ico);;All pictures (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
