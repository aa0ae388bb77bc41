/*
 * Checks the interface language at three levels: the .ts sources read as XML, the language list
 * against the files it comes from, and the captions of real windows once a language has been
 * chosen. captions() flattens a window into a map from object name to text, so two languages can
 * be compared entry by entry. The window cases build a Started on a WorkFolder, trigger a
 * language's menu action and read the main window, or a dialog built afresh from its state.
 * Functions ending in _data fill the rows that their namesakes fetch, and VRK_TRANSLATIONS_DIR
 * must be defined at compile time.
 */
#include "app/Application.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/Translations.h"
#include "base/InterfaceLanguages.h"
#include "files/DlgFile.h"
#include "files/FilePaths.h"
#include "files/SettingsFile.h"
#include "link/DlgIF.h"
#include "support/FindChild.h"
#include "support/RecordingClock.h"
#include "support/ScriptedPrompts.h"
#include "support/StartedWindow.h"
#include "support/WorkFolder.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using Captions = QMap<QString, QString>;

// Every caption a window shows, by the object name of its control (a label without one by its buddy's,
// "label:Name"), and the name a screen reader says (".../name").
Captions captions(const QWidget* window) {
    // The map holds one text per key: of two objects with the same name, the one met later
    // overwrites the other.
    Captions texts;
    // The search goes through all descendants but leaves out the window itself, so its title is
    // not among the captions.
    for (const QObject* object : window->findChildren<QObject*>()) {
        QString name = object->objectName();
        // The prefix keeps the label's text apart from an entry of the buddy's own, which would
        // otherwise share the key.
        if (auto* label = qobject_cast<const QLabel*>(object); name.isEmpty() && label && label->buddy())
            name = QStringLiteral("label:") + label->buddy()->objectName();
        if (name.isEmpty())
            continue;
        // This entry comes in addition to the control's caption. A combo box such as CboRDevice
        // matches none of the branches below, so its accessible name is all the map holds of it.
        if (auto* widget = qobject_cast<const QWidget*>(object); widget && !widget->accessibleName().isEmpty())
            texts[name + QStringLiteral("/name")] = widget->accessibleName();
        // Texts are taken as set, mnemonic included, which is why the expected captions carry
        // marks such as (&F). An object of none of these types adds nothing here.
        if (auto* menu = qobject_cast<const QMenu*>(object))
            texts[name] = menu->title();
        else if (auto* action = qobject_cast<const QAction*>(object))
            texts[name] = action->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(object))
            texts[name] = button->text();
        else if (auto* frame = qobject_cast<const QGroupBox*>(object))
            texts[name] = frame->title();
        else if (auto* label = qobject_cast<const QLabel*>(object))
            texts[name] = label->text();
    }
    return texts;
}

} // namespace

// The interface language through Qt's translation system.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
    void japaneseCaptionsAndBack_data();
    void japaneseCaptionsAndBack();
    void languagesAreTheBuiltInTranslations();
    void everyLanguageIsOfferedAndKept_data();
    void everyLanguageIsOfferedAndKept();
    void messageBoxButtonsFollowTheLanguage_data();
    void messageBoxButtonsFollowTheLanguage();
};

void TestTranslations::everyTextIsTranslated_data() {
    QTest::addColumn<QString>("file");
    const QDir folder(QStringLiteral(VRK_TRANSLATIONS_DIR));
    const QStringList files = folder.entryList({QStringLiteral("*.ts")}, QDir::Files);
    // Makes a wrong folder fail here with a clear cause, not as a table without rows.
    QVERIFY(files.contains(QStringLiteral("vrk740_ja.ts")));
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << folder.filePath(file);
}

// No entry of a translation is left unfinished, empty or obsolete, and the program holds it.
void TestTranslations::everyTextIsTranslated() {
    QFETCH(QString, file);
    QFile ts(file);
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    // In a .ts file a context's name precedes its messages and a source precedes its translation.
    // So these two hold the right texts to report once a translation element is reached.
    QString context, source;
    int messages = 0;
    QStringList problems;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.name() == QLatin1String("translation")) {
            // The attribute has to be read first: readElementText() moves the reader on to the end
            // tag, where the attributes are gone.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            ++messages;
            // A finished entry has no type attribute at all. An entry marked type="unfinished" is
            // listed as "Context: source (unfinished)", one without text as "Context: source
            // (empty)".
            if (!type.isEmpty() || text.isEmpty())
                problems << context + QStringLiteral(": ") + source + QStringLiteral(" (") +
                                (type.isEmpty() ? QStringLiteral("empty") : type) + QLatin1Char(')');
        }
    }
    // atEnd() is also true after a parse error, so a broken file would otherwise pass on the
    // messages read before the break.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // Keeps a file in which no translation elements were recognised from passing with an empty
    // problem list.
    QVERIFY(messages > 50);
    // For vrk740_ja.ts the base name is vrk740_ja; cutting the 7 characters of the prefix leaves
    // ja, the code that use() takes.
    const QString language = QFileInfo(file).completeBaseName().mid(QStringLiteral("vrk740_").size());
    Translations translations;
    QVERIFY2(translations.use(language), qPrintable(language));
}

// The expected maps need not be complete: a key left out is not compared with a fixed text, but
// the round trip in the test still compares it with itself. The keys are those that captions()
// builds, so a renamed control fails its row.
void TestTranslations::japaneseCaptionsAndBack_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<Captions>("expected"); // in Japanese
    // The captions as the tool showed them before they moved into translations/.
    const Captions main = {
        {"MnuFile", "ファイル(&F)"},
        {"MnuFileOpen", "開く(&O) ..."},
        {"MnuFileSaveNew", "名前を付けて保存(&A) ..."},
        {"MnuFileExit", "終了(&X)"},
        {"MnuSet", "設定(&S)"},
        {"MnuSetInterface", "インターフェース(&I) ..."},
        {"MnuSetNVBI", "ＮＶビットイメージ登録(&N) ..."},
        {"MnuSetPrnID", "プリンターIDチェック(&C)"},
        {"MnuSetBeforeRegMsg", "登録前にメッセージ表示(&M)"},
        {"MnuSetAutoReg", "データロード後自動登録(&A)"},
        {"MnuTest", "テスト印字(&T)"},
        {"MnuTestPrn_0", "セルフ印字(&P)"},
        {"MnuTestPrn_1", "１０行改行(&L)"},
        {"MnuTestPrn_2", "５行改行及びパーシャルカット(&C)"},
        {"MnuTestPrn_3", "ドロワー１を開く(&1)"},
        {"MnuTestPrn_4", "ドロワー２を開く(&2)"},
        {"MnuTestPrn_5", "ブザーを鳴らす(&B)"},
        {"MnuTestPrn_6", "文字印字(&S)"},
        {"MnuView", "表示(&V)"},
        {"MnuHelp", "ヘルプ(&H)"},
        {"MnuHelpVersion", "バージョン情報(&V) ..."},
        {"CmdClearData", "データクリア"},
        {"CmdRecData", "データ受信"},
        {"CmdReg", "登 録"},
        {"FraMode", "ソフト制御スイッチ"},
        {"FraMechanism", "メカニカルスイッチ"},
        {"FraInterface", "インターフェーススイッチ"},
        {"LblComment_0", "項目"},
        {"LblComment_1", "コマンドモード"},
        {"LblComment_2", "桁数"},
        {"LblComment_3", "フォント選択"},
        {"LblComment_4", "コピーモード"},
        {"LblComment_5", "スラッシュ０"},
        {"LblComment_6", "自動用紙送り"},
        {"LblComment_7", "コードページ"},
        {"LblComment_8", "バッファサイズ"},
        {"LblComment_9", "ブザー"},
        {"LblComment_10", "電源ＯＮ通知"},
        {"LblComment_11", "双方向通信"},
        {"LblComment_12", "用紙幅"},
        {"LblComment_13", "オートカッター"},
        {"LblComment_14", "色変更"},
        {"LblComment_15", "ワインダー"},
        {"LblComment_16", "バックラッシュ"},
        {"LblComment_17", "用紙切れ(PE)"},
        {"LblComment_18", "用紙切れ(PNE)"},
        {"LblComment_19", "カット位置調整"},
        {"LblComment_20", "双方向印字調整"},
        {"LblComment_21", "インターフェース"},
        {"LblComment_22", "INIT信号"},
        {"LblComment_23", "INIT信号最小幅"},
        {"LblComment_24", "Ackタイミング"},
        {"LblComment_25", "ボーレート"},
        {"LblComment_26", "データ長"},
        {"LblComment_27", "パリティビット"},
        {"LblComment_28", "ストップビット"},
        {"LblComment_29", "プロトコル"},
    };
    QTest::newRow("Main") << "Main" << main;
    // Only the two buttons change; the rows the tool added stay in the window's English.
    QTest::newRow("DlgIF") << "DlgIF"
                           << Captions{{"CmdSet", "設 定"},
                                       {"CmdCancel", "キャンセル"},
                                       {"OptIF_0", "Serial I/F"},
                                       {"LblComment_0", "Port No."},
                                       {"LblComment_7", "Nibble Timing"},
                                       {"LblRDevice", "Device"},
                                       {"CboRDevice/name", "Device"},
                                       {"LblPDevice", "Printer device"},
                                       {"LblUDevice", "Printer device"},
                                       {"LblLANHost", "Host"},
                                       {"LblLANPort", "Port"},
                                       {"LblReplyTimeout", "Reply time-out"}};
    QTest::newRow("DlgFile") << "DlgFile"
                             << Captions{{"CmdLoad", "読 込"},
                                         {"CmdCancel", "キャンセル"},
                                         {"LblInput", "コマンドデータファイルを選択してください。"},
                                         {"ChkAutoReg", "Auto Registration"},
                                         {"LstFile/name", "データファイル"}};
}

// Switching to Japanese shows the Japanese captions, and switching back every English caption as it was; a
// dialog takes the language chosen in the main window when it opens.
void TestTranslations::japaneseCaptionsAndBack() {
    QFETCH(QString, window);
    QFETCH(Captions, expected);
    WorkFolder folder;
    Started s(folder, false, {JapaneseFamily});
    QVERIFY(s.loaded);
    // Each call switches the language through the menu action and then reads one window. A dialog
    // is built anew each time, so it shows the language in force when it opens. The temporary
    // unique_ptr lives until captions() has returned, and the dialog is destroyed right after.
    const auto shown = [&](const char* language) {
        s.window.findChild<QAction*>(QString::fromLatin1(language))->trigger();
        if (window == QLatin1String("DlgIF"))
            return captions(std::make_unique<DlgIF>(s.window.state(), &s.window).get());
        if (window == QLatin1String("DlgFile"))
            return captions(std::make_unique<DlgFile>(FileDialogRole::Load, s.window.state(), s.window.log(), s.prompts,
                                                      s.clock, s.window, s.window.pages().controls(), &s.window)
                                .get());
        return captions(&s.window);
    };
    // Japanese comes first, so that the English read next is the result of switching back and not
    // of the start.
    const Captions japanese = shown("MnuViewJapanese");
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(japanese.value(it.key()), it.value());

    const Captions english = shown("MnuViewEnglish");
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(english.contains(it.key()), qPrintable(it.key()));
    // The second round compares whole maps, so a caption missing from the expected table must come
    // back unchanged as well.
    QCOMPARE(shown("MnuViewJapanese"), japanese);
    QCOMPARE(shown("MnuViewEnglish"), english);
    if (window != QLatin1String("Main"))
        return;
    // The English captions of a switch, where five differ from those the window starts with.
    const Captions switched = {{"MnuSetNVBI", "&NV Bit Image ..."},
                               {"MnuSetPrnID", "&Check Printer ID"},
                               {"LblComment_1", "Command Mode"},
                               {"LblComment_26", "Data Length"},
                               {"LblComment_27", "Parity Bit"},
                               {"MnuFile", "&File"},
                               {"CmdReg", "Register"},
                               {"FraMode", "Soft-Control SW"},
                               {"LblComment_0", "Items"},
                               {"LblComment_29", "Protocol"}};
    for (auto it = switched.begin(); it != switched.end(); ++it)
        QCOMPARE(english.value(it.key()), it.value());
}

// The languages are English and one per translations/*.ts, as built into the program: no code names them.
void TestTranslations::languagesAreTheBuiltInTranslations() {
    // The same prefix is cut from both lists: vrk740_ja gives ja. English is put in front by hand
    // because it has no translation file, and the comparisons count the order, so the language
    // list must give English first and the rest by file name.
    const QString prefix = QStringLiteral("vrk740_");
    QStringList sources{QStringLiteral("en")};
    for (const QString& file : QDir(QStringLiteral(VRK_TRANSLATIONS_DIR))
                                   .entryList({prefix + QStringLiteral("*.ts")}, QDir::Files, QDir::Name))
        sources << QFileInfo(file).completeBaseName().mid(prefix.size());
    QStringList builtIn{QStringLiteral("en")};
    // No name filter here: a stray file in the resource folder would turn up as an extra language
    // and fail the comparison.
    for (const QString& file : QDir(QStringLiteral(":/i18n")).entryList(QDir::Files, QDir::Name))
        builtIn << QFileInfo(file).completeBaseName().mid(prefix.size());
    // Comparing with the sources catches a .ts file that was not built in; comparing with the
    // resources catches a language that is offered without its translation.
    QCOMPARE(InterfaceLanguages(), sources);
    QCOMPARE(InterfaceLanguages(), builtIn);
    QCOMPARE(LanguageName(QStringLiteral("en")), QStringLiteral("English"));
    QCOMPARE(LanguageName(QStringLiteral("ja")), QStringLiteral("Japanese"));
}

void TestTranslations::everyLanguageIsOfferedAndKept_data() {
    QTest::addColumn<QString>("language");
    // The rows come from the program's own list, so a new translation is covered without a change
    // here.
    for (const QString& language : InterfaceLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

// Each language has its View menu entry, captioned with its name; choosing it hides that entry alone, and the
// settings file keeps the language by its name for the next start.
void TestTranslations::everyLanguageIsOfferedAndKept() {
    QFETCH(QString, language);
    const QString name = LanguageName(language);
    // Two entries have fixed object names; the others take theirs from the language code, so a
    // code xx would be looked up as MnuView_xx.
    const auto entry = [&](Started& s) {
        const QString object = language == QLatin1String("en")   ? QStringLiteral("MnuViewEnglish")
                               : language == QLatin1String("ja") ? QStringLiteral("MnuViewJapanese")
                                                                 : QStringLiteral("MnuView_") + language;
        return s.window.findChild<QAction*>(object);
    };
    const auto shownEntries = [](Started& s) {
        QStringList shown;
        // An action's visibility is its own property, so it can be read although the menu is not
        // open.
        for (QAction* action : s.window.findChild<QMenu*>(QStringLiteral("MnuView"))->actions())
            if (action->isVisible())
                shown << action->text();
        // Both this list and the one it is compared with are sorted, so the order in the menu does
        // not matter.
        shown.sort();
        return shown;
    };
    QStringList others;
    // With the chosen entry hidden, the menu must show exactly the other languages, each caption
    // being an ampersand and the name, as in &English.
    for (const QString& other : InterfaceLanguages())
        if (other != language)
            others << QLatin1Char('&') + LanguageName(other);
    others.sort();

    // The folder outlives both windows. The inner block destroys the first one before the second
    // reads the settings file it left.
    WorkFolder folder;
    {
        Started s(folder, false, {JapaneseFamily});
        QVERIFY(s.loaded);
        QAction* chosen = entry(s);
        QVERIFY(chosen);
        QCOMPARE(chosen->text(), QLatin1Char('&') + name);
        // English is reached from Japanese, so that choosing it is a real switch.
        if (language == QLatin1String("en"))
            s.window.findChild<QAction*>(QStringLiteral("MnuViewJapanese"))->trigger();
        chosen->trigger();
        QCOMPARE(s.window.state().options.Language, language);
        QCOMPARE(s.window.state().options.Japanese, language == QLatin1String("ja"));
        QCOMPARE(s.window.log().messages().last(), QStringLiteral("Change menu to ") + name);
        QCOMPARE(shownEntries(s), others);
        // An empty string is the success result expected here; the file must be written while the
        // window and its state still exist.
        QCOMPARE(WriteIniFile(s.window.state(), s.window.pages().controls(), s.window.baseModelIndex()), QString());
    }
    QFile settings(folder.settings());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(settings.readAll());
    // Japanese must give a line of its own, Language=Japanese between two line ends. English must
    // give no such line.
    QCOMPARE(text.contains(QStringLiteral("\r\nLanguage=") + name + QStringLiteral("\r\n")),
             language != QLatin1String("en"));
    // Goes further than the line above for English: not even another language's entry may be in
    // the file.
    QVERIFY(!text.contains(QStringLiteral("Language=")) || language != QLatin1String("en"));

    Started again(folder, false, {JapaneseFamily});
    QVERIFY(again.loaded);
    QCOMPARE(again.window.state().options.Language, language);
    QCOMPARE(shownEntries(again), others);
}

void TestTranslations::messageBoxButtonsFollowTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("buttons"); // OK, Cancel, Yes, No
    QTest::newRow("English") << "en" << QStringList{"OK", "Cancel", "&Yes", "&No"};
    QTest::newRow("Japanese") << "ja" << QStringList{"OK", "キャンセル", "はい(&Y)", "いいえ(&N)"};
}

// Qt's own buttons of a message box are in the interface language too.
void TestTranslations::messageBoxButtonsFollowTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, buttons);
    // No main window takes part: the Translations object alone has to change the texts of Qt's own
    // buttons.
    Translations translations;
    QVERIFY(translations.use(language));
    QMessageBox box;
    // setStandardButtons() creates the buttons at once, so their texts can be read without showing
    // the box.
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    // The order must match that of the buttons column: OK, Cancel, Yes, No.
    const QStringList shown{box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Cancel)->text(),
                            box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
    QCOMPARE(shown, buttons);
}

// QTEST_MAIN supplies the QApplication that widgets need. The .moc file is included after the
// class because Q_OBJECT is used in this source file.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
