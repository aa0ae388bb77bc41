// vrk740ctl against a printer that lets it down at every kind of byte position, over the serial line, a
// network connection and the USB printer device: "completed" only when the printer has every byte and answered
// after the last one; otherwise "failed" with the port's own reason in the message, the JSON document and the
// log file's closing line, and no logo fingerprint.

#include "support/SimulatedPrinter.h"
#include "support/ToolRun.h"
#include "support/WorkFolder.h"

#include <QtTest>
#include <memory>

#include <csignal>

namespace {

QString monthFile() {
    return QStringLiteral("/vrk740-customizer/log-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM")) +
           QStringLiteral(".txt");
}

// Bytes of a registration of the factory items: the printer-ID request, Begin, 28 Set items of 11 bytes
// ("1D 7E 53 06 00" and "CCCC,v"), End and the printer-ID request again.
constexpr int IdBytes = 3;
constexpr int BeginEnd = IdBytes + 3;
constexpr int SetBytes = 28 * 11;
constexpr int EndAt = BeginEnd + SetBytes; // the first byte of End

const QString NoAnswer =
    QStringLiteral("the printer did not answer at 19200,N,8,1 \u2014 check the line settings or run find");

} // namespace

class TestCtlFaults : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void networkPrinterHangsUp_data();
    void networkPrinterHangsUp();
    void linePrinterGoesOrIsNotThere_data();
    void linePrinterGoesOrIsNotThere();
    void quitSignalFinishesTheImages();
    void fingerprintBelongsToThePrinter();
    void receiveRefusesAnUnwritableFileFirst();

private:
    // The columns of the two tables: how the printer lets the tool down, and what the tool says of it.
    static void addColumns();
    static void addPositions(const QString& link, const QStringList& positions);
    void verifyLetDown();
    Run ctl(const QStringList& arguments, bool json = true);
    QString makeLogo(const QString& name, int width, int height);
    QStringList logMessages() const;
    WorkFolder m_work;
    std::unique_ptr<QTemporaryDir> m_state; // a fresh state folder (the log file) per case
};

Run TestCtlFaults::ctl(const QStringList& arguments, bool json) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_state->path());
    process.setProcessEnvironment(env);
    return RunTool(process, QStringLiteral(VRK_QUICK_CTL_PATH),
                   QStringList{QStringLiteral("--workdir"), m_work.path()} +
                       (json ? QStringList{"--json"} : QStringList{}) + WithPatientReplies(arguments));
}

QStringList TestCtlFaults::logMessages() const {
    QFile file(m_state->path() + monthFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList messages;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        messages << line.mid(line.indexOf(QLatin1String("]  ")) + 3);
    return messages;
}

QString TestCtlFaults::makeLogo(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QString path = m_work.filePath(name + QStringLiteral(".png"));
    if (!image.save(path, "PNG"))
        return {};
    return ctl({"nvb", "convert", path, name}, false).exitCode == 0 ? path : QString();
}

void TestCtlFaults::initTestCase() {
    m_state = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work.isValid() && m_state->isValid());
    QVERIFY(!makeLogo(QStringLiteral("DOT"), 8, 8).isEmpty());
}

void TestCtlFaults::init() {
    m_state = std::make_unique<QTemporaryDir>();
    QVERIFY(m_state->isValid());
    QFile::remove(m_work.settings());
    QVERIFY(m_work.prepare());
    QDir(m_work.filePath(QStringLiteral("NVRegistered"))).removeRecursively();
}

void TestCtlFaults::addColumns() {
    QTest::addColumn<QString>("link");            // serial, lan or usb
    QTest::addColumn<QStringList>("printerArgs"); // how the printer lets the tool down
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");  // a pattern of the JSON error and the log's closing line; empty: completed
    QTest::addColumn<QString>("taken"); // the last whole command the printer took, "" for none
}

// The printer takes N bytes and then goes: a serial or USB printer as if unplugged, a network printer by closing
// the connection cleanly (every byte is still acknowledged by its system). One row per position named.
void TestCtlFaults::addPositions(const QString& link, const QStringList& positions) {
    const QStringList registration{"register"};
    const QStringList feed{"test-print", "feed"};
    const QStringList logo{"nvb", "register", "DOT", "--no-print"};
    const bool lan = link == QLatin1String("lan");
    const QString gone = lan ? QStringLiteral("The printer closed the connection") : QStringLiteral("went away");
    // A printer gone on the way through FS q may have been cut off in it: the advice goes first then.
    const QString goneOrCut = gone + QStringLiteral("|cut off in the middle of the NV bit images");
    const QString cut = lan ? QStringLiteral("--hang-up-after") : QStringLiteral("--vanish-after");
    const auto after = [&](int bytes) { return QStringList{cut, QString::number(bytes)}; };
    struct Row {
        const char* name;
        QStringList printer;
        QStringList arguments;
        QString said;
        QString taken;
    };
    const QList<Row> rows{
        {"registration, every byte taken", {}, registration, "", "ID"},
        {"registration, gone in the first printer-ID request", after(1), registration, gone, ""},
        {"registration, gone in Begin", after(IdBytes + 1), registration, gone, "ID"},
        {"registration, gone in the second Set item", after(BeginEnd + 11 + 5), registration, gone, "SET 0005,0"},
        {"registration, gone in End", after(EndAt + 1), registration, gone, "SET 0043,1"},
        {"registration, gone after End", after(EndAt + 3), registration, gone, "END"},
        {"test print, gone in the command", after(IdBytes + 4), feed, gone, "LF"},
        {"test print, gone after the command", after(IdBytes + 10), feed, gone, "LF"},
        {"NV image, every byte taken", {}, logo, "", "ID"},
        {"NV image, gone in FS q", after(IdBytes + 3 + 5), logo, goneOrCut, "ID"},
        {"NV image, gone after FS q while it stores", after(IdBytes + 3 + 4 + 8), logo, goneOrCut, "FSQ 1 1x1"},
    };
    for (const Row& row : rows)
        if (positions.contains(QLatin1String(row.name)))
            QTest::addRow("%s, %s", qPrintable(link), row.name)
                << link << row.printer << row.arguments << row.said << row.taken;
}

void TestCtlFaults::networkPrinterHangsUp_data() {
    addColumns();
    addPositions(QStringLiteral("lan"),
                 {"registration, every byte taken", "registration, gone in the first printer-ID request",
                  "registration, gone in Begin", "registration, gone in the second Set item",
                  "registration, gone in End", "registration, gone after End", "test print, gone in the command",
                  "test print, gone after the command", "NV image, every byte taken", "NV image, gone in FS q",
                  "NV image, gone after FS q while it stores"});
}

void TestCtlFaults::networkPrinterHangsUp() {
    verifyLetDown();
}

void TestCtlFaults::linePrinterGoesOrIsNotThere_data() {
    addColumns();
    addPositions(QStringLiteral("serial"),
                 {"registration, every byte taken", "registration, gone in the second Set item",
                  "registration, gone after End", "test print, gone after the command",
                  "NV image, gone after FS q while it stores"});
    addPositions(QStringLiteral("usb"), {"registration, gone in Begin", "registration, gone after End",
                                         "NV image, every byte taken", "NV image, gone in FS q"});
    // A printer at another line speed takes nothing the tool sends as a command, and answers nothing.
    const QStringList slow{"--baud", "9600"};
    QTest::newRow("serial, registration, printer at 9600 bps")
        << "serial" << slow << QStringList{"register"} << NoAnswer << "";
    QTest::newRow("serial, test print, printer at 9600 bps")
        << "serial" << slow << QStringList{"test-print", "feed"} << NoAnswer << "";
    QTest::newRow("serial, NV image, printer at 9600 bps")
        << "serial" << slow << QStringList{"nvb", "register", "DOT", "--no-print"} << NoAnswer << "";
    // Gone in the middle of the printer-ID check: the port's reason, not a wrong printer.
    QTest::newRow("serial, registration with --check-id, gone in the request")
        << "serial" << QStringList{"--vanish-after", "2"} << QStringList{"--check-id", "register"} << "went away"
        << "";
}

void TestCtlFaults::linePrinterGoesOrIsNotThere() {
    verifyLetDown();
}

void TestCtlFaults::verifyLetDown() {
    QFETCH(QString, link);
    QFETCH(QStringList, printerArgs);
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    QFETCH(QString, taken);
    SimulatedPrinter printer;
    QVERIFY(link == QLatin1String("lan") ? printer.startTcp(printerArgs) : printer.start(printerArgs));
    const QStringList device = link == QLatin1String("lan")
                                   ? QStringList{"--device", QStringLiteral("lan:127.0.0.1:%1").arg(printer.tcpPort())}
                                   : QStringList{"--interface", link == QLatin1String("usb") ? "usb" : "serial",
                                                 "--device", printer.slavePath()};
    const Run run = ctl(device + arguments);
    const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QString closing = logMessages().value(logMessages().size() - 1);
    if (said.isEmpty()) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(document.value("result").toString(), QStringLiteral("completed"));
        QCOMPARE(closing, QStringLiteral("Result: completed, exit status 0"));
    } else {
        QVERIFY2(run.exitCode == 1, qPrintable(run.err));
        QCOMPARE(document.value("result").toString(), QStringLiteral("failed"));
        const QString error = document.value("error").toString();
        QVERIFY2(error.contains(QRegularExpression(said)), qPrintable(error));
        QVERIFY2(!error.contains(QLatin1String("VR-K740")), qPrintable(error));
        QVERIFY2(run.err.contains(QStringLiteral("vrk740ctl: ") + error), qPrintable(run.err));
        QCOMPARE(closing, QStringLiteral("Result: failed, exit status 1 (") + error + QLatin1Char(')'));
    }
    // A logo is remembered only once the printer has it all.
    const bool fingerprinted =
        !QDir(m_work.filePath(QStringLiteral("NVRegistered"))).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty();
    QCOMPARE(fingerprinted, said.isEmpty() && arguments.first() == QLatin1String("nvb"));
    // Whole commands only, up to where the printer went; nothing after a printer that did not answer.
    if (printer.isRunning())
        QVERIFY(printer.stop());
    QStringList got = printer.transcript();
    if (!got.isEmpty() && got.last().startsWith(QLatin1String("unfinished: ")))
        got.removeLast();
    QCOMPARE(got.value(got.size() - 1), taken);
}

// Ctrl-\ while the printer holds the line in the middle of FS q: the images are finished first, the port is
// closed, the log ends with the result, and the tool ends by itself (no core dump).
void TestCtlFaults::quitSignalFinishesTheImages() {
    QVERIFY(!makeLogo(QStringLiteral("FULL"), 400, 480).isEmpty());
    SimulatedPrinter printer;
    QVERIFY(printer.start({"--busy-after", "1000", "--busy-seconds", "3600"}));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_state->path());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VRK_QUICK_CTL_PATH),
                  {"--workdir", m_work.path(), "--busy-timeout", "3600", "--device", printer.slavePath(), "nvb",
                   "register", "--no-print", "FULL", "FULL"});
    QTRY_VERIFY_WITH_TIMEOUT(printer.holding(), 60000);
    QCOMPARE(::kill(pid_t(process.processId()), SIGQUIT), 0);
    QString err;
    QTRY_VERIFY_WITH_TIMEOUT((err += QString::fromLocal8Bit(process.readAllStandardError()))
                                 .contains(QLatin1String("Stop requested (SIGQUIT): finishing")),
                             60000);
    QVERIFY(printer.release());
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QVERIFY(printer.stop());
    QCOMPARE(printer.transcript(), (QStringList{"ID", "FSQ 2 50x60 50x60"}));
    const QStringList messages = logMessages();
    QVERIFY2(messages.value(messages.size() - 1).startsWith(QLatin1String("Result: stopped, exit status 1 (")),
             qPrintable(messages.join('\n')));
    QVERIFY(QDir(m_work.filePath(QStringLiteral("NVRegistered"))).entryList(QDir::Files).isEmpty());
}

// Registered through a link, then through its target, then through the link again: the printer holds what was
// sent last, so the first images are not "the same" any more.
void TestCtlFaults::fingerprintBelongsToThePrinter() {
    QVERIFY(!makeLogo(QStringLiteral("OTHER"), 16, 8).isEmpty());
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    const QString link = m_work.filePath(QStringLiteral("printer-link"));
    QVERIFY(QFile::link(printer.slavePath(), link));
    const QStringList logo{"nvb", "register", "--no-print", "--if-changed"};
    QCOMPARE(ctl(QStringList{"--device", link} + logo + QStringList{"DOT"}).exitCode, 0);
    QCOMPARE(ctl(QStringList{"--device", printer.slavePath()} + logo + QStringList{"OTHER"}).exitCode, 0);
    const Run again = ctl(QStringList{"--device", link} + logo + QStringList{"DOT"});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(again.out.toUtf8()).object().value("changed").toBool(), true);
    QCOMPARE(printer.transcript().filter(QStringLiteral("FSQ")).size(), 3);
    // And the same images through the other name are known to be there.
    const Run same = ctl(QStringList{"--device", printer.slavePath()} + logo + QStringList{"DOT"});
    QCOMPARE(QJsonDocument::fromJson(same.out.toUtf8()).object().value("changed").toBool(), false);
}

// A backup that could not be saved is refused before the printer is asked for anything.
void TestCtlFaults::receiveRefusesAnUnwritableFileFirst() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    const Run run = ctl({"--device", printer.slavePath(), "receive", "-o", "/nonexistent/folder/BACKUP.K74"}, false);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QLatin1String("vrk740ctl: cannot write /nonexistent/folder/BACKUP.K74: ")),
             qPrintable(run.err));
    QVERIFY(printer.stop());
    QCOMPARE(printer.transcript(), QStringList{});
}

QTEST_GUILESS_MAIN(TestCtlFaults)
#include "tst_ctlfaults.moc"
