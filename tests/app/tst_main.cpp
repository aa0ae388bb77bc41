/*
 * Starts the whole main window in a temporary work folder and checks it as a user meets it:
 * start-up, menus, languages, settings kept between runs, registration and reception, closing in
 * mid-operation, focus and shortcuts. Started runs the start-up and offers the window, the
 * scripted prompts, the recorded waits and the `ended` flag; tests that need the lock file or a
 * close during start-up build the window and the Application by hand. Answers and timers have to
 * be set up before the click that needs them, as clicks block until the operation or dialog is
 * over. Printer tests name a simulated printer in the settings file before the window starts.
 */
#include "app/Application.h"
#include "app/DlgTitle.h"
#include "app/Main.h"
#include "base/Waits.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemPages.h"
#include "link/DlgIF.h"
#include "nvimage/NvRegistration.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "support/FindChild.h"
#include "support/RecordingClock.h"
#include "support/ScriptedPrompts.h"
#include "support/SimulatedPrinter.h"
#include "support/StartedWindow.h"
#include "support/WorkFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Centred within a window frame's width.
bool centred(const QWidget& window) {
    // Adds the horizontal and the vertical distance of the two centres: 3 pixels aside and 5 down
    // make 8 and still pass, 5 and 4 make 9 and do not.
    return (window.frameGeometry().center() - window.screen()->availableGeometry().center()).manhattanLength() <= 8;
}

// The item list that has the focus (a list that takes typing passes it to its text box).
QComboBox* focusedList() {
    // Null when nothing has the focus, and also when the focus is on a widget that is neither a
    // list nor directly inside one, since qobject_cast then gives null.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    if (auto* list = qobject_cast<QComboBox*>(focus))
        return list;
    return qobject_cast<QComboBox*>(focus->parentWidget());
}

// The started window, active as a user sees it, so that keys reach it.
bool activate(Started& s) {
    // Activation is up to the window system and comes later, so the result has to be waited for;
    // false means that it did not come in time.
    s.window.activateWindow();
    return QTest::qWaitForWindowActive(&s.window);
}

} // namespace

class TestMain : public QObject {
    Q_OBJECT
private slots:
    void startUpLogAndLayout();
    void specialModeFromTheCommandLine_data();
    void specialModeFromTheCommandLine();
    void missingMarkerIsSystemError_data();
    void missingMarkerIsSystemError();
    void secondInstanceEndsSilently();
    void lockThatCannotBeTakenStopsWithMessage();
    void failedSettingsWriteAtExitIsShown();
    void pagesAndCommandType();
    void typedNumberKeepsTheEntries_data();
    void typedNumberKeepsTheEntries();
    void clearDataUsesBaseModelChosen();
    void menuOptionsLog();
    void languageSwitch();
    void noJapaneseFontKeepsEnglish();
    void exitWritesSettingsThatRestoreTheState();
    void interfaceInfo_data();
    void interfaceInfo();
    void registerAndReceiveFromTheWindow_data();
    void registerAndReceiveFromTheWindow();
    void silentPrinterChangesNoItem();
    void interfaceAndVersionWindows();
    void closeDuringOperationStopsItThenSaves();
    void closeDuringNvRegistration_data();
    void closeDuringNvRegistration();
    void exitDuringStartUpEndsWithoutSaving();
    void nvBitImageWindow();
    void windowsOpenCentredOnTheScreen();
    void tabOrderFollowsTheLayout_data();
    void tabOrderFollowsTheLayout();
    void menuShortcutsInTypedLists_data();
    void menuShortcutsInTypedLists();
};

// Compares the complete log and the complete list of waits, so an added, missing or moved start-up
// line or pause fails here.
void TestMain::startUpLogAndLayout() {
    WorkFolder folder;
    Started s(folder);
    QVERIFY(s.loaded);
    QVERIFY(!s.window.state().Initializing);
    QCOMPARE(s.window.windowTitle(), QStringLiteral("Customization for VR-K740   Version 1.02"));
    const QStringList expected{
        QStringLiteral("WinIO Initialization  Result=False"), QStringLiteral("Initializing Program..."),
        QStringLiteral("English >> Times New Roman"),         QStringLiteral("Selected Font >> Times New Roman"),
        QStringLiteral("View Command Setting data."),         QStringLiteral("End of Initialization")};
    QCOMPARE(s.messages(), expected);
    // The title window's first second, the wait after the folder check, then one per later line.
    QCOMPARE(s.clock.waits(), (QStringList{"TitleFirst 1000 (eyes)", "TitleFolder 1000 (eyes)", "TitleStep 300 (eyes)",
                                           "TitleStep 300 (eyes)", "TitleStep 300 (eyes)"}));
    QVERIFY(child<QGroupBox>(&s.window, "FraMode")->isVisible());
    QVERIFY(!child<QGroupBox>(&s.window, "FraMechanism")->isVisible());
    // This list can be used in special mode only, which was not asked for here.
    QVERIFY(!s.list(ItemCode::TwoWayPrint)->isEnabled());
    QCOMPARE(s.list(ItemCode::CutPosition)->count(), 71);
    // The middle of the 71 entries, with 35 before it and 35 after it.
    QCOMPARE(s.list(ItemCode::CutPosition)->currentIndex(), 35);
    QCOMPARE(s.list(ItemCode::Buzzer)->currentText(), QStringLiteral(" ON"));
    QCOMPARE(child<QLabel>(&s.window, "LblComment_1")->toolTip(), QStringLiteral("Code=5"));
    // The captions the window was designed with, until a language switch.
    QCOMPARE(child<QLabel>(&s.window, "LblComment_1")->text(), QStringLiteral("Command Type"));
    QCOMPARE(s.action("MnuSetNVBI")->text(), QStringLiteral("&NV Bit image ..."));
    QCOMPARE(s.action("MnuSetPrnID")->text(), QStringLiteral("&Check PrinterID"));
    QCOMPARE(child<QPushButton>(&s.window, "CmdReg")->geometry(), QRect(472, 200, 153, 49));
    QVERIFY(!child<QLabel>(&s.window, "LblProgress")->isVisible());
    QVERIFY(s.action("MnuSetBeforeRegMsg")->isChecked());
    // No Japanese font was handed to Started, so the switch to Japanese cannot be chosen, and the
    // entry for the language already in use is hidden.
    QVERIFY(!s.action("MnuViewJapanese")->isEnabled());
    QVERIFY(!s.action("MnuViewEnglish")->isVisible());
}

void TestMain::specialModeFromTheCommandLine_data() {
    QTest::addColumn<bool>("special");
    QTest::newRow("special mode") << true;
    QTest::newRow("normal mode") << false;
}

void TestMain::specialModeFromTheCommandLine() {
    QFETCH(bool, special);
    WorkFolder folder;
    Started s(folder, special);
    QCOMPARE(s.window.state().SpecialMode, special);
    // Compared with the flag itself, so the normal row also proves that the line is absent.
    QCOMPARE(s.messages().contains(QStringLiteral("(Special Mode)")), special);
    QCOMPARE(s.list(ItemCode::TwoWayPrint)->isEnabled(), special);
}

void TestMain::missingMarkerIsSystemError_data() {
    QTest::addColumn<bool>("folders");
    QTest::addColumn<QStringList>("problems");
    // %1 stands for the work folder, whose path is known only once the test has made it.
    QTest::newRow("no data folders") << false << QStringList{"No folder NVBI in %1", "No folder CmdData in %1"};
    QTest::newRow("no markers") << true
                                << QStringList{"No marker file Dummy in %1/NVBI", "No marker file Dummy in %1/CmdData"};
}

void TestMain::missingMarkerIsSystemError() {
    QFETCH(bool, folders);
    QFETCH(QStringList, problems);
    // false makes the folder without its marker files; the row without folders then removes both
    // data folders as well.
    WorkFolder folder(false);
    if (!folders)
        for (const char* name : {"NVBI", "CmdData"})
            QVERIFY(QDir(folder.filePath(QString::fromLatin1(name))).removeRecursively());
    for (QString& problem : problems)
        problem = problem.arg(folder.path());
    folder.writeSettings("VRK740TL\r\nCheckPrinterID=ON\r\n");
    // Kept from before the start and compared at the end: a start that fails must leave the
    // settings file byte for byte as it was.
    const QByteArray before = [&] {
        QFile f(folder.settings());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Started s(folder);
    QVERIFY(!s.loaded);
    QVERIFY(s.ended);
    // Which folder or marker is missing and where the tool looked, in the log and in the box.
    QCOMPARE(s.messages().mid(s.messages().size() - 3), QStringList{"End of Initialization"} + problems);
    QCOMPARE(s.prompts.titles(), QStringList{QStringLiteral("SYSTEM ERROR!")});
    // The folder named in the box is built by the same rule here: XDG_DATA_HOME when it is set,
    // otherwise .local/share in the home folder.
    QCOMPARE(s.prompts.shown().first().text,
             QStringLiteral("SYSTEM ERROR!!  Please check the environment of the software.\r\n\r\n") +
                 problems.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\n\r\nThe tool works in the folder it is started in. The menu entry starts it in ") +
                 qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share")) +
                 QStringLiteral("/vrk740-customizer and prepares that folder."));
    QFile f(folder.settings());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
}

void TestMain::secondInstanceEndsSilently() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(folder);
    QLockFile running(folder + QStringLiteral("/vrk740-customizer.lock"));
    // The test itself plays the first instance by holding the lock file. The 0 means that it does
    // not wait if a real one is running.
    QVERIFY(running.tryLock(0));
    WorkFolder work;
    ScriptedPrompts prompts;
    RecordingClock clock;
    Main window(prompts, clock);
    Application application(window, prompts, clock);
    bool ended = false;
    window.setEndProcess([&] { ended = true; });
    // With true as the last value Form_Load looks at the lock file, so it has to give up here
    // before it logs, asks or writes anything.
    QVERIFY(!application.Form_Load({{}, work.path(), {}, true}));
    QVERIFY(ended);
    QVERIFY(prompts.shown().isEmpty());
    QVERIFY(!QFile::exists(work.settings()));
    QVERIFY(window.log().messages().isEmpty());
}

void TestMain::lockThatCannotBeTakenStopsWithMessage() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString lock = folder + QStringLiteral("/vrk740-customizer.lock");
    // A folder with the name of the lock file: the lock cannot be made, although no other instance
    // holds it. Unlike a second instance, this has to be told to the user.
    QVERIFY(QDir().mkpath(lock));
    WorkFolder work;
    ScriptedPrompts prompts;
    RecordingClock clock;
    Main window(prompts, clock);
    Application application(window, prompts, clock);
    window.setEndProcess([] {});
    const bool loaded = application.Form_Load({{}, work.path(), {}, true});
    // Removed before the first check, because a failing check leaves the function at once and the
    // folder would block the lock for later runs.
    QDir(lock).removeRecursively();
    QVERIFY(!loaded);
    QCOMPARE(prompts.titles(), QStringList{QStringLiteral("SYSTEM ERROR!")});
    QVERIFY(prompts.shown().first().text.endsWith(lock));
    QVERIFY(!QFile::exists(work.settings()));
}

void TestMain::failedSettingsWriteAtExitIsShown() {
    WorkFolder folder;
    Started s(folder);
    QVERIFY(s.loaded);
    // A folder in the settings file's place cannot be replaced by a file.
    QVERIFY(QDir().mkpath(folder.settings()));
    s.action("MnuFileExit")->trigger();
    QVERIFY(s.ended);
    QCOMPARE(s.prompts.titles(), QStringList{QStringLiteral("Settings")});
    // The system's reason follows the path.
    const QString text = s.prompts.shown().first().text;
    const QString start =
        QStringLiteral("The settings could not be saved: ") + folder.settings() + QStringLiteral(" (");
    // The start followed directly by the closing bracket would be start.size() + 1 characters
    // long, so a longer text has a reason between the brackets.
    QVERIFY2(text.startsWith(start) && text.endsWith(QLatin1Char(')')) && text.size() > start.size() + 1,
             qPrintable(text));
    // A reason that says only that the error is unknown does not count as one.
    QVERIFY2(!text.contains(QLatin1String("Unknown error")), qPrintable(text));
}

void TestMain::typedNumberKeepsTheEntries_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("entries");
    QTest::newRow("cut position") << ItemCode::CutPosition << 71;
    QTest::newRow("two-way print adjustment") << ItemCode::TwoWayPrint << 256;
}

void TestMain::typedNumberKeepsTheEntries() {
    QFETCH(int, code);
    QFETCH(int, entries);
    WorkFolder folder;
    // Special mode, as the two-way list is disabled otherwise.
    Started s(folder, true);
    QComboBox* list = s.list(code);
    list->setEditText(QStringLiteral("500"));
    // An editable QComboBox by default adds the typed text as a new entry on Return. Here the text
    // has to stay while the number of entries does not change.
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(list->count(), entries);
    QCOMPARE(list->currentText(), QStringLiteral("500"));
}

void TestMain::pagesAndCommandType() {
    WorkFolder folder;
    Started s(folder);
    QComboBox* items = s.combo("CboItems");
    items->setCurrentIndex(2);
    QVERIFY(child<QGroupBox>(&s.window, "FraInterface")->isVisible());
    QVERIFY(!child<QGroupBox>(&s.window, "FraMode")->isVisible());

    QAction* self = s.action("MnuTestPrn_0");
    // Begins with 1 because the window starts at 0, and setting the same index again would signal
    // no change. Ending with 0 shows that the entry is enabled again after having been disabled.
    for (int type : {1, 2, 3, 0}) {
        s.list(ItemCode::CommandType)->setCurrentIndex(type);
        QCOMPARE(self->isEnabled(), type == 0);
        QVERIFY(child<QMenu>(&s.window, "MnuTest")->isEnabled());
    }
}

void TestMain::clearDataUsesBaseModelChosen() {
    WorkFolder folder;
    Started s(folder);
    // Choosing a base model only selects which defaults the Clear button will use; the lists
    // change with the click below.
    s.combo("CboBaseModel")->setCurrentIndex(2);
    QCOMPARE(s.list(ItemCode::AutoCutter)->currentText(), QStringLiteral(" OFF")); // nothing changes yet
    child<QPushButton>(&s.window, "CmdClearData")->click();
    QCOMPARE(s.list(ItemCode::AutoCutter)->currentText(), QStringLiteral(" Free"));
    QCOMPARE(s.list(ItemCode::TakeUpDevice)->currentText(), QStringLiteral(" ON"));
    QVERIFY(s.messages().contains(QStringLiteral("Clear Customization Data to Default value")));
}

void TestMain::menuOptionsLog() {
    WorkFolder folder;
    Started s(folder);
    const int before = int(s.messages().size());
    // Triggered twice, so that both the valid and the invalid line are logged and the option ends
    // where it began.
    s.action("MnuSetPrnID")->trigger();
    s.action("MnuSetPrnID")->trigger();
    s.action("MnuSetBeforeRegMsg")->trigger();
    s.action("MnuSetAutoReg")->trigger();
    QCOMPARE(s.messages().mid(before), (QStringList{"Printer ID check >> valid", "Printer ID check >> invalid",
                                                    "Message before reg. >> False", "Auto Registration >> True"}));
    QVERIFY(!s.window.state().options.BeforeRegMsg);
    QVERIFY(s.window.state().options.AutoRegistration);
}

void TestMain::languageSwitch() {
    WorkFolder folder;
    folder.writeSettings("VRK740TL    01.Jan.2026  10:00:00\r\nLanguage=Japanese\r\n");
    Started s(folder, false, {QStringLiteral("DejaVu Sans"), JapaneseFamily});
    QVERIFY(s.loaded);
    QVERIFY(s.window.state().options.Japanese);
    // Leaves out the first line, about WinIO, and takes the six after it: the language change
    // comes after both fonts are found and before the setting data is shown.
    QCOMPARE(s.messages().mid(1, 6), (QStringList{"Initializing Program...", "Japanese >>  7",
                                                  "English >> Times New Roman", "Selected Font >> Times New Roman",
                                                  "Change menu to Japanese", "View Command Setting data."}));
    auto* reg = child<QPushButton>(&s.window, "CmdReg");
    QCOMPARE(reg->text(), QStringLiteral("登 録"));
    QCOMPARE(reg->font().family(), JapaneseFamily);
    QCOMPARE(child<QMenu>(&s.window, "MnuFile")->title(), QStringLiteral("ファイル(&F)"));
    // Only the labels, the three buttons and the three page frames take the Japanese font.
    for (const char* name : {"LblComment_1", "LblComment_29", "CmdClearData", "FraMode", "FraInterface"})
        QCOMPARE(child<QWidget>(&s.window, name)->font().family(), JapaneseFamily);
    // These keep the font chosen at start-up, so a switch that set the font on the whole window
    // would fail here.
    for (const char* name : {"CboBuzzer", "CboCutPosition", "FraSerial", "FraParallel", "LblCutNote", "CboItems"})
        QCOMPARE(child<QWidget>(&s.window, name)->font().family(), QStringLiteral("Times New Roman"));
    QVERIFY(!s.action("MnuViewJapanese")->isVisible());
    QVERIFY(s.action("MnuViewEnglish")->isVisible());

    s.action("MnuViewEnglish")->trigger();
    // Switching back does not restore the captions the window started with: this label read
    // "Command Type" at first, and the menu entry below read "PrinterID" in one word.
    QCOMPARE(child<QLabel>(&s.window, "LblComment_1")->text(), QStringLiteral("Command Mode"));
    QCOMPARE(s.action("MnuSetPrnID")->text(), QStringLiteral("&Check Printer ID"));
    QCOMPARE(reg->text(), QStringLiteral("Register"));
    QCOMPARE(s.messages().last(), QStringLiteral("Change menu to English"));
    QVERIFY(!s.window.state().options.Japanese);
    // Lists and the group frames are not translated.
    QCOMPARE(s.list(ItemCode::Buzzer)->itemText(1), QStringLiteral(" ON"));
}

void TestMain::noJapaneseFontKeepsEnglish() {
    WorkFolder folder;
    // The settings ask for Japanese, but the only font offered is not a Japanese one, so the
    // window has to stay English without logging a change.
    folder.writeSettings("VRK740TL\r\nLanguage=Japanese\r\n");
    Started s(folder, false, {QStringLiteral("DejaVu Sans")});
    QVERIFY(!s.window.state().options.Japanese);
    QVERIFY(!s.messages().contains(QStringLiteral("Change menu to Japanese")));
    QCOMPARE(child<QPushButton>(&s.window, "CmdReg")->text(), QStringLiteral("Register"));
}

void TestMain::exitWritesSettingsThatRestoreTheState() {
    WorkFolder folder;
    {
        // The first window lives in a block of its own, so that it is gone before a second one
        // starts from the settings it wrote.
        Started s(folder, false, {JapaneseFamily});
        s.action("MnuSetPrnID")->trigger();
        s.action("MnuSetBeforeRegMsg")->trigger();
        s.action("MnuViewJapanese")->trigger();
        // The chosen base model reaches the lists only through the Clear button, which would also
        // undo the edits below if it came after them.
        s.combo("CboBaseModel")->setCurrentIndex(1);
        child<QPushButton>(&s.window, "CmdClearData")->click();
        s.list(ItemCode::CodePage)->setCurrentIndex(3);
        s.list(ItemCode::CutPosition)->setEditText(QStringLiteral("-100"));
        // Set in the state directly, without the interface window: what counts here is that the
        // exit writes these values and the next start reads them.
        s.window.state().interface.ComBaud = 96;
        s.window.state().interface.InterfaceKind = VirtualParallel;
        s.clock.clear();
        s.action("MnuFileExit")->trigger();
        QVERIFY(s.ended);
        QCOMPARE(s.clock.waits(), QStringList{"Exit 200 (eyes)"});
    }
    QVERIFY(QFile::exists(folder.settings()));
    Started s(folder, false, {JapaneseFamily});
    QVERIFY(s.window.state().options.CheckPrinterID);
    QVERIFY(s.action("MnuSetPrnID")->isChecked());
    // Checked after a plain start, so the one trigger above has switched it off.
    QVERIFY(!s.action("MnuSetBeforeRegMsg")->isChecked());
    QVERIFY(s.window.state().options.Japanese);
    QCOMPARE(s.combo("CboBaseModel")->currentIndex(), 1);
    // Not set by hand above: this value came from the defaults of base model 1.
    QCOMPARE(s.list(ItemCode::AutoCutter)->currentIndex(), 1);
    QCOMPARE(s.list(ItemCode::CodePage)->currentIndex(), 3);
    QCOMPARE(s.list(ItemCode::CutPosition)->currentText(), QStringLiteral("-100"));
    QCOMPARE(s.window.state().interface.ComBaud, 96);
    // The cast gives both sides the same type, which QCOMPARE asks for.
    QCOMPARE(s.window.state().interface.InterfaceKind, quint8(VirtualParallel));
    QVERIFY(!s.action("MnuSetAutoReg")->isChecked());
}

void TestMain::interfaceInfo_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("receives");
    QTest::addColumn<QString>("item");
    QTest::newRow("virtual LPT3") << QByteArray("Interface=Virtual\r\nLPTPort=3\r\n")
                                  << "Virtual Port\r\nLPT3:" << false << " Parallel";
    // The settings name no port, so the 9100 in the label is the default.
    QTest::newRow("LAN") << QByteArray("Interface=LAN\r\nLANHost=192.168.0.50\r\n") << "LAN\r\n192.168.0.50:9100"
                         << true << " LAN";
    QTest::newRow("USB3") << QByteArray("Interface=USB\r\nUSBPort=3\r\n") << "USB\r\nUSB3:" << true << " USB";
}

void TestMain::interfaceInfo() {
    QFETCH(QByteArray, settings);
    QFETCH(bool, receives);
    WorkFolder folder;
    folder.writeSettings("VRK740TL\r\n" + settings);
    Started s(folder);
    QTEST(child<QLabel>(&s.window, "LblIFInfo")->text(), "label");
    // The virtual port is the one row of the three that cannot receive, so its Receive button has
    // to be disabled.
    QCOMPARE(child<QPushButton>(&s.window, "CmdRecData")->isEnabled(), receives);
    QTEST(s.list(ItemCode::Interface)->currentText(), "item");
}

void TestMain::registerAndReceiveFromTheWindow_data() {
    QTest::addColumn<bool>("lan");
    QTest::addColumn<QStringList>("switches"); // the simulated printer's
    QTest::addColumn<QByteArray>("settings");  // more interface lines
    QTest::newRow("serial") << false << QStringList{} << QByteArray();
    QTest::newRow("LAN on loopback") << true << QStringList{} << QByteArray();
    // Every value still lands on its own item.
    QTest::newRow("serial, replies late within the time-out")
        << false << QStringList{"--reply-delay", "250"} << QByteArray("ReplyTimeout=2000\r\n");
}

// Sends two edited items to the simulated printer, moves the lists away and receives them back,
// then sends a test print. The printer's transcript shows what really arrived, apart from what the
// log claims.
void TestMain::registerAndReceiveFromTheWindow() {
    QFETCH(bool, lan);
    QFETCH(QStringList, switches);
    QFETCH(QByteArray, settings);
    SimulatedPrinter printer;
    QVERIFY(lan ? printer.startTcp(switches) : printer.start(switches));
    WorkFolder folder;
    folder.writeSettings("VRK740TL\r\n<Interface>\r\n" + settings +
                         (lan ? "Interface=LAN\r\nLANHost=127.0.0.1\r\nLANPort=" + QByteArray::number(printer.tcpPort())
                              : "COM1Device=" + printer.slavePath().toUtf8()) +
                         "\r\n");
    // Special mode, so that the two-way item can be edited, and real waits for replies, because
    // the simulated printer is a separate process that needs the time.
    Started s(folder, true, {}, RealTime::Replies);
    auto* progress = child<QLabel>(&s.window, "LblProgress");

    s.list(ItemCode::CodePage)->setCurrentIndex(3);
    s.list(ItemCode::TwoWayPrint)->setEditText(QStringLiteral("300"));
    // Looked at while an item is being registered, not at a guessed moment.
    bool busyWhileRegistering = false;
    // The click on Register returns only when the run is over, so the busy state has to be caught
    // from inside it: the log signals each line as it is added, and the line for item 16 comes in
    // the middle of the run.
    connect(&s.window.log(), &Log::appended, &s.window, [&](const QString& line) {
        if (line.contains(QLatin1String("Code:16  Set Data to 3")))
            busyWhileRegistering = progress->isVisible() && !s.window.isEnabled();
    });
    s.prompts.setNextAnswers({true});
    child<QPushButton>(&s.window, "CmdReg")->click();
    QVERIFY(busyWhileRegistering);
    QCOMPARE(s.prompts.titles(), QStringList{QStringLiteral("Registration")});
    QVERIFY(s.messages().contains(QStringLiteral("Code:16  Set Data to 3")));
    QCOMPARE(s.messages().mid(s.messages().size() - 3),
             (QStringList{"Port Closed", "Completed Registration.", "Ended Data Registeration"}));
    // Item 25 is the two-way adjustment, sent with the typed 300.
    QVERIFY(printer.transcript().contains(QStringLiteral("SET 0025,300")));
    QVERIFY(!progress->isVisible());
    QVERIFY(s.window.isEnabled());

    // Moved off the registered values, so that 3 and 300 can only come back from the printer.
    s.list(ItemCode::CodePage)->setCurrentIndex(0);
    s.list(ItemCode::TwoWayPrint)->setCurrentIndex(0);
    child<QPushButton>(&s.window, "CmdRecData")->click();
    QCOMPARE(s.list(ItemCode::CodePage)->currentIndex(), 3);
    QCOMPARE(s.list(ItemCode::TwoWayPrint)->currentText(), QStringLiteral("300"));
    QVERIFY(s.messages().contains(QStringLiteral("Code:016 > 3  5F3300")));
    QVERIFY(child<QMenu>(&s.window, "MnuTest")->isEnabled());
    QVERIFY(!child<QWidget>(&s.window, "LEDOnline")->isVisible());

    // Test prints get no reply, so the end of the trigger does not prove that the printer has read
    // the command. The test counts the commands so far and waits for one more.
    const qsizetype commands = printer.transcript().size();
    s.action("MnuTestPrn_5")->trigger();
    QVERIFY(printer.waitForTranscript(commands + 1));
    QCOMPARE(printer.transcript().last(), QStringLiteral("BUZZER ESC RS"));
    QVERIFY(s.messages().contains(QStringLiteral("Sounds Buzzer  (ESC/POS)")));
}

// A printer that is off answers nothing: every item keeps what the window showed (an edit not yet
// registered included), the box says the printer did not answer, and the exit writes the same settings.
void TestMain::silentPrinterChangesNoItem() {
    SimulatedPrinter printer;
    QVERIFY(printer.start({QStringLiteral("--silent")}));
    WorkFolder folder;
    folder.writeSettings("VRK740TL\r\n<Interface>\r\nCOM1Device=" + printer.slavePath().toUtf8() + "\r\n");
    // The settings file after its dated first line.
    auto settingsBody = [&folder] {
        QFile file(folder.settings());
        file.open(QIODevice::ReadOnly);
        // The first line holds the date and time of writing and differs from run to run, so only
        // what follows it can be compared.
        const QByteArray text = file.readAll();
        return text.mid(text.indexOf("\r\n"));
    };
    {
        // A first run without any reception writes the settings that the second run has to
        // reproduce.
        Started s(folder);
        s.list(ItemCode::CodePage)->setCurrentIndex(3);
        s.list(ItemCode::CutPosition)->setEditText(QStringLiteral("-100"));
        s.action("MnuFileExit")->trigger();
        QVERIFY(s.ended);
    }
    const QByteArray written = settingsBody();
    // The typed -100 as an unsigned 16-bit number: 65536 - 100 = 65436.
    QVERIFY(written.contains("CutAdjust=65436\r\n"));

    Started s(folder);
    // An edit the printer has never been sent, so a reception that fell back to a default or to
    // the saved value would undo it.
    s.list(ItemCode::Buzzer)->setCurrentIndex(0);
    child<QPushButton>(&s.window, "CmdRecData")->click();
    QCOMPARE(s.prompts.titles(), QStringList{QStringLiteral("Data Receive")});
    // Only the first two lines of the box are compared: what failed, and the advice for a printer
    // that did not answer.
    QCOMPARE(s.prompts.shown().at(0).text.section(QStringLiteral("\r\n"), 0, 1),
             QStringLiteral("Failed to receiving the part of data.\r\nThe printer did not answer. Check its power, "
                            "the cable and the interface settings."));
    QCOMPARE(s.messages().mid(s.messages().size() - 2), (QStringList{"Ended Receive data", "Port Closed"}));
    // Items whose fallbacks differ from what was shown.
    QCOMPARE(s.list(14)->currentText(), QStringLiteral(" Bi-Dir."));
    QCOMPARE(s.list(21)->currentIndex(), 1);
    QCOMPARE(s.list(ItemCode::CodePage)->currentIndex(), 3);
    QCOMPARE(s.list(ItemCode::CutPosition)->currentText(), QStringLiteral("-100"));
    QCOMPARE(s.list(ItemCode::Buzzer)->currentIndex(), 0);

    // Takes the edit back, so that the settings written at this exit have to equal those of the
    // first run.
    s.list(ItemCode::Buzzer)->setCurrentIndex(1);
    s.action("MnuFileExit")->trigger();
    QVERIFY(s.ended);
    QCOMPARE(settingsBody(), written);
}

void TestMain::interfaceAndVersionWindows() {
    WorkFolder folder;
    Started s(folder);
    bool closeShown = false;
    auto closeModal = [&](const char* button) {
        // Queued before the menu entry is triggered, because that call blocks until the window
        // closes. `button` is copied, as closeModal has returned by the time the timer fires; the
        // other variables belong to the test and outlive it.
        QTimer::singleShot(0, &s.window, [&, button] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto* b = child<QPushButton>(QApplication::activeModalWidget(), button);
            closeShown = b->isVisible();
            b->click();
        });
    };
    closeModal("CmdCancel");
    s.action("MnuSetInterface")->trigger();
    QCOMPARE(s.messages().mid(s.messages().size() - 2),
             (QStringList{"Start Interface Setting", "End Interface Setting"}));
    QVERIFY(s.window.isEnabled());

    QString version;
    QString package;
    // Queued ahead of the timer from closeModal below, so that both labels are read while the
    // window is still open.
    QTimer::singleShot(0, &s.window, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        version = child<QLabel>(QApplication::activeModalWidget(), "LblVersion")->text();
        package = child<QLabel>(QApplication::activeModalWidget(), "LblPackage")->text();
    });
    closeModal("CmdClose");
    s.action("MnuHelpVersion")->trigger();
    QVERIFY(closeShown);
    // The version as the window has always shown it, and the package's beside it.
    QCOMPARE(version, QStringLiteral("Version 1.02"));
    QCOMPARE(package, QStringLiteral("Package 1.2"));
    QCOMPARE(s.messages().last(), QStringLiteral("View of Version Info."));
}

void TestMain::nvBitImageWindow() {
    WorkFolder folder;
    Started s(folder);
    bool mainWasDisabled = false;
    // Runs inside the modal window, the only time when the main window can be seen disabled. It
    // has to close that window, or the trigger below does not return.
    QTimer::singleShot(0, &s.window, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        QCOMPARE(modal->objectName(), QStringLiteral("DlgNVBI"));
        mainWasDisabled = !s.window.centralWidget()->isEnabled() && !s.window.menuBar()->isEnabled();
        QCOMPARE(s.messages().last(), QStringLiteral("Define NV Bit Image"));
        child<QAction>(modal, "MnuFileClose")->trigger();
    });
    s.action("MnuSetNVBI")->trigger();
    QVERIFY(mainWasDisabled);
    QCOMPARE(s.messages().mid(s.messages().size() - 2),
             (QStringList{"Define NV Bit Image", "End NV Bit Image define"}));
    QVERIFY(s.window.centralWidget()->isEnabled());
    QVERIFY(s.window.menuBar()->isEnabled());
}

// Busy from the click: a second click finds the window disabled. Closing while the port settles stops
// the run before it sends anything, closes the port, then writes the settings and ends.
void TestMain::closeDuringOperationStopsItThenSaves() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    WorkFolder folder;
    folder.writeSettings("VRK740TL\r\n<Interface>\r\nCOM1Device=" + printer.slavePath().toUtf8() + "\r\n");
    Started s(folder, false, {}, RealTime::Replies);
    bool busyWhileOpening = false;
    // Queued, so that the close is not handled inside the port's own signal but from the event
    // loop, as a click by the user would be.
    connect(
        &s.window.port(), &IFCommon::lampChanged, this,
        [&](IFCommon::Lamp lamp) {
            if (lamp != IFCommon::Lamp::Red)
                return;
            busyWhileOpening = !s.window.isEnabled();
            s.window.close();
        },
        Qt::QueuedConnection);
    s.prompts.setNextAnswers({true});
    s.window.CmdReg_Click();
    QVERIFY(busyWhileOpening);
    // Waited for, because the program may end only when the event loop runs again after the
    // stopped operation.
    QTRY_VERIFY(s.ended);
    QVERIFY(QFile::exists(folder.settings()));
    const QStringList log = s.messages();
    // Stopped before the registration began: the stop is logged, and no "Registering Data" comes.
    QCOMPARE(log.mid(log.size() - 5), (QStringList{"Opened COM Port", "Stop requested (window closed)", "Port Closed",
                                                   "Stopped Registration.", "Ended Data Registeration"}));
    // The printer is stopped before its transcript is read, so that nothing can be added after the
    // check.
    QVERIFY(printer.stop());
    QVERIFY(printer.transcript().isEmpty());
}

void TestMain::closeDuringNvRegistration_data() {
    QTest::addColumn<int>("closes");
    QTest::newRow("closed once: FS q finished, then stopped") << 1;
    QTest::newRow("closed twice: FS q abandoned") << 2;
}

// Closing the window while the printer holds the line in the middle of FS q: the images go out whole
// first, and closing again abandons them with the advice to switch the printer off and on. The window
// then closes as after any stopped operation.
void TestMain::closeDuringNvRegistration() {
    QFETCH(int, closes);
    SimulatedPrinter printer;
    // Ten of the largest images are far more than a pseudo-terminal buffers: the tool is still sending.
    QVERIFY(printer.start({"--busy-after", "1000", "--busy-seconds", "3600"}));
    WorkFolder folder;
    folder.writeSettings("VRK740TL\r\n<Interface>\r\nCOM1Device=" + printer.slavePath().toUtf8() + "\r\n");
    // An empty text means that the file was saved; otherwise it would hold the reason.
    QCOMPARE(SaveNvbFile(NvbFilePath(folder.path(), QStringLiteral("LOGO")), NvbImage::blank(50, 60),
                         QDateTime::currentDateTime()),
             QString());
    Started s(folder, false, {}, RealTime::Replies);
    const QString stopLine = QStringLiteral("Stop requested (window closed)");
    // Each close once the one before is logged; the printer reads on once the last is.
    int closed = 0;
    QTimer driver;
    // With closes = 2: the first tick finds 0 stops and closes the window; a tick that still finds
    // 0 stops for 1 close returns; once one is logged it closes again, and after the second stop
    // it releases the printer. Without that wait both closes could fall together before the first
    // was acted on.
    connect(&driver, &QTimer::timeout, this, [&] {
        if (!printer.holding())
            return;
        // Counts lines that contain the text, so the longer "finishing ..." line counts as the
        // first stop.
        const qsizetype stops = s.messages().filter(stopLine).size();
        if (stops < closed)
            return;
        if (closed < closes) {
            ++closed;
            s.window.close();
        } else {
            driver.stop();
            QVERIFY(printer.release());
        }
    });
    driver.start(10);
    // The same file is sent ten times under one name. Stopped counts as not completed in both
    // rows, even though with a single close the images all go out.
    QVERIFY(!RegisterNVImages(s.window.port(), s.window, QStringList(10, QStringLiteral("LOGO")), false).completed());
    QTRY_VERIFY(s.ended);

    const QString finishing = stopLine + QStringLiteral(": finishing the NV bit images (FS q) first (stop again to "
                                                        "abandon)");
    // Both rows share the first line and the last two; only a second close puts the repeated stop
    // and the advice about the power switch between them.
    QStringList expected{finishing};
    if (closes == 2)
        expected << stopLine
                 << QStringLiteral("Cut off in the middle of the NV bit images (FS q): switch the printer off and on "
                                   "before its next job");
    expected << QStringLiteral("Port Closed") << QStringLiteral("Stopped NV Bit Image Registration.");
    // The images still on their way when the window was closed are logged as they go out.
    QStringList log = s.messages();
    log = log.mid(log.indexOf(finishing));
    // How many image lines still follow the close depends on timing, so they are taken out before
    // the exact comparison.
    log.removeIf([](const QString& line) { return line.startsWith(QLatin1String("NV bit image ")); });
    QCOMPARE(log, expected);
    QVERIFY(printer.stop());
    // Abandoned: the printer was left in the middle of the first images.
    const QStringList transcript = printer.transcript();
    // The ten images travel in a single command, hence one entry in the transcript, whole or
    // unfinished.
    QCOMPARE(transcript.size(), 1);
    QVERIFY2(transcript[0].startsWith(closes == 2 ? QStringLiteral("unfinished: FSQ 10 50x60")
                                                  : QStringLiteral("FSQ 10") + QStringLiteral(" 50x60").repeated(10)),
             qPrintable(transcript[0]));
}

// SIGTERM or SIGINT while the title window is up: the program ends at once, the settings untouched.
void TestMain::exitDuringStartUpEndsWithoutSaving() {
    WorkFolder folder;
    ScriptedPrompts prompts;
    RecordingClock clock;
    Main window(prompts, clock);
    Application application(window, prompts, clock);
    bool ended = false;
    window.setEndProcess([&] { ended = true; });
    // Queued before the start-up begins, so the close is handled as soon as Form_Load lets events
    // run. Form_Load then has to return false instead of going on to the main window.
    QTimer::singleShot(0, &window, &QWidget::close);
    QVERIFY(!application.Form_Load({{}, folder.path(), {}, false}));
    QVERIFY(ended);
    QVERIFY(!QFile::exists(folder.settings()));
}

QTEST_MAIN(TestMain)
void TestMain::windowsOpenCentredOnTheScreen() {
    WorkFolder folder;
    Started s(folder);
    QVERIFY(centred(s.window));
    DlgIF interfaceWindow(s.window.state(), &s.window);
    // show() and not exec(): the window is placed, but the test goes on and can measure it.
    interfaceWindow.show();
    QVERIFY(centred(interfaceWindow));
    DlgTitle title(s.window.state(), s.clock, &s.window);
    title.show();
    QVERIFY(centred(title));
}

void TestMain::tabOrderFollowsTheLayout_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("Soft-Control") << int(ItemPage::SoftControl);
    QTest::newRow("Mechanical") << int(ItemPage::Mechanical);
    QTest::newRow("Interface") << int(ItemPage::Interface);
}

// Tab goes down each column of the page, then to the next column, as the lists stand; a group frame's lists
// come where the frame stands.
void TestMain::tabOrderFollowsTheLayout() {
    QFETCH(int, page);
    WorkFolder folder;
    Started s(folder, true); // special mode: every list of the pages takes the focus
    QVERIFY(activate(s));
    s.combo("CboItems")->setCurrentIndex(page);
    QGroupBox* frame = s.window.pages().page(page);
    QList<QComboBox*> lists;
    // Tab passes over disabled lists, so they are left out of the expected order.
    for (QComboBox* list : frame->findChildren<QComboBox*>())
        if (list->isEnabled())
            lists << list;
    // Keeps the test from passing on a page where too few lists were found to say anything about
    // the order.
    QVERIFY(lists.size() >= 5);
    // Columns lie more than a list's width apart; the lists of one column differ by a frame's margin at most.
    const auto place = [frame](QComboBox* list) { return list->mapTo(frame, QPoint(0, 0)); };
    // Lists at x = 10 and x = 200 are in different columns, so the left one comes first; at x = 10
    // and x = 18 they share a column, so the upper one does. The limit of 40 only works as long as
    // columns lie further apart than that and the lists of one column do not.
    std::sort(lists.begin(), lists.end(), [&](QComboBox* a, QComboBox* b) {
        const QPoint pa = place(a), pb = place(b);
        return qAbs(pa.x() - pb.x()) > 40 ? pa.x() < pb.x() : pa.y() < pb.y();
    });
    QStringList expected;
    for (QComboBox* list : lists)
        expected << list->objectName();

    lists.first()->setFocus();
    QTRY_COMPARE(focusedList(), lists.first());
    QStringList visited{focusedList()->objectName()};
    // The first list is in `visited` already, so Tab is pressed once less than there are lists,
    // and focus never has to wrap round.
    while (visited.size() < expected.size()) {
        // Sent to the widget that has the focus, which in a list that takes typing is its text box
        // and not the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focusedList());
        visited << focusedList()->objectName();
    }
    QCOMPARE(visited, expected);
}

void TestMain::menuShortcutsInTypedLists_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+A in Cut Position opens Save as") << int(ItemCode::CutPosition) << int(Qt::Key_A);
    QTest::newRow("Ctrl+A in 2Way opens Save as") << int(ItemCode::TwoWayPrint) << int(Qt::Key_A);
    QTest::newRow("Ctrl+X in Cut Position exits") << int(ItemCode::CutPosition) << int(Qt::Key_X);
}

// The lists that take typing leave the menus' shortcuts to the menus: nothing is selected or cut.
void TestMain::menuShortcutsInTypedLists() {
    QFETCH(int, code);
    QFETCH(int, key);
    WorkFolder folder;
    Started s(folder, true);
    QVERIFY(activate(s));
    s.combo("CboItems")->setCurrentIndex(int(ItemPage::Mechanical));
    QComboBox* list = s.list(code);
    list->setFocus();
    QTRY_COMPARE(focusedList(), list);
    // Compared at the end: a Ctrl+X taken by the text box could have cut the text.
    const QString typed = list->currentText();
    QString opened;
    // Closes the dialog from within, as the key press below blocks while it is open. Ctrl+X opens
    // none, so the cast gives null and `opened` stays empty.
    QTimer::singleShot(0, &s.window, [&] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = modal->windowTitle();
            modal->reject();
        }
    });
    // Goes to the text box inside the list, which has its own meaning for both keys, select all
    // and cut; the menu has to get them first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    if (key == Qt::Key_A) {
        QCOMPARE(opened, QStringLiteral("Save Command Data to File."));
        QVERIFY(!s.ended);
    } else {
        QVERIFY(s.ended);
    }
    QCOMPARE(list->currentText(), typed);
}

#include "tst_main.moc"
