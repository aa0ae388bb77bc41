// vrk740ctl find as a user runs it: simulated printers on pseudo-terminals and loopback addresses, every device
// named on the command line, so no real port of the machine is ever touched. find --list runs in this process on
// device folders of its own, where the test plugs devices in and out.

#include "CtlOptions.h"
#include "FindCommand.h"
#include "RunOutput.h"
#include "base/UnixSignals.h"
#include "link/DeviceCandidates.h"
#include "support/SimulatedPrinter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPort>
#include <QtTest>

#include <csignal>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QJsonObject json;
    QString out;
    QString err;
};

// What the run on this thread prints, kept instead of written.
class KeptOutput : public RunOutput {
public:
    void out(const QByteArray& bytes) override { m_out += QString::fromUtf8(bytes); }
    void err(const QByteArray& bytes) override { m_out += QString::fromUtf8(bytes); }
    QString text() const { return m_out; }
    QStringList lines() const { return m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

private:
    QString m_out;
};

// The devices of each JSON line.
QList<QStringList> devicesOf(const QStringList& jsonLines) {
    QList<QStringList> devices;
    for (const QString& line : jsonLines)
        devices << QJsonDocument::fromJson(line.toUtf8()).object().value("devices").toVariant().toStringList();
    return devices;
}

bool makeFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestCtlFind : public QObject {
    Q_OBJECT
private slots:
    void init();
    void findsEachPrinterAtItsSettings();
    void excludedByOptionAndSetting();
    void lanRange();
    void badUsage_data();
    void badUsage();
    void ctrlCStopsAndGivesThePortBack();
    void listFollowsDevicesPluggedInAndOut_data();
    void listFollowsDevicesPluggedInAndOut();
    void listEndsWhenTheReaderHasGone();

private:
    QProcess* start(const QStringList& arguments);
    Run ctl(const QStringList& arguments);
    void writeSettings(const QByteArray& interfaceLines);
    QTemporaryDir m_work;
    QProcess m_process;
};

void TestCtlFind::init() {
    QVERIFY(m_work.isValid());
    QFile::remove(m_work.filePath("VRK740TL.ini"));
}

void TestCtlFind::writeSettings(const QByteArray& interfaceLines) {
    QFile file(m_work.filePath("VRK740TL.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("VRK740TL\r\n<Interface>\r\n" + interfaceLines + "\r\n");
}

QProcess* TestCtlFind::start(const QStringList& arguments) {
    m_process.start(QStringLiteral(VRK_CTL_PATH), QStringList{"--workdir", m_work.path(), "find"} + arguments);
    return &m_process;
}

Run TestCtlFind::ctl(const QStringList& arguments) {
    QProcess* process = start(arguments);
    Run run;
    if (!process->waitForFinished(60000))
        return run;
    run.exitCode = process->exitCode();
    run.out = QString::fromUtf8(process->readAllStandardOutput());
    run.err = QString::fromUtf8(process->readAllStandardError());
    if (arguments.contains("--json"))
        run.json = QJsonDocument::fromJson(run.out.toUtf8()).object();
    return run;
}

// The settings file's own line is tried first and the factory settings next; a port held exclusively or
// locked by another program is passed by with its reason.
void TestCtlFind::findsEachPrinterAtItsSettings() {
    writeSettings("COMBaud=9600\r\nCOMParity=EVEN\r\n");
    SimulatedPrinter own;
    SimulatedPrinter factory;
    SimulatedPrinter exclusive;
    SimulatedPrinter locked;
    QVERIFY(own.start({"--baud", "9600", "--parity", "E", "--stop-bits", "1", "--flow", "dtr"}));
    QVERIFY(factory.start({"--baud", "19200", "--parity", "N", "--stop-bits", "1", "--flow", "dtr"}));
    QVERIFY(exclusive.start({"--exclusive"}));
    QVERIFY(locked.start());
    QSerialPort holder(locked.slavePath());
    QVERIFY(holder.open(QIODevice::ReadWrite));
    QCOMPARE(::ioctl(int(holder.handle()), TIOCNXCL), 0); // the lock file alone

    const Run run = ctl({"--json", "--reply-timeout", "2000", own.slavePath(), factory.slavePath(),
                         exclusive.slavePath(), locked.slavePath()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.json["result"].toString(), QStringLiteral("completed"));
    QMap<QString, QJsonObject> printers;
    for (const QJsonValue& printer : run.json["printers"].toArray())
        printers[printer["device"].toString()] = printer.toObject();
    QCOMPARE(printers.size(), 2);
    QCOMPARE(printers[own.slavePath()]["settings"].toString(), QStringLiteral("9600,E,8,1 DTR/DSR"));
    QCOMPARE(printers[own.slavePath()]["parity"].toString(), QStringLiteral("E"));
    QCOMPARE(printers[factory.slavePath()]["settings"].toString(), QStringLiteral("19200,N,8,1 DTR/DSR"));
    QCOMPARE(printers[factory.slavePath()]["model"].toString(), QStringLiteral("VR-K740"));
    QCOMPARE(printers[factory.slavePath()]["interface"].toString(), QStringLiteral("serial"));
    QMap<QString, QString> skipped;
    for (const QJsonValue& device : run.json["skipped"].toArray())
        skipped[device["device"].toString()] = device["reason"].toString();
    QCOMPARE(skipped.value(exclusive.slavePath()), QStringLiteral("in use by another program (held exclusively)"));
    QCOMPARE(skipped.value(locked.slavePath()), QStringLiteral("in use by another program (locked)"));
    QVERIFY(run.json["seconds"].toDouble() > 0);
    QCOMPARE(own.transcript(), QStringList{"ID"});
    QCOMPARE(factory.transcript().count("ID"), factory.transcript().size());
    QCOMPARE(exclusive.transcript(), QStringList());
    QCOMPARE(locked.transcript(), QStringList());
}

void TestCtlFind::excludedByOptionAndSetting() {
    SimulatedPrinter bySetting;
    SimulatedPrinter byOption;
    QVERIFY(bySetting.start());
    QVERIFY(byOption.start());
    writeSettings("SearchExclude=/nonexistent/ttyUSB9;" + bySetting.slavePath().toLatin1() + "\r\n");

    const Run run = ctl({bySetting.slavePath(), byOption.slavePath(), "--exclude", byOption.slavePath()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(bySetting.slavePath() + ": excluded"), qPrintable(run.err));
    QVERIFY2(run.err.contains(byOption.slavePath() + ": excluded"), qPrintable(run.err));
    QVERIFY2(run.err.contains("no printer found"), qPrintable(run.err));
    QCOMPARE(bySetting.transcript(), QStringList());
    QCOMPARE(byOption.transcript(), QStringList());
}

void TestCtlFind::lanRange() {
    SimulatedPrinter first;
    QVERIFY(first.start({"--tcp", "127.0.0.2:0"}));
    const QString port = first.slavePath().section(':', 1);
    SimulatedPrinter second;
    QVERIFY(second.start({"--tcp", "127.0.0.3:" + port}));

    const Run run = ctl({"--lan", "127.0.0.0/29:" + port});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("127.0.0.2:" + port + "  LAN  VR-K740"), qPrintable(run.out));
    QVERIFY2(run.out.contains("127.0.0.3:" + port + "  LAN  VR-K740"), qPrintable(run.out));
    QVERIFY2(run.out.contains("2 printer(s) found in"), qPrintable(run.out));
}

void TestCtlFind::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("range too large") << QStringList{"--lan", "10.0.0.0/8"} << "holds more than 4096 addresses";
    QTest::newRow("range malformed") << QStringList{"--lan", "10.0.0.0/40"} << "a network search takes";
    QTest::newRow("list with devices") << QStringList{"--list", "/dev/pts/0"} << "find --list takes no devices";
    QTest::newRow("devices as options") << QStringList{"--device", "/dev/pts/0"} << "as arguments, not --device";
    QTest::newRow("reply time-out out of range")
        << QStringList{"--reply-timeout", "5"} << "--reply-timeout takes a whole number of milliseconds, 10 to 10000";
    QTest::newRow("exclude with another command") << QStringList{} << "--exclude belongs to find";
}

void TestCtlFind::badUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    Run run;
    if (arguments.isEmpty()) {
        m_process.start(QStringLiteral(VRK_CTL_PATH), {"--workdir", m_work.path(), "info", "--exclude", "/dev/x"});
        QVERIFY(m_process.waitForFinished(60000));
        run.exitCode = m_process.exitCode();
        run.err = QString::fromUtf8(m_process.readAllStandardError());
    } else {
        run = ctl(arguments);
    }
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(error), qPrintable(run.err));
}

// Ctrl-C ends the search at once; the line it was trying is given back with its own settings.
void TestCtlFind::ctrlCStopsAndGivesThePortBack() {
    SimulatedPrinter silent;
    QVERIFY(silent.start({"--silent"}));
    QProcess* process = start({"--reply-timeout", "10000", silent.slavePath()});
    QTRY_COMPARE_WITH_TIMEOUT(silent.transcript(), QStringList{"ID"}, 30000);
    ::kill(pid_t(process->processId()), SIGINT);
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitCode(), 1);
    QVERIFY(QString::fromUtf8(process->readAllStandardError()).contains("the search was stopped"));
    // Given back: another program opens the line as if nobody had touched it.
    QSerialPort after(silent.slavePath());
    QVERIFY(after.open(QIODevice::ReadWrite));
}

void TestCtlFind::listFollowsDevicesPluggedInAndOut_data() {
    QTest::addColumn<bool>("json");
    QTest::newRow("text") << false;
    QTest::newRow("JSON") << true;
}

// The devices there at the start, then a printer plugged in, an adapter whose folder of stable names appears with
// it, and the first printer unplugged, each as the system makes and removes its files; in JSON the whole list at
// each change.
void TestCtlFind::listFollowsDevicesPluggedInAndOut() {
    QFETCH(bool, json);
    QTemporaryDir dev;
    QVERIFY(dev.isValid());
    const DeviceFolders folders{dev.filePath("serial/by-id"), dev.filePath("usb"), dev.path(), false};
    const QString lp0 = folders.usbPrinters + "/lp0";
    const QString lp1 = folders.usbPrinters + "/lp1";
    const QString adapter = folders.serialById + "/usb-VR-K740-if00-port0";
    const QString tty = dev.filePath("ttyUSB3");
    QVERIFY(QDir().mkpath(folders.usbPrinters));
    QVERIFY(makeFile(lp0));
    QVERIFY(makeFile(tty));
    const QString shownAdapter = adapter + QStringLiteral("  \u2192 ") + tty;
    const QStringList text{lp0, "+ " + lp1, "+ " + shownAdapter, "- " + lp0};
    const QList<QStringList> lists{{lp0}, {lp0, lp1}, {shownAdapter, lp0, lp1}, {shownAdapter, lp1}};
    // Whether what was printed is the start and the first `steps` changes, and no more.
    KeptOutput output;
    const auto printed = [&](int steps) {
        return json ? devicesOf(output.lines()) == lists.mid(0, steps + 1) : output.lines() == text.mid(0, steps + 1);
    };

    TakeThreadOutput(&output);
    const auto giveBack = qScopeGuard([] { TakeThreadOutput(nullptr); });
    UnixSignals unixSignals;
    CtlOptions options;
    options.json = json;
    QTimer::singleShot(0, [&] {
        // However this ends, the list is stopped as Ctrl-C stops it.
        const auto stop = qScopeGuard([&] { emit unixSignals.terminationRequested(SIGINT); });
        QVERIFY2(printed(0), qPrintable(output.text()));
        QVERIFY(makeFile(lp1));
        QTRY_VERIFY2_WITH_TIMEOUT(printed(1), qPrintable(output.text()), 30000);
        QVERIFY(QDir().mkpath(folders.serialById));
        QVERIFY(QFile::link(tty, adapter));
        QTRY_VERIFY2_WITH_TIMEOUT(printed(2), qPrintable(output.text()), 30000);
        QVERIFY(QFile::remove(lp0));
        QTRY_VERIFY2_WITH_TIMEOUT(printed(3), qPrintable(output.text()), 30000);
    });
    QCOMPARE(RunDeviceList(options, folders, unixSignals), 0);
}

// find --list into a pipe whose reader has gone (| head) ends by itself, failed, without a word; it only lists the
// system's devices, it opens none.
void TestCtlFind::listEndsWhenTheReaderHasGone() {
    QProcess process;
    process.setChildProcessModifier([] {
        int ends[2];
        if (::pipe(ends) == 0) {
            ::dup2(ends[1], STDOUT_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
        }
    });
    // JSON, so that something is printed even where the system has no such device.
    process.start(QStringLiteral(VRK_CTL_PATH), {"--workdir", m_work.path(), "find", "--list", "--json"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(TestCtlFind)
#include "tst_ctlfind.moc"
