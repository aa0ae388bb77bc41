// NV bit image registration through the real serial transport against the simulated printer, which
// writes every image it received as a PNG.

#include "base/OperationView.h"
#include "link/IFCommon.h"
#include "nvimage/NvRegistration.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "support/SerialRig.h"

#include <QDir>
#include <QImage>
#include <QtTest>

namespace {

const QDateTime Saved(QDate(2026, 3, 7), QTime(9, 5));

QString textHex(const QByteArray& text) {
    return QString::fromLatin1(text.toHex().toUpper());
}

// Records what the operation shows, so the tests see the bar and the busy state.
class RecordingView : public OperationView {
public:
    void SetBusy(bool busy) override { busyCalls << busy; }
    void setProgressValue(int value) override { values << value; }
    void setProgressVisible(bool visible) override { visibleCalls << visible; }
    QList<bool> busyCalls;
    QList<int> values;
    QList<bool> visibleCalls;
};

struct Rig : SerialRig {
    Rig() {
        state.AppPath = work.path();
        QDir(work.path()).mkdir(QStringLiteral("NVBI"));
    }
    bool startWithPng() {
        QDir(printer.dir()).mkdir(QStringLiteral("png"));
        return start({QStringLiteral("--nv-png-dir"), pngDir()});
    }
    QString pngDir() const { return printer.dir() + QStringLiteral("/png"); }
    void save(const QString& name, const NvbImage& image) {
        QCOMPARE(SaveNvbFile(NvbFilePath(state.AppPath, name), image, Saved), QString());
    }
    QTemporaryDir work;
};

NvbImage diagonal() {
    NvbImage image = NvbImage::blank(50, 60);
    for (int x = 0; x < 400; ++x)
        image.setDot(x, x * 479 / 399);
    return image;
}

NvbImage corner() {
    NvbImage image = NvbImage::blank(1, 1);
    image.setDot(0, 0);
    return image;
}

bool pngShows(const QString& path, const NvbImage& image) {
    const QImage png(path);
    if (png.size() != QSize(image.width(), image.height()))
        return false;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if ((qGray(png.pixel(x, y)) < 128) != image.dot(x, y))
                return false;
    return true;
}

} // namespace

class TestNvRegistration : public QObject {
    Q_OBJECT
private slots:
    void tenImagesPrinted();
    void oneImageWithoutPrinting();
    void damagedFileStopsBeforeAnythingIsSent_data();
    void damagedFileStopsBeforeAnythingIsSent();
    void portThatCannotOpen();
};

void TestNvRegistration::tenImagesPrinted() {
    Rig rig;
    QVERIFY(rig.startWithPng());
    rig.save(QStringLiteral("Big"), diagonal());
    rig.save(QStringLiteral("dot"), corner());
    const QStringList names{"BIG", "DOT", "DOT", "DOT", "DOT", "DOT", "DOT", "DOT", "DOT", "BIG"};
    RecordingView view;
    QVERIFY(RegisterNVImages(rig.port, view, names, true));

    QStringList expected{QStringLiteral("FSQ 10 50x60") + QStringLiteral(" 1x1").repeated(8) +
                         QStringLiteral(" 50x60")};
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("PNG %1 %2 nv%1.png").arg(i).arg(i == 1 || i == 10 ? "400x480" : "8x8");
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("TEXT ") + textHex("===== NVBI No." + QByteArray::number(i) + " =====")
                 << QStringLiteral("LF") << QStringLiteral("FSP %1 0").arg(i) << QStringLiteral("LF");
    for (int i = 0; i < 7; ++i)
        expected << QStringLiteral("LF");
    QVERIFY(rig.printer.waitForTranscript(expected.size()));
    QCOMPARE(rig.printer.transcript(), expected);
    QVERIFY(pngShows(rig.pngDir() + QStringLiteral("/nv1.png"), diagonal()));
    QVERIFY(pngShows(rig.pngDir() + QStringLiteral("/nv2.png"), corner()));
    QVERIFY(pngShows(rig.pngDir() + QStringLiteral("/nv10.png"), diagonal()));
    QCOMPARE(view.values, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QCOMPARE(view.busyCalls, (QList<bool>{true, false}));
    QCOMPARE(rig.log.messages().first(), QStringLiteral("Opened COM Port"));
    QCOMPARE(rig.log.messages().last(), QStringLiteral("Port Closed"));
}

void TestNvRegistration::oneImageWithoutPrinting() {
    Rig rig;
    QVERIFY(rig.startWithPng());
    rig.save(QStringLiteral("Logo"), corner());
    RecordingView view;
    QVERIFY(RegisterNVImages(rig.port, view, {QStringLiteral("logo")}, false));
    const QStringList expected{"FSQ 1 1x1",
                               "PNG 1 8x8 nv1.png",
                               "TEXT " + textHex("Completed Reg. NVBI Data"),
                               "LF",
                               "LF",
                               "LF",
                               "LF",
                               "LF",
                               "LF",
                               "LF"};
    QVERIFY(rig.printer.waitForTranscript(expected.size()));
    QCOMPARE(rig.printer.transcript(), expected);
    QVERIFY(pngShows(rig.pngDir() + QStringLiteral("/nv1.png"), corner()));
    QCOMPARE(view.values, (QList<int>{0, 1, 2, 3}));
}

void TestNvRegistration::damagedFileStopsBeforeAnythingIsSent_data() {
    QTest::addColumn<QByteArray>("second");
    QTest::newRow("deleted") << QByteArray();
    QTest::newRow("one column line missing") << QByteArray("VRK740TL  Mar.07.2026  09:05\r\n0101\r\n00\r\n");
    QTest::newRow("not hexadecimal") << QByteArray(
        "VRK740TL  x\r\n0101\r\n0Z\r\n00\r\n00\r\n00\r\n00\r\n00\r\n00\r\n00\r\n");
}

void TestNvRegistration::damagedFileStopsBeforeAnythingIsSent() {
    QFETCH(QByteArray, second);
    Rig rig;
    QVERIFY(rig.start());
    rig.save(QStringLiteral("GOOD"), corner());
    if (!second.isEmpty()) {
        QFile file(NvbFilePath(rig.state.AppPath, QStringLiteral("BAD")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(second);
    }
    RecordingView view;
    QVERIFY(!RegisterNVImages(rig.port, view, {QStringLiteral("GOOD"), QStringLiteral("BAD")}, true));
    QCOMPARE(rig.prompts.titles(), (QStringList{"File Error!", "File Error!"}));
    QVERIFY(rig.prompts.shown().first().text.contains(QLatin1String("BAD.NVB")));
    QCOMPARE(rig.prompts.shown().last().text, QStringLiteral("Faild to read the data file."));
    // The port was never opened, so the printer heard nothing.
    QVERIFY(rig.log.messages().isEmpty());
    QCOMPARE(view.busyCalls, (QList<bool>{true, false}));
    QCOMPARE(view.visibleCalls.last(), false);
    QVERIFY(rig.printer.transcript().isEmpty());
}

void TestNvRegistration::portThatCannotOpen() {
    Rig rig;
    rig.state.interface.InterfaceKind = Serial;
    rig.state.interface.ComPort = 2;
    rig.state.interface.ComDevices[2] = rig.work.filePath(QStringLiteral("no-such-device"));
    rig.save(QStringLiteral("A"), corner());
    RecordingView view;
    QVERIFY(!RegisterNVImages(rig.port, view, {QStringLiteral("A")}, true));
    QVERIFY(rig.log.messages().contains(QStringLiteral("Failed to open the port.")));
}

QTEST_GUILESS_MAIN(TestNvRegistration)
#include "tst_nvregistration.moc"
