// NVB files byte for byte, the lenient viewing reader, the strict check before registration, and names.

#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QDateTime Saved(QDate(2026, 3, 7), QTime(9, 5));

QByteArray fileText(const QByteArray& size, const QList<QByteArray>& columns, const QByteArray& tag = "VRK740TL") {
    QByteArray text = tag + "  Mar.07.2026  09:05\r\n" + size + "\r\n";
    for (const QByteArray& column : columns)
        text += column + "\r\n";
    return text;
}

QList<QByteArray> columns(int count, const QByteArray& line) {
    return QList<QByteArray>(count, line);
}

struct Folder {
    Folder() { QDir(dir.path()).mkdir(QStringLiteral("NVBI")); }
    QString write(const QString& file, const QByteArray& text) const {
        const QString path = dir.filePath(QStringLiteral("NVBI/") + file);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }
    QString appPath() const { return dir.path(); }
    QTemporaryDir dir;
};

} // namespace

class TestNvbFile : public QObject {
    Q_OBJECT
private slots:
    void blankImageWritesZeros();
    void headerIsEnglishWhateverTheLocale();
    void singleDotLayout();
    void viewing_data();
    void viewing();
    void savedFileReadsBack();
    void registrationCheck_data();
    void registrationCheck();
    void missingFileGivesTheSystemsDescription();
    void saveFailureSaysWhy();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void names_data();
    void names();
    void namesIgnoreLetterCase();
};

void TestNvbFile::blankImageWritesZeros() {
    const QByteArray text = NvbFileText(NvbImage::blank(20, 10), Saved);
    QCOMPARE(text, fileText("140A", columns(160, QByteArray(20, '0'))));
}

void TestNvbFile::headerIsEnglishWhateverTheLocale() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QByteArray text = NvbFileText(NvbImage::blank(1, 1), QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
    QLocale::setDefault(QLocale::c());
    QVERIFY(text.startsWith("VRK740TL  Dec.31.2026  23:59\r\n0101\r\n"));
    QCOMPARE(text.count("\r\n"), 10);
}

void TestNvbFile::singleDotLayout() {
    NvbImage image = NvbImage::blank(1, 1);
    image.setDot(0, 0);
    QCOMPARE(NvbFileText(image, Saved), fileText("0101", QList<QByteArray>{"80"} + columns(7, "00")));
}

void TestNvbFile::viewing_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QSize>("bytes");
    QTest::addColumn<QByteArray>("firstColumn");
    using S = NvbViewResult::Status;
    QTest::newRow("well formed") << fileText("0102", QList<QByteArray>{"8001"} + columns(7, "0000")) << int(S::Shown)
                                 << QSize(1, 2) << QByteArray("\x80\x01", 2);
    QTest::newRow("lower-case digits read alike") << fileText("0102", QList<QByteArray>{"ab0f"} + columns(7, "0000"))
                                                  << int(S::Shown) << QSize(1, 2) << QByteArray("\xAB\x0F", 2);
    QTest::newRow("short column line gives clear dots") << fileText("0102", QList<QByteArray>{"F"} + columns(7, "0000"))
                                                        << int(S::Shown) << QSize(1, 2) << QByteArray("\x0F\x00", 2);
    QTest::newRow("field stops at a non-digit") << fileText("0102", QList<QByteArray>{"7G1x"} + columns(7, "0000"))
                                                << int(S::Shown) << QSize(1, 2) << QByteArray("\x07\x01", 2);
    QTest::newRow("extra characters ignored") << fileText("0101", QList<QByteArray>{"FFEE"} + columns(7, "00"))
                                              << int(S::Shown) << QSize(1, 1) << QByteArray("\xFF", 1);
    QTest::newRow("largest size 323C") << fileText("323C", columns(400, "")) << int(S::Shown) << QSize(50, 60)
                                       << QByteArray(60, '\0');
    QTest::newRow("lower-case tag") << fileText("0101", columns(8, "00"), "vrk740tl") << int(S::NotBitImage) << QSize()
                                    << QByteArray();
    QTest::newRow("size line of 3") << fileText("011", columns(8, "00")) << int(S::NotBitImage) << QSize()
                                    << QByteArray();
    QTest::newRow("size line of 5") << fileText("01010", columns(8, "00")) << int(S::NotBitImage) << QSize()
                                    << QByteArray();
    QTest::newRow("width byte 33") << fileText("333C", columns(408, "")) << int(S::NotBitImage) << QSize()
                                   << QByteArray();
    QTest::newRow("height byte 3D") << fileText("323D", columns(400, "")) << int(S::NotBitImage) << QSize()
                                    << QByteArray();
    QTest::newRow("width byte 0") << fileText("0001", {}) << int(S::NotBitImage) << QSize() << QByteArray();
    QTest::newRow("one column line early")
        << fileText("0101", columns(7, "00")) << int(S::Failed) << QSize() << QByteArray();
}

void TestNvbFile::viewing() {
    QFETCH(QByteArray, text);
    QFETCH(int, status);
    QFETCH(QSize, bytes);
    QFETCH(QByteArray, firstColumn);
    Folder folder;
    const NvbViewResult result = ReadNvbForView(folder.write(QStringLiteral("A.NVB"), text));
    QCOMPARE(int(result.status), status);
    if (result.status == NvbViewResult::Status::Shown) {
        QCOMPARE(QSize(result.image.xb, result.image.yb), bytes);
        QCOMPARE(result.image.data.left(firstColumn.size()), firstColumn);
    }
    if (result.status == NvbViewResult::Status::Failed)
        QVERIFY(!result.error.isEmpty());
}

void TestNvbFile::savedFileReadsBack() {
    Folder folder;
    NvbImage image = NvbImage::blank(50, 60);
    for (int i = 0; i < 400; ++i)
        image.setDot(i, i * 479 / 399);
    const QString path = NvbFilePath(folder.appPath(), QStringLiteral("Big"));
    QCOMPARE(SaveNvbFile(path, image, Saved), QString());
    const NvbViewResult viewed = ReadNvbForView(path);
    QCOMPARE(int(viewed.status), int(NvbViewResult::Status::Shown));
    QCOMPARE(viewed.image.data, image.data);
    // Registration sends the sizes as 32 00 3C 00 and then the 24000 data bytes unchanged.
    const NvbDataResult data = ReadNvbForRegistration(path);
    QCOMPARE(data.error, QString());
    QCOMPARE(data.hex, QStringLiteral("32003C00") + QString::fromLatin1(image.data.toHex().toUpper()));
}

void TestNvbFile::registrationCheck_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("well formed") << fileText("0101", QList<QByteArray>{"80"} + columns(7, "00"))
                                 << "010001008000000000000000";
    QTest::newRow("lower-case digits sent unchanged")
        << fileText("0101", QList<QByteArray>{"ab"} + columns(7, "00")) << "01000100ab00000000000000";
    QTest::newRow("empty lines at the end") << fileText("0101", columns(8, "00")) + "\r\n\r\n"
                                            << "010001000000000000000000";
    QTest::newRow("lower-case tag") << fileText("0101", columns(8, "00"), "vrk740tl") << "";
    QTest::newRow("size line not hexadecimal") << fileText("01G1", columns(8, "00")) << "";
    QTest::newRow("width 0") << fileText("0001", {}) << "";
    QTest::newRow("width 51") << fileText("3301", columns(408, "00")) << "";
    QTest::newRow("height 61") << fileText("013D", columns(8, QByteArray(122, '0'))) << "";
    QTest::newRow("one column line short") << fileText("0101", columns(7, "00")) << "";
    QTest::newRow("one column line too many") << fileText("0101", columns(9, "00")) << "";
    QTest::newRow("column line too short") << fileText("0102", QList<QByteArray>{"000"} + columns(7, "0000")) << "";
    QTest::newRow("column line too long") << fileText("0101", QList<QByteArray>{"000"} + columns(7, "00")) << "";
    QTest::newRow("not a hexadecimal digit") << fileText("0101", QList<QByteArray>{"0x"} + columns(7, "00")) << "";
}

void TestNvbFile::registrationCheck() {
    QFETCH(QByteArray, text);
    QFETCH(QString, hex);
    Folder folder;
    const NvbDataResult result = ReadNvbForRegistration(folder.write(QStringLiteral("A.NVB"), text));
    QCOMPARE(result.hex, hex);
    QCOMPARE(result.error.isEmpty(), !hex.isEmpty());
}

void TestNvbFile::missingFileGivesTheSystemsDescription() {
    Folder folder;
    const NvbDataResult result = ReadNvbForRegistration(NvbFilePath(folder.appPath(), QStringLiteral("GONE")));
    QVERIFY(result.hex.isEmpty());
    QVERIFY(result.error.contains(QLatin1String("GONE.NVB")));
    QCOMPARE(int(ReadNvbForView(NvbFilePath(folder.appPath(), QStringLiteral("GONE"))).status),
             int(NvbViewResult::Status::Failed));
}

void TestNvbFile::saveFailureSaysWhy() {
    QTemporaryDir dir; // no NVBI folder in it
    const QString error = SaveNvbFile(NvbFilePath(dir.path(), QStringLiteral("A")), NvbImage::blank(1, 1), Saved);
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("NVBI/A.NVB"))));
}

void TestNvbFile::failedSaveKeepsOldFile_data() {
    QTest::addColumn<int>("xb");
    QTest::addColumn<int>("yb");
    QTest::addColumn<int>("limit"); // bytes any file may have: less than the new file
    // Texts under the size of the write buffer once failed only when the buffer was flushed at the end.
    QTest::newRow("8 x 8, fits the write buffer") << 1 << 1 << 32;
    QTest::newRow("104 x 104, fits the write buffer") << 13 << 13 << 1024;
    QTest::newRow("400 x 480, larger than the write buffer") << 50 << 60 << 1024;
}

void TestNvbFile::failedSaveKeepsOldFile() {
    QFETCH(int, xb);
    QFETCH(int, yb);
    QFETCH(int, limit);
    Folder folder;
    const QByteArray old = fileText("0101", QList<QByteArray>{"80"} + columns(7, "00"));
    const QString path = folder.write(QStringLiteral("LOGO.NVB"), old);
    QString error;
    {
        const FileSizeLimit sizeLimit{rlim_t(limit)};
        error = SaveNvbFile(path, NvbImage::blank(xb, yb), Saved);
    }
    QCOMPARE(error, QStringLiteral("File too large"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QCOMPARE(QDir(folder.dir.filePath(QStringLiteral("NVBI"))).entryList(QDir::Files), QStringList{"LOGO.NVB"});
}

void TestNvbFile::names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("one letter") << "A" << true;
    QTest::newRow("A-1_b") << "A-1_b" << true;
    QTest::newRow("logo2") << "logo2" << true;
    QTest::newRow("ten characters") << "ABCDEFGHIJ" << true;
    QTest::newRow("eleven characters") << "ABCDEFGHIJK" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit first") << "1ABC" << false;
    QTest::newRow("dash first") << "-ABC" << false;
    QTest::newRow("underscore first") << "_ABC" << false;
    QTest::newRow("blank inside") << "AB C" << false;
    QTest::newRow("blank around") << " ABC" << false;
    QTest::newRow("trailing blank") << "ABC " << false;
    QTest::newRow("dot") << "A.B" << false;
    QTest::newRow("letter outside A to Z") << QString::fromUtf8("Äb") << false;
    QTest::newRow("dotless i") << QString::fromUtf8("ıd") << false;
}

void TestNvbFile::names() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(IsValidNvbName(name), valid);
}

void TestNvbFile::namesIgnoreLetterCase() {
    Folder folder;
    folder.write(QStringLiteral("Logo1.nvb"), fileText("0101", columns(8, "00")));
    folder.write(QStringLiteral("b.NVB"), fileText("0101", columns(8, "00")));
    folder.write(QStringLiteral("notes.txt"), "x");
    QCOMPARE(NvbNames(folder.appPath()), (QStringList{"B", "LOGO1"}));
    const QString path = NvbFilePath(folder.appPath(), QStringLiteral("LOGO1"));
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Logo1.nvb"));
    // Saving under the name in another case replaces that file: the list keeps one entry.
    NvbImage image = NvbImage::blank(1, 1);
    image.setDot(0, 0);
    QCOMPARE(SaveNvbFile(path, image, Saved), QString());
    QCOMPARE(NvbNames(folder.appPath()), (QStringList{"B", "LOGO1"}));
    QCOMPARE(ReadNvbForView(path).image.data, image.data);
}

QTEST_GUILESS_MAIN(TestNvbFile)
#include "tst_nvbfile.moc"
