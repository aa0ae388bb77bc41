/*
 * Drives DlgFile in its load and save roles through its child widgets and compares the outcome
 * with the files on disk, the shared state, the log, the prompts and the progress calls. For each
 * test row, init() builds a fresh working folder and resets the state to known defaults; a test
 * then writes its files, adjusts the state and calls open(), in that order, because the dialog
 * fills its list and preselects a name while it is being constructed. After that, child() finds
 * widgets by object name in the dialog opened last. Loading changes m_state, whereas saving takes
 * its values from m_controls.
 */
#include "app/Translations.h"
#include "base/AppState.h"
#include "base/Log.h"
#include "customization/CustomizationItem.h"
#include "files/DlgFile.h"
#include "support/FindChild.h"
#include "support/RecordingClock.h"
#include "support/RecordingView.h"
#include "support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

using Role = FileDialogRole;
using Result = FileDialogResult;

} // namespace

// QFETCH and addColumn need the role as a metatype. The declaration has to stand outside any
// namespace and before its first use in a test.
Q_DECLARE_METATYPE(FileDialogRole)

// The command data file window on its own, with real files in a temporary working folder.
class TestDlgFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the files or state of another.
    void init();
    void rolesAndLanguages_data();
    void rolesAndLanguages();
    void listShowsDataFilesUpperCased();
    void preselectsLastName_data();
    void preselectsLastName();
    void nameRules_data();
    void nameRules();
    void loadsFromUpperCasedEntry();
    void failedLoadStillTakesTheOption_data();
    void failedLoadStillTakesTheOption();
    void autoRegBoxCycle();
    void cancelKeepsEverything();
    void savesNewFile();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void saveWithoutFolderFails();
    void tabIntoListCopiesNothing_data();
    void tabIntoListCopiesNothing();
    void longListedNameKeptWhole();

private:
    // Without a name this gives the folder itself, with a trailing slash.
    QString cmdData(const QString& name = {}) const { return m_work->path() + QStringLiteral("/CmdData/") + name; }
    void writeFile(const QString& name, const QByteArray& text) const;
    QByteArray readFile(const QString& name) const;
    std::unique_ptr<DlgFile> open(Role role);
    // Searches the dialog opened last, so it may be called only while the pointer returned by
    // open() is still held.
    template <typename T>
    T* child(const char* name) {
        return ::child<T>(m_dialog, name);
    }

    // Held by pointer so that init() can replace it; destroying the old QTemporaryDir deletes its
    // folder and the files in it.
    std::unique_ptr<QTemporaryDir> m_work;
    AppState m_state;
    Log m_log;
    ScriptedPrompts m_prompts;
    RecordingClock m_clock;
    RecordingView m_view;
    ItemControls m_controls;
    // Not owned. The test owns the dialog through the result of open(), and this pointer dangles
    // once that result is gone.
    DlgFile* m_dialog = nullptr;
};

void TestDlgFile::init() {
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_work->path()).mkpath(QStringLiteral("CmdData")));
    // A file without the K74 suffix, present in every test: it must not show up in the list, and
    // the overwrite test expects to find it still there.
    writeFile(QStringLiteral("Dummy"), {});
    m_state = AppState();
    m_state.AppPath = m_work->path();
    SetDefaultData(m_state.customization, VRK740);
    // The log object lives on from row to row, so the tests that compare the whole message list
    // count on start() leaving it empty.
    m_log.start();
    m_prompts = ScriptedPrompts();
    m_view = RecordingView();
    // Must come after SetDefaultData, since the controls are derived from the customization
    // values. They are a snapshot: a test that later changes m_state.customization does not change
    // them.
    m_controls = ShowCustomizationData(m_state.customization);
}

void TestDlgFile::writeFile(const QString& name, const QByteArray& text) const {
    QFile file(cmdData(name));
    // A failed QVERIFY leaves only this helper, not the calling test, which would run on without
    // the file. The failure is still recorded.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QByteArray TestDlgFile::readFile(const QString& name) const {
    QFile file(cmdData(name));
    // A file that cannot be opened reads as empty, so a missing file fails the content checks of
    // the callers rather than stopping here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hands ownership to the caller and remembers the address for child(). Discarding the result would
// destroy the dialog at once.
std::unique_ptr<DlgFile> TestDlgFile::open(Role role) {
    auto dialog = std::make_unique<DlgFile>(role, m_state, m_log, m_prompts, m_clock, m_view, m_controls);
    m_dialog = dialog.get();
    return dialog;
}

void TestDlgFile::rolesAndLanguages_data() {
    QTest::addColumn<FileDialogRole>("role");
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("action");

    QTest::newRow("load, English") << Role::Load << false << "Load Command Data File."
                                   << "Select Loading Data File."
                                   << "Load";
    QTest::newRow("load, Japanese") << Role::Load << true << "Load Command Data File."
                                    << "コマンドデータファイルを選択してください。"
                                    << "読 込";
    QTest::newRow("save, English") << Role::Save << false << "Save Command Data to File."
                                   << "Input File Name."
                                   << "Save";
    QTest::newRow("save, Japanese") << Role::Save << true << "Save Command Data to File."
                                    << "データを保存するファイル名を指定してください。"
                                    << "保 存";
}

void TestDlgFile::rolesAndLanguages() {
    QFETCH(FileDialogRole, role);
    QFETCH(bool, japanese);
    m_state.options.Japanese = japanese;
    // Has to be in place before open(), as the dialog's texts are expected in the chosen language
    // from the start. Being declared first, it also outlives the dialog.
    Translations translations; // as the View menu installs them
    QVERIFY(translations.use(japanese ? QStringLiteral("ja") : QStringLiteral("en")));
    m_state.SelectedFontName = QStringLiteral("Noto Serif CJK JP");
    m_state.options.AutoRegistration = true;
    const auto dialog = open(role);
    // Needed for the visibility checks below: isVisible() is false for every child of a window
    // that has not been shown.
    dialog->show();

    const bool load = role == Role::Load;
    QTEST(dialog->windowTitle(), "title");
    QTEST(child<QLabel>("LblInput")->text(), "prompt");
    auto* action = child<QPushButton>(load ? "CmdLoad" : "CmdSave");
    QTEST(action->text(), "action");
    QVERIFY(action->isVisible());
    // No last name is set and nothing is typed, so there is no valid name to act on.
    QVERIFY(!action->isEnabled());
    QVERIFY(!child<QPushButton>(load ? "CmdSave" : "CmdLoad")->isVisible());
    QCOMPARE(child<QPushButton>("CmdCancel")->text(),
             japanese ? QStringLiteral("キャンセル") : QStringLiteral("Cancel"));
    QCOMPARE(child<QLineEdit>("TxtFileName")->isReadOnly(), load);
    auto* box = child<QCheckBox>("ChkAutoReg");
    QCOMPARE(box->isVisible(), load);
    QCOMPARE(box->text(), QStringLiteral("Auto Registration"));
    // An option that is already on appears as partially checked, not as checked; autoRegBoxCycle
    // follows the box from there.
    if (load)
        QCOMPARE(box->checkState(), Qt::PartiallyChecked);
    const QString family = child<QLabel>("LblInput")->font().family();
    // Tests both directions at once: in Japanese the label must use the selected font, in English
    // it must not. The dialog's own font stays the same in either language.
    QCOMPARE(family == m_state.SelectedFontName, japanese);
    QCOMPARE(action->font().family() == m_state.SelectedFontName, japanese);
    QCOMPARE(dialog->font().family(), QStringLiteral("Times New Roman"));
}

// Of the six entries created, three are listed. The suffix matches in either case, while a file
// with nothing before the suffix, another suffix and a folder are left out. Entries are sorted and
// carry a leading blank.
void TestDlgFile::listShowsDataFilesUpperCased() {
    writeFile(QStringLiteral("my-Data_1.K74"), "VRK740TL\r\n");
    writeFile(QStringLiteral("abc.k74"), "VRK740TL\r\n");
    writeFile(QStringLiteral("with space.K74"), "VRK740TL\r\n");
    writeFile(QStringLiteral(".K74"), "VRK740TL\r\n");
    writeFile(QStringLiteral("notes.txt"), "VRK740TL\r\n");
    QVERIFY(QDir(cmdData()).mkdir(QStringLiteral("folder.K74")));
    const auto dialog = open(Role::Load);
    auto* list = child<QListWidget>("LstFile");
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->text();
    QCOMPARE(entries, (QStringList{" ABC", " MY-DATA_1", " WITH SPACE"}));

    // A name with a blank can be seen but not loaded.
    list->setCurrentRow(2);
    // The leading blank belongs to the list entry alone and is dropped on the way to the name box;
    // the blank inside the name stays and makes it invalid.
    QCOMPARE(child<QLineEdit>("TxtFileName")->text(), QStringLiteral("WITH SPACE"));
    QVERIFY(!child<QPushButton>("CmdLoad")->isEnabled());
    list->setCurrentRow(0);
    QVERIFY(child<QPushButton>("CmdLoad")->isEnabled());
}

void TestDlgFile::preselectsLastName_data() {
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    // The last name is matched without regard to case. A1 takes row 0, so MY-DATA_1 is row 1, and
    // the box receives the spelling of the list, not the remembered one.
    QTest::newRow("typed in another case") << "my-data_1" << 1 << "MY-DATA_1" << true;
    // A remembered name without a file is not carried into the box, so the button stays disabled
    // in both roles.
    QTest::newRow("not listed") << "GONE" << -1 << "" << false;
    QTest::newRow("none yet") << "" << -1 << "" << false;
}

void TestDlgFile::preselectsLastName() {
    QFETCH(QString, last);
    writeFile(QStringLiteral("A1.K74"), "VRK740TL\r\n");
    writeFile(QStringLiteral("my-Data_1.K74"), "VRK740TL\r\n");
    m_state.CommandFileName = last;
    for (Role role : {Role::Load, Role::Save}) {
        const auto dialog = open(role);
        QTEST(child<QListWidget>("LstFile")->currentRow(), "row");
        QTEST(child<QLineEdit>("TxtFileName")->text(), "name");
        QTEST(child<QPushButton>(role == Role::Load ? "CmdLoad" : "CmdSave")->isEnabled(), "enabled");
    }
}

void TestDlgFile::nameRules_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letters, digits, hyphen, underscore") << "my-Data_1"
                                                         << "my-Data_1" << true;
    QTest::newRow("sixteen characters") << "ABCDEFGHIJKLMNOP"
                                        << "ABCDEFGHIJKLMNOP" << true;
    // The extra character is dropped, not reported: the box keeps the first 16 and the name
    // remains valid.
    QTest::newRow("17th character refused") << "ABCDEFGHIJKLMNOPQ"
                                            << "ABCDEFGHIJKLMNOP" << true;
    QTest::newRow("blank") << "A B"
                           << "A B" << false;
    QTest::newRow("point") << "A.B"
                           << "A.B" << false;
    // Appended to the folder path, such a name would lead out of CmdData.
    QTest::newRow("separator") << "../A"
                               << "../A" << false;
    QTest::newRow("Japanese") << "データ"
                              << "データ" << false;
}

void TestDlgFile::nameRules() {
    QFETCH(QString, typed);
    const auto dialog = open(Role::Save);
    dialog->show();
    auto* name = child<QLineEdit>("TxtFileName");
    // Key events carry Latin-1 only; other characters come in as an input method would put them.
    if (QString::fromLatin1(typed.toLatin1()) == typed)
        QTest::keyClicks(name, typed);
    else
        name->insert(typed);
    QTEST(name->text(), "shown");
    QTEST(child<QPushButton>("CmdSave")->isEnabled(), "valid");
    // An empty name is invalid too, whatever the row left in the box before.
    name->clear();
    QVERIFY(!child<QPushButton>("CmdSave")->isEnabled());
}

void TestDlgFile::loadsFromUpperCasedEntry() {
    writeFile(QStringLiteral("my-Data_1.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\nBuzzer=0\r\n");
    m_state.SpecialMode = true;
    // This model's default for the cutter is 1, so the 0 expected below can only come from the
    // other model's defaults.
    m_state.options.BaseModel = VRK741;
    m_state.customization[ItemCode::CommandType] = 2;
    // Differs from what the file could supply: the interface setting is not part of a data file
    // and has to survive the load.
    m_state.customization[ItemCode::Interface] = 1;
    const auto dialog = open(Role::Load);
    child<QListWidget>("LstFile")->setCurrentRow(0);
    child<QCheckBox>("ChkAutoReg")->click();
    child<QPushButton>("CmdLoad")->click();

    QCOMPARE(dialog->fileDialogResult(), Result::Done);
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The remembered name is the upper-cased list entry, although the file on disk is called
    // my-Data_1.K74. Loading therefore has to find the file regardless of case.
    QCOMPARE(m_state.CommandFileName, QStringLiteral("MY-DATA_1"));
    QCOMPARE(m_state.customization[ItemCode::CodePage], 3);
    QCOMPARE(m_state.customization[ItemCode::Buzzer], 0);
    // What the file leaves out is the value its writer left out (the VR-K740 default, whatever the
    // base model), not what was there before.
    QCOMPARE(m_state.customization[ItemCode::CommandType], 0);
    QCOMPARE(m_state.customization[ItemCode::AutoCutter], 0);
    QCOMPARE(m_state.customization[ItemCode::Interface], 1);
    QVERIFY(m_state.options.AutoRegistration);
    // The progress display must have been shown at some point, must not be left showing, and must
    // end at 0, ready for the next run.
    QVERIFY(m_view.visibleCalls.contains(true));
    QVERIFY(!m_view.visibleCalls.endsWith(true));
    QVERIFY(m_view.values.endsWith(0));
    QVERIFY(dialog->isEnabled());
    QCOMPARE(m_log.messages(), (QStringList{"Opening 'DlgFile'", "Click 'LOAD'"}));
}

void TestDlgFile::failedLoadStillTakesTheOption_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("removeFirst");
    // The header is one letter short of VRK740TL, so the Buzzer line after it must not be applied.
    QTest::newRow("foreign header") << QByteArray("VRK740T\r\nBuzzer=0\r\n") << false;
    QTest::newRow("file gone after listing") << QByteArray("VRK740TL\r\nBuzzer=0\r\n") << true;
}

void TestDlgFile::failedLoadStillTakesTheOption() {
    QFETCH(QByteArray, content);
    QFETCH(bool, removeFirst);
    writeFile(QStringLiteral("BAD.K74"), content);
    m_state.CommandFileName = QStringLiteral("BAD");
    m_state.options.AutoRegistration = true;
    // A value other than the default, so that a failed load which reset the data to defaults would
    // be noticed as well as one that applied the file.
    m_state.customization[ItemCode::CommandType] = 2;
    const CustomizationData before = m_state.customization;
    const auto dialog = open(Role::Load);
    QCOMPARE(child<QCheckBox>("ChkAutoReg")->checkState(), Qt::PartiallyChecked);
    // Clicking the partially checked box clears it. The option must follow even though the load
    // fails, while the customization data must not change.
    child<QCheckBox>("ChkAutoReg")->click();
    if (removeFirst)
        QVERIFY(QFile::remove(cmdData(QStringLiteral("BAD.K74"))));
    child<QPushButton>("CmdLoad")->click();

    QCOMPARE(dialog->fileDialogResult(), Result::Failed);
    QVERIFY(m_state.customization == before);
    QVERIFY(!m_state.options.AutoRegistration);
    QVERIFY(!m_view.visibleCalls.endsWith(true));
    QVERIFY(m_log.messages().isEmpty()); // the window logs only in special mode
}

// Partial is only a starting state: the first click clears the box, and later clicks alternate
// between checked and unchecked. A stock tristate QCheckBox would go from partial to checked
// instead.
void TestDlgFile::autoRegBoxCycle() {
    m_state.options.AutoRegistration = true;
    const auto dialog = open(Role::Load);
    auto* box = child<QCheckBox>("ChkAutoReg");
    QCOMPARE(box->checkState(), Qt::PartiallyChecked);
    box->click();
    QCOMPARE(box->checkState(), Qt::Unchecked);
    box->click();
    QCOMPARE(box->checkState(), Qt::Checked);
    box->click();
    QCOMPARE(box->checkState(), Qt::Unchecked);
}

void TestDlgFile::cancelKeepsEverything() {
    writeFile(QStringLiteral("A1.K74"), "VRK740TL\r\nBuzzer=0\r\n");
    // The button and the Escape key must behave alike. Both passes share one m_state, so anything
    // leaked by the first would also be seen in the second.
    for (const bool escape : {false, true}) {
        const auto dialog = open(Role::Load);
        dialog->show();
        child<QListWidget>("LstFile")->setCurrentRow(0);
        child<QCheckBox>("ChkAutoReg")->click();
        if (escape)
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            child<QPushButton>("CmdCancel")->click();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->fileDialogResult(), Result::Cancelled);
        QVERIFY(!m_state.options.AutoRegistration);
        QVERIFY(m_state.CommandFileName.isEmpty());
        // The file holds 0 and the default is 1, so a 1 shows that selecting the entry alone loads
        // nothing.
        QCOMPARE(m_state.customization[ItemCode::Buzzer], 1);
    }
}

void TestDlgFile::savesNewFile() {
    // Set in the controls and not in m_state, which proves that the file is written from what the
    // controls show.
    m_controls.index[ItemCode::CodePage] = 3;
    const auto dialog = open(Role::Save);
    QTest::keyClicks(child<QLineEdit>("TxtFileName"), QStringLiteral("New_1"));
    child<QPushButton>("CmdSave")->click();

    QCOMPARE(dialog->fileDialogResult(), Result::Done);
    QVERIFY(m_prompts.shown().isEmpty());
    // Saving remembers the name as typed, in mixed case, unlike loading, which takes the
    // upper-cased entry.
    QCOMPARE(m_state.CommandFileName, QStringLiteral("New_1"));
    const QByteArray text = readFile(QStringLiteral("New_1.K74"));
    QVERIFY(text.startsWith("VRK740TL  "));
    // Item lines end in CR LF and an empty line closes the file.
    QVERIFY(text.endsWith("\r\nCodePage=3\r\n\r\n"));
    QCOMPARE(m_view.progressMaximum(), 100);
    QVERIFY(m_view.visibleCalls.contains(true));
    QVERIFY(!m_view.visibleCalls.endsWith(true));
    QVERIFY(m_view.values.endsWith(0));
}

void TestDlgFile::overwriteQuestion_data() {
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("English, Yes") << false << true << "Overwrite?"
                                  << "Overwrite the File.";
    QTest::newRow("English, No") << false << false << "Overwrite?"
                                 << "Overwrite the File.";
    QTest::newRow("Japanese, Yes") << true << true << "上書き"
                                   << "ファイルが既に存在します。上書きしますか？";
}

// The name typed in upper case reaches the file saved in mixed case and replaces it.
void TestDlgFile::overwriteQuestion() {
    QFETCH(bool, japanese);
    QFETCH(bool, answer);
    const QByteArray old = "VRK740TL  01.Jan.2026  10:00:00\r\nBuzzer=0\r\n\r\n";
    writeFile(QStringLiteral("my-Data_1.K74"), old);
    m_state.options.Japanese = japanese;
    Translations translations; // as the View menu installs them
    QVERIFY(translations.use(japanese ? QStringLiteral("ja") : QStringLiteral("en")));
    m_controls.index[ItemCode::CodePage] = 2;
    // The answer has to be queued before the click, because the question is asked and answered
    // while click() runs.
    m_prompts.setNextAnswers({answer});
    const auto dialog = open(Role::Save);
    QTest::keyClicks(child<QLineEdit>("TxtFileName"), QStringLiteral("MY-DATA_1"));
    child<QPushButton>("CmdSave")->click();

    QCOMPARE(m_prompts.shown().size(), 1);
    QTEST(m_prompts.shown().first().title, "title");
    QTEST(m_prompts.shown().first().text, "text");
    QCOMPARE(m_prompts.shown().first().button, Prompts::DefaultButton::Second);
    // Declining counts as a failed save, not as a cancelled dialog, and the old file must stay
    // byte for byte.
    QCOMPARE(dialog->fileDialogResult(), answer ? Result::Done : Result::Failed);
    // Typing MY-DATA_1 must not create a second file beside my-Data_1.K74, even where the file
    // system tells the two apart.
    QCOMPARE(QDir(cmdData()).entryList(QDir::Files), (QStringList{"Dummy", "my-Data_1.K74"}));
    const QByteArray text = readFile(QStringLiteral("my-Data_1.K74"));
    if (answer)
        QVERIFY(text.endsWith("\r\nCodePage=2\r\n\r\n"));
    else
        QCOMPARE(text, old);
    QVERIFY(!m_view.visibleCalls.endsWith(true));
}

void TestDlgFile::saveWithoutFolderFails() {
    QVERIFY(QDir(cmdData()).removeRecursively());
    const auto dialog = open(Role::Save);
    QCOMPARE(child<QListWidget>("LstFile")->count(), 0);
    QTest::keyClicks(child<QLineEdit>("TxtFileName"), QStringLiteral("A1"));
    child<QPushButton>("CmdSave")->click();
    QCOMPARE(dialog->fileDialogResult(), Result::Failed);
    // The name is remembered although nothing could be written, and the missing folder is not
    // created on the way.
    QCOMPARE(m_state.CommandFileName, QStringLiteral("A1"));
    QVERIFY(!QFileInfo::exists(cmdData()));
    // The log gives the system's reason after the path.
    QCOMPARE(m_log.messages().size(), 1);
    const QString line = m_log.messages().first();
    // The reason must be there and be a real one: a line ending in the bare separator, or one with
    // Qt's placeholder text, fails. Unlike the opening and click lines, this message is logged
    // outside special mode.
    QVERIFY2(line.startsWith(QStringLiteral("Cannot write ") + cmdData(QStringLiteral("A1.K74")) + ": ") &&
                 !line.endsWith(QLatin1String(": ")) && !line.contains(QLatin1String("Unknown error")),
             qPrintable(line));
}

void TestDlgFile::tabIntoListCopiesNothing_data() {
    QTest::addColumn<FileDialogRole>("role");
    QTest::addColumn<QString>("typed");
    QTest::newRow("save, a new name typed") << Role::Save << "NEW";
    // Nothing is typed in the load role because its name box is read-only.
    QTest::newRow("load") << Role::Load << "";
}

// The list makes its first row current when Tab brings the focus in, selecting nothing: the name box
// keeps what it held until the user picks a name with a click or the arrow keys.
void TestDlgFile::tabIntoListCopiesNothing() {
    QFETCH(FileDialogRole, role);
    QFETCH(QString, typed);
    writeFile(QStringLiteral("FIRST.K74"), "VRK740TL\r\n");
    writeFile(QStringLiteral("SECOND.K74"), "VRK740TL\r\n");
    const auto dialog = open(role);
    dialog->show();
    auto* name = child<QLineEdit>("TxtFileName");
    QTest::keyClicks(name, typed);
    auto* list = child<QListWidget>("LstFile");
    // The event is sent by hand, so the test does not depend on the window system giving the
    // window focus.
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(list, &tabIn);
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(name->text(), typed);
    QCOMPARE(child<QPushButton>(role == Role::Load ? "CmdLoad" : "CmdSave")->isEnabled(), !typed.isEmpty());
    // Down moves from row 0 to row 1 and Up returns to row 0. Now FIRST is copied, though merely
    // becoming current on Tab did not copy it.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(name->text(), QStringLiteral("SECOND"));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(name->text(), QStringLiteral("FIRST"));
}

// At most 16 characters can be typed, but a longer name picked from the list is taken whole.
void TestDlgFile::longListedNameKeptWhole() {
    writeFile(QStringLiteral("ABCDEFGHIJKLMNOPQRS.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nBuzzer=0\r\n");
    // Named exactly like the first 16 of the other file's 19 characters and given different
    // contents, so a cut-off name would load this file and show CodePage 3.
    writeFile(QStringLiteral("ABCDEFGHIJKLMNOP.K74"), "VRK740TL  01.Jan.2026  10:00:00\r\nCodePage=3\r\n");
    const auto dialog = open(Role::Load);
    auto* list = child<QListWidget>("LstFile");
    QCOMPARE(list->item(1)->text(), QStringLiteral(" ABCDEFGHIJKLMNOPQRS"));
    list->setCurrentRow(1);
    auto* name = child<QLineEdit>("TxtFileName");
    QCOMPARE(name->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    child<QPushButton>("CmdLoad")->click();
    QCOMPARE(dialog->fileDialogResult(), Result::Done);
    QCOMPARE(m_state.CommandFileName, QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    QCOMPARE(m_state.customization[ItemCode::Buzzer], 0);
    QVERIFY(m_state.customization[ItemCode::CodePage] != 3); // not the file of the first 16 characters

    // In the save role such a name can be shortened, but not made longer by typing.
    const auto save = open(Role::Save);
    save->show();
    child<QListWidget>("LstFile")->setCurrentRow(1);
    auto* box = child<QLineEdit>("TxtFileName");
    // Moves the cursor to the end without selecting. With text selected, the typed letter would
    // replace it rather than test the length limit.
    box->end(false);
    QTest::keyClick(box, Qt::Key_T);
    QCOMPARE(box->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    QTest::keyClick(box, Qt::Key_Backspace);
    // Eighteen characters are still over the limit, yet the edit must stand: shortening may not
    // cut the name down to 16.
    QCOMPARE(box->text(), QStringLiteral("ABCDEFGHIJKLMNOPQR"));
}

// Real widgets need a QApplication, which this macro creates; the guiless variant would not do.
QTEST_MAIN(TestDlgFile)
#include "tst_dlgfile.moc"
