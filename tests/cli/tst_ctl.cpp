/*
 * Runs the command-line tool as a process of its own against a simulated printer and judges it by
 * what a script would see: exit status, stdout, stderr, the files left behind and the transcript
 * of commands the printer took. Plain runs go through ctl(); cases that send signals, limit file
 * sizes or break pipes start a QProcess themselves. Exit status 0 stands for success, 1 for a
 * failure, 2 for bad usage or input and 3 for a difference found. All cases share one work folder,
 * and init() prepares it before each.
 */
#include "base/InterfaceSettings.h"
#include "customization/CustomizationItem.h"
#include "support/SimulatedPrinter.h"
#include "support/ToolRun.h"
#include "support/WorkFolder.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Item code: value, as a printer holds them.
using ItemValues = QMap<int, int>;

// Which build of the tool runs: the one built without its fixed waits, or the one as it is installed (where
// the printer must go or act while the tool waits).
enum class Build { Quick, Installed };

} // namespace

// Drives the command-line tool as a script would, against the simulated printer.
class TestCtl : public QObject {
    Q_OBJECT
private slots:
    void init();
    void usageErrors_data();
    void usageErrors();
    void commandLineConventions_data();
    void commandLineConventions();
    void manualPageNamesEveryOption();
    void registerFileThenReceive();
    void valuesOutOfRangeFail_data();
    void valuesOutOfRangeFail();
    void backupRestoresEveryValue_data();
    void backupRestoresEveryValue();
    void registerThenReceiveOverUsbAndLan_data();
    void registerThenReceiveOverUsbAndLan();
    void lanRefused();
    void wrongPrinterId_data();
    void wrongPrinterId();
    void receiveWithoutEveryReply_data();
    void receiveWithoutEveryReply();
    void lateRepliesKeepTheirItems_data();
    void lateRepliesKeepTheirItems();
    void repliesBeyondDoubt_data();
    void repliesBeyondDoubt();
    void comparisonsBeyondDoubt_data();
    void comparisonsBeyondDoubt();
    void receiveCutOffBlamesNoItem_data();
    void receiveCutOffBlamesNoItem();
    void nvbCutOffByBusyTimeOutAdvises();
    void busyPrinterStopsAfterTimeOut();
    void testPrintByName();
    void info();
    void unreadableSettingsFileUsesDefaults();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void writersLeaveSpecialFilesAlone_data();
    void writersLeaveSpecialFilesAlone();
    void failedOutputFails_data();
    void failedOutputFails();
    void closedStderrNeverCutsTheImages();
    void stopBeforeTheStart();
    void manyPrintersOneRefuses();
    void manyPrintersFromFile();
    void stopOnSignal_data();
    void stopOnSignal();
    void manyPrintersStopOnSignal_data();
    void manyPrintersStopOnSignal();
    void manyPrintersFinishTheirImages();
    void manyPrintersDiffAsOneJsonDocument();
    void manyPrintersUsageErrors_data();
    void manyPrintersUsageErrors();
    void onePrinterUnderTwoNames_data();
    void onePrinterUnderTwoNames();
    void deviceNameWithoutSlash_data();
    void deviceNameWithoutSlash();
    void showPrintsEveryItem();
    void diffNamesWhatDiffers();
    void diffFailsWhenItemsAreMissing();
    void nvbConvert_data();
    void nvbConvert();
    void nvbNamesStayInTheFolder_data();
    void nvbNamesStayInTheFolder();
    void nvbSpecialFiles_data();
    void nvbSpecialFiles();
    void nvbListEscapesNames();
    void exitStatusAndJson_data();
    void exitStatusAndJson();
    void applyRegistersOnlyWhatDiffers();
    void dataFileProblemsAreReported();
    void nvbRegisterIfChanged();
    void nvbRegisterIfChangedPastAFifo();
    void nvbFingerprintGoneWhenCutOff();
    void nvbShowFitsTheWidth();

private:
    QString makeLogo(const QString& name, int width, int height);
    void writeFile(const QString& name, const QByteArray& text);
    Run ctl(const QStringList& arguments, Build build = Build::Quick);
    ItemValues startMisbehavingPrinter(SimulatedPrinter& printer, const QStringList& switches);
    // It lives as long as the test object, so one folder serves all cases and rows. A file that
    // another case could list or read by mistake has to be removed by the case that wrote it.
    WorkFolder m_work;
};

// Each call starts a fresh process, so nothing carries over between runs except files and what the
// printer holds. The work folder goes in front of the arguments, which lets a row add its own
// --workdir behind it.
Run TestCtl::ctl(const QStringList& arguments, Build build) {
    QProcess process;
    return RunTool(process, build == Build::Quick ? QStringLiteral(VRK_QUICK_CTL_PATH) : QStringLiteral(VRK_CTL_PATH),
                   QStringList{QStringLiteral("--workdir"), m_work.path()} + WithPatientReplies(arguments));
}

// The name is relative to the work folder and may include a subfolder that exists. An existing
// file is replaced. The data is on disk once the function returns, because the destructor closes
// the file. A failed open marks the test as failed but leaves only this helper, so the caller goes
// on.
void TestCtl::writeFile(const QString& name, const QByteArray& text) {
    QFile file(m_work.path() + QLatin1Char('/') + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// What info says about the interface: its lines before the log file's.
QString interfaceLines(const QString& info) {
    // Without the log line indexOf() gives -1, and left(-1) returns the whole text, so a missing
    // line shows up in the caller's comparison.
    return info.left(info.indexOf(QLatin1String("Log file: ")));
}

// The cells of an aligned line: runs of two or more blanks separate them.
QStringList cells(const QString& line) {
    // A single blank stays inside its cell: "Cut Position Adj.  0 (0/144)" splits into two cells,
    // not five.
    return line.split(QRegularExpression(QStringLiteral(" {2,}")));
}

// Qt Test calls this before each test function and also before each row of a table. The settings
// file is removed because a run without --interface or --device takes its interface from it; one
// left by an earlier case would change what the next one connects to.
void TestCtl::init() {
    QVERIFY(m_work.isValid());
    QFile::remove(m_work.settings());
    QVERIFY(m_work.prepare());
}

// No row starts a printer: the tool has to reject the arguments by itself, before any exchange.
// The paths under /nonexistent stand for files and folders that are missing.
void TestCtl::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"format"};
    QTest::newRow("unknown option") << QStringList{"--fast", "info"};
    QTest::newRow("test entry out of range") << QStringList{"test-print", "7"};
    QTest::newRow("unknown test name") << QStringList{"test-print", "dance"};
    QTest::newRow("missing value") << QStringList{"info", "--device"};
    QTest::newRow("bad interface") << QStringList{"--interface", "wifi", "info"};
    // Ports 0 and 65536 are the nearest values on either side of the valid range 1 to 65535.
    QTest::newRow("TCP port 0") << QStringList{"--interface", "lan", "--port", "0", "info"};
    QTest::newRow("TCP port above 65535") << QStringList{"--port", "65536", "info"};
    QTest::newRow("empty host") << QStringList{"--host", " ", "info"};
    QTest::newRow("USB port 10") << QStringList{"--usb", "10", "info"};
    QTest::newRow("missing data file") << QStringList{"register", "/nonexistent/A.K74"};
    QTest::newRow("busy time-out 0") << QStringList{"--busy-timeout", "0", "info"};
    // A day has 86400 seconds, so this is the first value above it.
    QTest::newRow("busy time-out above a day") << QStringList{"--busy-timeout", "86401", "info"};
    // 2147484 seconds are 2147484000 ms, just above 2147483647, the largest signed 32-bit number.
    // The value must be refused before it is turned into milliseconds for a timer.
    QTest::newRow("busy time-out that overflows the timer") << QStringList{"--busy-timeout", "2147484", "info"};
    QTest::newRow("empty device") << QStringList{"--device", "", "register"};
    // ctl() already puts a valid --workdir in front, so these rows give the option twice and count
    // on the later one being used. Even info and log, which need no printer, must refuse the
    // folder.
    QTest::newRow("working folder that does not exist") << QStringList{"--workdir", "/nonexistent/work", "register"};
    QTest::newRow("working folder that does not exist, info") << QStringList{"--workdir", "/nonexistent/work", "info"};
    QTest::newRow("working folder that does not exist, log") << QStringList{"--workdir", "/nonexistent/work", "log"};
    // The folder exists but has none of the data folders, which is a different fault from a
    // missing folder.
    QTest::newRow("working folder without data folders") << QStringList{"--workdir", "/", "register"};
    // /dev/null can be opened, so the refusal has to come from the combination of command and
    // interface, not from the device.
    QTest::newRow("receive on the send-only virtual port")
        << QStringList{"--interface", "virtual", "--device", "/dev/null", "receive"};
    QTest::newRow("missing device list") << QStringList{"--devices-from", "/nonexistent/printers", "register"};
    QTest::newRow("diff with two files") << QStringList{"diff", "A.K74", "B.K74"};
    QTest::newRow("diff with a missing file") << QStringList{"diff", "/nonexistent/A.K74"};
    QTest::newRow("show without a file") << QStringList{"show"};
    QTest::newRow("show a missing file") << QStringList{"show", "/nonexistent/A.K74"};
    QTest::newRow("show a folder") << QStringList{"show", "/tmp"};
    QTest::newRow("apply without a file") << QStringList{"apply"};
    QTest::newRow("apply with a missing file") << QStringList{"apply", "/nonexistent/A.K74"};
    // The option exists but belongs to another command; it must be refused and not silently
    // ignored.
    QTest::newRow("check without apply") << QStringList{"--check", "diff"};
    QTest::newRow("register an unknown data set") << QStringList{"register", "NOSUCHSET"};
    QTest::newRow("show a missing NV bit image") << QStringList{"nvb", "show", "NOLOGO"};
    QTest::newRow("register a missing NV bit image") << QStringList{"nvb", "register", "NOLOGO"};
    QTest::newRow("width out of range") << QStringList{"nvb", "show", "LOGO", "--width", "3"};
    QTest::newRow("if-changed without nvb register") << QStringList{"--if-changed", "register"};
}

void TestCtl::usageErrors() {
    QFETCH(QStringList, arguments);
    const Run run = ctl(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith(QLatin1String("vrk740ctl: ")));
    // An error must leave stdout empty, so that a script reading it never takes a message for
    // data.
    QVERIFY(run.out.isEmpty());
}

// The rows put options before and after the command, with the value attached or separate, and all
// these forms must mean the same. Each text is only a part of the output to be found, so the rest
// of the help can change freely.
void TestCtl::commandLineConventions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on stdout when the exit status is 0, else on stderr
    QTest::newRow("--opt=value") << QStringList{"--interface=usb", "--usb=2", "info"} << 0 << "USB2:\n";
    QTest::newRow("-d PATH") << QStringList{"-d", "/tmp/printer", "info"} << 0 << "Device: /tmp/printer\n";
    QTest::newRow("-dPATH") << QStringList{"info", "-d/tmp/printer"} << 0 << "Device: /tmp/printer\n";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "vrk740ctl 1.2\n";
    QTest::newRow("--help") << QStringList{"--help"} << 0
                            << "  3  differs (diff, apply --check, nvb register --check)\n";
    QTest::newRow("help COMMAND") << QStringList{"help", "diff"} << 0 << "Usage: vrk740ctl [options] diff [FILE.K74]\n";
    QTest::newRow("COMMAND --help") << QStringList{"apply", "--help"} << 0
                                    << "Usage: vrk740ctl [options] apply FILE.K74 [--check]\n";
    QTest::newRow("nvb ACTION --help") << QStringList{"nvb", "register", "-h"} << 0
                                       << "  --if-changed            send nothing";
    QTest::newRow("help nvb") << QStringList{"help", "nvb"} << 0 << "  nvb list\n";
    QTest::newRow("mistyped command") << QStringList{"regster"} << 2
                                      << "vrk740ctl: unknown command regster; did you mean register?\n";
    QTest::newRow("mistyped nvb action") << QStringList{"nvb", "lst"} << 2
                                         << "vrk740ctl: unknown nvb command lst; did you mean list?\n";
    QTest::newRow("help for a mistyped command") << QStringList{"help", "dif"} << 2 << "did you mean diff?";
    // The line end directly after the word shows that no suggestion is added when no command comes
    // close; compare regster above, which is answered with register.
    QTest::newRow("nothing like it") << QStringList{"format"} << 2 << "vrk740ctl: unknown command format\n";
    QTest::newRow("option of another command")
        << QStringList{"--check", "diff"} << 2 << "vrk740ctl: --check belongs to apply, nvb register\n";
    QTest::newRow("option value missing") << QStringList{"info", "-w"} << 2 << "vrk740ctl: Missing value after '-w'.";
}

void TestCtl::commandLineConventions() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const Run run = ctl(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // The stream depends on the exit status: results and help belong on stdout, complaints on
    // stderr. A failure prints both, so a text that went to the wrong stream can be seen.
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(said), qPrintable(run.out + run.err));
    if (exitCode != 0)
        QVERIFY(run.out.isEmpty());
}

// Every command and option that --help names is in the manual page too.
void TestCtl::manualPageNamesEveryOption() {
    QFile page(QStringLiteral(VRK_MANPAGE_PATH));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // Manual page source writes a hyphen as a backslash and a hyphen. Undoing that lets names such
    // as --check-id be found as they are typed.
    const QString manual = QString::fromUtf8(page.readAll()).replace(QLatin1String("\\-"), QLatin1String("-"));
    const Run run = ctl({"--help"});
    QCOMPARE(run.exitCode, 0);
    // Command lines and option lines are the ones indented by two blanks in their sections.
    QStringList names;
    // Holds the first word of the last line that was not indented. An empty line sets it to an
    // empty string, so it ends the section as well.
    QString section;
    for (const QString& line : run.out.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char(' ')))
            section = line.section(QLatin1Char(' '), 0, 0);
        else if (line.size() > 2 && line[2] != QLatin1Char(' ') && section == QLatin1String("Commands")) {
            // For nvb the name is two words, as in "nvb list", because its actions are documented
            // one by one; for other commands the first word is enough. A third blank at the start
            // marks a continuation line, which the condition above leaves out.
            const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            names << (words[0] == QLatin1String("nvb") ? words.mid(0, 2).join(QLatin1Char(' ')) : words[0]);
        } else if (line.startsWith(QLatin1String("  -")) && section == QLatin1String("Options")) {
            // The first five fields between blanks are the two empty ones of the indent and three
            // words, such as "-d,", "--device" and "PATH". So options that are merely mentioned
            // further along in a description are not collected from it.
            for (const QRegularExpressionMatch& m :
                 QRegularExpression(QStringLiteral("--[\\w-]+")).globalMatch(line.section(QLatin1Char(' '), 0, 4)))
                names << m.captured();
        }
    }
    int found = 0;
    for (const QString& name : names) {
        QVERIFY2(manual.contains(name), qPrintable(name));
        ++found;
    }
    // Guards the parsing above: if the layout of the help changed and hardly any names were
    // collected, the loop would pass without checking much.
    QVERIFY2(found > 30, qPrintable(names.join(QLatin1Char(' '))));
}

// Registers a data file and reads the items back from the same simulated printer, which keeps what
// it was sent between the two runs. This covers the way out through the transcript and the way in
// through both stdout and the saved file.
void TestCtl::registerFileThenReceive() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    const QString data = m_work.path() + QStringLiteral("/SHOP.K74");
    QFile file(data);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Negative cut positions are held as 16-bit numbers: 65501 is 65536 - 35 and means -35.
    file.write("VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\nCutAdjust=65501\r\nBuzzer=0\r\n");
    file.close();

    Run run = ctl({"--device", printer.slavePath(), "--check-id", "register", data});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.contains(QLatin1String("  Got correct Printer ID.\n")));
    QVERIFY(run.err.contains(QLatin1String("  Completed Registration.\n")));
    QStringList transcript = printer.transcript();
    // The ID request must come before any item, since --check-id is there to find the wrong
    // printer before something is sent to it.
    QCOMPARE(transcript.first(), QStringLiteral("ID"));
    QVERIFY(transcript.contains(QStringLiteral("SET 0016,3")));
    QVERIFY(transcript.contains(QStringLiteral("SET 0024,65501")));
    // The printer answers once it has stored the items.
    QCOMPARE(transcript.mid(transcript.size() - 2), (QStringList{"END", "ID"}));

    const QString saved = m_work.path() + QStringLiteral("/BACK.K74");
    run = ctl({"--device", printer.slavePath(), "receive", "-o", saved});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One header line and the 28 items that can be transferred. Stdout lists all of them, unlike
    // the saved file below.
    QCOMPARE(lines.size(), 1 + 28);
    QVERIFY(lines.first().startsWith(QLatin1String("VRK740TL  ")));
    QVERIFY(lines.contains(QStringLiteral("CodePage=3")));
    QVERIFY(lines.contains(QStringLiteral("CutAdjust=65501")));
    QVERIFY(lines.contains(QStringLiteral("Buzzer=0")));
    QFile back(saved);
    QVERIFY(back.open(QIODevice::ReadOnly));
    const QByteArray text = back.readAll();
    QVERIFY(text.startsWith("VRK740TL  "));
    // The three lines must follow each other directly, which shows two things: the file comes in
    // the tool's own item order (Buzzer before CutAdjust, unlike the input), and the items lying
    // between them are left out because they hold defaults.
    QVERIFY(text.contains("\r\nCodePage=3\r\nBuzzer=0\r\nCutAdjust=65501\r\n"));
}

void TestCtl::valuesOutOfRangeFail_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("receive") << "receive";
    QTest::newRow("diff") << "diff";
    QTest::newRow("apply") << "apply";
}

// A value the tool cannot hold (a cut position beyond its list, a garbled reply) is no value: the item fails,
// named, and is neither printed, saved nor compared as a fallback.
void TestCtl::valuesOutOfRangeFail() {
    QFETCH(QString, command);
    QFile items(m_work.path() + QStringLiteral("/items.txt"));
    QVERIFY(items.open(QIODevice::WriteOnly));
    // Each line is an item code and the value the printer holds. Item 7 gets 99 and item 24 gets
    // 1000, both beyond what the tool accepts; item 16 is spoiled by the switch below, which
    // garbles its reply. That makes three failing items by two different causes.
    items.write("7=99\n24=1000\n");
    items.close();
    // The file holds the fallbacks of both and the printer's other items.
    writeFile(QStringLiteral("CmdData/PLAIN.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\n");
    SimulatedPrinter printer;
    QVERIFY(printer.start({"--items", items.fileName(), "--nondigit-reply", "16"}));
    const QString saved = m_work.filePath(QStringLiteral("CmdData/SAVED.K74"));
    // receive names the file to save; diff and apply get PLAIN, the data set in CmdData written
    // above.
    const QStringList arguments =
        command == QLatin1String("receive") ? QStringList{"receive", "-o", saved} : QStringList{command, "PLAIN"};
    const Run run = ctl(QStringList{"--device", printer.slavePath(), "--json"} + arguments);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QLatin1String("  CMD_CUTADJUST Error: N= 1000\n")), qPrintable(run.err));
    const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QVERIFY2(run.err.contains(QLatin1String("3 received value(s) out of range, not what the tool can hold: "
                                            "LineColumns (7), CodePage (16), CutAdjust (24)")),
             qPrintable(run.err));
    if (command == QLatin1String("receive")) {
        QCOMPARE(document.value("failedItems").toArray(), (QJsonArray{7, 16, 24}));
        const QJsonObject values = document.value("items").toObject();
        // The 28 items less the three that failed.
        QCOMPARE(values.size(), 25);
        for (const char* key : {"LineColumns", "CodePage", "CutAdjust"})
            QVERIFY(!values.contains(QLatin1String(key)));
        QVERIFY(!QFileInfo::exists(saved));
        // Without --json, the lines printed leave them out too, and read back as no data file.
        const QStringList lines =
            ctl({"--device", printer.slavePath(), "receive"}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // 25 items and no header: without its first line the output cannot be loaded as a data
        // file, so an incomplete set does not pass for a backup.
        QCOMPARE(lines.size(), 25);
        QVERIFY(!lines.first().startsWith(QLatin1String("VRK740TL")));
        QVERIFY(lines.filter(QRegularExpression(QStringLiteral("^(LineColumns|CodePage|CutAdjust)="))).isEmpty());
    } else {
        // Null says that no comparison took place; an empty array would claim that the printer and
        // the file agree.
        QCOMPARE(document.value("differences"), QJsonValue(QJsonValue::Null));
        // For apply this is the important part: with items missing it must not register anything.
        QVERIFY(printer.transcript().filter(QStringLiteral("SET ")).isEmpty());
    }
}

void TestCtl::backupRestoresEveryValue_data() {
    QTest::addColumn<ItemValues>("values"); // item code: value the printer holds; the others keep theirs
    ItemValues lowest;
    ItemValues highest;
    // The extremes are built from the tool's own item table, so a new transferable item is covered
    // without a change here.
    for (int code : TransferableItems) {
        const CustomizationItem& item = *FindItem(code);
        lowest.insert(code, 0);
        highest.insert(code, item.acceptedMax);
    }
    // The cut position is signed, so 0 is not its lowest value: the negative end is stored as
    // 65536 less the distance. These two inserts replace the values the loop has put in.
    lowest.insert(ItemCode::CutPosition, 65536 - MaxCutPosition);
    highest.insert(ItemCode::CutPosition, MaxCutPosition);
    QTest::newRow("lowest of every range") << lowest;
    QTest::newRow("highest of every range") << highest;
    // 65500 stands for -36 and the row below has 36, its mirror. A printer can hold such values
    // although the numeric lists do not offer them, and a backup must not lose or round them.
    QTest::newRow("just beyond the numeric lists, below")
        << ItemValues{{ItemCode::CutPosition, 65500}, {ItemCode::TwoWayPrint, 256}};
    QTest::newRow("just beyond the numeric lists, above")
        << ItemValues{{ItemCode::CutPosition, 36}, {ItemCode::TwoWayPrint, 255}};
}

// A backup taken with receive -o and registered into another printer leaves it holding what the first held.
void TestCtl::backupRestoresEveryValue() {
    QFETCH(ItemValues, values);
    QFile items(m_work.filePath(QStringLiteral("items.txt")));
    QVERIFY(items.open(QIODevice::WriteOnly));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        items.write(QByteArray::number(it.key()) + '=' + QByteArray::number(it.value()) + '\n');
    items.close();
    // Source and target are two separate printers. The target starts with its own values, so what
    // it holds in the end can only have come through the file.
    SimulatedPrinter source;
    QVERIFY(source.start({"--items", items.fileName()}));
    const QString backup = m_work.filePath(QStringLiteral("BACKUP.K74"));
    Run run = ctl({"--device", source.slavePath(), "receive", "-o", backup});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));

    SimulatedPrinter target;
    QVERIFY(target.start());
    run = ctl({"--device", target.slavePath(), "register", backup});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList transcript = target.transcript();
    QCOMPARE(transcript.mid(transcript.size() - 2), (QStringList{"END", "ID"}));
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // The code is padded to four digits, so item 24 with 36 gives "SET 0024,36". Each value is
        // looked up in the transcript, including those that equal a default: the file leaves them
        // out, but the registration has to send them all the same.
        const QString set = QStringLiteral("SET %1,%2").arg(it.key(), 4, 10, QLatin1Char('0')).arg(it.value());
        QVERIFY2(transcript.contains(set), qPrintable(set));
    }
}

void TestCtl::registerThenReceiveOverUsbAndLan_data() {
    QTest::addColumn<bool>("lan");
    QTest::newRow("USB, the simulator's line as the device") << false;
    QTest::newRow("LAN, the simulator on a loopback port") << true;
}

void TestCtl::registerThenReceiveOverUsbAndLan() {
    QFETCH(bool, lan);
    SimulatedPrinter printer;
    QVERIFY(lan ? printer.startTcp() : printer.start());
    // Both rows then run the same steps with a different set of link options. The USB row passes
    // the simulator's line as --device, which takes the place of the device that port 2 would
    // have.
    const QStringList link =
        lan ? QStringList{"--interface", "lan", "--host", "127.0.0.1", "--port", QString::number(printer.tcpPort())}
            : QStringList{"--interface", "usb", "--usb", "2", "--device", printer.slavePath()};
    const QString data = m_work.path() + QStringLiteral("/SHOP.K74");
    QFile file(data);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=5\r\n");
    file.close();

    // The file is registered, read back and finally checked with info, always with the same link
    // options, so the three commands must agree on how those are understood.
    Run run = ctl(link + QStringList{"--check-id", "register", data});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.contains(lan ? QLatin1String("  Opened LAN Port\n") : QLatin1String("  Opened USB Port\n")));
    QVERIFY(run.err.contains(QLatin1String("  Completed Registration.\n")));
    QVERIFY(printer.transcript().contains(QStringLiteral("SET 0016,5")));

    run = ctl(link + QStringList{"receive"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(QLatin1String("\nCodePage=5\n")));

    run = ctl(link + QStringList{"info"});
    // info has to show the link given on the command line. For LAN that is the address and port,
    // for USB the port name and the device that was put in its place.
    QCOMPARE(interfaceLines(run.out),
             lan ? QStringLiteral("LAN\n127.0.0.1:%1\n").arg(printer.tcpPort())
                 : QStringLiteral("USB\nUSB2:\nDevice: ") + printer.slavePath() + QLatin1Char('\n'));
}

void TestCtl::lanRefused() {
    SimulatedPrinter printer;
    // Starting a printer and stopping it again yields a port number that was in use a moment ago
    // and now refuses connections, so no fixed port has to be assumed free.
    QVERIFY(printer.startTcp());
    const quint16 port = printer.tcpPort();
    QVERIFY(printer.stop()); // nobody listens there any more
    const Run run = ctl({"--interface", "lan", "--host", "127.0.0.1", "--port", QString::number(port), "register"});
    QCOMPARE(run.exitCode, 1);
    // The reason from the network must reach the log together with the address, and the
    // registration must still report its own end.
    QVERIFY(run.err.contains(QStringLiteral("  LAN Port Error! 127.0.0.1:%1: connection refused\n").arg(port)));
    QVERIFY(run.err.contains(QLatin1String("  Failed to open the port.\n")));
    QVERIFY(run.err.contains(QLatin1String("  Stopped Registration.\n")));
}

// Two kinds of refusal: a printer with the wrong ID fails the run with status 1 after one ID
// request, while a command that does not go with --check-id is bad usage with status 2 and sends
// nothing at all.
void TestCtl::wrongPrinterId_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("said"); // on stderr
    QTest::addColumn<QStringList>("transcript");
    const QStringList idOnly{QStringLiteral("ID")};
    const QString refused = QStringLiteral("vrk740ctl: --check-id goes with register, receive and diff");
    QTest::newRow("register") << QStringList{"register"} << 1
                              << QStringList{"Printer Error: Printer is not VR-K740 or unclear. "
                                             "Canceling the data registering.   Code=58",
                                             "  Stopped Registration.\n",
                                             "vrk740ctl: the printer is not a VR-K740 (printer ID reply 58): nothing "
                                             "was sent\n"}
                              << idOnly;
    QTest::newRow("receive") << QStringList{"receive"} << 1
                             << QStringList{"Printer Error: Printer is not VR-K740 or unclear. "
                                            "Canceling the data receiving.   Code=58",
                                            "vrk740ctl: the printer is not a VR-K740 (printer ID reply 58): nothing "
                                            "was received\n"}
                             << idOnly;
    // Test prints and NV bit images go out without the check: asking for it is refused before anything is sent.
    QTest::newRow("test print") << QStringList{"test-print", "drawer1"} << 2 << QStringList{refused} << QStringList{};
    QTest::newRow("NV bit image registration")
        << QStringList{"nvb", "register", "LOGO"} << 2 << QStringList{refused} << QStringList{};
}

void TestCtl::wrongPrinterId() {
    QFETCH(QStringList, command);
    QFETCH(int, exitCode);
    QFETCH(QStringList, said);
    QFETCH(QStringList, transcript);
    // The image is stored before the run so that the nvb row fails because of the option and not
    // because LOGO is missing.
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const QString picturePath = m_work.filePath(QStringLiteral("logo.png"));
    QVERIFY(picture.save(picturePath, "PNG"));
    QCOMPARE(ctl({"nvb", "convert", picturePath, "LOGO"}).exitCode, 0);

    SimulatedPrinter printer;
    QVERIFY(printer.start({QStringLiteral("--id"), QStringLiteral("58")}));
    const Run run = ctl(QStringList{"--device", printer.slavePath(), "--check-id"} + command);
    QCOMPARE(run.exitCode, exitCode);
    for (const QString& text : said)
        QVERIFY2(run.err.contains(text), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // An exact comparison: after a wrong ID not a single further command may reach the printer.
    QCOMPARE(printer.transcript(), transcript);
}

void TestCtl::receiveWithoutEveryReply_data() {
    QTest::addColumn<QStringList>("switches"); // the simulated printer's
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("printed"); // the lines on stdout
    QTest::addColumn<QStringList>("said");    // on stderr
    QTest::addColumn<QStringList>("notSaid");
    const QString silent =
        QStringLiteral("vrk740ctl: the printer did not answer: check its power, the cable and the interface settings");
    const QString notCompared = QStringLiteral("vrk740ctl: the printer's items were not all received, so nothing was "
                                               "compared");
    const QString stopped = QStringLiteral("before its end");
    // The port's own reason comes first, after the device.
    const QString portFailed = QStringLiteral(": the receive stopped before its end; Begin customization was sent "
                                              "without End customization\n");
    // The sum counts the bytes the printer takes before it goes: 3 before the first item, 28
    // requests of 9 bytes, and 1 more, 256 in all. By then the values are in, but the exchange has
    // not been closed properly.
    const QString vanish = QString::number(3 + 28 * 9 + 1); // through End customization's first byte
    // The factory values of the 26 items that remain when CodePage and CutAdjust fail, in the
    // order the tool prints them. There is no header line, as the set is incomplete.
    QStringList received;
    for (const char* line :
         {"CommandType=0", "LineColumns=0",    "FontSelect=1",   "CopyMode=0",   "PaperEnd=1",    "PaperNearEnd=0",
          "SlashZero=0",   "PrintDirection=1", "AutoLF=0",       "BufferSize=1", "Buzzer=1",      "PaperWidth=0",
          "AutoCutter=0",  "ColorControl=1",   "TakeUpDevice=0", "PFBacklash=0", "PrintAdjust=0", "PowerOnInfo=0",
          "InitSignal=1",  "BaudRate=4",       "DataLength=0",   "ParityBit=0",  "StopBit=0",     "Protocol=0",
          "AckTiming=1",   "PrimeMaskTime=1"})
        received << QString::fromLatin1(line);

    // With no reply at all the user gets two messages: the list of items, and the advice to check
    // power, cable and settings.
    QTest::newRow("silent printer, receive")
        << QStringList{"--silent"} << "receive" << QStringList{}
        << QStringList{"vrk740ctl: no proper reply for 28 item(s): CommandType (5), LineColumns (7),", silent,
                       "vrk740ctl: nothing written to "}
        << QStringList{stopped};
    // When only some items fail, the others are still printed, but the advice about a silent
    // printer would mislead and must not appear.
    QTest::newRow("two bad replies, receive")
        << QStringList{"--bad-reply", "16,24"} << "receive" << received
        << QStringList{"vrk740ctl: no proper reply for 2 item(s): CodePage (16), CutAdjust (24)\n",
                       "vrk740ctl: nothing written to "}
        << QStringList{silent, stopped};
    QTest::newRow("silent printer, diff") << QStringList{"--silent"} << "diff" << QStringList{}
                                          << QStringList{notCompared, silent} << QStringList{stopped};
    // A port that fails is to be named as the cause; blaming items for missing replies, or
    // reporting the failure a second time in general words, is wrong here.
    QTest::newRow("vanishes during End customization, receive")
        << QStringList{"--vanish-after", vanish} << "receive" << QStringList{}
        << QStringList{"  Port Error: ", portFailed, "vrk740ctl: nothing written to "}
        << QStringList{"no proper reply", "vrk740ctl: the port failed or hung up"};
    QTest::newRow("vanishes during End customization, diff")
        << QStringList{"--vanish-after", vanish} << "diff" << QStringList{}
        << QStringList{"  Port Error: ", "vrk740ctl: nothing was compared\n", portFailed}
        << QStringList{"no proper reply", "not all received", "vrk740ctl: the port failed or hung up"};
}

// A receive that did not get every item, or did not end properly, gives no values for the missing items,
// writes no file and compares nothing.
void TestCtl::receiveWithoutEveryReply() {
    QFETCH(QStringList, switches);
    QFETCH(QString, command);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, said);
    QFETCH(QStringList, notSaid);
    // The same file serves both commands: for receive it is the target of -o, for diff the file
    // compared. In both cases it must be byte for byte the same afterwards, which shows that a
    // failed receive does not touch an existing backup.
    const QString kept = m_work.filePath(QStringLiteral("CmdData/KEPT.K74"));
    const QByteArray keptBytes = "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\nCutAdjust=65436\r\n";
    writeFile(QStringLiteral("CmdData/KEPT.K74"), keptBytes);

    SimulatedPrinter printer;
    QVERIFY(printer.start(switches));
    // These printers stay silent or go: the shortest reply time-out.
    const QStringList arguments =
        QStringList{"--reply-timeout", QString::number(InterfaceSettings::MinReplyTimeoutMs)} +
        (command == QLatin1String("receive") ? QStringList{"receive", "-o", kept} : QStringList{"diff", kept});
    // A printer that goes during End customization does so while the tool waits for it to store the items.
    const Build build = switches.contains(QLatin1String("--vanish-after")) ? Build::Installed : Build::Quick;
    const Run run = ctl(QStringList{"--device", printer.slavePath()} + arguments, build);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), printed);
    for (const QString& text : said)
        QVERIFY2(run.err.contains(text), qPrintable(run.err));
    // The absence of messages is checked too, since a second, wrong reason beside the right one
    // would send the user looking in the wrong place.
    for (const QString& text : notSaid)
        QVERIFY2(!run.err.contains(text), qPrintable(run.err));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), keptBytes);
}

// Delays and time-outs are in milliseconds, and "16:1500" holds back the reply to item 16 alone. A
// reply of 100 ms within 1000 ms must be accepted; one of 1500 ms against 200 ms must fail. The
// everyItem column counts only for the receive rows; the test does not look at it for diff and
// apply.
void TestCtl::lateRepliesKeepTheirItems_data() {
    QTest::addColumn<QStringList>("switches"); // the simulated printer's
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("everyItem"); // every item printed
    const QStringList slow{"--reply-timeout", "1000"};
    const QStringList quick{"--reply-timeout", "200"};
    QTest::newRow("receive, every reply late within the time-out")
        << QStringList{"--reply-delay", "100"} << slow + QStringList{"receive"} << 0 << true;
    QTest::newRow("receive, one reply later than the time-out")
        << QStringList{"--late", "16:1500"} << quick + QStringList{"receive"} << 1 << false;
    QTest::newRow("diff, every reply late within the time-out")
        << QStringList{"--reply-delay", "100"} << slow + QStringList{"diff", "SHOP"} << 0 << false;
    QTest::newRow("diff, one reply later than the time-out")
        << QStringList{"--late", "16:1500"} << quick + QStringList{"diff", "SHOP"} << 1 << false;
    QTest::newRow("apply --check, every reply late within the time-out")
        << QStringList{"--reply-delay", "100"} << slow + QStringList{"apply", "SHOP", "--check"} << 0 << false;
}

// A printer slower than the reply time-out loses the items it answered too late, and only those: every value
// printed is the printer's own, never a neighbour's.
void TestCtl::lateRepliesKeepTheirItems() {
    QFETCH(QStringList, switches);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(bool, everyItem);
    // Neighbours differ, so a value moved to the next item shows.
    writeFile(QStringLiteral("CmdData/SHOP.K74"),
              "VRK740TL  01.Jan.2026  10:00:00\r\nLineColumns=1\r\nFontSelect=0\r\nCodePage=3\r\nCutAdjust=65501\r\n"
              "Buzzer=0\r\nBaudRate=3\r\n");
    // A punctual printer sets the standard: it is given the data set and read back, and those 28
    // lines are what the slow printer may print.
    SimulatedPrinter reference;
    QVERIFY(reference.start());
    QCOMPARE(ctl({"--device", reference.slavePath(), "register", "SHOP"}).exitCode, 0);
    const Run expected = ctl({"--device", reference.slavePath(), "receive"});
    QCOMPARE(expected.exitCode, 0);
    QStringList printerLines = expected.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(printerLines.takeFirst().startsWith(QLatin1String("VRK740TL  "))); // the data file's header
    QCOMPARE(printerLines.size(), 28);

    QFile items(m_work.path() + QStringLiteral("/items.txt"));
    QVERIFY(items.open(QIODevice::WriteOnly));
    // Turns the first printer's transcript into the start values of the second: "SET 0016,3" has
    // its code at position 4, four digits long, and its value after the comma, which gives the
    // line "16=3". So both printers hold the same items.
    for (const QString& line : reference.transcript().filter(QStringLiteral("SET ")))
        items.write(QStringLiteral("%1=%2\n").arg(line.mid(4, 4).toInt()).arg(line.section(',', 1)).toLatin1());
    items.close();
    SimulatedPrinter printer;
    QVERIFY(printer.start(switches + QStringList{"--items", items.fileName()}));
    const Run run = ctl(QStringList{"--device", printer.slavePath()} + arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    if (arguments.contains(QLatin1String("receive"))) {
        QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Only a whole receive reads back as a data file.
        QCOMPARE(lines.value(0).startsWith(QLatin1String("VRK740TL  ")), everyItem);
        if (everyItem)
            lines.removeFirst();
        // A reply taken for the wrong item would produce a line the reference does not have, such
        // as CodePage with the value of its neighbour.
        for (const QString& line : lines)
            QVERIFY2(printerLines.contains(line), qPrintable(line));
        // The equality works both ways: all 28 lines when everything arrived, and fewer when an
        // item was lost.
        QCOMPARE(lines.size() == 28, everyItem);
    }
    if (exitCode != 0)
        QVERIFY2(run.err.contains(QLatin1String("CodePage (16)")), qPrintable(run.err));
}

// The faults of a printer's replies, each at the fastest line speed (the shortest quiet window after a reply)
// and at the slowest. The reply time-out is the shortest the tool takes, 100 ms. `mustFail`: the items that
// cannot be received; `only`: no other item may fail then, whatever the machine's load.
void repliesTable() {
    // Fills the table for two tests, one on receiving and one on comparing, so both meet the same
    // faults. The comparing test does not fetch the last column.
    QTest::addColumn<QStringList>("switches"); // the simulated printer's
    QTest::addColumn<QList<int>>("mustFail");
    QTest::addColumn<bool>("only");
    struct Fault {
        const char* name;
        QStringList switches;
        QList<int> mustFail;
        bool only;
    };
    // Times are in milliseconds after the item code. At exactly 100 ms, the time-out itself,
    // either outcome is right, so nothing must fail and nothing is excluded. An item answered
    // twice at once, or with a stray block beside its reply, must fail although the true value was
    // among what came. In the row with 250 ms for item 16, its reply can fall into the time of a
    // later request, so neighbours may fail too.
    const Fault faults[] = {
        {"one silent item", {"--silent-item", "16"}, {16}, true},
        {"a reply late within the time-out", {"--late", "16:30"}, {}, false},
        {"a reply late by the time-out", {"--late", "16:100"}, {}, false},
        {"a reply later than the time-out", {"--late", "16:150"}, {16}, true},
        {"a reply later than the next request", {"--late", "16:250,17:80"}, {16}, false},
        {"a reply split, its gap within the time-out", {"--split", "16:30"}, {}, false},
        {"a reply split, its gap beyond the time-out", {"--split", "16:150"}, {16}, true},
        {"a reply sent twice at once", {"--duplicate", "16:0"}, {16}, false},
        {"a reply sent twice, the second late", {"--duplicate", "16:30"}, {}, false},
        {"a stray block beside a reply", {"--stray", "16:0"}, {16}, false},
        {"a stray block before a late reply", {"--stray", "16:20", "--late", "17:60"}, {}, false},
    };
    // Eleven faults at two speeds make 22 rows, named for example "one silent item, 19200 bps".
    // The speed is added to the printer's switches, and the tests read it back from there to give
    // the tool the same.
    for (const Fault& fault : faults)
        for (const char* baud : {"19200", "1200"})
            QTest::addRow("%s, %s bps", fault.name, baud)
                << (fault.switches + QStringList{"--baud", baud}) << fault.mustFail << fault.only;
}

// The printer's items: neighbours differ, so a value moved to the next item shows, and the item after each
// reply that a fault touches holds 0, so the stray block (a reply of 1) shows too. Started with the faults.
ItemValues TestCtl::startMisbehavingPrinter(SimulatedPrinter& printer, const QStringList& switches) {
    ItemValues held;
    QByteArray items;
    QByteArray dataFile = "VRK740TL  01.Jan.2026  10:00:00\r\n";
    int index = 0;
    for (int code : TransferableItems) {
        const CustomizationItem& item = *FindItem(code);
        // The values alternate by position: 0, highest, 0, highest. The cut position takes
        // MaxCutPosition for its highest, because its negative values lie at the upper end of the
        // number range.
        const int value = index++ % 2 == 0 ? 0 : code == ItemCode::CutPosition ? MaxCutPosition : item.acceptedMax;
        held.insert(code, value);
        items += QByteArray::number(code) + '=' + QByteArray::number(value) + '\n';
        // The same values go into the printer's item file and into the data set HELD, so file and
        // printer agree by construction, and a difference reported later can only come from a
        // misread reply.
        dataFile += QByteArray(item.key) + '=' + QByteArray::number(value) + "\r\n";
    }
    writeFile(QStringLiteral("items.txt"), items);
    writeFile(QStringLiteral("CmdData/HELD.K74"), dataFile);
    // An empty map is the sign that the printer did not start; callers have to check for it before
    // they use the values.
    if (!printer.start(switches + QStringList{"--items", m_work.filePath(QStringLiteral("items.txt"))}))
        return {};
    return held;
}

void TestCtl::repliesBeyondDoubt_data() {
    repliesTable();
}

// Whatever the printer's replies do, every value received, printed or saved is the printer's own, and every
// other item is named as failed.
void TestCtl::repliesBeyondDoubt() {
    QFETCH(QStringList, switches);
    QFETCH(QList<int>, mustFail);
    QFETCH(bool, only);
    SimulatedPrinter printer;
    const ItemValues held = startMisbehavingPrinter(printer, switches);
    QVERIFY(!held.isEmpty());
    const QString saved = m_work.filePath(QStringLiteral("CmdData/SAVED.K74"));
    // An earlier row without failures leaves this file behind, and the check at the end would take
    // it for this run's.
    QFile::remove(saved);
    // The tool must run at the simulator's speed, so the value is taken from behind the --baud
    // switch that the table added.
    const QString baud = switches.at(switches.indexOf(QLatin1String("--baud")) + 1);
    const Run run = ctl(
        {"--device", printer.slavePath(), "--baud", baud, "--reply-timeout", "100", "--json", "receive", "-o", saved});
    const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonObject items = document.value("items").toObject();
    QList<int> failed;
    for (const QJsonValue code : document.value("failedItems").toArray())
        failed << code.toInt();
    // Each item has to be in exactly one of two places: among the values, equal to what the
    // printer holds, or among the failures, absent from the values and named on stderr as
    // "CodePage (16)". A wrong value is therefore never excused by a fault.
    for (int code : TransferableItems) {
        const QString key = QString::fromLatin1(FindItem(code)->key);
        if (failed.contains(code)) {
            QVERIFY2(!items.contains(key), qPrintable(key));
            QVERIFY2(run.err.contains(QStringLiteral("%1 (%2)").arg(key).arg(code)), qPrintable(run.err));
        } else {
            QVERIFY2(items.value(key) == QJsonValue(held.value(code)), qPrintable(key + QLatin1Char('\n') + run.err));
        }
    }
    // Items that cannot be received must be reported; failures beyond them are allowed here, since
    // a loaded machine can delay replies.
    for (int code : mustFail)
        QVERIFY2(failed.contains(code), qPrintable(run.err));
    // Where the fault can touch one item only, the list must match exactly, which excludes such
    // extra failures.
    if (only)
        QCOMPARE(failed, mustFail);
    QCOMPARE(run.exitCode, failed.isEmpty() ? 0 : 1);
    // A receive that failed leaves no file that would pass for the printer's data.
    QCOMPARE(QFileInfo::exists(saved), failed.isEmpty());
}

void TestCtl::comparisonsBeyondDoubt_data() {
    repliesTable();
}

// The printer holds what the file says: diff and apply --check never find a difference, whatever its replies do;
// they compare what they received or fail naming what they did not.
void TestCtl::comparisonsBeyondDoubt() {
    QFETCH(QStringList, switches);
    QFETCH(QList<int>, mustFail);
    SimulatedPrinter printer;
    QVERIFY(!startMisbehavingPrinter(printer, switches).isEmpty());
    const QString baud = switches.at(switches.indexOf(QLatin1String("--baud")) + 1);
    // Both commands run against the same printer one after the other, so the second also meets
    // what the first has left on the line.
    for (const QStringList& command : {QStringList{"diff", "HELD"}, QStringList{"apply", "HELD", "--check"}}) {
        const Run run =
            ctl(QStringList{"--device", printer.slavePath(), "--baud", baud, "--reply-timeout", "100"} + command);
        // When an item must fail, the status has to be 1. Otherwise the first part is true by
        // itself and 0 or 1 will do, as load may cost an item. A 3 is wrong in each case, because
        // it would report a difference that does not exist.
        QVERIFY2(run.exitCode == (mustFail.isEmpty() ? run.exitCode : 1) && run.exitCode != 3 &&
                     (run.exitCode == 0 || run.exitCode == 1),
                 qPrintable(command.first() + QLatin1Char('\n') + run.err));
        for (int code : mustFail)
            QVERIFY2(
                run.err.contains(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(FindItem(code)->key)).arg(code)),
                qPrintable(run.err));
    }
    // Comparing must be reading only, even when replies go wrong.
    QVERIFY(printer.transcript().filter(QStringLiteral("SET ")).isEmpty());
}

void TestCtl::receiveCutOffBlamesNoItem_data() {
    QTest::addColumn<QString>("cut"); // the tool stopped, or the printer switched off
    QTest::addColumn<QString>("error");
    const QString beginWithoutEnd = QStringLiteral("Begin customization was sent without End customization");
    QTest::newRow("stopped by a signal") << "SIGTERM"
                                         << "the receive was stopped before its end; " + beginWithoutEnd;
    // The port's own reason, after the device, not the box that followed from it.
    QTest::newRow("printer switched off") << "vanish"
                                          << ": the receive stopped before its end; " + beginWithoutEnd;
}

// The printer holds the line after eight items; then the tool is stopped or the printer goes. The item whose
// request was cut off is no item without a reply: the stop or the port is named, in text and JSON, with what
// the printer was left with.
void TestCtl::receiveCutOffBlamesNoItem() {
    QFETCH(QString, cut);
    QFETCH(QString, error);
    SimulatedPrinter printer;
    // 3 bytes before the items and eight requests of 9 bytes make 75; after that the printer takes
    // nothing more. Its pause and the tool's busy time-out are both an hour, so neither can end
    // the run before the test acts.
    QVERIFY(printer.start({"--busy-after", QString::number(3 + 8 * 9), "--busy-seconds", "3600"}));
    QProcess process;
    process.start(QStringLiteral(VRK_QUICK_CTL_PATH), {"--workdir", m_work.path(), "--busy-timeout", "3600", "--device",
                                                       printer.slavePath(), "--json", "receive"});
    // Two conditions one after the other, so that the stop or the loss falls into the middle of a
    // request and not between two of them.
    QTRY_VERIFY_WITH_TIMEOUT(printer.holding(), 60000);
    // Once the ninth request waits on the held line.
    QTRY_VERIFY_WITH_TIMEOUT(printer.transcript().size() == 9, 60000);
    if (cut == QLatin1String("vanish"))
        printer.process().kill();
    else
        QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    const QJsonObject document = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    const QString said = document.value("error").toString();
    QVERIFY2(said.endsWith(error), qPrintable(said));
    // For a lost printer the message begins with the device, so that it is clear which port
    // failed; a stop by signal has no such part.
    if (cut == QLatin1String("vanish"))
        QVERIFY2(said.startsWith(printer.slavePath() + QStringLiteral(": ")), qPrintable(said));
    // Empty although most items were not received: the list is for items the printer failed to
    // answer, and here the run was cut short.
    QCOMPARE(document.value("failedItems").toArray(), QJsonArray());
    QVERIFY2(err.contains(QLatin1String("  Begin customization was sent without End customization.\n")),
             qPrintable(err));
    for (const char* blame : {"no proper reply", "Item="})
        QVERIFY2(!err.contains(QLatin1String(blame)), qPrintable(err));
}

// FS q cut off by the busy time-out: the document tells the script what the printer needs.
void TestCtl::nvbCutOffByBusyTimeOutAdvises() {
    // 400 x 480 dots are 24000 bytes, so a printer that holds the line after 1000 bytes does so
    // well inside the image data.
    QVERIFY(!makeLogo(QStringLiteral("BIG"), 400, 480).isEmpty());
    // The guard also runs when a check returns early, so the image does not show up in cases that
    // list the folder.
    const auto removeImage = qScopeGuard([this] { QFile::remove(m_work.filePath(QStringLiteral("NVBI/BIG.NVB"))); });
    SimulatedPrinter printer;
    QVERIFY(printer.start({"--busy-after", "1000", "--busy-seconds", "3600"}));
    // One second of patience against a printer that is busy for an hour: the time-out is certain
    // to end the run within the image.
    const Run run = ctl({"--device", printer.slavePath(), "--busy-timeout", "1", "--json", "nvb", "register", "BIG"});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value("error").toString(),
             QStringLiteral("cut off in the middle of the NV bit images (FS q): switch the printer off and on before "
                            "its next job"));
    QVERIFY2(run.err.contains(QLatin1String("Printer is busy. Continue the printing? No (busy time-out)")),
             qPrintable(run.err));
}

void TestCtl::busyPrinterStopsAfterTimeOut() {
    SimulatedPrinter printer;
    // The spell starts with the ID request, while the tool waits for the reply, so none of the
    // later bytes can slip into the line's buffer before it.
    QVERIFY(printer.start({"--busy-after", "3", "--busy-seconds", "30"}));
    // The time-out of 1 second ends well before the busy spell of 30, so the run stops by its own
    // decision and not because the printer came back.
    const Run run = ctl({"--device", printer.slavePath(), "--check-id", "--busy-timeout", "1", "register"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(QLatin1String("Communication Error: Printer is busy. Continue the printing?")));
    QVERIFY(run.err.contains(QLatin1String("  Stopped Registration.\n")));
    // The reason comes from the registration's result.
    QVERIFY2(run.err.endsWith(QLatin1String("vrk740ctl: the printer stayed busy past the time-out: the registration "
                                            "stopped before its end\n")),
             qPrintable(run.err));
    // Nothing may follow the ID request, not even commands that were already waiting to be
    // written.
    QCOMPARE(printer.transcript(), QStringList{QStringLiteral("ID")});
}

void TestCtl::testPrintByName() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    const Run run = ctl({"--device", printer.slavePath(), "test-print", "drawer1"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.contains(QLatin1String("  Open Cash Drawer-1  (ESC/POS)\n")));
    // The tool can end before the simulator has read everything from the line, so the test waits
    // for the three entries before it compares them.
    QVERIFY(printer.waitForTranscript(3));
    // The printer answers before the command and after it: it is there at these settings.
    QCOMPARE(printer.transcript(), (QStringList{"ID", "DRAWER 0 50 200", "ID"}));
}

// The interface comes from the settings file here, as no option names one. Parallel port 2 has to
// be shown as LPT2 and mapped to /dev/parport1, since the device numbers start at 0. The log file
// is expected under XDG_STATE_HOME, with year and month in its name.
void TestCtl::info() {
    QFile ini(m_work.settings());
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("VRK740TL\r\nInterface=Parallel\r\nLPTPort=2\r\n");
    ini.close();
    const Run run = ctl({"info"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("LPT2:\n(278h)\nDevice: /dev/parport1\nLog file: ") +
                          qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/vrk740-customizer/log-") +
                          QDate::currentDate().toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".txt\n"));
}

void TestCtl::unreadableSettingsFileUsesDefaults() {
    const QString ini = m_work.settings();
    // Opening a FIFO for reading waits until somebody writes, and nobody does here. The tool has
    // to look at the kind of file before it opens it, or this run would hang.
    QCOMPARE(mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    const Run run = ctl({"info"});
    // Removed before the checks, so that a failing one cannot leave the FIFO in place for the next
    // case.
    QFile::remove(ini);
    QCOMPARE(run.exitCode, 0);
    // These are the defaults in full. An unreadable settings file is reported on stderr but is no
    // reason to fail, so the status stays 0.
    QCOMPARE(interfaceLines(run.out), QStringLiteral("COM1:\n19200bps\nN81N\nDTR/DSR\nDevice: /dev/ttyS0\n"));
    QCOMPARE(run.err, QStringLiteral("Settings file not read (not a regular file): %1\n").arg(ini));
}

void TestCtl::failedWriteKeepsOldFile_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("target"); // in the working folder
    QTest::newRow("receive -o data file") << "receive"
                                          << "OUT.K74";
    QTest::newRow("nvb convert") << "convert"
                                 << "NVBI/LOGO.NVB";
    QTest::newRow("nvb show --png") << "png"
                                    << "shown.png";
}

void TestCtl::failedWriteKeepsOldFile() {
    QFETCH(QString, writer);
    QFETCH(QString, target);
    // The old file is larger than the limit set below and holds none of the new content, so both a
    // shortened and a partly overwritten file would be noticed.
    const QByteArray old(1024, 'o');
    writeFile(target, old);
    // Lists the files of all three variants; removing one that this row has not written does no
    // harm.
    const auto cleanUp = qScopeGuard([&] {
        for (const QString& file : {target, QStringLiteral("NVBI/BIG.NVB"), QStringLiteral("picture.png")})
            QFile::remove(m_work.filePath(file));
    });
    SimulatedPrinter printer;
    QStringList arguments{"--workdir", m_work.path()};
    if (writer == QLatin1String("receive")) {
        // Items away from their defaults make a data file of over 400 bytes.
        writeFile(QStringLiteral("items.txt"),
                  "5=3\n7=1\n8=0\n9=2\n10=0\n11=1\n13=1\n14=0\n15=1\n16=10\n17=0\n18=0\n19=2\n20=3\n21=0\n"
                  "22=1\n23=1\n24=65436\n25=300\n26=1\n36=0\n37=0\n38=1\n39=2\n40=1\n41=1\n42=0\n43=0\n");
        QVERIFY(printer.start({"--items", m_work.filePath(QStringLiteral("items.txt"))}));
        arguments << "--device" << printer.slavePath() << "receive"
                  << "-o" << m_work.filePath(target);
    } else if (writer == QLatin1String("convert")) {
        // 104 x 104 dots are 1352 bytes, stored as two hex digits each, which is far more than the
        // 256 bytes allowed below.
        QImage picture(104, 104, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QVERIFY(picture.save(m_work.filePath(QStringLiteral("picture.png")), "PNG"));
        arguments << "nvb"
                  << "convert" << m_work.filePath(QStringLiteral("picture.png")) << "LOGO";
    } else {
        // Dots in a pattern the PNG encoder cannot squeeze below the limit.
        QByteArray text = "VRK740TL  Mar.07.2026  09:05\r\n323C\r\n";
        // Builds an image file by hand: 323C in hex is 50 and 60, in units of eight dots, so 400
        // lines follow, one for each dot column, with 60 bytes each. The formula gives values from
        // 5 to 255; small ones are padded to two digits, so 5 becomes 05.
        for (int x = 0; x < 400; ++x) {
            for (int j = 0; j < 60; ++j)
                text += QByteArray::number((x * 7919 + j * 104729) % 251 + 5, 16).rightJustified(2, '0');
            text += "\r\n";
        }
        writeFile(QStringLiteral("NVBI/BIG.NVB"), text);
        arguments << "nvb"
                  << "show"
                  << "BIG"
                  << "--png" << m_work.filePath(target);
    }
    QProcess process;
    // Room for the serial line's lock file, not for the new file: its write breaks off part way.
    process.setChildProcessModifier([] {
        // This runs in the child process between its creation and the start of the tool, so the
        // limit holds for the tool and not for the test. Only the soft limit is lowered.
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 256;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(VRK_CTL_PATH), arguments);
    QVERIFY(process.waitForFinished(60000));
    // Writing past the size limit raises SIGXFSZ, which ends a process by default. A normal exit
    // shows that the tool got the write error instead and could clean up.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(
        err.contains("vrk740ctl: cannot write " + QFile::encodeName(m_work.filePath(target)) + ": File too large\n"),
        err.constData());
    QCOMPARE(process.exitCode(), 1);
    QFile file(m_work.filePath(target));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    const QFileInfo info(file);
    // Looks for files whose names begin with that of the target: only the target itself may be
    // there, so no half-written temporary file was left beside it.
    QCOMPARE(info.dir().entryList({info.fileName() + QLatin1Char('*')}, QDir::Files), QStringList{info.fileName()});
}

void TestCtl::writersLeaveSpecialFilesAlone_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("link"); // a link to the FIFO rather than the FIFO itself
    QTest::newRow("receive -o, FIFO") << "receive" << false;
    QTest::newRow("receive -o, link to a FIFO") << "receive" << true;
    QTest::newRow("nvb show --png, FIFO") << "png" << false;
    QTest::newRow("nvb show --png, link to a FIFO") << "png" << true;
}

// A FIFO (or a device: as root, /dev/null itself) is never replaced by a regular file.
void TestCtl::writersLeaveSpecialFilesAlone() {
    QFETCH(QString, writer);
    QFETCH(bool, link);
    const QString fifo = m_work.filePath(QStringLiteral("fifo"));
    const QString target = link ? m_work.filePath(QStringLiteral("link")) : fifo;
    // Opening a FIFO for writing waits for a reader, and there is none, so the tool must recognise
    // it without a plain open.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (link)
        QVERIFY(QFile::link(fifo, target));
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(fifo);
        QFile::remove(target);
    });
    SimulatedPrinter printer;
    Run run;
    if (writer == QLatin1String("receive")) {
        QVERIFY(printer.start());
        run = ctl({"--device", printer.slavePath(), "receive", "-o", target});
    } else {
        // This writer needs a stored image but no printer; the simulator stays unstarted.
        QVERIFY(!makeLogo(QStringLiteral("LOGO"), 16, 16).isEmpty());
        run = ctl({"nvb", "show", "LOGO", "--png", target});
    }
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("vrk740ctl: cannot write %1: not a regular file\n").arg(target)),
             qPrintable(run.err));
    // Two ways of going wrong are excluded: replacing the link by a file, and following it and
    // replacing the FIFO behind it.
    QCOMPARE(QFileInfo(target).isSymLink(), link);
    QVERIFY(!QFileInfo(fifo).isFile());
}

void TestCtl::failedOutputFails_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output"); // /dev/full, a file on a disk that is full, a pipe nobody reads
    QTest::addColumn<QString>("reason"); // none said: the reader wanted no more
    QTest::newRow("items to /dev/full") << QStringList{"receive"} << "/dev/full"
                                        << "No space left on device";
    QTest::newRow("JSON to /dev/full") << QStringList{"--json", "receive"} << "/dev/full"
                                       << "No space left on device";
    QTest::newRow("items to a file, disk full") << QStringList{"receive"} << "file"
                                                << "File too large";
    QTest::newRow("items to a reader that has gone") << QStringList{"receive"} << "pipe" << QString();
}

// Items nobody got are no success: a write to stdout that fails ends the run failed, with the reason; a reader
// that has gone (| head) is told by the exit status alone, as other tools end silently there.
void TestCtl::failedOutputFails() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QString, reason);
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    QProcess process;
    if (output == QLatin1String("file")) {
        // The output goes to a real file, so the size limit below can break the write off as a
        // full disk would.
        process.setStandardOutputFile(m_work.filePath(QStringLiteral("backup")));
        // Room for the serial line's lock file, not for the items: the write breaks off part way.
        process.setChildProcessModifier([] {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 256;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    } else if (output == QLatin1String("pipe")) {
        // A pipe whose reader has gone before the tool starts.
        process.setChildProcessModifier([] {
            // The child gets the writing end as its stdout and closes both original descriptors.
            // With the reading end closed nobody is left to read, so the first write fails. The
            // reading end must be closed in the child too, since an open copy would keep the pipe
            // alive.
            int ends[2];
            if (::pipe(ends) == 0) {
                ::dup2(ends[1], STDOUT_FILENO);
                ::close(ends[0]);
                ::close(ends[1]);
            }
        });
    } else {
        process.setStandardOutputFile(output);
    }
    // A log folder of this run's own: the log's record of the run is checked too.
    const QString state = m_work.filePath(QStringLiteral("state-") + QString::fromLatin1(QTest::currentDataTag()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), state);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VRK_QUICK_CTL_PATH),
                  QStringList{"--workdir", m_work.path(), "--device", printer.slavePath()} + arguments);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // The size limit holds the log file short as well.
    if (output != QLatin1String("file")) {
        QFile log(state + QStringLiteral("/vrk740-customizer/log-") +
                  QDate::currentDate().toString(QStringLiteral("yyyy-MM")) + QStringLiteral(".txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Only the last line counts, because the result of a run is recorded at its end.
        const QString last = QString::fromUtf8(log.readAll()).trimmed().section(QLatin1Char('\n'), -1).trimmed();
        // For a reader that has gone the log still says "Broken pipe", although stderr keeps
        // silent about it.
        QVERIFY2(last.endsWith(QStringLiteral("Result: failed, exit status 1 (cannot write the output: ") +
                               (reason.isEmpty() ? QStringLiteral("Broken pipe") : reason) + QLatin1Char(')')),
                 qPrintable(last));
    }
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    if (reason.isEmpty())
        QVERIFY2(!err.contains(QLatin1String("cannot write the output")), qPrintable(err));
    else
        QVERIFY2(err.endsWith(QStringLiteral("vrk740ctl: cannot write the output: ") + reason + QLatin1Char('\n')),
                 qPrintable(err));
    QCOMPARE(process.exitCode(), 1);
    // The exchange with the printer must have been closed properly: a failing output is no reason
    // to leave it in the middle of customization.
    QVERIFY(printer.transcript().contains(QStringLiteral("END")));
}

// A reader of the log that has gone (| grep -m1 sent) neither ends the tool nor cuts off FS q: the
// images, the prints and the line feeds all reach the printer.
void TestCtl::closedStderrNeverCutsTheImages() {
    QVERIFY(!makeLogo(QStringLiteral("LOGO"), 16, 8).isEmpty());
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    QProcess process;
    // Both into a pipe whose reader has gone before the tool starts.
    process.setChildProcessModifier([] {
        // Both streams share one broken pipe. A write to it raises SIGPIPE, which ends a process
        // by default, so each log line would be fatal if the tool left the signal as it is.
        int ends[2];
        if (::pipe(ends) == 0) {
            ::dup2(ends[1], STDOUT_FILENO);
            ::dup2(ends[1], STDERR_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
        }
    });
    process.start(QStringLiteral(VRK_QUICK_CTL_PATH),
                  QStringList{"--workdir", m_work.path(), "--device", printer.slavePath(), "nvb", "register"} +
                      QStringList(10, QStringLiteral("LOGO")));
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QStringList transcript = printer.transcript();
    // Entry 0 is the ID request. The image of 16 x 8 dots counts as 2x1 in units of eight, and all
    // ten must be in one FSQ command, since they are registered together.
    QCOMPARE(transcript.value(1), QStringLiteral("FSQ 10") + QStringLiteral(" 2x1").repeated(10));
    QCOMPARE(transcript.filter(QStringLiteral("FSP ")).size(), 10);
    // The end of the job must arrive as well: seven line feeds, then the ID request that closes
    // the run.
    QCOMPARE(transcript.mid(transcript.size() - 8), QStringList(7, QStringLiteral("LF")) + QStringList{"ID"});
}

// A stop signal that comes while the tool starts up (here one waiting since before it started) ends the
// run before the printer is reached, and a script still gets its document.
void TestCtl::stopBeforeTheStart() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    QProcess process;
    process.setChildProcessModifier([] {
        // The signal is blocked first and then raised, so it stays pending. Both the mask and the
        // pending signal survive the start of the new program, which therefore begins its life
        // with a SIGTERM waiting. This gives the earliest possible stop without any timing.
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGTERM);
        sigprocmask(SIG_BLOCK, &stop, nullptr);
        ::raise(SIGTERM);
    });
    process.start(QStringLiteral(VRK_QUICK_CTL_PATH),
                  {"--workdir", m_work.path(), "--device", printer.slavePath(), "--json", "register"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QJsonObject document = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    QCOMPARE(document.value("result").toString(), QStringLiteral("stopped"));
    QCOMPARE(document.value("error").toString(), QStringLiteral("stopped by SIGTERM before the printer was reached"));
    // An empty transcript proves that not even the ID request went out.
    QCOMPARE(printer.transcript(), QStringList());
}

// The summary row of one printer: its result and seconds, or empty when the table has no such row.
static QStringList summaryRow(const QString& out, const QString& device) {
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(device + QLatin1Char(' ')))
            return line.mid(device.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {};
}

void TestCtl::manyPrintersOneRefuses() {
    SimulatedPrinter first, wrong, third;
    QVERIFY(first.start());
    QVERIFY(wrong.start({QStringLiteral("--id"), QStringLiteral("58")}));
    QVERIFY(third.start());
    // Each way of naming a printer: the other printers' runs must not get it.
    const Run run = ctl(
        {"--check-id", "-d", first.slavePath(), "--device=" + wrong.slavePath(), "-d" + third.slavePath(), "register"});
    QCOMPARE(run.exitCode, 1);
    for (const SimulatedPrinter* printer : {&first, &third}) {
        // The tool has ended once END is written; the printer may still be reading it.
        QTRY_COMPARE_WITH_TIMEOUT(printer->transcript().count(QStringLiteral("END")), 1, 60000);
        QCOMPARE(printer->transcript().last(), QStringLiteral("ID"));
        QCOMPARE(summaryRow(run.out, printer->slavePath()).value(0), QStringLiteral("completed"));
        QVERIFY(run.err.contains(QLatin1Char('[') + printer->slavePath() + QLatin1String("] ")));
    }
    // The refusing printer got nothing after the ID request, while the two others completed: one
    // failure must not stop the neighbours.
    QCOMPARE(wrong.transcript(), QStringList{QStringLiteral("ID")});
    const QStringList row = summaryRow(run.out, wrong.slavePath());
    QCOMPARE(row.value(0), QStringLiteral("failed"));
    // A refusal at the first reply can take less than the tenth of a second the table shows.
    bool seconds = false;
    // The flag named seconds tells whether the text was a number at all. A text that is none
    // converts to 0, which would pass the first half of the condition.
    QVERIFY(row.value(1).toDouble(&seconds) >= 0 && seconds);
    // Each log line names its printer, and the refusal stays with the printer that refused.
    const QString prefix = QLatin1Char('[') + wrong.slavePath() + QLatin1String("] ");
    QVERIFY(run.err.contains(QRegularExpression(QRegularExpression::escape(prefix) +
                                                QStringLiteral("\\d\\d:\\d\\d:\\d\\d  Stopped Registration.\n"))));
    // Together the two counts show that each run has logged its end exactly once, with the right
    // result.
    QCOMPARE(run.err.count(QLatin1String("Stopped Registration.")), 1);
    QCOMPARE(run.err.count(QLatin1String("Completed Registration.")), 2);
}

void TestCtl::manyPrintersFromFile() {
    SimulatedPrinter serial, network;
    QVERIFY(serial.start());
    QVERIFY(network.startTcp());
    const QString lan = QStringLiteral("lan:127.0.0.1:%1").arg(network.tcpPort());
    const QString list = m_work.path() + QStringLiteral("/printers.txt");
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The list exercises the rules of the format: a comment line, an empty line, and blanks around
    // an entry. Only the two names may be taken as devices, one a serial line and one a LAN
    // address.
    file.write("# counter 1 and 2\n" + serial.slavePath().toLocal8Bit() + "\n\n  " + lan.toLatin1() + "  \n");
    file.close();
    const Run run = ctl({"--devices-from", list, "receive"});
    QCOMPARE(run.exitCode, 0);
    for (const QString& device : {serial.slavePath(), lan}) {
        const QString prefix = QLatin1Char('[') + device + QLatin1String("] ");
        // With several printers the lines on stdout carry the device in front, so that they can be
        // told apart; counting the prefix counts the lines of each printer.
        QCOMPARE(run.out.count(prefix), 1 + 28); // the data file's header and the items
        QVERIFY(run.out.contains(prefix + QLatin1String("VRK740TL  ")));
        QVERIFY(run.out.contains(prefix + QLatin1String("CodePage=0\n")));
        QCOMPARE(summaryRow(run.out, device).value(0), QStringLiteral("completed"));
    }
    QVERIFY(run.err.contains(QLatin1Char('[') + lan + QLatin1String("] ")));
    QVERIFY(run.err.contains(QLatin1String("  Opened LAN Port\n")));
}

void TestCtl::stopOnSignal_data() {
    // Ten of the largest images: far more than a pseudo-terminal buffers, so the tool is still in the
    // middle of FS q when the printer starts holding the line.
    const QStringList tenLogos(10, QStringLiteral("FULL"));
    // One FSQ command with ten images of 400 x 480 dots, that is 50x60 in units of eight.
    const QString fsq = QStringLiteral("FSQ 10") + QStringLiteral(" 50x60").repeated(10);
    const QString finishing =
        QStringLiteral("Stop requested (%1): finishing the NV bit images (FS q) first (stop again to abandon)");
    const QString cutOff = QStringLiteral("Cut off in the middle of the NV bit images (FS q): switch the printer off "
                                          "and on before its next job");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("busyAfter"); // bytes the printer takes before it holds the line
    QTest::addColumn<QList<int>>("signalNumbers");
    QTest::addColumn<QStringList>("logged"); // in this order
    QTest::addColumn<QString>("notLogged");
    QTest::addColumn<QStringList>("transcript");
    // The ID request alone is 3 bytes, so the printer holds the line while the tool waits for the
    // reply. No image is under way, so the stop takes effect at once and no advice about switching
    // off may appear.
    QTest::newRow("registration: stopped at once")
        << QStringList{"--check-id", "register"} << 3 << QList<int>{SIGTERM}
        << QStringList{"Stop requested (SIGTERM)", "Port Closed", "Stopped Registration."} << cutOff
        << QStringList{"ID"};
    // 1000 bytes lie inside the first image of 24000. One signal must let the command finish,
    // because a printer left in the middle of it would take whatever comes next as image data.
    QTest::newRow("NV images: FS q finished, then stopped")
        << QStringList{"nvb", "register", "--no-print"} + tenLogos << 1000 << QList<int>{SIGTERM}
        << QStringList{finishing.arg("SIGTERM"), "Port Closed"} << cutOff << QStringList{"ID", fsq};
    QTest::newRow("NV images: terminal closed, FS q finished, then stopped")
        << QStringList{"nvb", "register", "--no-print"} + tenLogos << 1000 << QList<int>{SIGHUP}
        << QStringList{finishing.arg("SIGHUP"), "Port Closed"} << cutOff << QStringList{"ID", fsq};
    QTest::newRow("NV images: Ctrl-\\, FS q finished, then stopped")
        << QStringList{"nvb", "register", "--no-print"} + tenLogos << 1000 << QList<int>{SIGQUIT}
        << QStringList{finishing.arg("SIGQUIT"), "Port Closed"} << cutOff << QStringList{"ID", fsq};
    // The second signal breaks the command off. The transcript then names it as unfinished, and
    // the log has the advice in its place between the stop and the closing of the port.
    QTest::newRow("NV images: stopped again, FS q abandoned")
        << QStringList{"nvb", "register", "--no-print"} + tenLogos << 1000 << QList<int>{SIGTERM, SIGINT}
        << QStringList{finishing.arg("SIGTERM"), "Stop requested (SIGINT)", cutOff, "Port Closed"}
        << QString("Port Error") << QStringList{"ID", "unfinished: FSQ 10 50x60"};
}

// A signal while the printer holds the line: the stop is logged at once; FS q is finished first (or cut off
// by a second signal, with the advice to switch the printer off and on); the run ends stopped.
void TestCtl::stopOnSignal() {
    QFETCH(QStringList, arguments);
    QFETCH(int, busyAfter);
    QFETCH(QList<int>, signalNumbers);
    QFETCH(QStringList, logged);
    QFETCH(QString, notLogged);
    QFETCH(QStringList, transcript);
    // Other cases list what NVBI holds.
    const auto removeImage = qScopeGuard([this] { QFile::remove(m_work.filePath(QStringLiteral("NVBI/FULL.NVB"))); });
    if (arguments.first() == QLatin1String("nvb")) {
        QImage picture(400, 480, QImage::Format_RGB32);
        picture.fill(Qt::black);
        QVERIFY(picture.save(m_work.filePath(QStringLiteral("FULL.png")), "PNG"));
        QCOMPARE(ctl({"nvb", "convert", m_work.filePath(QStringLiteral("FULL.png")), "FULL"}).exitCode, 0);
    }
    SimulatedPrinter printer;
    // The hour-long pause and the equally long busy time-out leave the signals as the only cause
    // that can end the run.
    QVERIFY(printer.start({"--busy-after", QString::number(busyAfter), "--busy-seconds", "3600"}));
    QProcess process;
    process.start(QStringLiteral(VRK_CTL_PATH),
                  QStringList{"--workdir", m_work.path(), "--busy-timeout", "3600", "--device", printer.slavePath()} +
                      arguments);
    QTRY_VERIFY_WITH_TIMEOUT(printer.holding(), 60000);
    QString err;
    // Each signal once the tool has logged the one before, so none of them is taken for a repeat too early.
    for (int signalNumber : signalNumbers) {
        // Remembers how many stops are logged so far, so the wait below is for the answer to this
        // very signal.
        const qsizetype stops = err.count(QLatin1String("  Stop requested ("));
        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
        // The macro evaluates its condition again and again. Each time it takes what is new on
        // stderr and appends it to err, so nothing is counted twice and nothing is lost for the
        // checks that follow.
        QTRY_VERIFY_WITH_TIMEOUT(
            (err += QString::fromLocal8Bit(process.readAllStandardError())).count(QLatin1String("  Stop requested (")) >
                stops,
            60000);
    }
    QVERIFY(printer.release());
    // Waits on the state and not with waitForFinished(), which returns false for a process that
    // has already ended, as this one can have after a second signal.
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 60000);
    err += QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    // Each search starts behind the previous hit, so the expected lines have to appear in this
    // order; other lines may stand between them.
    qsizetype from = 0;
    for (const QString& line : logged) {
        const qsizetype at = err.indexOf(QLatin1String("  ") + line + QLatin1Char('\n'), from);
        QVERIFY2(at >= 0, qPrintable(line + QStringLiteral(" missing or out of order in:\n") + err));
        from = at + 1;
    }
    QVERIFY2(!err.contains(notLogged), qPrintable(err));
    QVERIFY(printer.stop());
    // A command cut off is named, as far as it came, on the transcript's last line.
    const QStringList got = printer.transcript();
    // The number of entries must match exactly, but each one is only compared by its beginning,
    // since the entry for a command cut off goes on with how far it came.
    QCOMPARE(got.size(), transcript.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(got[i].startsWith(transcript[i]), qPrintable(got.join(QLatin1Char('\n'))));
}

void TestCtl::manyPrintersStopOnSignal_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// A signal to the tool reaches every printer's run: each stops at its next step and closes its port,
// the tool waits for them, and the table and the exit status say they stopped.
void TestCtl::manyPrintersStopOnSignal() {
    QFETCH(int, signalNumber);
    SimulatedPrinter first, second;
    // Both hold the line once the ID request is in, so each registration waits there until it is stopped.
    for (SimulatedPrinter* printer : {&first, &second})
        QVERIFY(printer->start({"--busy-after", "3", "--busy-seconds", "3600"}));
    QProcess process;
    process.start(QStringLiteral(VRK_CTL_PATH),
                  {"--workdir", m_work.path(), "--check-id", "--busy-timeout", "3600", "--device", first.slavePath(),
                   "--device", second.slavePath(), "register"});
    // The ID requests in both transcripts show that both runs are under way before the signal is
    // sent.
    QTRY_VERIFY_WITH_TIMEOUT(!first.transcript().isEmpty() && !second.transcript().isEmpty(), 60000);
    // The signal goes to this one process and not to a group, as Ctrl-C in a terminal would;
    // stopping both runs is up to the tool.
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    for (const SimulatedPrinter* printer : {&first, &second}) {
        QCOMPARE(summaryRow(out, printer->slavePath()).value(0), QStringLiteral("stopped"));
        for (const char* line : {"Port Closed", "Stopped Registration."})
            QVERIFY2(err.contains(QRegularExpression(
                         QRegularExpression::escape(QLatin1Char('[') + printer->slavePath() + QLatin1String("] ")) +
                         QStringLiteral("\\d\\d:\\d\\d:\\d\\d  ") + QLatin1String(line) + QLatin1Char('\n'))),
                     qPrintable(err));
        // Both printers must show the ID request and nothing else, as each registration was
        // stopped while waiting there.
        QCOMPARE(printer->transcript(), QStringList{QStringLiteral("ID")});
    }
}

// A stop while several printers take NV bit images: each run finishes its FS q first, then stops, as a
// single printer's does; one signal to the tool is one stop for each, not the second that abandons FS q.
void TestCtl::manyPrintersFinishTheirImages() {
    const auto removeImage = qScopeGuard([this] { QFile::remove(m_work.filePath(QStringLiteral("NVBI/FULL.NVB"))); });
    QImage picture(400, 480, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QVERIFY(picture.save(m_work.filePath(QStringLiteral("FULL.png")), "PNG"));
    QCOMPARE(ctl({"nvb", "convert", m_work.filePath(QStringLiteral("FULL.png")), "FULL"}).exitCode, 0);
    SimulatedPrinter first, second;
    // Both hold the line in the middle of FS q, far more than a pseudo-terminal buffers.
    for (SimulatedPrinter* printer : {&first, &second})
        QVERIFY(printer->start({"--busy-after", "1000", "--busy-seconds", "3600"}));
    QProcess process;
    process.start(QStringLiteral(VRK_CTL_PATH),
                  QStringList{"--workdir", m_work.path(), "--busy-timeout", "3600", "--device", first.slavePath(),
                              "--device", second.slavePath(), "nvb", "register", "--no-print"} +
                      QStringList(10, QStringLiteral("FULL")));
    QTRY_VERIFY_WITH_TIMEOUT(first.holding() && second.holding(), 60000);
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QString err;
    // Waits until both runs have logged the stop before the printers take data again, so neither
    // can finish its images before it knows of the signal.
    QTRY_VERIFY_WITH_TIMEOUT(
        (err += QString::fromLocal8Bit(process.readAllStandardError())).count(QLatin1String("  Stop requested (")) == 2,
        60000);
    for (SimulatedPrinter* printer : {&first, &second})
        QVERIFY(printer->release());
    QVERIFY(process.waitForFinished(60000));
    err += QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString fsq = QStringLiteral("FSQ 10") + QStringLiteral(" 50x60").repeated(10);
    for (SimulatedPrinter* printer : {&first, &second}) {
        const QString prefix =
            QRegularExpression::escape(QLatin1Char('[') + printer->slavePath() + QLatin1String("] "));
        for (const char* line :
             {"Stop requested \\(SIGTERM\\): finishing the NV bit images \\(FS q\\) first", "Port Closed"})
            QVERIFY2(err.contains(
                         QRegularExpression(prefix + QStringLiteral("\\d\\d:\\d\\d:\\d\\d  ") + QLatin1String(line))),
                     qPrintable(err));
        QCOMPARE(summaryRow(out, printer->slavePath()).value(0), QStringLiteral("stopped"));
        // The simulator is stopped before its transcript is read, so the transcript is complete
        // and a command cut off would appear in it.
        QVERIFY(printer->stop());
        // Exactly these two entries: the FSQ command with all ten images, and after it nothing,
        // neither prints nor another ID request.
        QCOMPARE(printer->transcript(), (QStringList{"ID", fsq}));
    }
    QVERIFY2(!err.contains(QLatin1String("Cut off")), qPrintable(err));
}

// Several printers' differences come as one JSON array that a script can read in one go.
void TestCtl::manyPrintersDiffAsOneJsonDocument() {
    // Item 16 alone is changed, so the first printer has exactly one difference from the defaults.
    // The second has none, and the third spoils its reply for the same item.
    writeFile(QStringLiteral("items.txt"), "16=2\n");
    SimulatedPrinter differs, same, failing;
    QVERIFY(differs.start({QStringLiteral("--items"), m_work.path() + QStringLiteral("/items.txt")}));
    QVERIFY(same.start());
    QVERIFY(failing.start({QStringLiteral("--bad-reply"), QStringLiteral("16")}));
    const QStringList devices{"--device",       differs.slavePath(), "--device",
                              same.slavePath(), "--device",          failing.slavePath()};

    Run run = ctl(devices + QStringList{"diff", "--json"});
    QCOMPARE(run.exitCode, 1);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString() + run.out));
    const QJsonArray printers = document.array();
    QCOMPARE(printers.size(), 3);
    const SimulatedPrinter* order[] = {&differs, &same, &failing};
    const char* results[] = {"differs", "completed", "failed"};
    // The array must follow the order of the devices on the command line, so a script can match
    // the entries by position as well as by name.
    for (int i = 0; i < 3; ++i) {
        const QJsonObject printer = printers[i].toObject();
        QCOMPARE(printer.value("device").toString(), order[i]->slavePath());
        QCOMPARE(printer.value("result").toString(), QLatin1String(results[i]));
        QVERIFY(printer.value("seconds").toDouble() > 0);
    }
    const QJsonArray differences = printers[0].toObject().value("differences").toArray();
    QCOMPARE(differences.size(), 1);
    QCOMPARE(differences[0].toObject().value("code").toInt(), 16);
    QCOMPARE(differences[0].toObject().value("printerValue").toInt(), 2);
    // An empty array means compared and found equal; null, checked in the next line, means not
    // compared at all.
    QCOMPARE(printers[1].toObject().value("differences"), QJsonValue(QJsonArray()));
    QVERIFY(printers[2].toObject().value("differences").isNull());
    // The log lines still name their printer.
    QVERIFY(run.err.contains(QLatin1Char('[') + failing.slavePath() +
                             QLatin1String("] vrk740ctl: the printer's items were not all received")));

    // The table says the same; a failure outranks a difference in the exit status.
    run = ctl(devices + QStringList{"diff"});
    // One printer differs, which alone would give 3, but the one that failed makes it 1 for the
    // whole run.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(summaryRow(run.out, differs.slavePath()).value(0), QStringLiteral("differs"));
    QCOMPARE(summaryRow(run.out, same.slavePath()).value(0), QStringLiteral("completed"));
    QCOMPARE(summaryRow(run.out, failing.slavePath()).value(0), QStringLiteral("failed"));
}

// /dev/null and /dev/zero exist on the machine, so the rows fail because of the list itself. The
// LAN rows cover a port one above the highest, one that is no number, a missing host and an IPv6
// address without its closing bracket.
void TestCtl::manyPrintersUsageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("same printer twice") << QStringList{"--device", "/dev/null", "--device", "/dev/null", "register"};
    QTest::newRow("one output file for all")
        << QStringList{"--device", "/dev/null", "--device", "/dev/zero", "receive", "-o", "X.K74"};
    QTest::newRow("LAN port out of range")
        << QStringList{"--device", "/dev/null", "--device", "lan:h:65536", "register"};
    QTest::newRow("LAN port not a number") << QStringList{"--device", "lan:h:p", "register"};
    QTest::newRow("LAN host missing") << QStringList{"--device", "lan:", "--device", "/dev/null", "register"};
    QTest::newRow("IPv6 host unclosed") << QStringList{"--device", "lan:[::1", "--device", "/dev/null", "register"};
}

// Nothing starts when the list of printers is wrong.
void TestCtl::manyPrintersUsageErrors() {
    QFETCH(QStringList, arguments);
    const Run run = ctl(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith(QLatin1String("vrk740ctl: ")));
    QVERIFY(run.out.isEmpty());
}

// Each row names one target in two ways. Text comparison would not notice: names have to be
// resolved, a missing port filled in (9100 in the second row), links followed and paths cleaned.
// LINK is a placeholder that the test replaces by the path of its link.
void TestCtl::onePrinterUnderTwoNames_data() {
    QTest::addColumn<QStringList>("devices");
    QTest::newRow("address and host name") << QStringList{"lan:127.0.0.1", "lan:localhost"};
    QTest::newRow("port left out and written out") << QStringList{"lan:127.0.0.1", "lan:127.0.0.1:9100"};
    QTest::newRow("IPv4 address written as IPv6") << QStringList{"lan:localhost:9101", "lan:[::ffff:127.0.0.1]:9101"};
    QTest::newRow("link and its target") << QStringList{"/dev/null", "LINK"};
    QTest::newRow("path written two ways") << QStringList{"/dev/null", "/dev/../dev/null"};
    QTest::newRow("device named without /dev") << QStringList{"null", "/dev/null"};
}

// Two runs on one printer would interleave their commands: refused before anything starts.
void TestCtl::onePrinterUnderTwoNames() {
    QFETCH(QStringList, devices);
    const QString link = m_work.filePath(QStringLiteral("LINK"));
    QFile::remove(link);
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
    // The list becomes --device, /dev/zero, --device, first, --device, second, so the two names
    // that must be reported are at index 3 and 5. The unrelated printer in front shows that all
    // pairs are compared, not just the first entry with the others.
    QStringList arguments{"--device", "/dev/zero"}; // a third printer, first in the list
    for (const QString& device : devices)
        arguments << "--device" << (device == QLatin1String("LINK") ? link : device);
    const Run run = ctl(arguments << "register");
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(
        run.err.startsWith(QStringLiteral("vrk740ctl: %1 and %2 are one printer\n").arg(arguments[3], arguments[5])),
        qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void TestCtl::deviceNameWithoutSlash_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("here"); // a link of that name to the printer in the current folder
    QTest::newRow("file in the current folder") << "printer" << true;
    QTest::newRow("the same written with ./") << "./printer" << true;
    // PTS is a placeholder, as the name of the simulator's line is known only once it has started.
    QTest::newRow("device under /dev") << "PTS" << false;
}

// A name without a leading / is the file in the current folder when there is one, else the device under /dev.
void TestCtl::deviceNameWithoutSlash() {
    QFETCH(QString, device);
    QFETCH(bool, here);
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    QVERIFY(printer.slavePath().startsWith(QLatin1String("/dev/")));
    if (here)
        QVERIFY(QFile::link(printer.slavePath(), m_work.filePath(QStringLiteral("printer"))));
    const auto cleanUp = qScopeGuard([&] { QFile::remove(m_work.filePath(QStringLiteral("printer"))); });
    // Cuts the five characters of /dev/ off: /dev/pts/4 becomes pts/4, which does not exist in the
    // current folder.
    if (device == QLatin1String("PTS"))
        device = printer.slavePath().mid(5);
    QProcess process;
    // The current folder decides how the name is read, so the process is started here by hand:
    // ctl() sets no working directory.
    process.setWorkingDirectory(m_work.path());
    process.start(QStringLiteral(VRK_QUICK_CTL_PATH), {"--device", device, "test-print", "feed"});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    QVERIFY(printer.waitForTranscript(1));
}

void TestCtl::showPrintsEveryItem() {
    // The base model is chosen in the settings file, because the marks for defaults depend on it.
    writeFile(QStringLiteral("VRK740TL.ini"), "VRK740TL\r\nBaseModel=1\r\n");
    // Only four items are given. Among them are a negative cut position (65501 for -35) and a
    // print adjustment of 300, which must be shown as it is.
    writeFile(QStringLiteral("SHOP.K74"),
              "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\nCutAdjust=65501\r\nBuzzer=0\r\nPrintAdjust=300\r\n");
    const Run run = ctl({"show", m_work.path() + QStringLiteral("/SHOP.K74")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 28);
    QMap<QString, QStringList> rows;
    for (const QString& line : lines) {
        QStringList row = cells(line);
        // Both arguments are taken by reference, so the row is stored after its first cell has
        // been removed: the label becomes the key and the remaining cells the value.
        rows.insert(row.takeFirst(), row);
    }
    QCOMPARE(rows.value("Command Type"), (QStringList{"ESC/POS", "(default)"}));
    QCOMPARE(rows.value("Code Page"), QStringList{"CP860"});
    QCOMPARE(rows.value("Buzzer"), QStringList{"OFF"});
    QCOMPARE(rows.value("Cut Position Adj."), QStringList{"-35 (-35/144)"});
    QCOMPARE(rows.value("2Way Print Adj."), QStringList{"300"});
    // A file leaves out what equals the VR-K740 defaults; the defaults marked are the base model's.
    QCOMPARE(rows.value("Auto Cutter"), QStringList{"OFF"});
    QCOMPARE(rows.value("Baud Rate"), (QStringList{"19,200bps", "(default)"}));
    QCOMPARE(rows.value("Paper Near End"), (QStringList{"Enable", "(default)"}));
}

void TestCtl::diffNamesWhatDiffers() {
    // The printer differs from the defaults in three items: code page 2, buzzer off and a cut
    // position of 65501, that is -35.
    writeFile(QStringLiteral("items.txt"), "16=2\n18=0\n24=65501\n");
    SimulatedPrinter printer;
    QVERIFY(printer.start({QStringLiteral("--items"), m_work.path() + QStringLiteral("/items.txt")}));
    writeFile(QStringLiteral("SHOP.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\nBuzzer=0\r\n");
    const QString shop = m_work.path() + QStringLiteral("/SHOP.K74");

    // On a failure the tool's log says which step missed (a reply kept past its 100 ms window by a loaded machine).
    Run run = ctl({"--device", printer.slavePath(), "diff", shop});
    QCOMPARE(run.exitCode, 3);
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A heading and two differences. The buzzer is off on both sides, so it must not be listed,
    // although it differs from the default.
    QVERIFY2(lines.size() == 3, qPrintable(run.out + run.err));
    QCOMPARE(cells(lines[0]), (QStringList{"Item", "File", "Printer"}));
    QCOMPARE(cells(lines[1]), (QStringList{"Code Page", "CP860", "CP850"}));
    QCOMPARE(cells(lines[2]), (QStringList{"Cut Position Adj.", "0 (0/144)", "-35 (-35/144)"}));
    // The columns must be aligned: a cell has to start at the same position as its heading and as
    // the cell above it.
    QCOMPARE(lines[0].indexOf(QLatin1String("File")), lines[1].indexOf(QLatin1String("CP860")));
    QCOMPARE(lines[1].indexOf(QLatin1String("CP860")), lines[2].indexOf(QLatin1String("0 (0/144)")));
    QCOMPARE(lines[0].indexOf(QLatin1String("Printer")), lines[2].indexOf(QLatin1String("-35 (-35/144)")));

    // Without a file and without a settings file the printer is compared with the defaults.
    run = ctl({"--device", printer.slavePath(), "diff", "--json"});
    QCOMPARE(run.exitCode, 3);
    const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(document.value("result").toString(), QStringLiteral("differs"));
    const QJsonArray items = document.value("differences").toArray();
    QCOMPARE(items.size(), 3);
    // The three arrays belong together by index: item 18, for example, is 1 in the defaults and 0
    // in the printer. Against the defaults the buzzer now counts as a difference too.
    const int codes[] = {16, 18, 24};
    const int fileValues[] = {0, 1, 0};
    const int printerValues[] = {2, 0, 65501};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject item = items[i].toObject();
        QCOMPARE(item.value("code").toInt(), codes[i]);
        QCOMPARE(item.value("fileValue").toInt(), fileValues[i]);
        QCOMPARE(item.value("printerValue").toInt(), printerValues[i]);
    }
    QCOMPARE(items[1].toObject().value("item").toString(), QStringLiteral("Buzzer"));
    QCOMPARE(items[1].toObject().value("key").toString(), QStringLiteral("Buzzer"));
    QCOMPARE(items[1].toObject().value("file").toString(), QStringLiteral("ON"));
    QCOMPARE(items[1].toObject().value("printer").toString(), QStringLiteral("OFF"));

    // After registering the file the same comparison must find nothing, in both forms: no output
    // at all as text, and an empty array in JSON.
    run = ctl({"--device", printer.slavePath(), "register", shop});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    run = ctl({"--device", printer.slavePath(), "diff", shop});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(run.out.isEmpty());
    run = ctl({"--device", printer.slavePath(), "diff", "--json", shop});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value("differences"), QJsonValue(QJsonArray()));
}

void TestCtl::diffFailsWhenItemsAreMissing() {
    SimulatedPrinter printer;
    // A garbled reply for one item is enough: the status must be 1 for a failure and not 3, since
    // a comparison with a gap says nothing about equality.
    QVERIFY(printer.start({QStringLiteral("--bad-reply"), QStringLiteral("16")}));
    const Run run = ctl({"--device", printer.slavePath(), "diff"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.contains(QLatin1String("vrk740ctl: the printer's items were not all received")));
}

void TestCtl::nvbConvert_data() {
    // What lies at the picture's path: png (153 x 75), photo (a 1600 x 1200 JPEG), half (its first
    // half), garbage, folder or nothing.
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on stdout when converted, else on stderr
    // Sizes are rounded up to whole units of eight dots: 153 becomes 160 and 75 becomes 80.
    QTest::newRow("153 x 75 picture") << "png" << QStringList() << 0 << "LOGO: 160 x 80 dots";
    // 1600 x 1200 scaled to a width of 400 gives a height of 300, rounded up to 304. Cropping, two
    // rows below, keeps the full 400 x 480 instead.
    QTest::newRow("photo scaled to fit by default") << "photo" << QStringList() << 0 << "LOGO: 400 x 304 dots";
    QTest::newRow("photo, --fit scale") << "photo" << QStringList{"--fit", "scale"} << 0 << "LOGO: 400 x 304 dots";
    QTest::newRow("photo, --fit crop") << "photo" << QStringList{"--fit", "crop"} << 0 << "LOGO: 400 x 480 dots";
    QTest::newRow("--fit sideways") << "photo" << QStringList{"--fit", "sideways"} << 2
                                    << "vrk740ctl: --fit takes scale or crop";
    QTest::newRow("half a photo") << "half" << QStringList() << 2
                                  << "Cannot read PICTURE.jpg: the picture is incomplete";
    QTest::newRow("missing picture") << "nothing" << QStringList() << 2 << "PICTURE.jpg: the file does not exist.";
    QTest::newRow("folder") << "folder" << QStringList() << 2 << "PICTURE.jpg: not a regular file";
    QTest::newRow("not a picture") << "garbage" << QStringList() << 2 << "Cannot read PICTURE.jpg: ";
}

void TestCtl::nvbConvert() {
    QFETCH(QString, picture);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const QString path = m_work.filePath(picture == QLatin1String("png") ? QStringLiteral("PICTURE.png")
                                                                         : QStringLiteral("PICTURE.jpg"));
    // An earlier row can have left a file or a folder at this path, so both are cleared away.
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (picture == QLatin1String("png")) {
        QImage image(153, 75, QImage::Format_RGB32);
        image.fill(Qt::black);
        QVERIFY(image.save(path, "PNG"));
    } else if (picture == QLatin1String("photo") || picture == QLatin1String("half")) {
        QImage image(1600, 1200, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QBuffer jpeg;
        QVERIFY(jpeg.open(QIODevice::WriteOnly));
        QVERIFY(image.save(&jpeg, "JPEG"));
        // The picture is encoded in memory, so the same bytes can be written whole or cut in half.
        // Half a JPEG still has a valid header, so its damage is found only when the picture is
        // decoded.
        const QByteArray bytes = jpeg.data();
        writeFile(QStringLiteral("PICTURE.jpg"),
                  picture == QLatin1String("half") ? bytes.left(bytes.size() / 2) : bytes);
    } else if (picture == QLatin1String("garbage")) {
        writeFile(QStringLiteral("PICTURE.jpg"), "not a picture");
    } else if (picture == QLatin1String("folder")) {
        QVERIFY(QDir(m_work.path()).mkdir(QStringLiteral("PICTURE.jpg")));
    }
    const Run run =
        ctl(QStringList{QStringLiteral("nvb"), QStringLiteral("convert"), path, QStringLiteral("Logo")} + options);
    QCOMPARE(run.exitCode, exitCode);
    const QString nvb = m_work.filePath(QStringLiteral("NVBI/Logo.NVB"));
    if (exitCode == 0) {
        QCOMPARE(run.out.trimmed(), said);
        // The removal doubles as the check that the file was written, under the name as it was
        // typed, and it clears the folder for the cases that list it.
        QVERIFY(QFile::remove(nvb));
    } else {
        QVERIFY2(run.err.startsWith(QLatin1String("vrk740ctl: ")), qPrintable(run.err));
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        // An undecodable picture gives the decoder's reason after the name.
        QVERIFY(!run.err.trimmed().endsWith(QLatin1String(": ")));
        QVERIFY(run.out.isEmpty());
        // A picture that cannot be converted must leave no image file behind, not even an empty
        // one.
        QVERIFY(!QFile::exists(nvb));
    }
}
// ABSOLUTE is a placeholder for the full path of the file outside the folder. In the fourth row a
// good name comes first, so one bad name must stop the whole command.
void TestCtl::nvbNamesStayInTheFolder_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("show, relative path") << QStringList{"nvb", "show", "../../elsewhere/OUT"};
    QTest::newRow("show, absolute path") << QStringList{"nvb", "show", "ABSOLUTE"};
    QTest::newRow("show --png, relative path") << QStringList{"nvb", "show", "../OUT", "--png", "x.png"};
    QTest::newRow("register, relative path") << QStringList{"nvb", "register", "LOGO", "../OUT"};
    QTest::newRow("register, absolute path") << QStringList{"nvb", "register", "ABSOLUTE"};
}

// A name reaches a stored image only: a well-formed file outside the folder is neither shown nor sent.
void TestCtl::nvbNamesStayInTheFolder() {
    QFETCH(QStringList, arguments);
    // A valid image of one unit by one: 0101 in hex, then eight columns of one byte. It lies one
    // level above the folder of images, exactly where ../OUT would lead, so a refusal cannot be
    // due to a missing or damaged file.
    writeFile(QStringLiteral("OUT.NVB"),
              "VRK740TL  Mar.07.2026  09:05\r\n0101\r\n80\r\n00\r\n00\r\n00\r\n00\r\n00\r\n00\r\n00\r\n");
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    arguments.replaceInStrings(QStringLiteral("ABSOLUTE"), m_work.filePath(QStringLiteral("OUT")));
    const Run run = ctl(QStringList{"--device", printer.slavePath()} + arguments);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.err,
             QStringLiteral("vrk740ctl: a name is 1 to 10 letters, digits, - or _, beginning with a letter\n"));
    QVERIFY(run.out.isEmpty());
    // The printer is running and reachable, so the empty transcript shows that the name was
    // refused before anything was sent.
    QVERIFY(printer.transcript().isEmpty());
    QFile::remove(m_work.filePath(QStringLiteral("OUT.NVB")));
}

void TestCtl::nvbSpecialFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("exitCode"); // a missing file is bad usage; one that cannot be read, a failure
    QTest::newRow("FIFO") << "fifo"
                          << "vrk740ctl: Error! ODD.NVB: not a regular file\n"
                          << 1;
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "vrk740ctl: Error! ODD.NVB: not a regular file\n"
                                       << 1;
    QTest::newRow("folder") << "folder"
                            << "vrk740ctl: Error! ODD.NVB: not a regular file\n"
                            << 1;
    QTest::newRow("missing") << "missing"
                             << "vrk740ctl: Error! ODD.NVB: no such file\n"
                             << 2;
}

// What is in the image's place is named; a FIFO never blocks the run.
void TestCtl::nvbSpecialFiles() {
    // Puts something other than a regular file in the image's place. For the row named missing
    // nothing is created.
    QFETCH(QString, kind);
    QFETCH(QString, said);
    const QString path = m_work.filePath(QStringLiteral("NVBI/ODD.NVB"));
    if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    // One of the two calls fits: remove() for the FIFO and for the link, where it takes the link
    // and not /dev/zero, and rmdir() for the folder. The other fails without effect.
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(path);
        QDir().rmdir(path);
    });
    QFETCH(int, exitCode);
    const Run run = ctl({"nvb", "show", "ODD"});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, said);
}

// A name holding terminal escapes and a line end is listed on one line with them shown as escapes.
void TestCtl::nvbListEscapesNames() {
    // The name would set a terminal's title and clear its screen if it were printed as it is. In
    // the output the escape character becomes \x1b and the line end \x0a. The backslash is
    // doubled, so that one from the name cannot be taken for the start of an escape.
    const QString odd = QStringLiteral("\x1b]0;X\x07\x1b[2J\nA\\B");
    writeFile(QStringLiteral("NVBI/") + odd + QStringLiteral(".NVB"), "not an image");
    const auto cleanUp = qScopeGuard([&] { QFile::remove(m_work.filePath(QStringLiteral("NVBI/") + odd + ".NVB")); });
    const Run run = ctl({"nvb", "list"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("\\x1b]0;X\\x07\\x1b[2J\\x0aA\\\\B  File is not Bitimage data.\n"));
}

// Draws black dots on white, one in each column, going down and starting again at the top: with a
// height of 8, column 9 has its dot in row 1. The tool itself then converts the picture, replacing
// an image already stored under the name. The result is the path of the PNG, or an empty string if
// saving or converting failed, which callers check.
QString TestCtl::makeLogo(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < width; ++x)
        image.setPixel(x, x % height, qRgb(0, 0, 0));
    const QString path = m_work.filePath(name + QStringLiteral(".png"));
    if (!image.save(path, "PNG"))
        return {};
    return ctl({"nvb", "convert", path, name}).exitCode == 0 ? path : QString();
}

void TestCtl::exitStatusAndJson_data() {
    QTest::addColumn<QString>("printer"); // none, on (factory items), differs (Code Page 2), off (no device)
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("field"); // a field the document holds

    QTest::newRow("info") << "none" << QStringList{"info"} << 0 << "device";
    QTest::newRow("show") << "none" << QStringList{"show", "shop"} << 0 << "items";
    QTest::newRow("show, missing file") << "none" << QStringList{"show", "NOSUCH"} << 2 << "error";
    QTest::newRow("bad option") << "none" << QStringList{"--fast", "info"} << 2 << "error";
    QTest::newRow("nvb list") << "none" << QStringList{"nvb", "list"} << 0 << "images";
    QTest::newRow("nvb show, missing image") << "none" << QStringList{"nvb", "show", "NOLOGO"} << 2 << "error";
    QTest::newRow("nvb convert, missing picture")
        << "none" << QStringList{"nvb", "convert", "/nonexistent.png", "LOGO"} << 2 << "error";
    QTest::newRow("register") << "on" << QStringList{"register", "shop"} << 0 << "file";
    QTest::newRow("register, printer off") << "off" << QStringList{"register", "shop"} << 1 << "error";
    QTest::newRow("receive") << "on" << QStringList{"receive"} << 0 << "items";
    QTest::newRow("receive, printer off") << "off" << QStringList{"receive"} << 1 << "error";
    // The printer called "on" and the settings file written by the test both have the buzzer off,
    // so they agree.
    QTest::newRow("diff, equal") << "on" << QStringList{"diff"} << 0 << "differences";
    QTest::newRow("diff, differs") << "differs" << QStringList{"diff"} << 3 << "differences";
    QTest::newRow("diff, printer off") << "off" << QStringList{"diff"} << 1 << "error";
    QTest::newRow("apply --check, differs") << "differs" << QStringList{"apply", "--check", "shop"} << 3 << "changed";
    QTest::newRow("apply, printer off") << "off" << QStringList{"apply", "shop"} << 1 << "error";
    QTest::newRow("test-print") << "on" << QStringList{"test-print", "feed"} << 0 << "entry";
    QTest::newRow("test-print, printer off") << "off" << QStringList{"test-print", "feed"} << 1 << "error";
    QTest::newRow("nvb register, printer off") << "off" << QStringList{"nvb", "register", "LOGO"} << 1 << "error";
}

// Every command gives one JSON document whether it succeeds or fails, with the result its exit status says.
void TestCtl::exitStatusAndJson() {
    QFETCH(QString, printer);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, field);
    // Stored as SHOP.K74 but asked for as "shop" in the rows, so the lookup must not depend on
    // case.
    writeFile(QStringLiteral("CmdData/SHOP.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nBuzzer=0\r\n");
    QVERIFY(!makeLogo(QStringLiteral("LOGO"), 16, 8).isEmpty());
    writeFile(QStringLiteral("items.txt"), "16=2\n18=0\n");
    writeFile(QStringLiteral("factory.txt"), "18=0\n");
    SimulatedPrinter simulated;
    QStringList device;
    // A path at which nothing exists stands for a printer that is switched off: opening it fails
    // at once.
    if (printer == QLatin1String("off"))
        device = {"--device", m_work.filePath(QStringLiteral("switched-off"))};
    else if (printer != QLatin1String("none")) {
        const QString items = printer == QLatin1String("on") ? "factory.txt" : "items.txt";
        QVERIFY(simulated.start({QStringLiteral("--items"), m_work.filePath(items)}));
        device = {"--device", simulated.slavePath()};
    }
    // Without a file, diff compares with the settings file's items: the data set's, Buzzer off.
    writeFile(QStringLiteral("VRK740TL.ini"), "VRK740TL\r\n<Command>\r\nCmdBuzzer=0\r\n");

    const Run run = ctl(device + arguments + QStringList{"--json"});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    QJsonParseError error;
    const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(run.out));
    // Indexed by the exit status: 0 completed, 1 failed, 2 error, 3 differs. The word in the
    // document and the status must always tell the same.
    const char* results[] = {"completed", "failed", "error", "differs"};
    QCOMPARE(document.value("result").toString(), QLatin1String(results[exitCode]));
    QVERIFY2(document.contains(field), qPrintable(run.out));
    const bool failed = exitCode == 1 || exitCode == 2;
    // The field must be present for 1 and 2 and absent otherwise. A difference is a result and not
    // an error, so status 3 must come without it.
    QCOMPARE(document.contains("error"), failed);
    if (failed) {
        QVERIFY(!document.value("error").toString().isEmpty());
        if (exitCode == 2)
            QVERIFY2(run.err.startsWith(QLatin1String("vrk740ctl: ")), qPrintable(run.err));
    }
}

void TestCtl::applyRegistersOnlyWhatDiffers() {
    writeFile(QStringLiteral("items.txt"), "16=2\n");
    SimulatedPrinter printer;
    QVERIFY(printer.start({QStringLiteral("--items"), m_work.filePath(QStringLiteral("items.txt"))}));
    // The printer has code page 2 and the buzzer on, the file asks for 3 and off, which makes the
    // two differences expected below. The file is named Chain.k74 and called CHAIN and chain, so
    // neither the name nor its ending may depend on case.
    writeFile(QStringLiteral("CmdData/Chain.k74"), "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\nBuzzer=0\r\n");
    const QStringList device{"--device", printer.slavePath(), "--json"};
    // Reads the transcript anew at each call, so the same expression can be used before and after
    // a run.
    const auto sets = [&printer] { return printer.transcript().filter(QRegularExpression(QStringLiteral("^SET "))); };

    // --check reads only: the printer hears no Set command.
    Run run = ctl(device + QStringList{"apply", "--check", "CHAIN"});
    QVERIFY2(run.exitCode == 3, qPrintable(run.out + run.err));
    QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // With --check, "changed" says what a real run would do. "verified" stays false, since the
    // printer does not hold the file's values.
    QCOMPARE(document.value("changed").toBool(), true);
    QCOMPARE(document.value("verified").toBool(), false);
    QCOMPARE(document.value("differences").toArray().size(), 2);
    QVERIFY(sets().isEmpty());

    run = ctl(device + QStringList{"apply", "chain"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(document.value("result").toString(), QStringLiteral("completed"));
    QCOMPARE(document.value("changed").toBool(), true);
    // True only after the items have been registered and found in the printer.
    QCOMPARE(document.value("verified").toBool(), true);
    QVERIFY(sets().contains(QStringLiteral("SET 0016,3")));
    QVERIFY(sets().contains(QStringLiteral("SET 0018,0")));
    const qsizetype sent = sets().size();

    run = ctl(device + QStringList{"apply", "chain"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QCOMPARE(document.value("changed").toBool(), false);
    QCOMPARE(document.value("verified").toBool(), true);
    QCOMPARE(document.value("differences").toArray(), QJsonArray());
    // The count has not grown: applying the same file again compares, finds nothing and sends no
    // Set command.
    QCOMPARE(sets().size(), sent);
}

void TestCtl::dataFileProblemsAreReported() {
    QByteArray text = "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\nColour=1\r\nBuzzer=7\r\nhello\r\n<Command>\r\n";
    for (int i = 7; i <= 91; ++i)
        text += "\r\n";
    text += "Buzzer=0\r\n"; // line 92: beyond the 90 read after the header
    writeFile(QStringLiteral("CmdData/EDITED.K74"), text);
    const QString path = m_work.filePath(QStringLiteral("CmdData/EDITED.K74"));

    Run run = ctl({"show", "edited"});
    QCOMPARE(run.exitCode, 0);
    const QStringList expected{path + ":3: unknown key COLOUR, ignored",
                               path + ":4: value 7 of Buzzer is out of range (0 or 1, or OFF, ON), ignored",
                               path + ":5: no Key=value line, ignored",
                               path + ":92: past the 90 lines read after the header, ignored"};
    for (const QString& line : expected)
        QVERIFY2(run.err.contains(QStringLiteral("vrk740ctl: ") + line + QLatin1Char('\n')), qPrintable(run.err));
    // Exactly these four messages: the correct line, the <Command> line and the empty lines must
    // cause none.
    QCOMPARE(run.err.count(QLatin1Char('\n')), expected.size());
    // What is applied is what reading takes: the code page, and the buzzer left at its default.
    QVERIFY(run.out.contains(QRegularExpression(QStringLiteral("Code Page +CP860\n"))));
    QVERIFY(run.out.contains(QRegularExpression(QStringLiteral("Buzzer +ON +\\(default\\)\n"))));

    // --strict refuses the file before the printer is touched.
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    run = ctl({"--device", printer.slavePath(), "--strict", "register", "EDITED", "--json"});
    QCOMPARE(run.exitCode, 2);
    const QJsonObject document = QJsonDocument::fromJson(run.out.toUtf8()).object();
    // The same four problems as in the text form, each with its line number, so a script can point
    // to them.
    QCOMPARE(document.value("problems").toArray().size(), 4);
    QCOMPARE(document.value("problems").toArray()[0].toObject().value("line").toInt(), 3);
    QVERIFY(printer.transcript().isEmpty());
}

void TestCtl::nvbRegisterIfChanged() {
    QVERIFY(!makeLogo(QStringLiteral("LOGO"), 16, 8).isEmpty());
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    const QStringList command{"--device", printer.slavePath(), "--json",       "nvb",
                              "register", "--no-print",        "--if-changed", "LOGO"};
    // The same command with --check added. It is used before each real run, so what it announces
    // can be compared with what then happens.
    const QStringList check = command + QStringList{"--check"};
    // --check tells what the run would do and sends nothing.
    Run run = ctl(check);
    // No images have been registered with this printer yet, so everything counts as changed and
    // the status is 3, as for a difference.
    QVERIFY2(run.exitCode == 3, qPrintable(run.out + run.err));
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value("changed").toBool(), true);
    QVERIFY(printer.transcript().isEmpty());

    run = ctl(command);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value("changed").toBool(), true);
    QCOMPARE(printer.transcript().count(QStringLiteral("FSQ 1 2x1")), 1);

    // The same image again: nothing is sent, and --check says so.
    run = ctl(command);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value("changed").toBool(), false);
    // Still one: the second run has compared the image with its record of the first and left the
    // printer alone.
    QCOMPARE(printer.transcript().count(QStringLiteral("FSQ 1 2x1")), 1);
    run = ctl(check);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value("changed").toBool(), false);

    // A changed image goes out again; --check sees the change first.
    QVERIFY(!makeLogo(QStringLiteral("LOGO"), 16, 16).isEmpty());
    run = ctl(check);
    QVERIFY2(run.exitCode == 3, qPrintable(run.out + run.err));
    QCOMPARE(printer.transcript().count(QStringLiteral("FSQ 1 2x2")), 0);
    run = ctl(command);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value("changed").toBool(), true);
    QCOMPARE(printer.transcript().count(QStringLiteral("FSQ 1 2x2")), 1);

    // A damaged file is a bad input file, to --check as to the run, and reaches no printer.
    const qsizetype sent = printer.transcript().size();
    writeFile(QStringLiteral("NVBI/LOGO.NVB"), "not an image\r\n");
    run = ctl(check);
    QVERIFY2(run.exitCode == 2, qPrintable(run.out + run.err));
    run = ctl(command);
    QVERIFY2(run.exitCode == 2, qPrintable(run.out + run.err));
    QCOMPARE(printer.transcript().size(), sent);
}

// A FIFO in the place of the printer's fingerprint holds nothing up: the images go out, and the FIFO stays.
void TestCtl::nvbRegisterIfChangedPastAFifo() {
    QVERIFY(!makeLogo(QStringLiteral("LOGO"), 16, 8).isEmpty());
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    const QString folder = m_work.filePath(QStringLiteral("NVRegistered"));
    QVERIFY(QDir().mkpath(folder));
    // The record's file name is the device path with its special characters percent-encoded, so
    // /dev/pts/4 becomes %2Fdev%2Fpts%2F4, a single name without folders. The test must build it
    // in the same way to put the FIFO in its place.
    const QString fifo = folder + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(printer.slavePath()));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto cleanUp = qScopeGuard([&] { QDir(folder).removeRecursively(); });
    const Run run = ctl({"--device", printer.slavePath(), "nvb", "register", "--no-print", "--if-changed", "LOGO"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The record cannot be kept, which is worth a message but no failure: the images did reach the
    // printer, and the status stays 0.
    QVERIFY(run.err.contains(QLatin1String("vrk740ctl: cannot keep the fingerprint of the registered images")));
    QCOMPARE(printer.transcript().count(QStringLiteral("FSQ 1 2x1")), 1);
    QVERIFY(!QFileInfo(fifo).isFile());
}

// Logos A registered, then logos B cut off by a kill in the middle of FS q: the printer holds neither A nor
// all of B, so A with --if-changed goes out again.
void TestCtl::nvbFingerprintGoneWhenCutOff() {
    QVERIFY(!makeLogo(QStringLiteral("A"), 16, 8).isEmpty());
    QVERIFY(!makeLogo(QStringLiteral("B"), 400, 480).isEmpty());
    const auto removeImages = qScopeGuard([this] {
        for (const char* file : {"NVBI/A.NVB", "NVBI/B.NVB"})
            QFile::remove(m_work.filePath(QString::fromLatin1(file)));
    });
    // All three simulators are reached through this one link, so to the tool they are the same
    // device with the same fingerprint, although each starts with an empty transcript.
    const QString link = m_work.filePath(QStringLiteral("printer"));
    const QStringList registerA{"--device", link, "--json", "nvb", "register", "--no-print", "--if-changed", "A"};
    {
        // The block ends the first simulator before the next one takes over the link.
        SimulatedPrinter printer;
        QVERIFY(printer.start({"--link", link}));
        const Run run = ctl(registerA);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    }
    {
        SimulatedPrinter printer;
        QVERIFY(printer.start({"--link", link, "--busy-after", "1000", "--busy-seconds", "3600"}));
        QProcess process;
        process.start(QStringLiteral(VRK_QUICK_CTL_PATH),
                      {"--workdir", m_work.path(), "--busy-timeout", "3600", "--device", link, "nvb", "register", "B"});
        QTRY_VERIFY_WITH_TIMEOUT(printer.holding(), 60000);
        // kill() cannot be caught, so the tool has no chance to tidy up. The old fingerprint must
        // therefore be gone before the images are sent, not after they fail.
        process.kill();
        QVERIFY(process.waitForFinished(10000));
    }
    SimulatedPrinter printer;
    QVERIFY(printer.start({"--link", link}));
    const Run run = ctl(registerA);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QCOMPARE(QJsonDocument::fromJson(run.out.toUtf8()).object().value("changed").toBool(), true);
    // Entry 0 is the ID request; the image command must follow it, although the last completed
    // registration was of the very same image.
    QCOMPARE(printer.transcript().value(1), QStringLiteral("FSQ 1 2x1"));
}

void TestCtl::nvbShowFitsTheWidth() {
    QVERIFY(!makeLogo(QStringLiteral("WIDE"), 400, 16).isEmpty());
    Run run = ctl({"nvb", "show", "WIDE", "--width", "100"});
    QCOMPARE(run.exitCode, 0);
    QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 400 dots in 100 columns need a reduction to a quarter. The heading must say so, since the
    // picture no longer shows each dot.
    QCOMPARE(lines.takeFirst(), QStringLiteral("WIDE: 400 x 16 dots, shown at 1/4"));
    QCOMPARE(lines.size(), 2); // 16 dots, 4 to a dot, two dots to a line
    for (const QString& line : lines)
        QCOMPARE(line.size(), 100);
    // The diagonal line stays visible when shrunk.
    QVERIFY(!lines[0].trimmed().isEmpty());

    // Without a terminal and without --width the picture keeps every dot.
    run = ctl({"nvb", "show", "WIDE"});
    // Entry 0 is the heading, entry 1 the first line of the picture: 400 characters for 400 dots.
    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(1).size(), 400);
}

// Runs without a GUI application, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(TestCtl)
#include "tst_ctl.moc"
