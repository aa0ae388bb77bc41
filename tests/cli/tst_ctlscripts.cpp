// vrk740ctl as a technician scripts it: output that reads back as a data file, values typed as the window
// shows them, commands that say what they sent, the serial line set for one run, working folders made on
// demand and the log file that tells who changed what.
#include "support/SimulatedPrinter.h"
#include "support/ToolRun.h"
#include "support/WorkFolder.h"

#include <QtTest>
#include <memory>

namespace {

// A file that cannot be opened gives an empty array, just as an empty file does. A check that text
// is present therefore also proves the file exists, while a check that text is absent does not.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output that is not a JSON object comes back as an empty object, and a missing key then reads as
// 0, false, an empty string or an empty array. Expected values other than these prove that the key
// was there.
QJsonObject json(const Run& run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// The lines of a fenced block of the README that follows the marker line.
QString readmeBlock(const QString& marker) {
    // Without the marker the result is a null string, which the caller has to check for, because
    // bash would run an empty script and report success.
    const QString readme = QString::fromUtf8(contents(QStringLiteral(VRK_README_PATH)));
    const qsizetype at = readme.indexOf(marker);
    if (at < 0)
        return {};
    // The search for the line end starts at the opening fence, so a language name after the
    // backquotes is skipped too: "```sh\nfoo\n```" gives "foo\n". The block keeps its last newline
    // and ends just before the closing fence.
    const qsizetype begin = readme.indexOf(QLatin1Char('\n'), readme.indexOf(QLatin1String("```"), at)) + 1;
    return readme.mid(begin, readme.indexOf(QLatin1String("```"), begin) - begin);
}

} // namespace

// Each slot is a case of its own and relies on nothing an earlier one left behind, since init()
// replaces both folders first. A slot ending in _data only fills the table for the slot of the
// same name, which then runs once for each row.
class TestCtlScripts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void readmeScriptRunsAsWritten();
    void receiveOutputReadsBack();
    void unreadableDataFileSaysWhyAndWhere_data();
    void unreadableDataFileSaysWhyAndWhere();
    void receiveToBareNameGoesToCmdData();
    void shownValuesAreAccepted();
    void itemOptionRefusesWhatReadingWouldNot_data();
    void itemOptionRefusesWhatReadingWouldNot();
    void applySaysWhatWasSent();
    void nvbRegisterWithoutSlip_data();
    void nvbRegisterWithoutSlip();
    void workingFolderOnlyWhereUsed();
    void initMakesWorkingFolder();
    void lineOptionsOverTheSettingsFile();
    void lineOptionsTakeTheWindowsValues_data();
    void lineOptionsTakeTheWindowsValues();
    void logTellsWhoChangedWhat();
    void logKeepsEachPrinterApart();
    void quietLeavesOnlyErrors();
    void helpListsEveryItem();
    void bashCompletesFromTheHelp_data();
    void bashCompletesFromTheHelp();
    void simulatorVersionAndPictureFolder();

private:
    // Runs the tool to its end and returns its exit status and both outputs. The default is the
    // program at VRK_QUICK_CTL_PATH; the two cases that go through bash find theirs on PATH
    // instead, in the folder of VRK_CTL_PATH.
    Run ctl(const QStringList& arguments, const QString& program = QStringLiteral(VRK_QUICK_CTL_PATH));
    void writeFile(const QString& name, const QByteArray& text) const;
    // Current directory of the tool's runs and the place where the cases put their input files. It
    // is null until init() has run, so the _data slots must not use it.
    std::unique_ptr<WorkFolder> m_work;
    std::unique_ptr<QTemporaryDir> m_state; // the log files of this case's runs
};

Run TestCtlScripts::ctl(const QStringList& arguments, const QString& program) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The log is kept below this folder. With one of its own, a case can count the log's entries
    // exactly, and its runs neither show up in the log of whoever runs the tests nor read from it.
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_state->path());
    process.setProcessEnvironment(env);
    // Relative names such as logo.png or ./here.K74, and data sets named without a path, are thus
    // looked up in this case's folder without a --workdir option.
    process.setWorkingDirectory(m_work->path());
    return RunTool(process, program, WithPatientReplies(arguments));
}

// Writes the bytes as given, replacing a file of that name. QFile makes no folders, so the folder
// part of the name must exist already. The file is closed on return, so a tool started afterwards
// reads all of it.
void TestCtlScripts::writeFile(const QString& name, const QByteArray& text) const {
    QFile file(m_work->filePath(name));
    // QVERIFY returns from this helper only. The failure is recorded, but the calling case goes on
    // to its next line.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Qt Test calls this before each case and again before each row of a data-driven one. Assigning
// the new objects deletes the folders of the case before. If the check fails, Qt Test skips the
// case itself.
void TestCtlScripts::init() {
    m_work = std::make_unique<WorkFolder>();
    m_state = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid() && m_state->isValid());
}

// The README's script, receive, edit one value in the shown form, apply --check, apply, as it stands, with the
// installed program's build on PATH.
void TestCtlScripts::readmeScriptRunsAsWritten() {
    const QString script = readmeBlock(QStringLiteral("<!-- script: receive, edit, apply -->"));
    // Stops here with the text that was found when the README's marker or block has gone, rather
    // than later on output that an empty script could not give.
    QVERIFY2(script.contains(QLatin1String("apply --check")), qPrintable(script));
    // Item 16 is CodePage and 0 is CP437. Starting from a known value makes the expected change
    // line exact: CP437 -> CP860 is 0 -> 3, seen below as SET 0016,3.
    writeFile(QStringLiteral("items.txt"), "16=0\n");
    SimulatedPrinter printer;
    QVERIFY(printer.start({QStringLiteral("--items"), m_work->filePath(QStringLiteral("items.txt"))}));
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The build's folder goes in front, so that it wins over a vrk740ctl installed on the machine.
    env.insert(QStringLiteral("PATH"),
               QFileInfo(QStringLiteral(VRK_CTL_PATH)).path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    // The pseudo-terminal's path is known only once the simulator runs, so the script gets it from
    // the environment.
    env.insert(QStringLiteral("PRINTER"), printer.slavePath());
    env.insert(QStringLiteral("XDG_STATE_HOME"), m_state->path());
    shell.setProcessEnvironment(env);
    shell.setWorkingDirectory(m_work->path());
    // With -e the script ends at its first failing command and passes that status on; otherwise
    // only the last command would count. Since apply --check exits with 3 when the printer
    // differs, the script has to handle that status itself to get as far as the apply.
    shell.start(QStringLiteral("/bin/bash"), {QStringLiteral("-e"), QStringLiteral("-c"), script});
    QVERIFY(shell.waitForFinished(180000));
    const QString err = QString::fromLocal8Bit(shell.readAllStandardError());
    QVERIFY2(shell.exitCode() == 0, qPrintable(err));
    QVERIFY(
        QString::fromLocal8Bit(shell.readAllStandardOutput()).contains(QLatin1String("  CodePage: CP437 -> CP860\n")));
    QVERIFY(printer.transcript().contains(QStringLiteral("SET 0016,3")));
}

void TestCtlScripts::receiveOutputReadsBack() {
    // 65501 is the stored form of a cut position of -35, as 65536 - 35 = 65501. It checks that a
    // value with the top bit of 16 set survives the way out and back.
    writeFile(QStringLiteral("items.txt"), "16=3\n24=65501\n");
    SimulatedPrinter printer;
    QVERIFY(printer.start({QStringLiteral("--items"), m_work->filePath(QStringLiteral("items.txt"))}));
    const Run received = ctl({"--device", printer.slavePath(), "receive"});
    QCOMPARE(received.exitCode, 0);
    QVERIFY(received.out.startsWith(QLatin1String("VRK740TL  ")));
    // Does what redirecting the output to a file would do. The commands below find it as "redir",
    // without folder or ending and in the other letter case.
    writeFile(QStringLiteral("CmdData/REDIR.K74"), received.out.toUtf8());

    const Run shown = ctl({"--json", "show", "redir"});
    QVERIFY2(shown.exitCode == 0, qPrintable(shown.err));
    QCOMPARE(json(shown).value("items").toObject().value("CodePage").toInt(), 3);
    QCOMPARE(json(shown).value("items").toObject().value("CutAdjust").toInt(), 65501);
    QCOMPARE(json(shown).value("problems").toArray().size(), 0);

    // What the printer holds compares as the same.
    QCOMPARE(ctl({"--device", printer.slavePath(), "diff", "redir"}).exitCode, 0);
}

// Qt Test fills the table before init() makes the working folder for the rows, so the paths hold
// %1 and the case puts the folder in when it runs.
void TestCtlScripts::unreadableDataFileSaysWhyAndWhere_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QByteArray>("content"); // written to CmdData/BAD.K74 when not empty
    QTest::addColumn<QString>("said");
    // The 1 after the path is the number of the offending line. The entries themselves are well
    // formed, so only the header is at fault.
    QTest::newRow("no header") << "bad" << QByteArray("CodePage=3\nBuzzer=0\n")
                               << "vrk740ctl: cannot read the command data file %1/CmdData/BAD.K74:1: no header: a "
                                  "command data file begins with a line starting with VRK740TL\n";
    QTest::newRow("no such file") << "/nonexistent/A.K74" << QByteArray()
                                  << "vrk740ctl: cannot read the command data file /nonexistent/A.K74: no such file\n";
    QTest::newRow("a folder") << "%1/CmdData" << QByteArray()
                              << "vrk740ctl: cannot read the command data file %1/CmdData: not a regular file\n";
}

void TestCtlScripts::unreadableDataFileSaysWhyAndWhere() {
    QFETCH(QString, argument);
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    if (!content.isEmpty())
        writeFile(QStringLiteral("CmdData/BAD.K74"), content);
    // QString::arg leaves a text without %1 as it is and only prints a warning, so the rows "bad"
    // and /nonexistent/A.K74 pass through unchanged.
    const Run run = ctl({"show", argument.arg(m_work->path())});
    // In these cases 2 is the status for an argument or a data file that is refused, 1 for a run
    // that failed at the device or the file system, and 3 for apply --check finding a difference.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(said.arg(m_work->path())), qPrintable(run.err));
}

void TestCtlScripts::receiveToBareNameGoesToCmdData() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    // A data set of that name in another letter case is the one replaced, as Save as replaces it.
    writeFile(QStringLiteral("CmdData/SHOP2.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nBuzzer=0\r\n");
    // The Buzzer line written above is the mark of the old file: it must be gone afterwards. The
    // file reported is the existing SHOP2.K74, not a second one spelt as the command line has it.
    Run run = ctl({"--device", printer.slavePath(), "--json", "receive", "-o", "shop2"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(json(run).value("file").toString(), m_work->filePath(QStringLiteral("CmdData/SHOP2.K74")));
    QCOMPARE(json(run).value("device").toString(), printer.slavePath());
    QVERIFY(!contents(m_work->filePath(QStringLiteral("CmdData/SHOP2.K74"))).contains("Buzzer"));
    QVERIFY(!QFileInfo::exists(m_work->filePath(QStringLiteral("shop2"))));

    // An ending typed in small letters is not doubled but becomes .K74, while the name before it
    // keeps its letters: new.k74 is stored as new.K74.
    run = ctl({"--device", printer.slavePath(), "receive", "-o", "new.k74"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(contents(m_work->filePath(QStringLiteral("CmdData/new.K74"))).startsWith("VRK740TL  "));

    // A name with a slash is a path.
    run = ctl({"--device", printer.slavePath(), "receive", "-o", "./here.K74"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(contents(m_work->filePath(QStringLiteral("here.K74"))).startsWith("VRK740TL  "));
}

// Values typed as the window shows them, in a file and with --item, go out as the numbers stored.
void TestCtlScripts::shownValuesAreAccepted() {
    // Each value here is the text shown for a stored number: CP860 is 3, -35 (-35/144) is 65501
    // and 9,600bps is 3. The SET lines expected below carry those numbers.
    writeFile(QStringLiteral("CmdData/SHOWN.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=CP860\r\n"
                                                   "CutAdjust=-35 (-35/144)\r\nBaudRate=9,600bps\r\n");
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    // The two items given on the command line go out together with those of the file. "off" in
    // small letters is taken for the OFF that the output shows.
    const Run run = ctl({"--device", printer.slavePath(), "--strict", "register", "shown", "--item", "Buzzer=off",
                         "--item", "FontSelect=9 x 9"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList sent = printer.transcript();
    // QStringList::contains compares whole entries, so SET 0018,0 is not satisfied by a longer
    // number that begins the same way.
    for (const char* set : {"SET 0016,3", "SET 0024,65501", "SET 0037,3", "SET 0018,0", "SET 0008,0"})
        QVERIFY2(sent.contains(QString::fromLatin1(set)), set);
}

void TestCtlScripts::itemOptionRefusesWhatReadingWouldNot_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("unknown key") << "Colour=1";
    // A label the catalogue has but reading does not accept. helpListsEveryItem() checks that the
    // help does not offer it either.
    QTest::newRow("entry reading does not take") << "CodePage=User(Space)";
    QTest::newRow("cut position below the list") << "CutAdjust=-1000";
    QTest::newRow("no equals sign") << "CodePage";
}

void TestCtlScripts::itemOptionRefusesWhatReadingWouldNot() {
    QFETCH(QString, item);
    // The printer is there and would answer, so an empty transcript shows that the item was
    // refused before anything was sent, not that the line was dead.
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    const Run run = ctl({"--device", printer.slavePath(), "register", "--item", item});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(QLatin1String("vrk740ctl: --item")), qPrintable(run.err));
    QVERIFY(printer.transcript().isEmpty());
}

void TestCtlScripts::applySaysWhatWasSent() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    // Both values differ from what a freshly started simulator holds, CP437 and ON, which gives
    // the two changes. The other 26 items are sent with the values they already have.
    writeFile(QStringLiteral("CmdData/CHAIN.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\nBuzzer=0\r\n");
    Run run = ctl({"--device", printer.slavePath(), "apply", "chain"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QLatin1String("Registered all 28 items (a registration sends the whole set); 2 "
                                            "changed:\n  CodePage: CP437 -> CP860\n  Buzzer: ON -> OFF\n")),
             qPrintable(run.out));
    // One SET line for each item of the catalogue. A new item changes this number, the one in the
    // message above, the JSON count below and both counts in helpListsEveryItem().
    QCOMPARE(printer.transcript().filter(QRegularExpression(QStringLiteral("^SET "))).size(), 28);

    // In JSON the keys sent; nothing is sent when nothing differs.
    run = ctl({"--device", printer.slavePath(), "--json", "apply", "chain", "--item", "Buzzer=1"});
    // The first apply left the printer as the file has it, with the buzzer off. Only because
    // --item overrides the file's Buzzer=0 is there a difference now, and that one item again
    // sends all 28.
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(json(run).value("sent").toArray().size(), 28);
    QCOMPARE(json(run).value("sent").toArray().first().toString(), QStringLiteral("CommandType"));
    // The same command once more. The printer now holds the file's values and the override, so
    // there is nothing left to send.
    run = ctl({"--device", printer.slavePath(), "--json", "apply", "chain", "--item", "Buzzer=1"});
    QCOMPARE(json(run).value("sent").toArray(), QJsonArray());
    QCOMPARE(json(run).value("changed").toBool(), false);
}

void TestCtlScripts::nvbRegisterWithoutSlip_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("slip");
    QTest::addColumn<bool>("printed");
    QTest::newRow("printed") << QStringList{} << 0 << false << true;
    QTest::newRow("not printed: the slip") << QStringList{"--no-print"} << 0 << true << false;
    QTest::newRow("neither") << QStringList{"--no-print", "--no-slip"} << 0 << false << false;
    QTest::newRow("no slip without --no-print") << QStringList{"--no-slip"} << 2 << false << false;
}

void TestCtlScripts::nvbRegisterWithoutSlip() {
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(bool, slip);
    QFETCH(bool, printed);
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QVERIFY(picture.save(m_work->filePath(QStringLiteral("logo.png")), "PNG"));
    // Registration takes the converted data by its name, LOGO, not the PNG, so the conversion has
    // to come first.
    QCOMPARE(ctl({"nvb", "convert", "logo.png", "LOGO"}).exitCode, 0);
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    const Run run = ctl(QStringList{"--device", printer.slavePath(), "--json", "nvb", "register", "LOGO"} + options);
    QCOMPARE(run.exitCode, exitCode);
    const QStringList transcript = printer.transcript();
    // The transcript gives printed text as upper-case hex digits, so the expected words are turned
    // into the same form: "Com" becomes 436F6D.
    const QString slipText =
        QStringLiteral("TEXT ") + QString::fromLatin1(QByteArray("Completed Reg. NVBI Data").toHex().toUpper());
    // Both sides are booleans, so each row checks that the slip is there when wanted and also that
    // it is missing when not.
    QCOMPARE(!transcript.filter(QRegularExpression(QStringLiteral("^") + slipText)).isEmpty(), slip);
    QCOMPARE(transcript.filter(QRegularExpression(QStringLiteral("^FSP "))).size(), printed ? 1 : 0);
    // The refused row must not have reached the printer at all. It also has to leave here, because
    // last() below needs a list that is not empty.
    if (exitCode != 0) {
        QVERIFY(transcript.isEmpty());
        return;
    }
    QCOMPARE(json(run).value("slip").toBool(), slip);
    // Nothing reaches the paper after the image when neither is wanted: only the printer-ID request that proves
    // the printer took it.
    QCOMPARE(transcript.last(), QStringLiteral("ID"));
    // With neither slip nor print the FSQ entry stands directly before the final ID; in the other
    // rows something else comes between them. value() gives an empty string, not an assertion,
    // when the transcript is too short.
    QCOMPARE(transcript.value(transcript.size() - 2).startsWith(QLatin1String("FSQ ")), !slip && !printed);
}

// info, show of a path, init and log run outside a working folder; commands that use one still refuse,
// and their hint says how to make one.
void TestCtlScripts::workingFolderOnlyWhereUsed() {
    // An empty folder without NVBI or CmdData, so it does not count as a working folder.
    QTemporaryDir elsewhere;
    // Written beside CmdData, not into it, so that only the full path leads to it.
    writeFile(QStringLiteral("SHOP.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\n");
    const QString shop = m_work->filePath(QStringLiteral("SHOP.K74"));
    for (const QStringList& arguments :
         {QStringList{"info"}, QStringList{"show", shop}, QStringList{"log"}, QStringList{"--version"}}) {
        // --workdir goes in front of each command, since the process itself still starts in the
        // valid working folder of this case.
        const Run run = ctl(QStringList{"--workdir", elsewhere.path()} + arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(arguments.join(QLatin1Char(' ')) + QLatin1Char('\n') + run.err));
    }
    // A bare name is looked up in the working folder's CmdData, so this show is refused where the
    // one with a full path was not.
    Run run = ctl({"--workdir", elsewhere.path(), "show", "shop"});
    QCOMPARE(run.exitCode, 2);
    run = ctl({"--workdir", elsewhere.path(), "register"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(QLatin1String("make one with vrk740ctl init [DIR]")), qPrintable(run.err));
}

void TestCtlScripts::initMakesWorkingFolder() {
    QTemporaryDir parent;
    // Neither part of shop/work exists yet, so init has to make the parent folder as well.
    const QString dir = parent.filePath(QStringLiteral("shop/work"));
    Run run = ctl({"init", dir});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    for (const char* marker : {"NVBI/Dummy", "CmdData/Dummy"})
        QVERIFY(QFileInfo(dir + QLatin1Char('/') + QLatin1String(marker)).isFile());
    // nvb list runs in the new folder, which shows that the tool itself accepts what init made.
    QCOMPARE(ctl({"--workdir", dir, "nvb", "list"}).exitCode, 0);

    // A data folder there in another letter case is kept, with what it holds.
    const QString other = parent.filePath(QStringLiteral("other"));
    QVERIFY(QDir().mkpath(other + QStringLiteral("/cmddata")));
    QFile kept(other + QStringLiteral("/cmddata/KEPT.K74"));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();
    run = ctl({"--workdir", other, "init"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Two entries and no more: a second CmdData beside cmddata would make three.
    QStringList folders = QDir(other).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // QDir sorts without regard to letter case by default, which would put cmddata first. This
    // sort goes by character code, where capitals come before small letters, so NVBI leads.
    folders.sort();
    QCOMPARE(folders, (QStringList{"NVBI", "cmddata"}));
    QVERIFY(QFileInfo::exists(other + QStringLiteral("/cmddata/Dummy")) && kept.exists());

    // A folder that cannot be made is a failure with its reason.
    run = ctl({"init", QStringLiteral("/proc/vrk740")});
    // The kernel lets nobody make folders in /proc, not even root, so this fails whatever account
    // runs the tests.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QLatin1String("vrk740ctl: cannot make /proc/vrk740 a working folder")),
             qPrintable(run.err));
}

// The line options change the run's serial settings, not the settings file.
void TestCtlScripts::lineOptionsOverTheSettingsFile() {
    QVERIFY(m_work->writeSettings("VRK740TL    01.Jan.2026  10:00:00\r\n<Interface>\r\nInterface=Serial\r\n"
                                  "COMBaud=4800\r\n"));
    Run run = ctl({"--json", "info"});
    // The run without options shows that the settings file is read. Only then does 9600bps in the
    // next run prove that the option overrides it.
    QCOMPARE(json(run).value("summary").toArray().at(1).toString(), QStringLiteral("4800bps"));
    run = ctl({"--json", "--baud", "9600", "--parity=even", "--data-bits", "7", "--stop-bits", "2", "--flow",
               "XON/XOFF", "info"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(json(run).value("summary").toArray().at(1).toString(), QStringLiteral("9600bps"));
    // The four settings in one word: E for even parity, 7 data bits, 2 stop bits and X for
    // XON/XOFF. Each was given as an option above, in both the spaced and the = form.
    QCOMPARE(json(run).value("summary").toArray().at(2).toString(), QStringLiteral("E72X"));
    QVERIFY(contents(m_work->settings()).contains("COMBaud=4800"));

    // The printer at 9600 baud over its serial line (a pseudo-terminal takes any speed).
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    run = ctl({"--device", printer.slavePath(), "--baud", "9600", "register"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The registration ends with END, and the ID request after it has the printer confirm that it
    // got that far.
    QCOMPARE(printer.transcript().mid(printer.transcript().size() - 2), (QStringList{"END", "ID"}));
}

// The first two texts end in a newline and so fix the whole message. The others stop earlier and
// fix only its beginning.
void TestCtlScripts::lineOptionsTakeTheWindowsValues_data() {
    QTest::addColumn<QStringList>("option");
    QTest::addColumn<QString>("said");
    QTest::newRow("a speed the window does not offer")
        << QStringList{"--baud", "38400"}
        << "vrk740ctl: --baud takes 1200, 2400, 4800, 9600 or 19200 (the choices of Set > Interface)\n";
    QTest::newRow("mark parity") << QStringList{"--parity", "mark"}
                                 << "vrk740ctl: --parity takes none, odd or even (the choices of Set > Interface)\n";
    QTest::newRow("5 data bits") << QStringList{"--data-bits", "5"} << "vrk740ctl: --data-bits takes 7 or 8";
    QTest::newRow("1.5 stop bits") << QStringList{"--stop-bits", "1.5"} << "vrk740ctl: --stop-bits takes 1 or 2";
    QTest::newRow("RTS/CTS") << QStringList{"--flow", "rts/cts"} << "vrk740ctl: --flow takes dtr/dsr or xon/xoff";
}

void TestCtlScripts::lineOptionsTakeTheWindowsValues() {
    QFETCH(QStringList, option);
    QFETCH(QString, said);
    // info needs no printer, so status 2 can come only from the option.
    const Run run = ctl(option + QStringList{"info"});
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith(said), qPrintable(run.err));
}

void TestCtlScripts::logTellsWhoChangedWhat() {
    SimulatedPrinter printer, other;
    QVERIFY(printer.start());
    QVERIFY(other.start());
    writeFile(QStringLiteral("CmdData/CHAIN.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\n");
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QVERIFY(picture.save(m_work->filePath(QStringLiteral("logo.png")), "PNG"));
    QCOMPARE(ctl({"nvb", "convert", "logo.png", "LOGO"}).exitCode, 0);
    // The order of these runs decides the indexes used below: for this printer, runs[0] is the
    // apply, runs[1] the registration of LOGO and runs[2] the one that was skipped.
    QCOMPARE(ctl({"--device", printer.slavePath(), "apply", "chain"}).exitCode, 0);
    QCOMPARE(ctl({"--device", printer.slavePath(), "nvb", "register", "--no-print", "--no-slip", "LOGO"}).exitCode, 0);
    // LOGO was registered by the run before and has not changed since, so --if-changed leaves it
    // alone and still exits with 0.
    QCOMPARE(ctl({"--device", printer.slavePath(), "nvb", "register", "--if-changed", "--no-print", "LOGO"}).exitCode,
             0);
    // This second printer is fresh and holds CP437, so the check finds a difference. It gives the
    // log a run whose status is neither success nor failure.
    QCOMPARE(ctl({"--device", other.slavePath(), "apply", "--check", "chain"}).exitCode, 3);
    const QString gone = m_work->filePath(QStringLiteral("switched-off"));
    QCOMPARE(ctl({"--device", gone, "register"}).exitCode, 1);

    Run run = ctl({"--json", "log", "--device", printer.slavePath()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QJsonArray runs = json(run).value("runs").toArray();
    // The convert run, the check on the other printer and the run on the missing device are left
    // out by --device.
    QCOMPARE(runs.size(), 3);
    for (const QJsonValue& entry : runs)
        QCOMPARE(entry.toObject().value("device").toString(), printer.slavePath());
    QCOMPARE(runs[0].toObject().value("changes").toArray(), QJsonArray{QStringLiteral("CodePage: CP437 -> CP860")});
    QCOMPARE(runs[0].toObject().value("result").toString(), QStringLiteral("completed"));
    QCOMPARE(runs[0].toObject().value("exitStatus").toInt(), 0);
    QCOMPARE(runs[0].toObject().value("reason").toString(), QString());
    QCOMPARE(runs[1].toObject().value("logos").toArray(), QJsonArray{QStringLiteral("LOGO")});
    // The skipped registration says so, and that it sent nothing.
    QCOMPARE(runs[2].toObject().value("logos").toArray(), QJsonArray());
    QVERIFY(runs[2].toObject().value("command").toString().contains(QLatin1String("--if-changed")));

    run = ctl({"log", "--device", other.slavePath()});
    QVERIFY2(run.out.contains(QLatin1String("apply --check chain\n  device: ") + other.slavePath() +
                              QLatin1String("\n  result: differs, exit status 3\n")),
             qPrintable(run.out));
    // A failed run ends with why, as its document's error said it.
    run = ctl({"log", "--device", gone});
    QVERIFY2(run.out.contains(QLatin1String("\n  result: failed, exit status 1 (") + gone +
                              QLatin1String(": No such file or directory)\n")),
             qPrintable(run.out));
    // No run can have started tomorrow, so the list is empty whatever was logged above.
    run = ctl({"--json", "log", "--since", QDate::currentDate().addDays(1).toString(Qt::ISODate)});
    QCOMPARE(json(run).value("runs").toArray(), QJsonArray());
    QCOMPARE(ctl({"log", "--since", "yesterday"}).exitCode, 2);
}

// Several printers at once share one process, yet each printer's run stands apart in the log: its own
// command line, device and result.
void TestCtlScripts::logKeepsEachPrinterApart() {
    SimulatedPrinter first, second, wrong;
    QVERIFY(first.start());
    QVERIFY(second.start());
    // This printer answers with another ID, so --check-id refuses it while the other two are
    // registered. One refusal is enough for the whole command to exit with 1.
    QVERIFY(wrong.start({QStringLiteral("--id"), QStringLiteral("58")}));
    QCOMPARE(ctl({"--reply-timeout", "4000", "--check-id", "--device", first.slavePath(), "--device",
                  second.slavePath(), "--device", wrong.slavePath(), "register"})
                 .exitCode,
             1);

    const QJsonArray runs = json(ctl({"--json", "log"})).value("runs").toArray();
    QCOMPARE(runs.size(), 3);
    QSet<qint64> processes;
    for (const SimulatedPrinter* printer : {&first, &second, &wrong}) {
        // The printers are served at the same time, so the order of their entries is not fixed and
        // each one is looked up by its device.
        const auto run = std::find_if(runs.begin(), runs.end(), [printer](const QJsonValue& entry) {
            return entry.toObject().value("device").toString() == printer->slavePath();
        });
        QVERIFY2(run != runs.end(), qPrintable(printer->slavePath()));
        const QJsonObject entry = run->toObject();
        // The recorded line is not the typed one: the options come first, then the command, then
        // only the device this entry is about. The reply timeout is given explicitly above and
        // appears here in full.
        QCOMPARE(entry.value("command").toString(),
                 QStringLiteral("--reply-timeout 4000 --check-id register --device ") + printer->slavePath());
        const bool refused = printer == &wrong;
        QCOMPARE(entry.value("result").toString(), refused ? QStringLiteral("failed") : QStringLiteral("completed"));
        QCOMPARE(entry.value("exitStatus").toInt(), refused ? 1 : 0);
        QCOMPARE(entry.value("program").toString(), QStringLiteral("vrk740ctl"));
        // A number, as a script compares it, and the start with its offset from UTC.
        QVERIFY(entry.value("pid").isDouble());
        processes.insert(qint64(entry.value("pid").toDouble()));
        // Qt reads an ISO time without an offset as local time. Text that is no date at all gives
        // an invalid QDateTime, which reports local time too, so both fail here.
        QVERIFY2(QDateTime::fromString(entry.value("start").toString(), Qt::ISODate).timeSpec() != Qt::LocalTime,
                 qPrintable(entry.value("start").toString()));
    }
    QCOMPARE(processes.size(), 3);
}

void TestCtlScripts::quietLeavesOnlyErrors() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    Run run = ctl({"--device", printer.slavePath(), "-q", "register"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    // The log file still has every line.
    run = ctl({"--json", "log"});
    // One entry, the registration: the log command does not list itself.
    QCOMPARE(json(run).value("runs").toArray().size(), 1);

    run = ctl({"--device", m_work->filePath(QStringLiteral("ttyGone")), "--quiet", "receive"});
    QCOMPARE(run.exitCode, 1);
    // Without this check, a run that said nothing would pass the loop below, which then has no
    // lines to look at.
    QVERIFY(!run.err.isEmpty());
    for (const QString& line : run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith(QLatin1String("vrk740ctl: ")), qPrintable(run.err));
}

// The item list of the help and the data file's manual page come from the catalogue: every key, its code
// and its values.
void TestCtlScripts::helpListsEveryItem() {
    const Run run = ctl({"help", "items"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.contains(QLatin1String("  CodePage        code 16, Code Page, default CP437\n")));
    QVERIFY(run.out.contains(QLatin1String("0 CP437, 1 Katakana, 2 CP850, 3 CP860,")));
    QVERIFY(!run.out.contains(QLatin1String("User(Space)")));
    // MultilineOption makes ^ match at the start of each line, not just of the whole text, so this
    // counts the item lines.
    QCOMPARE(
        run.out.count(QRegularExpression(QStringLiteral("^  \\w+ +code +\\d+, "), QRegularExpression::MultilineOption)),
        28);
    // The page as the package build writes it.
    const QString pagePath = m_state->filePath(QStringLiteral("vrk740-data.5"));
    // execute() waits for the program and returns a negative number when it cannot start or
    // crashes, so 0 also proves that the page generator is there.
    QCOMPARE(QProcess::execute(QStringLiteral(VRK_DATAPAGE_PATH), {pagePath}), 0);
    const QString page = QString::fromUtf8(contents(pagePath));
    QVERIFY(page.startsWith(QLatin1String(".TH VRK740\\-DATA 5")));
    QCOMPARE(
        page.count(QRegularExpression(QStringLiteral("^\\.B \\w+\\nCode \\d+, "), QRegularExpression::MultilineOption)),
        28);
    QVERIFY(page.contains(QLatin1String(".B CodePage\nCode 16, \\(lqCode Page\\(rq in the window; default CP437\n.br\n"
                                        "Values: 0 CP437, 1 Katakana,")));
}

// The offers are compared as a whole, order included, so an extra one fails as well. An empty last
// word stands for pressing Tab after a space and has to bring all the choices.
void TestCtlScripts::bashCompletesFromTheHelp_data() {
    QTest::addColumn<QStringList>("words"); // the last one is completed
    QTest::addColumn<QStringList>("offered");
    QTest::newRow("command") << QStringList{"ap"} << QStringList{"apply"};
    QTest::newRow("option") << QStringList{"--ba"} << QStringList{"--baud"};
    QTest::newRow("the window's speeds") << QStringList{"--baud", ""}
                                         << QStringList{"1200", "2400", "4800", "9600", "19200"};
    QTest::newRow("flow control") << QStringList{"--flow", "x"} << QStringList{"xon/xoff"};
    QTest::newRow("nvb action") << QStringList{"nvb", "re"} << QStringList{"register"};
    QTest::newRow("help topic") << QStringList{"help", "it"} << QStringList{"items"};
    QTest::newRow("data file after the command") << QStringList{"apply", "CmdData/Du"} << QStringList{"CmdData/Dummy"};
}

void TestCtlScripts::bashCompletesFromTheHelp() {
    QFETCH(QStringList, words);
    QFETCH(QStringList, offered);
    // bash normally fills COMP_WORDS and COMP_CWORD itself before it calls a completion function.
    // Here they are set by hand, with the command's name as element 0.
    QStringList quoted{QStringLiteral("vrk740ctl")};
    // The quotes keep an empty word as an element of the array. A word in the table must therefore
    // not contain a single quote itself.
    for (const QString& word : words)
        quoted << QLatin1Char('\'') + word + QLatin1Char('\'');
    // As the name is element 0, the index of the last word equals the number of words: nvb re
    // gives (vrk740ctl 'nvb' 're') and COMP_CWORD=2.
    const QString script = QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _vrk740ctl; "
                                          "printf '%s\\n' \"${COMPREPLY[@]}\"")
                               .arg(QStringLiteral(VRK_COMPLETION_PATH), quoted.join(QLatin1Char(' ')))
                               .arg(words.size());
    QProcess shell;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The completion takes its choices from the program's help, so the program has to be found on
    // PATH.
    env.insert(QStringLiteral("PATH"),
               QFileInfo(QStringLiteral(VRK_CTL_PATH)).path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    shell.setProcessEnvironment(env);
    // CmdData/Dummy is completed relative to this folder, which holds that file.
    shell.setWorkingDirectory(m_work->path());
    shell.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), script});
    QVERIFY(shell.waitForFinished(30000));
    // printf prints one blank line when COMPREPLY is empty; skipping empty parts turns that into
    // an empty list.
    QCOMPARE(QString::fromLocal8Bit(shell.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             offered);
}

void TestCtlScripts::simulatorVersionAndPictureFolder() {
    QProcess sim;
    sim.start(SimulatedPrinter::executable(), {QStringLiteral("--version")});
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), 0);
    QCOMPARE(sim.readAllStandardOutput(), QByteArray("vrk740-sim 1.2\n"));

    // A picture folder that is not there is refused before the printer starts, not left empty.
    sim.start(SimulatedPrinter::executable(), {QStringLiteral("--nv-png-dir"), m_work->filePath(QStringLiteral("nv"))});
    // A simulator that ignored the missing folder and was still running after ten seconds would
    // fail here.
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), 2);
    QCOMPARE(QString::fromLocal8Bit(sim.readAllStandardError()),
             QStringLiteral("vrk740-sim: --nv-png-dir %1: No such file or directory\n")
                 .arg(m_work->filePath(QStringLiteral("nv"))));
    QVERIFY(sim.readAllStandardOutput().isEmpty());
}

// Makes a QCoreApplication, so the cases run without a display; QImage needs no more than that.
// The include after it brings in moc's output, which a Q_OBJECT class defined in a .cpp file
// needs.
QTEST_GUILESS_MAIN(TestCtlScripts)
#include "tst_ctlscripts.moc"
