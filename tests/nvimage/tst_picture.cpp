// Opening pictures: fitting large ones, and refusing hostile or incomplete files before they are decoded.
// Every file is made here; the hostile ones are a few bytes that claim far more.

#include "nvimage/Picture.h"
#include "nvimage/PictureCheck.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray be32(quint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray be16(quint16 value) {
    const char bytes[] = {char(value >> 8), char(value)};
    return QByteArray(bytes, 2);
}

QByteArray le(quint32 value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char(value >> (8 * i));
    return out;
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
}

QByteArray pngHeader(quint32 width, quint32 height) {
    return QByteArray("\x89PNG\r\n\x1a\n") +
           pngChunk("IHDR", be32(width) + be32(height) + QByteArray("\x08\x02\0\0\0", 5));
}

// The headers of a JPEG, all the memory guard reads: a frame (its marker, size and components of id, sampling
// factors and table each), one scan of every component, a few bytes of data.
QByteArray jpegHeaders(quint8 frame, quint16 width, quint16 height, const QByteArray& components) {
    const auto count = quint8(components.size() / 3);
    QByteArray scan;
    for (int i = 0; i < count; ++i)
        scan += components.mid(3 * i, 1) + '\0';
    return QByteArray("\xFF\xD8\xFF", 3) + char(frame) + be16(8 + components.size()) + '\x08' + be16(height) +
           be16(width) + char(count) + components + "\xFF\xDA" + be16(6 + 2 * count) + char(count) + scan +
           QByteArray("\0\x3F\0\x12\x34\xFF\xD9", 7);
}

QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return buffer.data();
}

// A picture with detail everywhere, so no encoder can make its second half tiny.
QImage noise(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245 + 12345;
            image.setPixel(x, y, seed >> 8);
        }
    return image;
}

// A GIF whose pixels are written as 9-bit LZW codes without compression (a clear code every 254),
// the first palette entries black and white.
QByteArray gif(int width, int height) {
    QByteArray out = "GIF89a" + le(width, 2) + le(height, 2) + QByteArray("\x87\0\0", 3);
    for (int i = 0; i < 256; ++i)
        out += i == 1 ? QByteArray("\xFF\xFF\xFF") : QByteArray(3, char(i == 0 ? 0 : i));
    out += ',' + le(0, 4) + le(width, 2) + le(height, 2) + '\0' + '\x08';
    QByteArray codes;
    quint32 bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            codes += char(bits);
    };
    for (int i = 0; i < width * height; ++i) {
        if (i % 254 == 0)
            put(256);
        put((i / width + i % width) % 2);
    }
    put(257);
    if (count > 0)
        codes += char(bits);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        out += char(block.size()) + block;
    }
    return out + '\0' + ';';
}

// An 8-bit BMP (256-entry palette) with the given compression and pixel data.
QByteArray bmp8(int width, int height, int compression, const QByteArray& data) {
    const int offset = 14 + 40 + 1024;
    QByteArray out = "BM" + le(offset + data.size(), 4) + le(0, 4) + le(offset, 4);
    out += le(40, 4) + le(width, 4) + le(height, 4) + le(1, 2) + le(8, 2) + le(compression, 4) + le(data.size(), 4) +
           le(2835, 4) + le(2835, 4) + le(256, 4) + le(0, 4);
    for (int i = 0; i < 256; ++i)
        out += i == 0 ? QByteArray(4, '\0') : QByteArray("\xFF\xFF\xFF\0", 4);
    return out + data;
}

QByteArray half(const QByteArray& bytes) {
    return bytes.left(bytes.size() / 2);
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT
private slots:
    void fitting_data();
    void fitting();
    void photoShownUpright_data();
    void photoShownUpright();
    void completePicturesOpen_data();
    void completePicturesOpen();
    void hostileOrIncompleteRefused_data();
    void hostileOrIncompleteRefused();
    void jpegDecodeMemory_data();
    void jpegDecodeMemory();

private:
    QString write(const QString& name, const QByteArray& bytes);
    QTemporaryDir m_dir;
};

QString TestPicture::write(const QString& name, const QByteArray& bytes) {
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

void TestPicture::fitting_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("scale");
    QTest::addColumn<QSize>("loaded");
    QTest::newRow("1600 x 1200 PNG scaled") << QSize(1600, 1200) << QByteArray("png") << true << QSize(400, 300);
    QTest::newRow("1600 x 1200 JPEG scaled") << QSize(1600, 1200) << QByteArray("jpeg") << true << QSize(400, 300);
    QTest::newRow("1600 x 1200 BMP scaled") << QSize(1600, 1200) << QByteArray("bmp") << true << QSize(400, 300);
    QTest::newRow("300 x 2000 scaled") << QSize(300, 2000) << QByteArray("png") << true << QSize(72, 480);
    QTest::newRow("1600 x 1200 PNG cropped") << QSize(1600, 1200) << QByteArray("png") << false << QSize(400, 480);
    QTest::newRow("1600 x 1200 JPEG cropped") << QSize(1600, 1200) << QByteArray("jpeg") << false << QSize(400, 480);
    QTest::newRow("1600 x 300 cropped") << QSize(1600, 300) << QByteArray("png") << false << QSize(400, 300);
    QTest::newRow("401 x 481 cropped") << QSize(401, 481) << QByteArray("png") << false << QSize(400, 480);
    QTest::newRow("400 x 480: nothing asked") << QSize(400, 480) << QByteArray("png") << true << QSize(400, 480);
}

void TestPicture::fitting() {
    QFETCH(QSize, picture);
    QFETCH(QByteArray, format);
    QFETCH(bool, scale);
    QFETCH(QSize, loaded);
    // Left half black, right half white: the halves show where the picture went.
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() / 2; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    const QString path = write(QStringLiteral("picture.") + format, encoded(image, format));
    QList<QSize> asked;
    const LoadedPicture result = LoadPicture(path, [&](QSize size) {
        asked << size;
        return scale ? PictureFit::Scale : PictureFit::Crop;
    });
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.image.size(), loaded);
    QCOMPARE(asked, picture == loaded ? QList<QSize>() : QList<QSize>{picture});
    // Scaled, the halves keep their places; cropped, the top-left part is at full size, so a crop
    // narrower than the black half is black through.
    const int y = loaded.height() / 2;
    QVERIFY(qBlue(result.image.pixel(loaded.width() / 4, y)) < 64);
    if (scale || picture.width() <= 2 * loaded.width())
        QVERIFY(qBlue(result.image.pixel(loaded.width() * 3 / 4, y)) > 192);
    else
        QVERIFY(qBlue(result.image.pixel(loaded.width() - 1, y)) < 64);
}

void TestPicture::photoShownUpright_data() {
    QTest::addColumn<int>("orientation"); // as the camera notes it in the photo's EXIF data
    QTest::addColumn<bool>("scale");
    const char* names[] = {"",           "upright",           "mirrored",    "upside down",     "flipped",
                           "transposed", "on its right side", "transversed", "on its left side"};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        QTest::addRow("%s, cropped", names[orientation]) << orientation << false;
        QTest::addRow("%s, scaled", names[orientation]) << orientation << true;
    }
}

// A photo is stored as the camera's sensor saw it and shown as its orientation says; the logo is taken
// from the photo as shown, both when it is scaled and when its top-left part is cut out.
void TestPicture::photoShownUpright() {
    QFETCH(int, orientation);
    QFETCH(bool, scale);
    // As shown: red at the top left, blue at the bottom right of the part a crop keeps, green at the
    // bottom right of the whole.
    QImage shown(800, 600, QImage::Format_RGB32);
    shown.fill(Qt::white);
    const auto block = [&shown](int x, int y, QRgb colour) {
        for (int dy = 0; dy < 64; ++dy)
            for (int dx = 0; dx < 64; ++dx)
                shown.setPixel(x + dx, y + dy, colour);
    };
    block(0, 0, qRgb(255, 0, 0));
    block(336, 416, qRgb(0, 0, 255));
    block(736, 536, qRgb(0, 255, 0));
    // Stored so that the orientation's own meaning brings it back: where the stored first row and
    // column lie in the picture as shown.
    const QTransform left = QTransform().rotate(-90);
    const QTransform right = QTransform().rotate(90);
    const QImage stored[] = {{},
                             shown,
                             shown.mirrored(true, false),
                             shown.mirrored(true, true),
                             shown.mirrored(false, true),
                             shown.transformed(right).mirrored(true, false),
                             shown.transformed(left),
                             shown.transformed(left).mirrored(true, false),
                             shown.transformed(right)};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(stored[orientation].save(&buffer, "JPEG", 100));
    // EXIF: one IFD entry, Orientation (0x0112), a SHORT.
    const QByteArray exif = QByteArray::fromHex("FFE10022") + QByteArray("Exif\0\0", 6) +
                            QByteArray::fromHex("4D4D002A000000080001011200030000000100") + char(orientation) +
                            QByteArray(6, '\0');
    const QString path = write(QStringLiteral("photo.jpg"), QByteArray(buffer.data()).insert(2, exif));

    QList<QSize> asked;
    const LoadedPicture result = LoadPicture(path, [&](QSize size) {
        asked << size;
        return scale ? PictureFit::Scale : PictureFit::Crop;
    });
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(asked, QList<QSize>{QSize(800, 600)});
    const QImage& logo = result.image;
    QCOMPARE(logo.size(), scale ? QSize(400, 300) : QSize(400, 480));
    const auto is = [&logo](int x, int y, QRgb colour) {
        const QRgb seen = logo.pixel(x, y);
        return qAbs(qRed(seen) - qRed(colour)) < 64 && qAbs(qGreen(seen) - qGreen(colour)) < 64 &&
               qAbs(qBlue(seen) - qBlue(colour)) < 64;
    };
    QVERIFY(is(scale ? 16 : 32, scale ? 16 : 32, qRgb(255, 0, 0)));
    if (scale)
        QVERIFY(is(384, 284, qRgb(0, 255, 0)));
    else
        QVERIFY(is(368, 448, qRgb(0, 0, 255)));
}

void TestPicture::completePicturesOpen_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG") << encoded(noise(40, 30), "png") << QSize(40, 30);
    QTest::newRow("BMP") << encoded(noise(41, 30), "bmp") << QSize(41, 30);
    QByteArray unpadded = encoded(noise(41, 30), "bmp");
    unpadded.chop(1); // 41 × 3 bytes a row: the last row's one byte of padding left out
    QTest::newRow("BMP, last row unpadded") << unpadded << QSize(41, 30);
    QTest::newRow("BMP, run-length coded")
        << bmp8(8, 2, 1, QByteArray("\x08\x01\0\0\x04\x00\x04\x01\0\0\0\x01", 12)) << QSize(8, 2);
    QTest::newRow("JPEG") << encoded(noise(40, 30), "jpeg") << QSize(40, 30);
    QTest::newRow("progressive JPEG") << encoded(noise(40, 30), "jpeg", true) << QSize(40, 30);
    QTest::newRow("JPEG with stray bytes before a marker")
        << encoded(noise(40, 30), "jpeg").insert(2, "\x12\x34", 2) << QSize(40, 30);
    QTest::newRow("GIF") << gif(40, 30) << QSize(40, 30);
    QTest::newRow("icon") << encoded(noise(32, 32), "ico") << QSize(32, 32);
}

void TestPicture::completePicturesOpen() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const LoadedPicture result =
        LoadPicture(write(QStringLiteral("picture"), bytes), [](QSize) { return PictureFit::Scale; });
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.image.size(), size);
}

void TestPicture::hostileOrIncompleteRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QString incomplete = QStringLiteral("the picture is incomplete");
    const QString tooLarge = QStringLiteral("too large to decode");

    QTest::newRow("PNG text chunk claiming 2^31 bytes")
        << pngHeader(1, 1) + be32(0x7FFFFFFF) + QByteArray("tEXta\0b", 7) << incomplete;
    QTest::newRow("PNG cut before IEND") << half(encoded(noise(40, 30), "png")) << incomplete;
    QTest::newRow("PNG of 8000 x 8000") << pngHeader(8000, 8000) + pngChunk("IDAT", "x") + pngChunk("IEND", {})
                                        << QStringLiteral("8000 × 8000");
    QTest::newRow("JPEG cut in half") << half(encoded(noise(64, 64), "jpeg")) << incomplete;
    QTest::newRow("progressive JPEG cut in half") << half(encoded(noise(64, 64), "jpeg", true)) << incomplete;
    // Progressive: libjpeg keeps every coefficient of the whole picture, however small it is scaled.
    QTest::newRow("progressive JPEG of 8000 x 8000")
        << QByteArray("\xFF\xD8\xFF\xC2\0\x11\x08\x1F\x40\x1F\x40\x03\x01\x11\0\x02\x11\0\x03\x11\0"
                      "\xFF\xDA\0\x08\x01\x01\0\0\0\0\x12\x34\xFF\xD9",
                      35)
        << tooLarge;
    // The decoder passes over stray bytes before a marker, so the check must look past them too.
    QTest::newRow("progressive JPEG of 8000 x 8000, stray bytes before its frame")
        << QByteArray("\xFF\xD8\x12\xFF\x00\x34\xFF\xC2\0\x11\x08\x1F\x40\x1F\x40\x03\x01\x11\0\x02\x11\0\x03\x11\0"
                      "\xFF\xDA\0\x08\x01\x01\0\0\0\0\x12\x34\xFF\xD9",
                      39)
        << tooLarge;
    QTest::newRow("GIF cut in half") << half(gif(64, 64)) << incomplete;
    QTest::newRow("BMP cut in half") << half(encoded(noise(64, 64), "bmp")) << incomplete;
    QTest::newRow("BMP header of 8000 x 8000 in 1 KB")
        << "BM" + le(1024, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(8000, 4) + le(8000, 4) + le(1, 2) + le(24, 2) +
               QByteArray(994, '\0')
        << incomplete;
    QTest::newRow("run-length BMP of 16 x 3,866,632") << bmp8(16, 3866632, 1, QByteArray("\0\x01", 2)) << tooLarge;
    QTest::newRow("run-length BMP without its end code")
        << bmp8(8, 2, 1, QByteArray("\x08\x01\0\0\x04\x00\x04\x01", 8)) << incomplete;
    QByteArray icon = encoded(noise(32, 32), "ico");
    QTest::newRow("icon cut in half") << half(icon) << incomplete;
    // Sizes the reader does not tell beforehand, though its decoder allocates them.
    QTest::newRow("GIF of one dot on a screen of 8000 x 8000")
        << "GIF89a" + le(8000, 2) + le(8000, 2) + QByteArray("\x80\0\0\0\0\0\xFF\xFF\xFF,", 10) + le(0, 4) + le(1, 2) +
               le(1, 2) + QByteArray("\0\x02\x02\x44\x01\0;", 7)
        << QStringLiteral("8000 × 8000");
    const QByteArray png = pngHeader(8000, 8000) + pngChunk("IDAT", "x") + pngChunk("IEND", {});
    QTest::newRow("icon holding a PNG of 8000 x 8000")
        << le(0, 2) + le(1, 2) + le(1, 2) + le(0, 4) + le(1, 2) + le(32, 2) + le(png.size(), 4) + le(22, 4) + png
        << QStringLiteral("8000 × 8000");
    QTest::newRow("16-bit PPM of 3500 x 3400, 64-bit pixels")
        << "P6\n# deep\n3500 3400\n65535\n" + QByteArray(6 * 1024, '\0') << QStringLiteral("3500 × 3400");
}

void TestPicture::hostileOrIncompleteRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    bool asked = false;
    const LoadedPicture result = LoadPicture(write(QStringLiteral("hostile"), bytes), [&](QSize) {
        asked = true;
        return PictureFit::Scale;
    });
    QVERIFY(result.image.isNull());
    QVERIFY2(result.error.startsWith(QLatin1String("Cannot read hostile: ")), qPrintable(result.error));
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY(!asked);
}

void TestPicture::jpegDecodeMemory_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    const QByteArray fullColour("\x01\x11\0\x02\x11\x01\x03\x11\x01", 9);
    const QByteArray halfColour("\x01\x22\0\x02\x11\x01\x03\x11\x01", 9); // 4:2:0: colour at half width and height
    // Three whole-picture buffers of 12 megapixels: 69 MiB.
    QTest::newRow("progressive 4000 x 3000 photo, full colour") << jpegHeaders(0xC2, 4000, 3000, fullColour) << true;
    // Brightness at 15 megapixels, each colour at a quarter of that: 44 MiB.
    QTest::newRow("progressive 4800 x 3200, 4:2:0") << jpegHeaders(0xC2, 4800, 3200, halfColour) << false;
    QTest::newRow("progressive 5600 x 3600, 4:2:0") << jpegHeaders(0xC2, 5600, 3600, halfColour) << true;
    QTest::newRow("progressive 4000 x 3000, grey") << jpegHeaders(0xC2, 4000, 3000, fullColour.left(3)) << false;
    // Decoded a few rows at a time, whatever its size.
    QTest::newRow("baseline 8000 x 8000, full colour") << jpegHeaders(0xC0, 8000, 8000, fullColour) << false;
}

void TestPicture::jpegDecodeMemory() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    const QString fault = PictureFault(file);
    QCOMPARE(fault.contains(QLatin1String("too large to decode")), refused);
    QVERIFY2(refused || fault.isEmpty(), qPrintable(fault));
}

QTEST_GUILESS_MAIN(TestPicture)
#include "tst_picture.moc"
