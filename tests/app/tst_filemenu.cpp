/*
 * Drives the main window's Open and Save as entries from the menu click to the log lines, waits,
 * prompts and item lists that follow. A test builds a Started, which starts the window in a fresh
 * work folder, then works a dialog through a callback queued before the menu entry is triggered,
 * because the trigger does not return until that dialog is closed. Data files go to and from
 * CmdData with the extension K74. The last test puts a simulated printer on COM1, so that a load
 * leads on to a registration, and receptions are then compared with the loaded file.
 */
#include "app/Application.h"
#include "app/Main.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemPages.h"
#include "support/FindChild.h"
#include "support/RecordingClock.h"
#include "support/ScriptedPrompts.h"
#include "support/SimulatedPrinter.h"
#include "support/WorkFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

namespace {

// Item code of the list that the last test changes; the log calls this item "Paper End".
constexpr int PaperEnd = 10;

// A started main window in a working folder with both data folders, COM1 bound to a simulated
// printer when one is given.
struct Started {
    // The members are built in this order: prompts and clock have to exist before the window that
    // is given them, and the window before the application. They are destroyed in reverse.
    WorkFolder dir;
    ScriptedPrompts prompts;
    // With a printer, the waits for its replies take their time: they come in real time.
    RecordingClock clock;
    Main window{prompts, clock};
    Application application{window, prompts, clock};
    bool loaded = false;

    explicit Started(const SimulatedPrinter* printer = nullptr) : clock(printer ? RealTime::Replies : RealTime::None) {
        // Has to be written before Form_Load below, which takes the COM1 device from the settings
        // file.
        if (printer)
            dir.writeSettings("VRK740TL\r\n<Interface>\r\nCOM1Device=" + printer->slavePath().toUtf8() + "\r\n");
        // An empty end action keeps the test process running when the window would end the
        // program.
        window.setEndProcess([] {});
        loaded = application.Form_Load({{}, dir.path(), {}, false});
    }
    QAction* action(const char* name) { return child<QAction>(&window, name); }
    QComboBox* list(int code) { return window.pages().list(code); }
    QStringList messages() { return window.log().messages(); }
    QString file(const QString& name) const { return dir.path() + QStringLiteral("/CmdData/") + name; }

    // Opens the dialog through the menu entry and lets `act` work in it while it is shown.
    void withDialog(const char* menuEntry, const std::function<void(QWidget*)>& act) {
        // The timer is queued first and fires inside the dialog's own event loop, since the
        // trigger below blocks as long as the dialog is open. For the same reason `act` has to
        // close the dialog, or the trigger never returns.
        QTimer::singleShot(0, &window, [act] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            act(dialog);
        });
        action(menuEntry)->trigger();
    }
};

// Starts at the last occurrence of `first`, so the same line from an earlier action is passed
// over. If the line is absent, lastIndexOf gives -1 and mid returns the whole list, which then
// shows up in the failed comparison.
QStringList linesFrom(const QStringList& messages, const QString& first) {
    return messages.mid(messages.lastIndexOf(first));
}

} // namespace

// File > Open and Save as from the main window: the dialog, the log lines and what follows them.
class TestFileMenu : public QObject {
    Q_OBJECT
private slots:
    void saveThenOpenAgain();
    void failedLoadLogsAndKeepsTheWindow();
    void autoRegistrationThenReceiveComparesWithTheFile();
};

// One round trip in three steps that build on each other: save two edited items, move the lists
// away and load them back, then save over the same file. The steps cannot be reordered, as each
// uses the file and the lists the one before left.
void TestFileMenu::saveThenOpenAgain() {
    Started s;
    QVERIFY(s.loaded);
    QVERIFY(s.action("MnuFileOpen")->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_O));
    QVERIFY(s.action("MnuFileSaveNew")->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_A));
    s.list(ItemCode::CodePage)->setCurrentIndex(3);
    s.list(ItemCode::CutPosition)->setEditText(QStringLiteral("-100"));

    // Drops the waits recorded during start-up, so that the comparison below sees those of the
    // save alone.
    s.clock.clear();
    s.withDialog("MnuFileSaveNew", [](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Command Data to File."));
        QTest::keyClicks(child<QLineEdit>(dialog, "TxtFileName"), QStringLiteral("my-Data_1"));
        child<QPushButton>(dialog, "CmdSave")->click();
    });
    QCOMPARE(s.messages().mid(s.messages().size() - 2),
             (QStringList{"Completed Data saving.", "FileName= 'my-Data_1'"}));
    // The file on disk keeps the case as typed, while the dialog and the log of the load show the
    // name in upper case.
    QFile saved(s.file(QStringLiteral("my-Data_1.K74")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The typed -100 is stored as an unsigned 16-bit number, 65536 - 100 = 65436, and an empty
    // line ends the file.
    QVERIFY(saved.readAll().endsWith("\r\nCodePage=3\r\nCutAdjust=65436\r\n\r\n"));
    // One pause after the file was written; what it holds is not read back through the loader.
    QCOMPARE(s.clock.waits(), QStringList{"FileDone 300 (eyes)"});
    QVERIFY(!child<QProgressBar>(&s.window, "PrBar")->isVisible());

    // Two of these items are in the file and have to come back from it; Buzzer and CommandType are
    // not, and are moved off their defaults (1 and 0) so that a load that merely skipped them
    // would fail.
    s.list(ItemCode::CodePage)->setCurrentIndex(0);
    s.list(ItemCode::CutPosition)->setCurrentIndex(35);
    s.list(ItemCode::Buzzer)->setCurrentIndex(0);
    s.list(ItemCode::CommandType)->setCurrentIndex(1);
    // As a registration would, the table takes the edits.
    CollectCustomizationData(s.window.pages().controls(), s.window.state().customization);
    s.clock.clear();
    s.withDialog("MnuFileOpen", [](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Load Command Data File."));
        QCOMPARE(child<QLineEdit>(dialog, "TxtFileName")->text(), QStringLiteral("MY-DATA_1"));
        QCOMPARE(child<QListWidget>(dialog, "LstFile")->currentItem()->text(), QStringLiteral(" MY-DATA_1"));
        child<QPushButton>(dialog, "CmdLoad")->click();
    });
    QCOMPARE(linesFrom(s.messages(), QStringLiteral("Load Command Data File.")),
             (QStringList{"Load Command Data File.", "View Command Setting data.", "FileName= 'MY-DATA_1'"}));
    QCOMPARE(s.clock.waits(), QStringList{"FileDone 300 (eyes)"});
    QCOMPARE(s.list(ItemCode::CodePage)->currentIndex(), 3);
    QCOMPARE(s.list(ItemCode::CutPosition)->currentText(), QStringLiteral("-100"));
    // Items the file leaves out hold their defaults, as when it was saved.
    QCOMPARE(s.list(ItemCode::Buzzer)->currentIndex(), 1);
    QCOMPARE(s.list(ItemCode::CommandType)->currentIndex(), 0);
    QVERIFY(!s.action("MnuSetAutoReg")->isChecked());

    // Saving under the listed upper-cased name replaces the mixed-case file.
    s.list(ItemCode::Buzzer)->setCurrentIndex(0);
    // Queued before the dialog opens, because the overwrite question comes while the callback is
    // still inside its click on Save.
    s.prompts.setNextAnswers({true});
    s.withDialog("MnuFileSaveNew", [](QWidget* dialog) {
        QCOMPARE(child<QLineEdit>(dialog, "TxtFileName")->text(), QStringLiteral("MY-DATA_1"));
        child<QPushButton>(dialog, "CmdSave")->click();
    });
    QCOMPARE(s.prompts.titles(), QStringList{QStringLiteral("Overwrite?")});
    // An empty name makes file() give the CmdData folder itself. Linux file names differ by case,
    // so a save that wrote MY-DATA_1.K74 beside the first file would show here as a third entry.
    QCOMPARE(QDir(s.file({})).entryList(QDir::Files), (QStringList{"Dummy", "my-Data_1.K74"}));
    saved.close(); // the old file was replaced, not written in place
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("\r\nBuzzer=0\r\n"));
}

void TestFileMenu::failedLoadLogsAndKeepsTheWindow() {
    Started s;
    QFile bad(s.file(QStringLiteral("BAD.K74")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The first line is not a heading the loader accepts, so the CodePage=3 after it must not
    // reach the list, which stays at 0.
    bad.write("NOTOURS\r\nCodePage=3\r\n");
    bad.close();

    s.withDialog("MnuFileOpen", [](QWidget* dialog) {
        child<QListWidget>(dialog, "LstFile")->setCurrentRow(0);
        child<QCheckBox>(dialog, "ChkAutoReg")->click();
        child<QPushButton>(dialog, "CmdLoad")->click();
    });
    QCOMPARE(s.messages().mid(s.messages().size() - 2), (QStringList{"Failed to load Data File.", "FileName= 'BAD'"}));
    QCOMPARE(s.list(ItemCode::CodePage)->currentIndex(), 0);
    // The option follows the box on every Load, and nothing was registered.
    QVERIFY(s.action("MnuSetAutoReg")->isChecked());
    // A registration would have asked its question first, so an empty list of prompts shows that a
    // failed load stops before it, even with the box set.
    QVERIFY(s.prompts.shown().isEmpty());

    const qsizetype before = s.messages().size();
    s.withDialog("MnuFileOpen", [](QWidget* dialog) {
        // An option that is already on shows as a partly checked box. The click that follows
        // changes only the box: Cancel leaves the option on and logs nothing.
        QCOMPARE(child<QCheckBox>(dialog, "ChkAutoReg")->checkState(), Qt::PartiallyChecked);
        child<QCheckBox>(dialog, "ChkAutoReg")->click();
        child<QPushButton>(dialog, "CmdCancel")->click();
    });
    QCOMPARE(s.messages().size(), before);
    QVERIFY(s.action("MnuSetAutoReg")->isChecked());
}

void TestFileMenu::autoRegistrationThenReceiveComparesWithTheFile() {
    SimulatedPrinter printer;
    QVERIFY(printer.start());
    Started s(&printer);
    QVERIFY(s.loaded);
    QFile file(s.file(QStringLiteral("Shop_2.K74")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\nBuzzer=0\r\nAutoCutter=2\r\n");
    file.close();

    // Answers the Registration question, which comes after the load and before the port is opened.
    s.prompts.setNextAnswers({true});
    s.withDialog("MnuFileOpen", [](QWidget* dialog) {
        child<QListWidget>(dialog, "LstFile")->setCurrentRow(0);
        child<QCheckBox>(dialog, "ChkAutoReg")->click();
        child<QPushButton>(dialog, "CmdLoad")->click();
    });
    QVERIFY(s.action("MnuSetAutoReg")->isChecked());
    QCOMPARE(s.prompts.titles(), QStringList{QStringLiteral("Registration")});
    // The file name is logged last, after the registration has ended: the registration runs as
    // part of the load.
    QCOMPARE(
        linesFrom(s.messages(), QStringLiteral("Load Command Data File.")),
        (QStringList{"Load Command Data File.", "View Command Setting data.", "Opened COM Port", "Registering Data",
                     "Port Closed", "Completed Registration.", "Ended Data Registeration", "FileName= 'SHOP_2'"}));
    const QStringList transcript = printer.transcript();
    // Each SET line holds the item code in four digits and the value: CodePage=3 is item 16,
    // Buzzer=0 item 18 and AutoCutter=2 item 20.
    QVERIFY(transcript.contains(QStringLiteral("SET 0016,3")));
    QVERIFY(transcript.contains(QStringLiteral("SET 0018,0")));
    QVERIFY(transcript.contains(QStringLiteral("SET 0020,2")));
    QCOMPARE(transcript.last(), QStringLiteral("END"));

    child<QPushButton>(&s.window, "CmdRecData")->click();
    QCOMPARE(s.messages().last(), QStringLiteral("0 items differ from SHOP_2"));

    // Someone changes three items on the printer; the next reception names them.
    s.list(ItemCode::CodePage)->setCurrentIndex(0);
    // These edits reach the printer through a registration from the window, not through a file, so
    // SHOP_2 stays the file that the next reception is compared with.
    s.list(ItemCode::Buzzer)->setCurrentIndex(1);
    s.list(PaperEnd)->setCurrentIndex(0);
    s.prompts.setNextAnswers({true});
    child<QPushButton>(&s.window, "CmdReg")->click();
    child<QPushButton>(&s.window, "CmdRecData")->click();
    // The names come in the order of the item codes, 10, 16 and 18, not in the order of the edits
    // above.
    QCOMPARE(s.messages().last(), QStringLiteral("3 items differ from SHOP_2: Paper End, Code Page, Buzzer"));
}

QTEST_MAIN(TestFileMenu)
#include "tst_filemenu.moc"
