// The dot test, the size rule and the conversions of a picture into a bit image.

#include "nvimage/BitImage.h"
#include "nvimage/Picture.h"

#include <QTemporaryDir>
#include <QtTest>

class TestBitImage : public QObject {
    Q_OBJECT
private slots:
    void dotTest_data();
    void dotTest();
    void sizeRule_data();
    void sizeRule();
    void pictureOutsideTheSizeIsBackground();
    void conversions_data();
    void conversions();
    void parseConversion_data();
    void parseConversion();
    void transparentPartsAreBackground();
    void undecodableFileSaysWhy();
};

// The default test reads a colour as blue × 65536 + green × 256 + red and sets the dot when that
// is below 0x800000. Yellow gives 0x00FFFF and is set, pure blue gives 0xFF0000 and is not. Blue
// therefore decides: (255, 255, 127) is 0x7FFFFF, just below the limit, and (0, 0, 128) is the
// limit itself.
void TestBitImage::dotTest_data() {
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<bool>("set");
    QTest::newRow("black") << qRgb(0, 0, 0) << true;
    QTest::newRow("white") << qRgb(255, 255, 255) << false;
    QTest::newRow("grey 127") << qRgb(127, 127, 127) << true;
    QTest::newRow("grey 128") << qRgb(128, 128, 128) << false;
    QTest::newRow("pure red") << qRgb(255, 0, 0) << true;
    QTest::newRow("yellow") << qRgb(255, 255, 0) << true;
    QTest::newRow("pure blue") << qRgb(0, 0, 255) << false;
    QTest::newRow("one below 0x800000") << qRgb(255, 255, 127) << true;
    QTest::newRow("0x800000 itself") << qRgb(0, 0, 128) << false;
}

void TestBitImage::dotTest() {
    QFETCH(QRgb, colour);
    QFETCH(bool, set);
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(colour);
    // The size is given in units of 8 dots: 2 by 1 is 16 × 8 = 128 dots, one bit each, hence 16
    // bytes.
    const NvbImage image = ToNvbImage(picture, 2, 1);
    // Every dot of a picture whose sides are multiples of 8 takes the colour's verdict.
    QCOMPARE(image.data, QByteArray(16, set ? '\xFF' : '\0'));
}

// Each side is rounded up to a multiple of 8 and capped at 400 wide and 480 high: 153 becomes 160,
// while 401 is cut back to 400.
void TestBitImage::sizeRule_data() {
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("dots");
    QTest::newRow("153 x 75") << QSize(153, 75) << QSize(160, 80);
    QTest::newRow("1 x 1") << QSize(1, 1) << QSize(8, 8);
    QTest::newRow("400 x 480") << QSize(400, 480) << QSize(400, 480);
    QTest::newRow("401 x 481") << QSize(401, 481) << QSize(400, 480);
    QTest::newRow("8 x 9") << QSize(8, 9) << QSize(8, 16);
}

void TestBitImage::sizeRule() {
    QFETCH(QSize, picture);
    QFETCH(QSize, dots);
    // SizeIndex counts from 0, so one is added before multiplying: a width of 153 gives index 19
    // and 8 × 20 = 160 dots.
    QCOMPARE(QSize(8 * (SizeIndex(picture.width(), 400) + 1), 8 * (SizeIndex(picture.height(), 480) + 1)), dots);
}

// One black pixel in a field of 8 × 8 dots: it is not stretched, and the other 63 dots stay clear.
// The top left dot is the highest bit of the first byte.
void TestBitImage::pictureOutsideTheSizeIsBackground() {
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const NvbImage image = ToNvbImage(picture, 1, 1);
    // The length is needed, as a QByteArray made from the bare literal would end at the first zero
    // byte.
    QCOMPARE(image.data, QByteArray("\x80\0\0\0\0\0\0\0", 8));
}

// The first two rows come out opposite to the default test, which leaves this dark blue (0xA00000)
// clear and sets yellow. Dithering gets a band instead of an exact number: mid grey should set
// about 4096 × 127 / 255 = 2040 dots. Atkinson passes on only six eighths of the error, so its
// band is wider.
void TestBitImage::conversions_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<int>("minSet");
    QTest::addColumn<int>("maxSet");
    // 64 × 64 = 4096 dots.
    QTest::newRow("threshold 128, dark blue") << "threshold=128" << qRgb(0, 0, 160) << 4096 << 4096;
    QTest::newRow("threshold 128, yellow") << "threshold=128" << qRgb(255, 255, 0) << 0 << 0;
    QTest::newRow("threshold 200, light grey") << "threshold=200" << qRgb(180, 180, 180) << 4096 << 4096;
    QTest::newRow("floyd, mid grey") << "floyd" << qRgb(128, 128, 128) << 1900 << 2200;
    QTest::newRow("floyd, white") << "floyd" << qRgb(255, 255, 255) << 0 << 0;
    QTest::newRow("atkinson, dark grey") << "atkinson" << qRgb(64, 64, 64) << 2800 << 3800;
    QTest::newRow("atkinson, black") << "atkinson" << qRgb(0, 0, 0) << 4096 << 4096;
}

void TestBitImage::conversions() {
    QFETCH(QString, method);
    QFETCH(QRgb, colour);
    QFETCH(int, minSet);
    QFETCH(int, maxSet);
    ConversionChoice choice;
    QVERIFY(ParseConversion(method, choice));
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(colour);
    // 8 units of 8 dots match the 64 pixels of each side, so no background dots enter the count.
    const NvbImage image = ToNvbImage(picture, 8, 8, choice);
    int set = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            set += image.dot(x, y) ? 1 : 0;
    QVERIFY2(set >= minSet && set <= maxSet, qPrintable(QString::number(set)));
}

// The threshold must be a number from 1 up, and 256 is already too large; a missing number and an
// unknown method are refused as well.
void TestBitImage::parseConversion_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("blue") << "blue" << true;
    QTest::newRow("threshold=1") << "threshold=1" << true;
    QTest::newRow("threshold=0") << "threshold=0" << false;
    QTest::newRow("threshold=256") << "threshold=256" << false;
    QTest::newRow("threshold=") << "threshold=" << false;
    QTest::newRow("unknown") << "sepia" << false;
}

void TestBitImage::parseConversion() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    ConversionChoice choice;
    QCOMPARE(ParseConversion(text, choice), valid);
}

// Qt::transparent is black with alpha 0, so ignoring the alpha would set every dot. The picture
// goes through a PNG file, which keeps the alpha. The one opaque pixel lies off the diagonal, so
// swapped axes would show as a dot at (3, 2).
void TestBitImage::transparentPartsAreBackground() {
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(2, 3, qRgba(0, 0, 0, 255));
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    QVERIFY(picture.save(path));
    const LoadedPicture loaded = LoadPicture(path, [](QSize) { return PictureFit::Crop; });
    QVERIFY(loaded.error.isEmpty());
    const NvbImage image = ToNvbImage(loaded.image, 1, 1);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y)
            QCOMPARE(image.dot(x, y), x == 2 && y == 3);
}

// The file has the BM signature of a bitmap but no valid header after it. Loading must give a null
// image together with an error that names the file.
void TestBitImage::undecodableFileSaysWhy() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("BM not really a bitmap");
    // Closing writes the buffered text to disk before LoadPicture reads the file.
    file.close();
    const LoadedPicture loaded = LoadPicture(path, [](QSize) { return PictureFit::Crop; });
    QVERIFY(loaded.image.isNull());
    QVERIFY(loaded.error.contains(QLatin1String("broken.bmp")));
}

QTEST_GUILESS_MAIN(TestBitImage)
#include "tst_bitimage.moc"
