#include "nvimage/Picture.h"

#include "base/RegularFile.h"
#include "nvimage/PictureCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtMath>

namespace {

bool exceeds(QSize size, QSize limit) {
    return size.width() > limit.width() || size.height() > limit.height();
}

// The most memory the decoder takes for the picture, whichever way it is fitted: the whole picture,
// except for JPEG, which libjpeg decodes already scaled by M/8 or cropped row by row (the whole-image
// buffers of progressive JPEGs are checked beforehand). Scaling works on 32-bit pixels, so a picture
// of another depth is also converted whole first; a 64-bit one to a second 64-bit copy.
qint64 decodeBytes(const QImageReader& reader, QSize size) {
    const int depth = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    const int bitsPerPixel = depth == 32 ? 32 : depth > 32 ? 2 * depth : depth + 32;
    qint64 width = size.width();
    qint64 height = size.height();
    if (reader.format() == "jpeg" && exceeds(size, MaxPictureSize)) {
        const QSize fitted = ScaledToFit(size);
        const double f = qMin(double(width) / fitted.width(), double(height) / fitted.height());
        const int eighths = qBound(1, qCeil(8 / f), 8);
        width = (width * eighths + 7) / 8;
        height = (height * eighths + 7) / 8;
    }
    return width * height * bitsPerPixel / 8;
}

QString tooLargeToDecode(const QString& name, QSize size) {
    return QCoreApplication::translate("Picture", "Cannot read %1: the picture is %2 × %3 pixels, too large to decode; "
                                                  "make it smaller first.")
        .arg(name)
        .arg(size.width())
        .arg(size.height());
}

// Where a rectangle of the picture as shown lies in the picture as stored (`stored` its size), when the
// shown one is the stored one mirrored or flipped as `turn` says and then, with Rotate90, turned clockwise.
QRect storedRect(QRect shown, QSize stored, QImageIOHandler::Transformations turn) {
    QRect r = shown;
    if (turn & QImageIOHandler::TransformationRotate90)
        r = QRect(shown.y(), stored.height() - shown.x() - shown.width(), shown.height(), shown.width());
    if (turn & QImageIOHandler::TransformationMirror)
        r.moveLeft(stored.width() - r.x() - r.width());
    if (turn & QImageIOHandler::TransformationFlip)
        r.moveTop(stored.height() - r.y() - r.height());
    return r;
}

} // namespace

QSize ScaledToFit(QSize picture) {
    if (!exceeds(picture, MaxPictureSize))
        return picture;
    const QSize fitted = picture.scaled(MaxPictureSize, Qt::KeepAspectRatio);
    return fitted.expandedTo({1, 1});
}

LoadedPicture LoadPicture(const QString& path, const std::function<PictureFit(QSize picture)>& chooseFit) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!info.exists())
        return {{}, QCoreApplication::translate("Picture", "Cannot open %1: the file does not exist.").arg(path)};
    // The reader would call a file it may not read "not found"; the file system's reason is the true one.
    QFile file(path);
    if (const QString reason = OpenRegularFile(file); !reason.isEmpty())
        return {{}, QCoreApplication::translate("Picture", "Cannot open %1: %2").arg(path, reason)};
    if (file.size() > MaxPictureFileBytes)
        return {{},
                QCoreApplication::translate("Picture", "Cannot read %1: the file is larger than %2 MB.")
                    .arg(name)
                    .arg(MaxPictureFileBytes >> 20)};
    if (const QString fault = PictureFault(file); !fault.isEmpty())
        return {{},
                QCoreApplication::translate("Picture", "Cannot read %1: %2")
                    .arg(name, QCoreApplication::translate("Picture", fault.toUtf8().constData()))};
    if (const std::optional<DecodeSize> hidden = HiddenDecodeSize(file);
        hidden && qint64(hidden->size.width()) * hidden->size.height() * hidden->bytesPerPixel > MaxDecodeBytes)
        return {{}, tooLargeToDecode(name, hidden->size)};

    QImageReader reader(&file);
    // A photo is shown upright as its camera noted (a phone's portrait photo is stored on its side); the
    // reader scales and crops the picture as stored, before it is turned.
    reader.setAutoTransform(true);
    const QImageIOHandler::Transformations turn = reader.transformation();
    // A backstop for what the size checks below cannot see.
    QImageReader::setAllocationLimit(int(MaxDecodeBytes >> 20));
    const QSize stored = reader.size();
    const bool onItsSide = turn & QImageIOHandler::TransformationRotate90;
    const QSize size = onItsSide ? stored.transposed() : stored;
    // Refused before the question, which would be asked in vain.
    if (size.isValid() && decodeBytes(reader, size) > MaxDecodeBytes)
        return {{}, tooLargeToDecode(name, size)};
    if (size.isValid() && exceeds(size, MaxPictureSize)) {
        if (chooseFit(size) == PictureFit::Scale) {
            const QSize fitted = ScaledToFit(size);
            reader.setScaledSize(onItsSide ? fitted.transposed() : fitted);
        } else {
            reader.setClipRect(storedRect({{0, 0}, size.boundedTo(MaxPictureSize)}, stored, turn));
        }
    }
    QImage decoded = reader.read();
    if (decoded.isNull())
        return {{}, QCoreApplication::translate("Picture", "Cannot read %1: %2").arg(name, reader.errorString())};
    // A picture whose size the reader could not tell beforehand is fitted after decoding.
    if (exceeds(decoded.size(), MaxPictureSize))
        decoded = chooseFit(decoded.size()) == PictureFit::Scale
                      ? decoded.scaled(ScaledToFit(decoded.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      : decoded.copy({{0, 0}, decoded.size().boundedTo(MaxPictureSize)});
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
    return QStringLiteral("BMP File (*.bmp);;JPEG File (*.jpg *.jpeg);;Icon File (*.ico);;All pictures (") +
           patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
