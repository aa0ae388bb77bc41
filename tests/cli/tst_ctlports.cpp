// vrk740ctl as a user meets its port errors, its working folder and its log file: what stderr says when a
// device cannot be opened or the folder is no working folder, and what the per-user log file keeps.

#include "support/SimulatedPrinter.h"
#include "support/ToolRun.h"

#include <QtTest>
#include <memory>

#include <sys/resource.h>

namespace {

// Path of the log file below the state folder. It begins with a slash, so callers append it
// straight to the folder's path. The month is that of the call: in March 2025 it gives
// "/vrk740-customizer/log-2025-03.txt".
QString monthFile() {
    return QStringLiteral("/vrk740-customizer/log-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM")) +
           QStringLiteral(".txt");
}

// Empty both for an empty file and for one that cannot be opened, so comparing the result with an
// empty array does not prove that the file exists.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each case and each data row starts with a new state folder, but the working folder lives as long
// as the test object: whatever one case leaves in it, such as a copied tool, is still there for
// the next.
class TestCtlPorts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void openFailureNamesDeviceAndReason_data();
    void openFailureNamesDeviceAndReason();
    void noWorkingFolderNamesWhatIsMissing();
    void logFileKeepsEveryRun();
    void logFailureNeverStopsTheOperation_data();
    void logFailureNeverStopsTheOperation();
    void simulatedParallelPrinterComesFromItsModule_data();
    void simulatedParallelPrinterComesFromItsModule();
    void printerCommandsLoadNoPictureCode();
    void nvbRunsAsThePictureProgram_data();
    void nvbRunsAsThePictureProgram();

private:
    // An empty workdir stands for m_work, so a case can name another program and still use the
    // common working folder by passing {}.
    Run ctl(const QStringList& arguments, const QString& workdir = {},
            const QString& program = QStringLiteral(VRK_QUICK_CTL_PATH));
    QTemporaryDir m_work;
    // Assigning a new one in init() deletes the folder before it together with its logs.
    std::unique_ptr<QTemporaryDir> m_stateDir; // a fresh state folder per case
    // The path of m_stateDir, kept as text; init() has to set both together, or the tool would log
    // into a folder already removed.
    QString m_state;
};

// Runs the tool with its log and data folders redirected below the case's own state folder, so
// neither the user's log nor the user's data folder plays a part. The rest of the environment is
// passed on unchanged.
Run TestCtlPorts::ctl(const QStringList& arguments, const QString& workdir, const QString& program) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_state);
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_stateDir->filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    return RunTool(process, program,
                   QStringList{QStringLiteral("--workdir"), workdir.isEmpty() ? m_work.path() : workdir} +
                       WithPatientReplies(arguments));
}

// Qt Test calls this before every case and every data row. Making the folders and markers again
// does no harm: mkpath() accepts a folder that exists, and opening a marker for writing just
// leaves it empty.
void TestCtlPorts::init() {
    m_stateDir = std::make_unique<QTemporaryDir>();
    m_state = m_stateDir->path();
    QVERIFY(m_work.isValid() && m_stateDir->isValid());
    // The tool takes a folder for a working folder only with these two in it, each holding a file
    // Dummy; noWorkingFolderNamesWhatIsMissing() leaves parts of this out.
    for (const char* folder : {"NVBI", "CmdData"}) {
        QVERIFY(QDir(m_work.path()).mkpath(QString::fromLatin1(folder)));
        QFile marker(m_work.path() + QLatin1Char('/') + QString::fromLatin1(folder) + QStringLiteral("/Dummy"));
        QVERIFY(marker.open(QIODevice::WriteOnly));
    }
}

// In logLine and said, %1 stands for the full device path. A device without a leading slash is
// placed in the working folder, where nothing of that name exists, so opening it fails the same
// way on every machine.
void TestCtlPorts::openFailureNamesDeviceAndReason_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("said"); // the tool's own lines: the device and reason, then what to do
    QTest::newRow("serial port not plugged in")
        << QStringList{} << "ttyUSB7"
        << "COM Port Error! %1: No such file or directory (the device is not there: is the printer or its adapter "
           "plugged in and switched on, and is the port bound to the right device (Set > Interface)?)"
        << "vrk740ctl: %1: No such file or directory\nvrk740ctl: the device is not there: is the printer or its "
           "adapter plugged in and switched on, and is it the right device (--device PATH; vrk740ctl info names the "
           "one used)?\n";
    // The device exists here, so the refusal has to come from its numbers: 1:3 against the major
    // number 180 of a USB printer.
    QTest::newRow("the null device as USB printer")
        << QStringList{"--interface", "usb"} << "/dev/null"
        << "USB Port Error! /dev/null: character device 1:3, not a USB printer (a USB printer is /dev/usb/lp0, lp1, "
           "... (character device 180:n))"
        << "vrk740ctl: /dev/null: character device 1:3, not a USB printer\nvrk740ctl: a USB printer is /dev/usb/lp0, "
           "lp1, ... (character device 180:n); a serial line takes --interface serial\n";
    // The null device can be opened, but it refuses the terminal calls a serial line needs; the
    // system's text for that error is the reason expected.
    QTest::newRow("the null device as serial line")
        << QStringList{} << "/dev/null"
        << "COM Port Error! /dev/null: Inappropriate ioctl for device"
        << "vrk740ctl: /dev/null: Inappropriate ioctl for device\nvrk740ctl: the device is no serial line: a USB "
           "printer device takes --interface usb\n";
    // Both texts stop in the middle of the message. That is enough, because they are only searched
    // for or compared with the beginning of stderr.
    QTest::newRow("printer device not there")
        << QStringList{"--interface", "virtual"} << "lp0"
        << "Virtual Port Error! %1: No such file or directory (the device is not there"
        << "vrk740ctl: %1: No such file or directory\nvrk740ctl: the device is not there";
}

void TestCtlPorts::openFailureNamesDeviceAndReason() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, device);
    QFETCH(QString, logLine);
    QFETCH(QString, said);
    if (!device.startsWith(QLatin1Char('/')))
        device = m_work.filePath(device);
    Run run = ctl(arguments + QStringList{"--device", device, "register"});
    QCOMPARE(run.exitCode, 1);
    logLine.replace(QLatin1String("%1"), device);
    said.replace(QLatin1String("%1"), device);
    // The two spaces in front tie the match to the start of a logged message, after its time.
    QVERIFY2(run.err.contains(QStringLiteral("  ") + logLine), qPrintable(run.err));
    QVERIFY2(run.err.contains(said), qPrintable(run.err));
    QVERIFY(run.err.contains(QLatin1String("  Stopped Registration.\n")));
    // The window's box is not repeated on the command line.
    QVERIFY2(!run.err.contains(QLatin1String("Can not open")), qPrintable(run.err));

    // Quiet: the tool's own lines alone, the device and reason first.
    run = ctl(arguments + QStringList{"--device", device, "--quiet", "register"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(said), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QLatin1String("Port Error!")), qPrintable(run.err));

    run = ctl(arguments + QStringList{"--device", device, "--json", "register"});
    const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // The JSON error is the first line of the tool's own text without "vrk740ctl: ", which is 11
    // characters long: "vrk740ctl: /dev/null: Inappropriate ioctl for device" leaves "/dev/null:
    // Inappropriate ioctl for device".
    QCOMPARE(document.value("error").toString(), said.section(QLatin1Char('\n'), 0, 0).mid(11));
    QCOMPARE(document.value("device").toString(), device);
}

void TestCtlPorts::noWorkingFolderNamesWhatIsMissing() {
    QTemporaryDir empty;
    // One folder is absent and the other lacks its marker, so a single run has to report both
    // kinds of gap. The lower-case name must be accepted as CmdData and shown as it is spelled on
    // disk.
    QVERIFY(QDir(empty.path()).mkpath(QStringLiteral("cmddata")));
    const Run run = ctl({"register"}, empty.path());
    QCOMPARE(run.exitCode, 2);
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line of stderr is left out of the comparison; all the lines after it must match
    // exactly and in this order. The folder in the last one follows from the XDG_DATA_HOME that
    // ctl() sets.
    QCOMPARE(lines.mid(1), (QStringList{QStringLiteral("vrk740ctl: No folder NVBI in ") + empty.path(),
                                        QStringLiteral("vrk740ctl: No marker file Dummy in ") + empty.path() +
                                            QStringLiteral("/cmddata"),
                                        QStringLiteral("vrk740ctl: give --workdir, make one with vrk740ctl init [DIR], "
                                                       "or run in the menu entry's working folder ") +
                                            m_stateDir->filePath(QStringLiteral("data/vrk740-customizer"))}));
}

void TestCtlPorts::logFileKeepsEveryRun() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    Run run = ctl({"info"});
    QCOMPARE(run.exitCode, 0);
    const QString log = m_state + monthFile();
    QVERIFY2(run.out.endsWith(QStringLiteral("Log file: ") + log + QLatin1Char('\n')), qPrintable(run.out));

    // Two runs, so that a log replaced instead of continued would show up in the counts below.
    for (int i = 0; i < 2; ++i) {
        run = ctl({"--device", printer.slavePath(), "test-print", "feed"});
        QCOMPARE(run.exitCode, 0);
    }
    const QStringList lines = QString::fromUtf8(contents(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Every line: date and time, the program with its process number, the message.
    const QRegularExpression form(
        QStringLiteral("^\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d  vrk740ctl\\[\\d+\\]  "));
    for (const QString& line : lines)
        QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
    QStringList messages;
    // The form checked above guarantees that "]  " is there, and its first occurrence closes the
    // process number. Skipping those 3 characters leaves the bare message.
    for (const QString& line : lines)
        messages << line.mid(line.indexOf(QLatin1String("]  ")) + 3);
    // Two, although the tool ran three times: info only names the log file and adds no start line.
    // filter() matches a part of a message, while count() below needs the whole message to be
    // equal.
    QCOMPARE(messages.filter(QStringLiteral("=== Program Start >> ")).size(), 2);
    QCOMPARE(messages.filter(QStringLiteral("Command line: --workdir ")).size(), 2);
    QCOMPARE(messages.count(QStringLiteral("Opened COM Port")), 2);
    QCOMPARE(messages.count(QStringLiteral("Port Closed")), 2);
    // Each run names its device and ends with its result.
    QCOMPARE(messages.count(QStringLiteral("Device: ") + printer.slavePath()), 2);
    QCOMPARE(messages.count(QStringLiteral("Result: completed, exit status 0")), 2);
    QCOMPARE(messages.last(), QStringLiteral("Result: completed, exit status 0"));
}

// Each place spoils the log path in another way, and the reason is the system's own text for the
// resulting error. The full disk is imitated by a file size limit, hence "File too large" and not
// a message about space.
void TestCtlPorts::logFailureNeverStopsTheOperation_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("printers"); // several: each run's warning with its device in front, though --quiet
    QTest::newRow("disk full") << "full"
                               << "File too large" << 1;
    // There is no loop of links: this is the error the system gives when a file is opened with the
    // demand not to follow a link and the name is one.
    QTest::newRow("log file is a link") << "link"
                                        << "Too many levels of symbolic links" << 1;
    QTest::newRow("log folder is a file") << "file"
                                          << "Not a directory" << 1;
    QTest::newRow("state folder cannot be made") << "below a file"
                                                 << "Not a directory" << 1;
    QTest::newRow("two printers, quiet, disk full") << "full"
                                                    << "File too large" << 2;
}

// The run goes on and says once, on stderr, that its log is not kept; each of several printers' runs says it
// for its own log on a line of that printer.
void TestCtlPorts::logFailureNeverStopsTheOperation() {
    // The place decides what is put in the log's way before the tool starts; afterwards the
    // operation must have succeeded, with one warning for each printer.
    QFETCH(QString, place);
    const QString folder = m_stateDir->filePath(QStringLiteral("vrk740-customizer"));
    const QString elsewhere = m_stateDir->filePath(QStringLiteral("elsewhere"));
    if (place == QLatin1String("full")) {
        QVERIFY(QDir().mkpath(folder));
        QFile log(m_state + monthFile());
        QVERIFY(log.open(QIODevice::WriteOnly));
        // The limit is 256 bytes and the log already holds 300, so the first byte appended lies
        // beyond it and is refused.
        QVERIFY(log.resize(300)); // beyond the file size limit below
    } else if (place == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(folder));
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY(QFile::link(elsewhere, m_state + monthFile()));
    } else {
        // For "file" a plain file takes the place of the log folder. For "below a file" it is x,
        // and the state folder is then given as x/y, which cannot be made.
        QFile file(place == QLatin1String("file") ? folder : m_stateDir->filePath(QStringLiteral("x")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFETCH(int, printers);
    SimulatedPrinter printer[2];
    QStringList arguments{"test-print", "feed"};
    for (int i = 0; i < printers; ++i) {
        QVERIFY(printer[i].start());
        arguments += {"--device", printer[i].slavePath()};
    }
    if (printers > 1)
        arguments << "--quiet";
    // Started directly and not through ctl(), because the state folder may differ from m_state and
    // the child may need a file size limit.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString state =
        place == QLatin1String("below a file") ? m_stateDir->filePath(QStringLiteral("x/y")) : m_state;
    env.insert(QStringLiteral("XDG_STATE_HOME"), state);
    process.setProcessEnvironment(env);
    // The modifier runs in the child before the tool is loaded, so the limit holds for the tool
    // alone and the test can go on writing files.
    if (place == QLatin1String("full"))
        process.setChildProcessModifier([] {
            // Room for the serial line's lock file, none for the log file.
            rlimit limit{};
            // Read first so that the hard limit is handed back unchanged; only the soft one is
            // lowered.
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 256;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.start(QStringLiteral(VRK_QUICK_CTL_PATH),
                  QStringList{QStringLiteral("--workdir"), m_work.path()} + arguments);
    QVERIFY(process.waitForFinished(60000));
    // A write beyond the limit also raises SIGXFSZ, which by default ends a process, so in the
    // "full" rows this status requires the tool to outlive that signal too.
    QCOMPARE(process.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QFETCH(QString, reason);
    const QString warning = QStringLiteral("Log file not written (%1): %2").arg(reason, state + monthFile());
    // An exact count: a warning repeated for every lost log line would fail here just as a missing
    // one would.
    QVERIFY2(err.count(QStringLiteral("Log file not written")) == printers, qPrintable(err));
    if (printers == 1) {
        QVERIFY(err.contains(QLatin1String("  Port Closed\n")));
        QVERIFY2(err.contains(warning + QLatin1Char('\n')), qPrintable(err));
    } else {
        for (int i = 0; i < printers; ++i)
            QVERIFY2(err.contains(QLatin1Char('[') + printer[i].slavePath() + QLatin1String("] ") + warning +
                                  QLatin1Char('\n')),
                     qPrintable(err));
    }
    // In the "link" row this shows that nothing was written through the link to its target. In the
    // other rows the file was never made, and contents() gives the same empty result.
    QCOMPARE(contents(elsewhere), QByteArray());
    for (int i = 0; i < printers; ++i)
        QVERIFY(printer[i].waitForTranscript(1));
}

void TestCtlPorts::simulatedParallelPrinterComesFromItsModule_data() {
    QTest::addColumn<bool>("besideModule");
    QTest::addColumn<QStringList>("devices");
    QTest::newRow("the built tool, its module where it looks") << true << QStringList{};
    // No device called first or second is made anywhere; the names serve to tell the two runs'
    // lines apart.
    QTest::newRow("two printers, each its own") << true << QStringList{"first", "second"};
    QTest::newRow("a copy of the tool away from the module") << false << QStringList{};
}

// The tool links no simulator: --simulate-parallel loads the printer from its module, and without the
// module it says so and sends nothing. Several printers' runs load it together, each with a printer of its own.
void TestCtlPorts::simulatedParallelPrinterComesFromItsModule() {
    QFETCH(bool, besideModule);
    QFETCH(QStringList, devices);
    QString program = QStringLiteral(VRK_CTL_PATH);
    // The copy lies in the working folder, without the module beside it. QFile::copy() refuses to
    // overwrite, which is no obstacle as only one row makes a copy.
    if (!besideModule) {
        program = m_work.filePath(QStringLiteral("vrk740ctl"));
        QVERIFY(QFile::copy(QStringLiteral(VRK_CTL_PATH), program));
    }
    QStringList arguments{"--simulate-parallel", "register"};
    for (const QString& device : devices)
        arguments += {"--device", device};
    const Run run = ctl(arguments, {}, program);
    if (besideModule) {
        QCOMPARE(run.exitCode, 0);
        // Registered over the parallel port's registers: every item reached the printer's parser, once for each
        // printer on its own lines.
        QStringList prefixes;
        for (const QString& device : devices)
            prefixes << QLatin1Char('[') + device + QLatin1String("] ");
        // Without a named device the lines carry no prefix; one empty entry makes the loop below
        // check that single printer as well.
        if (prefixes.isEmpty())
            prefixes << QString();
        for (const QString& prefix : prefixes) {
            // The line break in front ties the match to the start of a line, so "[first] printer:
            // SET " is counted for the first printer only and an empty prefix cannot match a
            // prefixed line.
            const QString printer = QLatin1Char('\n') + prefix + QLatin1String("printer: ");
            QVERIFY2(run.err.contains(printer + QLatin1String("BEGIN\n")), qPrintable(run.err));
            QCOMPARE(run.err.count(printer + QLatin1String("SET ")), 28);
            QVERIFY2(run.err.contains(printer + QLatin1String("END\n")), qPrintable(run.err));
        }
    } else {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("vrk740ctl: cannot load the simulated parallel printer: ")),
                 qPrintable(run.err));
        QVERIFY2(!run.err.contains(QLatin1String("\nprinter: ")), qPrintable(run.err));
    }
}

// The tool starts without Qt Gui (some twenty libraries and their start-up); only its picture program has it.
void TestCtlPorts::printerCommandsLoadNoPictureCode() {
    QProcess loader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The system's dynamic loader reads this variable, the way ldd works, so the libraries come
    // out on standard output and --version is never acted on.
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1")); // list the libraries, run nothing
    loader.setProcessEnvironment(env);
    loader.start(QStringLiteral(VRK_CTL_PATH), {QStringLiteral("--version")});
    QVERIFY(loader.waitForFinished(60000));
    const QString libraries = QString::fromLocal8Bit(loader.readAllStandardOutput());
    // A library that must be there is looked for first; otherwise an empty listing would pass the
    // check for the missing one.
    QVERIFY2(libraries.contains(QLatin1String("libQt6SerialPort")), qPrintable(libraries));
    QVERIFY2(!libraries.contains(QLatin1String("libQt6Gui")), qPrintable(libraries));
}

void TestCtlPorts::nvbRunsAsThePictureProgram_data() {
    QTest::addColumn<bool>("besideIt");
    QTest::newRow("the built tool, its picture program where it looks") << true;
    QTest::newRow("a copy of the tool away from it") << false;
}

void TestCtlPorts::nvbRunsAsThePictureProgram() {
    QFETCH(bool, besideIt);
    QString program = QStringLiteral(VRK_CTL_PATH);
    if (!besideIt) {
        program = m_work.filePath(QStringLiteral("vrk740ctl"));
        // simulatedParallelPrinterComesFromItsModule() leaves a copy under the same name, and
        // QFile::copy() would fail on it. That there may be nothing to remove is fine, so the
        // result is ignored.
        QFile::remove(program);
        QVERIFY(QFile::copy(QStringLiteral(VRK_CTL_PATH), program));
    }
    const Run run = ctl({"--json", "nvb", "list"}, {}, program);
    const QJsonObject result = QJsonDocument::fromJson(run.out.toUtf8()).object();
    if (besideIt) {
        QCOMPARE(run.exitCode, 0);
        // Only the kind of value is checked, so a working folder without images passes with an
        // empty list.
        QVERIFY2(result.value(QStringLiteral("images")).isArray(), qPrintable(run.out + run.err));
    } else {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("vrk740ctl: cannot start the picture program ")), qPrintable(run.err));
        // Even when the picture program cannot be started, --json still has to yield a document
        // that states the failure.
        QCOMPARE(result.value(QStringLiteral("result")).toString(), QStringLiteral("failed"));
    }
}

// Runs without a graphical application object, so the test needs no display.
QTEST_GUILESS_MAIN(TestCtlPorts)
#include "tst_ctlports.moc"
