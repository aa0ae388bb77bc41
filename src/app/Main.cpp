/*
 * Runs the main window, linking its controls and menus to the customization items, the printer
 * port and the log. Handlers collect the controls into m_state.customization before a transfer and
 * show it again after a load or a reset, while the port's signals drive the lamp and a delayed
 * close. InitProgram has to run before showStarted, since it fills the lists and sets the defaults
 * that are then shown. Closing passes through closeEvent and Form_Unload, which emits unloading so
 * that the settings are written. A language choice is only emitted; showLanguage applies it when
 * called back.
 */
#include "app/Main.h"

#include "app/DlgTitle.h"
#include "app/Language.h"
#include "app/LedIndicator.h"
#include "app/ProgramIcon.h"
#include "base/Clock.h"
#include "base/Header.h"
#include "base/Prompts.h"
#include "base/ScreenCentre.h"
#include "base/UnixSignals.h"
#include "base/Waits.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemPages.h"
#include "files/DlgFile.h"
#include "files/FilePaths.h"
#include "files/ItemDifferences.h"
#include "link/DlgIF.h"
#include "link/InterfaceInfo.h"
#include "link/LPTCont.h"
#include "nvimage/DlgNVBI.h"
#include "printer/PrinterId.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"
#include "printer/TestPrinting.h"
#include "ui_Main.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace {

QFont sizedFont(const QFont& base, double points, bool bold = false, bool italic = false) {
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The form is set up before the members that stand in it.
std::unique_ptr<Ui::Main> setUpForm(QMainWindow* window) {
    auto ui = std::make_unique<Ui::Main>();
    ui->setupUi(window);
    return ui;
}

QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

Main::Main(Prompts& prompts, Clock& clock, QWidget* parent)
    : QMainWindow(parent), ProgressPanel(this), m_prompts(prompts), m_clock(clock),
      m_endProcess([] { QCoreApplication::exit(0); }), m_ui(setUpForm(this)), m_pages(m_ui->Central) {
    m_port = std::make_unique<IFCommon>(m_state, m_log, m_prompts, m_clock);
    showProgressIn(*m_ui->PrBar, m_ui->LblProgress);
    setWindowIcon(QIcon(ProgramIcon()));
    applyFonts();
    m_pages.keepContentFontFamily();
    // The box keeps the newest lines only, so a long session does not grow without end; the log file has all.
    m_ui->TxtLog->setMaximumBlockCount(Log::KeptLines);
    showLamp(IFCommon::Lamp::Hidden);
    applyAccessibleTexts();
    // Until the first language switch the window keeps its start-up captions where they differ from the switched ones.
    for (QAction* action : findChildren<QAction*>())
        if (const QVariant designed = action->property("designText"); designed.isValid())
            action->setText(designed.toString());
    // The window takes the size its layout asks for, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connectControls();
    // The list passes keys to its text box, the text box takes them from the keyboard focus too.
    for (const CustomizationItem& item : Catalogue())
        if (QComboBox* list = m_pages.list(item.code); list->isEditable()) {
            list->installEventFilter(this);
            list->lineEdit()->installEventFilter(this);
        }

    // The box starts a new paragraph for each line by itself, so the two characters that end a log
    // line are cut off first. A started log replaces the old text; later lines are added below it.
    connect(&m_log, &Log::started, this, [this](const QString& line) { m_ui->TxtLog->setPlainText(line.chopped(2)); });
    connect(&m_log, &Log::appended, this, [this](const QString& line) {
        m_ui->TxtLog->appendPlainText(line.chopped(2));
        m_ui->TxtLog->moveCursor(QTextCursor::End);
        m_ui->TxtLog->ensureCursorVisible();
    });
    connect(m_port.get(), &IFCommon::lampChanged, this, &Main::showLamp);
    // An open question is dismissed only when the stop comes from closing the window; any other
    // stop leaves it to the user.
    connect(m_port.get(), &IFCommon::stopRequested, this, [this] {
        if (m_closeAfterOperation)
            m_prompts.dismiss();
    });
    // Once a stopped operation has closed the port, the shut-down goes on, outside the operation's stack.
    connect(m_port.get(), &IFCommon::operationEnded, this, [this] {
        // The queued close enters closeEvent a second time. With the operation over, it then gets
        // through to Form_Unload.
        if (m_closeAfterOperation)
            QTimer::singleShot(0, this, &QWidget::close);
    });
}

// The lamp's colour is its state; a screen reader is told the state in words.
void Main::showLamp(IFCommon::Lamp lamp) {
    m_ui->LEDOnline->setVisible(lamp != IFCommon::Lamp::Hidden);
    // Every state but Green colours the lamp red, Hidden included, where the colour does not show.
    m_ui->LEDOnline->setColor(lamp == IFCommon::Lamp::Green ? QColor(0, 255, 0) : QColor(255, 0, 0));
    m_ui->LEDOnline->setAccessibleDescription(lamp == IFCommon::Lamp::Hidden  ? tr("off")
                                              : lamp == IFCommon::Lamp::Green ? tr("on")
                                                                              : tr("busy"));
    // A screen reader that watches the lamp is told of the change.
    QAccessibleEvent changed(m_ui->LEDOnline, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

Main::~Main() = default;

// The menus' shortcuts keep their meaning in the lists that take typing (Ctrl+A is Save as, Ctrl+X Exit),
// where the text box would take them for select all and cut.
bool Main::eventFilter(QObject* watched, QEvent* event) {
    // Qt offers a key as ShortcutOverride first, and a text box that accepts the offer gets the
    // key as typing. Swallowing the event here keeps the text box from claiming it, so the menu
    // action fires. Disabled actions are passed over, which leaves their keys to the text box.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : findChildren<QAction*>())
            if (action->isEnabled() && action->shortcut() == pressed)
                return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Point sizes with a fraction, which a form cannot hold.
void Main::applyFonts() {
    // The window's own font is set first: the sized copies below take its family, and InitProgram
    // later reads that family as the English font name.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(12);
    setFont(font);
    m_ui->LblComment_0->setFont(sizedFont(font, 14.25));
    m_ui->CboItems->setFont(sizedFont(font, 14.25));
    m_ui->TxtLog->setFont(sizedFont(font, 9));
    for (QPushButton* button : {m_ui->CmdClearData, m_ui->CmdRecData, m_ui->CmdReg})
        button->setFont(sizedFont(font, 15.75));
    m_ui->LblProgress->setFont(sizedFont(font, 14.25, true, true));
    m_ui->LblIFInfo->setFont(sizedFont(font, 9.75));
}

void Main::connectControls() {
    connect(m_ui->CboItems, &QComboBox::currentIndexChanged, this, &Main::CboItems_Click);
    connect(m_pages.list(ItemCode::CommandType), &QComboBox::currentIndexChanged, this, &Main::CboCommandType_Click);
    connect(m_ui->CmdClearData, &QPushButton::clicked, this, &Main::CmdClearData_Click);
    connect(m_ui->CmdRecData, &QPushButton::clicked, this, &Main::CmdRecData_Click);
    connect(m_ui->CmdReg, &QPushButton::clicked, this, &Main::CmdReg_Click);

    connect(m_ui->MnuFileOpen, &QAction::triggered, this, &Main::MnuFileOpen_Click);
    connect(m_ui->MnuFileSaveNew, &QAction::triggered, this, &Main::MnuFileSaveNew_Click);
    connect(m_ui->MnuFileExit, &QAction::triggered, this, &Main::MnuFileExit_Click);
    connect(m_ui->MnuSetInterface, &QAction::triggered, this, &Main::MnuSetInterface_Click);
    connect(m_ui->MnuSetNVBI, &QAction::triggered, this, &Main::MnuSetNVBI_Click);
    connect(m_ui->MnuSetPrnID, &QAction::triggered, this, &Main::MnuSetPrnID_Click);
    connect(m_ui->MnuSetBeforeRegMsg, &QAction::triggered, this, &Main::MnuSetBeforeRegMsg_Click);
    connect(m_ui->MnuSetAutoReg, &QAction::triggered, this, &Main::MnuSetAutoReg_Click);
    const QAction* testPrints[] = {m_ui->MnuTestPrn_0, m_ui->MnuTestPrn_1, m_ui->MnuTestPrn_2, m_ui->MnuTestPrn_3,
                                   m_ui->MnuTestPrn_4, m_ui->MnuTestPrn_5, m_ui->MnuTestPrn_6};
    // The array order gives each action its number, and i is captured by value so that the number
    // stays with it: MnuTestPrn_3 calls MnuTestPrn_Click(3), which hands 3 to TestPrint.
    for (int i = 0; i < 7; ++i)
        connect(testPrints[i], &QAction::triggered, this, [this, i] { MnuTestPrn_Click(i); });
    connect(m_ui->MnuViewJapanese, &QAction::triggered, this, &Main::MnuViewJapanese_Click);
    connect(m_ui->MnuViewEnglish, &QAction::triggered, this, &Main::MnuViewEnglish_Click);
    connect(m_ui->MnuHelpVersion, &QAction::triggered, this, &Main::MnuHelpVersion_Click);
}

// What a screen reader says besides the captions, in the installed language. The buttons' tool tips repeat
// their captions: the descriptions say what they do instead.
void Main::applyAccessibleTexts() {
    m_ui->TxtLog->setAccessibleDescription(tr("Every step of this session, newest last"));
    m_ui->CmdClearData->setAccessibleDescription(tr("Sets every item to the defaults of the base model"));
    m_ui->CmdRecData->setAccessibleDescription(tr("Reads the items from the printer"));
    m_ui->CmdReg->setAccessibleDescription(tr("Sends the items to the printer"));
    m_ui->LblBaseModel->setText(tr("Base model"));
    m_ui->LEDOnline->setAccessibleName(tr("Online"));
}

void Main::showStarted() {
    showCustomizationData();
    ShowInterfaceInfo();
    // The size must be final before centring, or the window would be centred for a size it does
    // not keep.
    adjustSize();
    CentreOnScreen(*this);
    show();
    // The focus starts on the first item, where the tab order's round through the pages begins.
    m_pages.list(ItemCode::CommandType)->setFocus();
    // Setting index 0 emits no currentIndexChanged when the box already stands there, so the
    // handler is also called directly to bring up the first page.
    m_ui->CboItems->setCurrentIndex(0);
    CboItems_Click(0);
    m_ui->LblProgress->hide();
    m_ui->LEDOnline->hide();
    // InitProgram left the box at 0, and the settings read since then may name another model. Only
    // the box moves here: the items take a model's defaults in CmdClearData_Click.
    m_ui->CboBaseModel->setCurrentIndex(m_state.options.BaseModel);
    m_log.WriteLog(QStringLiteral("End of Initialization"));
}

void Main::withoutJapaneseFont() {
    m_ui->MnuViewJapanese->setEnabled(false);
    m_ui->MnuViewEnglish->setVisible(false);
}

void Main::InitProgram(const QStringList& fontFamilies) {
    m_ui->CboBaseModel->setCurrentIndex(0);
    // The log has to be started before anything below writes to it; StartPortIo is handed it as
    // well.
    m_log.start();
    StartPortIo(m_log);
    if (m_state.SpecialMode)
        m_log.WriteLog(QStringLiteral("(Special Mode)"));
    else
        m_pages.list(ItemCode::TwoWayPrint)->setEnabled(false);
    m_log.WriteLog(QStringLiteral("Initializing Program..."));

    // These are starting values only. Application reads the settings file after InitProgram, and
    // showStarted then shows whatever m_state holds.
    m_state.options.Japanese = false;
    m_state.interface = InterfaceSettings();
    m_state.options.BaseModel = 0;
    m_pages.fillNumericLists();
    m_state.options.BaseModel = quint8(m_ui->CboBaseModel->currentIndex());
    SetDefaultData(m_state.customization, m_state.options.BaseModel);

    m_state.JapaneseFontKind = quint8(DetectJapaneseFont(fontFamilies, font().family(), m_log));
    // This is the family asked for in applyFonts, even where the system draws the text with a
    // substitute font.
    m_state.EnglishFontName = font().family();
    m_state.SelectedFontName = m_state.EnglishFontName;
    (m_state.options.Japanese ? m_ui->MnuViewJapanese : m_ui->MnuViewEnglish)->setVisible(false);

    m_state.CommandFileName.clear();
    m_log.WriteLog(QStringLiteral("Selected Font >> ") + m_state.SelectedFontName);
    setWindowTitle(windowTitle() + QStringLiteral("   Version ") + Version::text());
}

void Main::showOptions() {
    m_ui->MnuSetPrnID->setChecked(m_state.options.CheckPrinterID);
    m_ui->MnuSetBeforeRegMsg->setChecked(m_state.options.BeforeRegMsg);
}

// Application::writeIniFile saves this index rather than options.BaseModel, because the box may
// have been moved since CmdClearData_Click last copied it there. It is -1 when nothing is
// selected.
int Main::baseModelIndex() const {
    return m_ui->CboBaseModel->currentIndex();
}

void Main::closeOnSignal(int signalNumber) {
    // The cause is stored before close(), because closeEvent runs inside that call and picks it up
    // there.
    m_closeCause = SignalName(signalNumber);
    close();
}

void Main::closeEvent(QCloseEvent* event) {
    // Taking the cause also empties it, so a later close by the user is not put down to an earlier
    // signal.
    const QString cause = std::exchange(m_closeCause, QString());
    // A running operation stops at its next step and closes the port; the shut-down follows then.
    // Questions go once the stop is under way (a command that must arrive whole may still ask).
    if (m_port->operationRunning()) {
        // The flag goes up before the stop is requested, because the handlers of stopRequested and
        // operationEnded both read it and would otherwise do nothing.
        m_closeAfterOperation = true;
        m_port->requestStop(cause.isEmpty() ? QStringLiteral("window closed") : cause);
        // Ignoring the event keeps the window open until operationEnded closes it again.
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

// Reached from closeEvent and directly from Application::Form_Load when start-up fails. Only the
// first call has an effect.
void Main::Form_Unload() {
    if (m_unloaded)
        return;
    // Set before the settings are saved: a failed save shows a message, and a close that arrives
    // meanwhile must not save a second time.
    m_unloaded = true;
    SetBusy(true);
    // While start-up is unfinished, as after a refused instance lock or a system error, unloading
    // is not emitted, so the settings file stays as it was.
    if (!m_state.Initializing) {
        // The connected Application::writeIniFile runs inside this emit, so saving is over before
        // the wait and the end of the process.
        emit unloading();
        m_clock.wait(Waits::Exit);
    }
    SetBusy(false);
    // By default this is QCoreApplication::exit(0), which returns: the event loop ends afterwards,
    // and closeEvent still goes on to accept its event.
    m_endProcess();
}

void Main::MnuSetNVBI_Click() {
    // The dialog is a child window: disabling the whole main window would disable it too.
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    m_log.WriteLog(QStringLiteral("Define NV Bit Image"));
    {
        // The block destroys the dialog before the end is logged and the window is enabled again.
        DlgNVBI dialog(*m_port, this);
        dialog.exec();
    }
    m_log.WriteLog(QStringLiteral("End NV Bit Image define"));
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
}

// ---- OperationView

// The bar stands still while a slow printer answers: it says so in its text.
void Main::showWaitingForReply(bool waiting) {
    // The text is set on each call, so it follows the language in use. The bar's value is left
    // alone.
    m_ui->PrBar->setFormat(tr("Waiting for reply"));
    m_ui->PrBar->setTextVisible(waiting);
}

void Main::setTestMenuEnabled(bool enabled) {
    m_ui->MnuTest->setEnabled(enabled);
}

void Main::showCustomizationData() {
    m_log.WriteLog(QStringLiteral("View Command Setting data."));
    m_pages.show(ShowCustomizationData(m_state.customization));
    // Setting the command type from code counts as choosing it, also when the entry did not change.
    CboCommandType_Click();
}

// ---- Handlers

void Main::CboItems_Click(int index) {
    m_pages.selectPage(index);
}

void Main::CboCommandType_Click() {
    // The first test print can be chosen only with the first command type, index 0.
    m_ui->MnuTestPrn_0->setEnabled(m_pages.list(ItemCode::CommandType)->currentIndex() == 0);
    m_ui->MnuTest->setEnabled(true);
}

void Main::CmdClearData_Click() {
    m_log.WriteLog(QStringLiteral("Clear Customization Data to Default value"));
    // The box is copied to the options only here and in InitProgram; merely choosing another base
    // model leaves the items unchanged.
    m_state.options.BaseModel = quint8(m_ui->CboBaseModel->currentIndex());
    SetDefaultData(m_state.customization, m_state.options.BaseModel);
    showCustomizationData();
}

void Main::CmdReg_Click() {
    // The controls are not taken while another operation is sending the table.
    if (m_port->operationRunning())
        return;
    // Register is handed the port and this window, not the items, so edits in the controls must be
    // in m_state.customization before it starts.
    CollectCustomizationData(m_pages.controls(), m_state.customization);
    Register(*m_port, *this);
}

void Main::CmdRecData_Click() {
    if (m_port->operationRunning())
        return;
    // An item the printer does not answer keeps what its control shows, typed edits included.
    CollectCustomizationData(m_pages.controls(), m_state.customization);
    // Only a complete reception says what the printer holds.
    if (Receive(*m_port, *this).completed() && m_commandFileItems)
        m_log.WriteLog(
            DifferingItemsLine(m_commandFileItemsName, DifferingItems(*m_commandFileItems, m_state.customization)));
}

void Main::MnuFileOpen_Click() {
    DlgFile dialog(FileDialogRole::Load, m_state, m_log, m_prompts, m_clock, *this, m_pages.controls(), this);
    dialog.exec();
    // The dialog shares the option through m_state. The check mark is refreshed before the result
    // is looked at, so it is also right after a cancel.
    m_ui->MnuSetAutoReg->setChecked(m_state.options.AutoRegistration);
    const FileDialogResult result = dialog.fileDialogResult();
    if (result == FileDialogResult::Cancelled)
        return;
    if (result == FileDialogResult::Done) {
        m_log.WriteLog(QStringLiteral("Load Command Data File."));
        // The loaded items must reach the controls before an automatic registration: CmdReg_Click
        // collects from the controls and would put their old values over the loaded ones.
        showCustomizationData();
        rememberCommandFile(dialog.fileItems());
        if (m_state.options.AutoRegistration)
            CmdReg_Click();
    } else {
        m_log.WriteLog(QStringLiteral("Failed to load Data File."));
    }
    m_log.WriteLog(QStringLiteral("FileName= '") + m_state.CommandFileName + QLatin1Char('\''));
}

void Main::MnuFileSaveNew_Click() {
    DlgFile dialog(FileDialogRole::Save, m_state, m_log, m_prompts, m_clock, *this, m_pages.controls(), this);
    dialog.exec();
    const FileDialogResult result = dialog.fileDialogResult();
    if (result == FileDialogResult::Cancelled)
        return;
    if (result == FileDialogResult::Done) {
        m_log.WriteLog(QStringLiteral("Completed Data saving."));
        // A saved file becomes the base for the comparison after a reception, just like a loaded
        // one.
        rememberCommandFile(dialog.fileItems());
    } else {
        m_log.WriteLog(QStringLiteral("Failed to save Data."));
    }
    m_log.WriteLog(QStringLiteral("FileName= '") + m_state.CommandFileName + QLatin1Char('\''));
}

// Keeps the file's items apart from m_state.customization, which later edits and receptions
// change, so that CmdRecData_Click can log how the printer differs from the file. The name comes
// from m_state.CommandFileName, so the call belongs after the dialog has finished.
void Main::rememberCommandFile(const CustomizationData& items) {
    m_commandFileItemsName = m_state.CommandFileName;
    m_commandFileItems = items;
}

void Main::MnuTestPrn_Click(int index) {
    // The command type comes from the list as it stands, so a choice that has not been collected
    // yet already counts.
    TestPrint(*m_port, *this, index, m_pages.list(ItemCode::CommandType)->currentIndex());
}

void Main::MnuSetInterface_Click() {
    setEnabled(false);
    m_log.WriteLog(QStringLiteral("Start Interface Setting"));
    SearchPlan search;
    search.probe = PrinterIdProbe();
    DlgIF dialog(m_state, this, {}, search);
    dialog.exec();
    ShowInterfaceInfo();
    m_log.WriteLog(QStringLiteral("End Interface Setting"));
    setEnabled(true);
}

void Main::ShowInterfaceInfo() {
    const InterfaceSettings& s = m_state.interface;
    m_ui->LblIFInfo->setText(InterfaceInfoText(s));
    // Receiving is offered only on an interface kind that CanReceive accepts, so the button
    // follows each change of the interface.
    m_ui->CmdRecData->setEnabled(CanReceive(s.InterfaceKind));
    if (const std::optional<int> item = InterfaceItemValue(s.InterfaceKind))
        m_state.customization[ItemCode::Interface] = *item;
    // A kind without an item value has left the stored item alone; the list then shows that
    // earlier value.
    m_pages.list(ItemCode::Interface)->setCurrentIndex(m_state.customization[ItemCode::Interface]);
}

void Main::MnuSetPrnID_Click() {
    // A checkable action has already toggled when triggered arrives, so isChecked gives the new
    // state. The two handlers below rely on this too.
    m_state.options.CheckPrinterID = m_ui->MnuSetPrnID->isChecked();
    m_log.WriteLog(m_state.options.CheckPrinterID ? QStringLiteral("Printer ID check >> valid")
                                                  : QStringLiteral("Printer ID check >> invalid"));
}

void Main::MnuSetBeforeRegMsg_Click() {
    m_state.options.BeforeRegMsg = m_ui->MnuSetBeforeRegMsg->isChecked();
    m_log.WriteLog(QStringLiteral("Message before reg. >> ") + trueFalse(m_state.options.BeforeRegMsg));
}

void Main::MnuSetAutoReg_Click() {
    m_state.options.AutoRegistration = m_ui->MnuSetAutoReg->isChecked();
    m_log.WriteLog(QStringLiteral("Auto Registration >> ") + trueFalse(m_state.options.AutoRegistration));
}

// Application::switchLanguage puts the translations in use before it calls this; retranslateUi and
// the tr calls look their texts up in them.
void Main::showLanguage(bool japanese, const QString& fontName) {
    // For a third language japanese is false, which hides the English entry here.
    // Application::showLanguageEntries runs next and shows it again, hiding only the entry of the
    // language in use.
    m_ui->MnuViewEnglish->setVisible(japanese);
    m_ui->MnuViewJapanese->setVisible(!japanese);
    for (QWidget* captioned : {static_cast<QWidget*>(m_ui->LblComment_0), static_cast<QWidget*>(m_ui->CmdClearData),
                               static_cast<QWidget*>(m_ui->CmdRecData), static_cast<QWidget*>(m_ui->CmdReg)}) {
        // Only the family is replaced, so the sizes from applyFonts stay, such as 15.75 points on
        // the three buttons.
        QFont font = captioned->font();
        font.setFamily(fontName);
        captioned->setFont(font);
    }
    m_pages.setCaptionFont(fontName);
    m_ui->retranslateUi(this);
    m_pages.retranslate();
    // These texts are set by code, so they are looked up again here, after retranslateUi has
    // rewritten the form's own.
    applyAccessibleTexts();
}

void Main::MnuViewJapanese_Click() {
    // The window does not switch by itself: Application::switchLanguage answers the signal, calls
    // showLanguage and records the choice in the options.
    emit languageChosen(true);
}

void Main::MnuViewEnglish_Click() {
    emit languageChosen(false);
}

void Main::MnuHelpVersion_Click() {
    m_log.WriteLog(QStringLiteral("View of Version Info."));
    // Once start-up is over Initializing is false, so this title window shows its close button and
    // does not start the timer that checks the folders.
    DlgTitle title(m_state, m_clock, this);
    title.exec();
}

void Main::MnuFileExit_Click() {
    // The exit entry takes the same way as the window's close button, so a running operation is
    // stopped first.
    close();
}
