// NV bit image registration through the real serial transport against the simulated printer, which
// writes every image it received as a PNG, and the same transfer over the parallel port to the simulated
// IEEE 1284 printer and over the virtual parallel port into a device file.

#include "ParallelPrinter.h"
#include "base/Waits.h"
#include "link/IFCommon.h"
#include "nvimage/NvRegistration.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "support/RecordingView.h"
#include "support/SerialRig.h"

#include <QDir>
#include <QImage>
#include <QtTest>

namespace {

const QDateTime Saved(QDate(2026, 3, 7), QTime(9, 5));

QString textHex(const QByteArray& text) {
    return QString::fromLatin1(text.toHex().toUpper());
}

struct Rig : SerialRig {
    Rig() {
        // Registration only sends: nothing comes back to wait for, so the waits are only noted.
        clock.setRealTime(RealTime::None);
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

enum class Line { Serial, Parallel, VirtualParallel };

// What registration must put on the wire: FS q with every image's sizes and data, then one label and
// FS p per image (print on) or the completion line, then seven line feeds.
QByteArray wireBytes(const QList<NvbImage>& images, bool print) {
    QByteArray bytes = QByteArray::fromHex("1C71") + char(images.size());
    for (const NvbImage& image : images)
        bytes.append(char(image.xb)).append('\0').append(char(image.yb)).append('\0').append(image.data);
    for (int i = 1; print && i <= images.size(); ++i)
        bytes += "===== NVBI No." + QByteArray::number(i) + " =====\n" + QByteArray::fromHex("1C70") + char(i) +
                 QByteArray::fromHex("000A");
    if (!print)
        bytes += "Completed Reg. NVBI Data";
    return bytes + QByteArray(7, '\n');
}

// The printer's own parser reads a byte stream as its transcript lines.
QStringList parsed(const QByteArray& bytes) {
    sim::CommandParser parser;
    std::vector<sim::Command> commands;
    parser.feed(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()), commands);
    parser.finish(commands);
    QStringList lines;
    for (const sim::Command& command : commands)
        lines << QString::fromStdString(sim::transcriptLine(command));
    return lines;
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
    void tenImagesPrinted_data();
    void tenImagesPrinted();
    void oneImageWithoutPrinting();
    void damagedFileStopsBeforeAnythingIsSent_data();
    void damagedFileStopsBeforeAnythingIsSent();
    void portThatCannotOpen();
    void stopAfterTheLastCommand_data();
    void stopAfterTheLastCommand();
};

void TestNvRegistration::tenImagesPrinted_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("opening"); // what the port logs when it opens
    QTest::newRow("serial") << int(Line::Serial) << QStringList{"Opened COM Port"};
    QTest::newRow("parallel, IEEE 1284") << int(Line::Parallel) << QStringList{};
    QTest::newRow("virtual parallel device file") << int(Line::VirtualParallel) << QStringList{};
}

void TestNvRegistration::tenImagesPrinted() {
    QFETCH(int, line);
    QFETCH(QStringList, opening);
    sim::ParallelPrinter parallel; // before the rig, so the port lets go of its registers first
    Rig rig;
    const QString device = rig.work.filePath(QStringLiteral("lp0"));
    switch (Line(line)) {
    case Line::Serial:
        QVERIFY(rig.startWithPng());
        break;
    case Line::Parallel:
        rig.state.interface.InterfaceKind = Parallel;
        rig.port.setRegisterIoFactory(parallel.registerIoFactory());
        break;
    case Line::VirtualParallel: {
        QFile file(device); // the device must exist; the port never creates it
        QVERIFY(file.open(QIODevice::WriteOnly));
        rig.state.interface.InterfaceKind = VirtualParallel;
        rig.state.interface.LptDevices[rig.state.interface.LptPort] = device;
        break;
    }
    }
    rig.save(QStringLiteral("Big"), diagonal());
    rig.save(QStringLiteral("dot"), corner());
    const QStringList names{"BIG", "DOT", "DOT", "DOT", "DOT", "DOT", "DOT", "DOT", "DOT", "BIG"};
    const QList<NvbImage> images{diagonal(), corner(), corner(), corner(), corner(),
                                 corner(),   corner(), corner(), corner(), diagonal()};
    RecordingView view;
    const OperationResult result = RegisterNVImages(rig.port, view, names, true);
    QVERIFY(result.completed());
    QCOMPARE(result.images, names);

    QStringList expected{QStringLiteral("FSQ 10 50x60") + QStringLiteral(" 1x1").repeated(8) +
                         QStringLiteral(" 50x60")};
    for (int i = 1; i <= 10; ++i)
        expected << QStringLiteral("TEXT ") + textHex("===== NVBI No." + QByteArray::number(i) + " =====")
                 << QStringLiteral("LF") << QStringLiteral("FSP %1 0").arg(i) << QStringLiteral("LF");
    for (int i = 0; i < 7; ++i)
        expected << QStringLiteral("LF");
    switch (Line(line)) {
    case Line::Serial:
        // The serial printer names every image it stored as a PNG; those show the image bytes it took.
        for (int i = 10; i >= 1; --i)
            expected.insert(1, QStringLiteral("PNG %1 %2 nv%1.png").arg(i).arg(i == 1 || i == 10 ? "400x480" : "8x8"));
        QVERIFY(rig.printer.waitForTranscript(expected.size()));
        QCOMPARE(rig.printer.transcript(), expected);
        for (int i = 0; i < 10; ++i)
            QVERIFY(pngShows(rig.pngDir() + QStringLiteral("/nv%1.png").arg(i + 1), images[i]));
        break;
    case Line::Parallel:
        parallel.finish();
        QCOMPARE(parallel.peripheral().received(), wireBytes(images, true));
        QCOMPARE(parallel.transcript(), expected);
        break;
    case Line::VirtualParallel: {
        QFile file(device);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QCOMPARE(written, wireBytes(images, true));
        QCOMPARE(parsed(written), expected);
        break;
    }
    }
    QCOMPARE(view.values, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    QCOMPARE(view.busyCalls, (QList<bool>{true, false}));
    QCOMPARE(rig.clock.waits(), (QStringList{"PortSettle 500", "NvImagesStored 5000", "NvBeforePrint 2000",
                                             "NvEnding 3000", "NvBeforeClose 2000"}));
    // One line per image as it went out, then the result.
    QStringList log = opening;
    for (int i = 1; i <= 10; ++i)
        log << QStringLiteral("NV bit image %1 of 10 sent: %2").arg(i).arg(names[i - 1]);
    log << QStringLiteral("Port Closed") << QStringLiteral("Completed NV Bit Image Registration.");
    QCOMPARE(rig.log.messages(), log);
}

void TestNvRegistration::oneImageWithoutPrinting() {
    Rig rig;
    QVERIFY(rig.startWithPng());
    rig.save(QStringLiteral("Logo"), corner());
    RecordingView view;
    QVERIFY(RegisterNVImages(rig.port, view, {QStringLiteral("logo")}, false).completed());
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
    // No print: no wait before the ending.
    QCOMPARE(rig.clock.waits(),
             (QStringList{"PortSettle 500", "NvImagesStored 5000", "NvEnding 3000", "NvBeforeClose 2000"}));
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
    const OperationResult result =
        RegisterNVImages(rig.port, view, {QStringLiteral("GOOD"), QStringLiteral("BAD")}, true);
    QCOMPARE(result.status, OperationResult::Status::Failed);
    QVERIFY2(result.reason.endsWith(QLatin1String(": nothing was sent")), qPrintable(result.reason));
    QVERIFY(result.images.isEmpty());
    QCOMPARE(rig.prompts.titles(), (QStringList{"File Error!", "File Error!"}));
    QVERIFY(rig.prompts.shown().first().text.contains(QLatin1String("BAD.NVB")));
    QCOMPARE(rig.prompts.shown().last().text, QStringLiteral("Faild to read the data file."));
    // The port was never opened, so the printer heard nothing.
    QCOMPARE(rig.log.messages(), QStringList{"Stopped NV Bit Image Registration."});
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
    QVERIFY(!RegisterNVImages(rig.port, view, {QStringLiteral("A")}, true).completed());
    QVERIFY(rig.log.messages().contains(QStringLiteral("Failed to open the port.")));
    QCOMPARE(rig.log.messages().last(), QStringLiteral("Stopped NV Bit Image Registration."));
}

void TestNvRegistration::stopAfterTheLastCommand_data() {
    QTest::addColumn<bool>("afterEnding"); // the wait that a stop cuts short: after the ending or before it
    QTest::addColumn<bool>("completed");
    QTest::newRow("after the ending: the printer has it all") << true << true;
    QTest::newRow("before the ending: nothing printed") << false << false;
}

// A stop cuts a wait short; whether the run is done follows from what the printer got.
void TestNvRegistration::stopAfterTheLastCommand() {
    QFETCH(bool, afterEnding);
    QFETCH(bool, completed);
    Rig rig;
    QVERIFY(rig.start());
    rig.save(QStringLiteral("Logo"), corner());
    rig.clock.during(afterEnding ? Waits::NvEnding : Waits::NvImagesStored,
                     [&] { QVERIFY(rig.port.requestStop(QStringLiteral("window closed"))); });
    RecordingView view;
    const OperationResult result = RegisterNVImages(rig.port, view, {QStringLiteral("logo")}, false);
    QCOMPARE(result.completed(), completed);
    // The images went out whole either way; a stop before the ending is a stop, not a failure.
    QCOMPARE(result.images, QStringList{QStringLiteral("logo")});
    if (!completed)
        QCOMPARE(result.status, OperationResult::Status::Stopped);
    const QStringList log = rig.log.messages();
    QVERIFY(log.contains(QStringLiteral("Stop requested (window closed)")));
    QCOMPARE(log.last(), completed ? QStringLiteral("Completed NV Bit Image Registration.")
                                   : QStringLiteral("Stopped NV Bit Image Registration."));
    QCOMPARE(rig.printer.transcript().size(), completed ? 9 : 1);
}

QTEST_GUILESS_MAIN(TestNvRegistration)
#include "tst_nvregistration.moc"
