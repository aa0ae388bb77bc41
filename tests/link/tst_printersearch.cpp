// The search for printers, over simulated printers only: every device list is handed in, so no real port of
// the machine is ever opened. Each simulator answers only at its own line settings.

#include "link/PrinterSearch.h"
#include "printer/PrinterId.h"
#include "support/SimulatedPrinter.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The line settings as the search names them: speed in hundreds, parity 0 N 1 O 2 E, data bits, stop bits, flow.
const SerialLine At9600E71{96, 2, 8, 1, 0};
const SerialLine At1200N82Xon{12, 0, 8, 2, 1};
const SerialLine At4800O81{48, 1, 8, 1, 0};
const SerialLine Unused2400{24, 0, 8, 1, 0};

// The settings of a line as another program would find them after the search.
QByteArray lineSettings(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    const bool read = fd >= 0 && ::tcgetattr(fd, &settings) == 0;
    if (fd >= 0)
        ::close(fd);
    return read ? QByteArray(reinterpret_cast<const char*>(&settings), sizeof settings) : QByteArray();
}

// A search run to its end (or stopped), its findings by device.
struct Search {
    explicit Search(SearchPlan p) : plan(std::move(p)) {
        QObject::connect(&search, &PrinterSearch::finding, [this](const SearchFinding& f) { findings[f.device] = f; });
        QObject::connect(&search, &PrinterSearch::progress,
                         [this](int done, int total, const QString&) { progress << qMakePair(done, total); });
    }
    bool run(int timeoutMs = 60000) {
        QSignalSpy finished(&search, &PrinterSearch::finished);
        return search.start(plan) && finished.wait(timeoutMs);
    }

    SearchPlan plan;
    PrinterSearch search;
    QMap<QString, SearchFinding> findings;
    QList<QPair<int, int>> progress;
};

SearchPlan serialPlan(const QStringList& devices) {
    SearchPlan plan;
    plan.serialDevices = devices;
    plan.probe = PrinterIdProbe();
    // Four settings, each given time enough that no answer depends on how soon the simulator runs.
    plan.lineOrder = {At9600E71, At1200N82Xon, At4800O81, Unused2400};
    plan.replyMs = 2000;
    return plan;
}

} // namespace

class tst_PrinterSearch : public QObject {
    Q_OBJECT

private slots:
    void searchOrder();
    void serialPortsEachAtTheirSettings();
    void portLockedByAnotherProgram();
    void systemConsoleNeverOpened_data();
    void systemConsoleNeverOpened();
    void excludedDevicesNeverOpened();
    void usbPrinterDevice();
    void stopEndsAtOnce();
    void lanTargets_data();
    void lanTargets();
    void lanRange();
};

void tst_PrinterSearch::searchOrder() {
    const SerialLine own{48, 2, 7, 2, 1};
    const QList<SerialLine> order = SerialSearchOrder(own);
    QCOMPARE(order.size(), 5 * 2 * 3 * 2 * 2);
    QCOMPARE(order.value(0), own);
    QCOMPARE(order.value(1), FactorySerialLine);
    QCOMPARE(order.value(2), (SerialLine{96, 0, 8, 1, 0}));
    for (const SerialLine& line : order)
        QCOMPARE(order.count(line), 1);
    // The settings file's own line is the factory's: tried once.
    QCOMPARE(SerialSearchOrder(FactorySerialLine).count(FactorySerialLine), 1);
}

// Several printers at different settings, a port another program holds, one that answers garbage and a
// silent one, in one search: each found at its setting or passed by with the reason.
void tst_PrinterSearch::serialPortsEachAtTheirSettings() {
    struct Row {
        QStringList arguments;
        std::optional<SerialLine> found;
        QString reason;
    };
    const QList<Row> rows = {
        {{"--baud", "9600", "--parity", "E", "--stop-bits", "1", "--flow", "dtr"}, At9600E71, {}},
        {{"--baud", "1200", "--parity", "N", "--stop-bits", "2", "--flow", "xon"}, At1200N82Xon, {}},
        {{"--baud", "4800", "--parity", "O", "--stop-bits", "1", "--flow", "dtr"}, At4800O81, {}},
        {{"--exclusive"}, {}, "in use by another program (held exclusively)"},
        {{"--id", "41"}, {}, "answered 41, not the printer ID at 2400,N,8,1 DTR/DSR"},
        {{"--long-reply"}, {}, "answered 59 00, not the printer ID at 2400,N,8,1 DTR/DSR"},
        {{"--silent"}, {}, "no answer at any of 4 line settings"},
    };
    std::vector<std::unique_ptr<SimulatedPrinter>> printers;
    QStringList devices;
    QList<QByteArray> before;
    for (const Row& row : rows) {
        printers.push_back(std::make_unique<SimulatedPrinter>());
        QVERIFY(printers.back()->start(row.arguments));
        devices << printers.back()->slavePath();
        before << lineSettings(devices.last());
    }

    Search search(serialPlan(devices));
    QVERIFY(search.run());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString& device = devices[i];
        QVERIFY2(search.findings.contains(device), qPrintable(rows[i].arguments.join(' ')));
        const SearchFinding& finding = search.findings[device];
        QVERIFY2(finding.found == rows[i].found.has_value(), qPrintable(finding.reason));
        QCOMPARE(finding.line, rows[i].found);
        QCOMPARE(finding.reason, rows[i].reason);
        QCOMPARE(finding.model, finding.found ? QStringLiteral("VR-K740") : QString());
        // Nothing but the ID request reached any printer, and every line is as it was.
        const QStringList transcript = printers[i]->transcript();
        QCOMPARE(transcript.count("ID"), transcript.size());
        if (i != 3)
            QCOMPARE(lineSettings(device), before[i]);
    }
    QCOMPARE(printers[3]->transcript(), QStringList());
    QCOMPARE(search.progress.last(), qMakePair(int(rows.size()), int(rows.size())));
}

// Qt's serial port takes a lock file for the device; a search passes by a port locked that way by any name.
void tst_PrinterSearch::portLockedByAnotherProgram() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    QTemporaryDir dir;
    const QString link = dir.filePath("printer");
    QVERIFY(QFile::link(printer.slavePath(), link));
    // The holder here is this test; the lock names its process, which is running.
    QSerialPort holder(printer.slavePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    // Only the lock: the line itself is not marked exclusive.
    QCOMPARE(::ioctl(int(holder.handle()), TIOCNXCL), 0);

    Search search(serialPlan({link}));
    QVERIFY(search.run());
    QCOMPARE(search.findings[link].reason, QStringLiteral("in use by another program (locked)"));
    QCOMPARE(printer.transcript(), QStringList());
}

void tst_PrinterSearch::systemConsoleNeverOpened_data() {
    QTest::addColumn<QString>("active");   // /sys/class/tty/console/active, %1 the line's name in /dev
    QTest::addColumn<QString>("consoles"); // /proc/consoles, %2 its device number
    QTest::addColumn<bool>("throughLink"); // the search is given a link to the line

    QTest::newRow("named active") << "tty0 %1\n" << QString() << false;
    QTest::newRow("named in the console list") << QString() << "%1                -W- (EC p  )    %2\n" << false;
    QTest::newRow("reached through a link") << "%1\n" << QString() << true;
    QTest::newRow("by its device number only") << QString() << "renamed              -W- (EC p  )    %2\n" << true;
}

// The system console takes the kernel's messages and may carry a login: it is never opened, whatever name the
// search is given for it.
void tst_PrinterSearch::systemConsoleNeverOpened() {
    QFETCH(QString, active);
    QFETCH(QString, consoles);
    QFETCH(bool, throughLink);

    SimulatedPrinter printer;
    QVERIFY(printer.start());
    const QString name = printer.slavePath().mid(5); // "pts/3"
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(printer.slavePath()).constData(), &status), 0);
    QTemporaryDir dir;
    const auto write = [&](const QString& file, const QString& text) {
        QFile f(dir.filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QString number = QStringLiteral("%1:%2").arg(major(status.st_rdev)).arg(minor(status.st_rdev));
        f.write(QString(text).replace("%1", name).replace("%2", number).toLatin1());
    };
    write("active", active);
    write("consoles", consoles);
    const QString link = dir.filePath("console-link");
    QVERIFY(QFile::link(printer.slavePath(), link));

    SearchPlan plan = serialPlan({throughLink ? link : printer.slavePath()});
    plan.usbDevices = plan.serialDevices;
    plan.serialDevices.clear();
    plan.console = SystemConsole(dir.filePath("active"), dir.filePath("consoles"));
    const QString device = plan.usbDevices.first();
    Search usb(plan);
    QVERIFY(usb.run());
    QCOMPARE(usb.findings[device].reason, QStringLiteral("the system console"));
    plan.serialDevices = plan.usbDevices;
    plan.usbDevices.clear();
    Search serial(plan);
    QVERIFY(serial.run());
    QCOMPARE(serial.findings[device].reason, QStringLiteral("the system console"));
    QCOMPARE(printer.transcript(), QStringList());
}

void tst_PrinterSearch::excludedDevicesNeverOpened() {
    SimulatedPrinter excluded;
    SimulatedPrinter searched;
    QVERIFY(excluded.start());
    QVERIFY(searched.start());
    QTemporaryDir dir;
    const QString link = dir.filePath("excluded");
    QVERIFY(QFile::link(excluded.slavePath(), link));

    SearchPlan plan = serialPlan({excluded.slavePath(), searched.slavePath()});
    plan.lineOrder = {FactorySerialLine};
    plan.excluded = {link}; // by another name
    Search search(plan);
    QVERIFY(search.run());
    QCOMPARE(search.findings[excluded.slavePath()].reason, QStringLiteral("excluded"));
    QVERIFY(search.findings[searched.slavePath()].found);
    QCOMPARE(excluded.transcript(), QStringList());
}

// A pseudo-terminal stands in for a USB printer-class device: one request, no line settings.
void tst_PrinterSearch::usbPrinterDevice() {
    SimulatedPrinter printer;
    SimulatedPrinter silent;
    QVERIFY(printer.start());
    QVERIFY(silent.start({"--silent"}));
    const QByteArray before = lineSettings(printer.slavePath());
    SearchPlan plan = serialPlan({});
    plan.usbDevices = {printer.slavePath(), silent.slavePath()};
    Search search(plan);
    QVERIFY(search.run());
    const SearchFinding found = search.findings[printer.slavePath()];
    QVERIFY(found.found);
    QCOMPARE(found.kind, SearchFinding::Kind::Usb);
    QCOMPARE(found.line, std::nullopt);
    QCOMPARE(search.findings[silent.slavePath()].reason, QStringLiteral("no answer"));
    QCOMPARE(printer.transcript(), QStringList{"ID"});
    QCOMPARE(lineSettings(printer.slavePath()), before);
}

// A stop ends the search between two steps, long before the silent ports' time is up, and gives every
// port back as it was.
void tst_PrinterSearch::stopEndsAtOnce() {
    SimulatedPrinter first;
    SimulatedPrinter second;
    QVERIFY(first.start({"--silent"}));
    QVERIFY(second.start({"--silent"}));
    const QByteArray before = lineSettings(first.slavePath());
    SearchPlan plan = serialPlan({first.slavePath(), second.slavePath()});
    plan.replyMs = 600000;
    Search search(plan);
    QSignalSpy finished(&search.search, &PrinterSearch::finished);
    QVERIFY(search.search.start(plan));
    QVERIFY(search.search.running());
    QTRY_COMPARE(first.transcript(), QStringList{"ID"});
    search.search.stop();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.first().at(1).toBool(), true);
    QCOMPARE(search.findings[first.slavePath()].reason, QStringLiteral("stopped"));
    QCOMPARE(lineSettings(first.slavePath()), before);
    QVERIFY(!search.search.running());
}

void tst_PrinterSearch::lanTargets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("targets"); // the first and the last, and their number
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("bad");

    QTest::newRow("a /24 without network and broadcast")
        << "192.168.1.77/24" << QStringList{"192.168.1.1:9100", "192.168.1.254:9100"} << 254 << false;
    QTest::newRow("a range of the last number with a port")
        << "10.0.0.5-7:9200" << QStringList{"10.0.0.5:9200", "10.0.0.7:9200"} << 3 << false;
    QTest::newRow("a /32") << "10.0.0.5/32" << QStringList{"10.0.0.5:9100", "10.0.0.5:9100"} << 1 << false;
    QTest::newRow("host and port") << "127.0.0.3:9101" << QStringList{"127.0.0.3:9101", "127.0.0.3:9101"} << 1 << false;
    QTest::newRow("IPv6 in brackets") << "[::1]:9102" << QStringList{"[::1]:9102", "[::1]:9102"} << 1 << false;
    QTest::newRow("a /8 is too large") << "10.0.0.0/8" << QStringList{} << 0 << true;
    QTest::newRow("prefix beyond 32") << "10.0.0.0/33" << QStringList{} << 0 << true;
    QTest::newRow("range running backwards") << "10.0.0.9-3" << QStringList{} << 0 << true;
    QTest::newRow("port 0") << "10.0.0.1:0" << QStringList{} << 0 << true;
    QTest::newRow("blank in the name") << "print er" << QStringList{} << 0 << true;
}

void tst_PrinterSearch::lanTargets() {
    QFETCH(QString, text);
    QFETCH(QStringList, targets);
    QFETCH(int, count);
    QFETCH(bool, bad);

    const LanTargets parsed = ParseLanTargets(text, false);
    QCOMPARE(!parsed.error.isEmpty(), bad);
    QCOMPARE(parsed.targets.size(), count);
    if (count > 0)
        QCOMPARE((QStringList{parsed.targets.first().text(), parsed.targets.last().text()}), targets);
}

// Printers on several loopback addresses, found by a range that covers them; a closed port and an address
// nobody answers are given up at the connect deadline.
void tst_PrinterSearch::lanRange() {
    SimulatedPrinter first;
    QVERIFY(first.start({"--tcp", "127.0.0.2:0"}));
    const QString port = first.slavePath().section(':', 1);
    SimulatedPrinter second;
    SimulatedPrinter silent;
    SimulatedPrinter garbage;
    QVERIFY(second.start({"--tcp", "127.0.0.3:" + port}));
    QVERIFY(silent.start({"--tcp", "127.0.0.4:" + port, "--silent"}));
    QVERIFY(garbage.start({"--tcp", "127.0.0.5:" + port, "--id", "41"}));

    SearchPlan plan;
    plan.probe = PrinterIdProbe();
    plan.replyMs = 2000;
    plan.connectMs = 1000;
    for (const QString& text : {"127.0.0.0/29:" + port, QStringLiteral("127.0.0.1:1"), QStringLiteral("192.0.2.1")})
        plan.lanTargets += ParseLanTargets(text, false).targets;
    Search search(plan);
    QVERIFY(search.run());

    const QString at = ':' + port;
    QVERIFY(search.findings["127.0.0.2" + at].found);
    QVERIFY(search.findings["127.0.0.3" + at].found);
    QCOMPARE(search.findings["127.0.0.3" + at].kind, SearchFinding::Kind::Lan);
    QCOMPARE(search.findings["127.0.0.4" + at].reason, QStringLiteral("no answer"));
    QCOMPARE(search.findings["127.0.0.5" + at].reason, QStringLiteral("answered 41, not the printer ID"));
    // Of the range, the addresses where nothing listens are counted, not reported.
    QVERIFY(!search.findings.contains("127.0.0.6" + at));
    QCOMPARE(search.findings["127.0.0.1:1"].reason, QStringLiteral("connection refused"));
    // An address that never answers a connect (or has no route here) is given up, not waited for.
    QVERIFY(!search.findings["192.0.2.1:9100"].found);
    QCOMPARE(search.progress.last(), qMakePair(8, 8));
    QCOMPARE(first.transcript(), QStringList{"ID"});
}

QTEST_GUILESS_MAIN(tst_PrinterSearch)
#include "tst_printersearch.moc"
