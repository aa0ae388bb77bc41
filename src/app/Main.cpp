#include "app/Main.h"

#include "app/DlgTitle.h"
#include "app/Language.h"
#include "app/LedIndicator.h"
#include "app/ProgramIcon.h"
#include "base/Clock.h"
#include "base/Header.h"
#include "base/Prompts.h"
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
#include "printer/Receiving.h"
#include "printer/Registration.h"
#include "printer/TestPrinting.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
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

QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

Main::Main(Prompts& prompts, Clock& clock, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts), m_clock(clock), m_endProcess([] { QCoreApplication::exit(0); }) {
    m_port = std::make_unique<IFCommon>(m_state, m_log, m_prompts, m_clock);
    buildWindow();
    buildMenus();

    connect(&m_log, &Log::started, this, [this](const QString& line) { m_txtLog->setPlainText(line.chopped(2)); });
    connect(&m_log, &Log::appended, this, [this](const QString& line) {
        m_txtLog->appendPlainText(line.chopped(2));
        m_txtLog->moveCursor(QTextCursor::End);
        m_txtLog->ensureCursorVisible();
    });
    connect(m_port.get(), &IFCommon::lampChanged, this, &Main::showLamp);
    connect(m_port.get(), &IFCommon::stopRequested, this, [this] {
        if (m_closeAfterOperation)
            m_prompts.dismiss();
    });
    // Once a stopped operation has closed the port, the shut-down goes on, outside the operation's stack.
    connect(m_port.get(), &IFCommon::operationEnded, this, [this] {
        if (m_closeAfterOperation)
            QTimer::singleShot(0, this, &QWidget::close);
    });
}

// The lamp's colour is its state; a screen reader is told the state in words.
void Main::showLamp(IFCommon::Lamp lamp) {
    m_ledOnline->setVisible(lamp != IFCommon::Lamp::Hidden);
    m_ledOnline->setColor(lamp == IFCommon::Lamp::Green ? QColor(0, 255, 0) : QColor(255, 0, 0));
    m_ledOnline->setAccessibleDescription(lamp == IFCommon::Lamp::Hidden  ? tr("off")
                                          : lamp == IFCommon::Lamp::Green ? tr("on")
                                                                          : tr("busy"));
    // A screen reader that watches the lamp is told of the change.
    QAccessibleEvent changed(m_ledOnline, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

Main::~Main() = default;

void Main::buildWindow() {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Customization for VR-K740"));
    setWindowIcon(QIcon(ProgramIcon()));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(12);
    setFont(font);

    m_pages.keepContentFontFamily();
    QWidget* central = m_central;
    central->setFixedSize(641, 403);
    setCentralWidget(central);

    m_lblItems = new QLabel(QStringLiteral("Items"), central);
    m_lblItems->setObjectName(QStringLiteral("LblComment_0"));
    m_lblItems->setGeometry(16, 16, 57, 25);
    m_lblItems->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblItems->setFont(sizedFont(font, 14.25));
    m_lblItems->setToolTip(QStringLiteral("Items"));

    m_cboItems = new QComboBox(central);
    m_cboItems->setObjectName(QStringLiteral("CboItems"));
    m_cboItems->setGeometry(88, 8, 177, 29);
    m_cboItems->setFont(sizedFont(font, 14.25));
    m_cboItems->addItems(
        {QStringLiteral(" Soft-Control SW"), QStringLiteral(" Mechanical SW"), QStringLiteral(" Interface SW")});
    m_cboItems->setAccessibleName(QStringLiteral("Items"));
    m_lblItems->setBuddy(m_cboItems);
    connect(m_cboItems, &QComboBox::currentIndexChanged, this, &Main::CboItems_Click);

    connect(m_pages.list(ItemCode::CommandType), &QComboBox::currentIndexChanged, this, &Main::CboCommandType_Click);

    m_txtLog = new QPlainTextEdit(central);
    m_txtLog->setObjectName(QStringLiteral("TxtLog"));
    m_txtLog->setGeometry(8, 320, 449, 73);
    m_txtLog->setReadOnly(true);
    // The box keeps the newest lines only, so a long session does not grow without end; the log file has all.
    m_txtLog->setMaximumBlockCount(Log::KeptLines);
    m_txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtLog->setFont(sizedFont(font, 9));
    m_txtLog->setToolTip(QStringLiteral("Log Data"));
    m_txtLog->setAccessibleName(QStringLiteral("Log Data"));

    auto makeButton = [&](const char* name, const QString& caption, QRect geometry) {
        auto* button = new QPushButton(caption, central);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(geometry);
        button->setFont(sizedFont(font, 15.75));
        button->setToolTip(caption);
        return button;
    };
    m_cmdClearData = makeButton("CmdClearData", QStringLiteral("Clear Data"), {472, 40, 153, 49});
    connect(m_cmdClearData, &QPushButton::clicked, this, &Main::CmdClearData_Click);

    m_cboBaseModel = new QComboBox(central);
    m_cboBaseModel->setObjectName(QStringLiteral("CboBaseModel"));
    m_cboBaseModel->setGeometry(488, 96, 137, 27);
    m_cboBaseModel->addItems(
        {QStringLiteral(" based VR-K740"), QStringLiteral(" based VR-K741"), QStringLiteral(" based VR-K743")});
    // The window has no room for a visible label; a hidden one still names the list for a screen reader.
    auto* lblBaseModel = new QLabel(central);
    lblBaseModel->setObjectName(QStringLiteral("LblBaseModel"));
    lblBaseModel->setBuddy(m_cboBaseModel);
    lblBaseModel->hide();

    m_cmdRecData = makeButton("CmdRecData", QStringLiteral("Receive Data"), {472, 136, 153, 49});
    connect(m_cmdRecData, &QPushButton::clicked, this, &Main::CmdRecData_Click);
    m_cmdReg = makeButton("CmdReg", QStringLiteral("Register"), {472, 200, 153, 49});
    connect(m_cmdReg, &QPushButton::clicked, this, &Main::CmdReg_Click);

    m_lblProgress = new QLabel(QStringLiteral("Now Registering"), central);
    m_lblProgress->setObjectName(QStringLiteral("LblProgress"));
    m_lblProgress->setGeometry(464, 264, 169, 25);
    m_lblProgress->setAlignment(Qt::AlignCenter);
    m_lblProgress->setFont(sizedFont(font, 14.25, true, true));
    QPalette red = m_lblProgress->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    m_lblProgress->setPalette(red);
    m_lblProgress->hide();

    m_ledOnline = new LedIndicator(central);
    m_ledOnline->setObjectName(QStringLiteral("LEDOnline"));
    m_ledOnline->setGeometry(472, 296, 17, 17);
    showLamp(IFCommon::Lamp::Hidden);

    m_prBar = new QProgressBar(central);
    m_prBar->setObjectName(QStringLiteral("PrBar"));
    m_prBar->setGeometry(496, 296, 137, 17);
    m_prBar->setRange(0, 50);
    m_prBar->setTextVisible(false);
    m_prBar->hide();

    m_lblIFInfo = new QLabel(central);
    m_lblIFInfo->setObjectName(QStringLiteral("LblIFInfo"));
    m_lblIFInfo->setGeometry(472, 320, 161, 73);
    m_lblIFInfo->setAlignment(Qt::AlignCenter);
    m_lblIFInfo->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lblIFInfo->setAutoFillBackground(true);
    QPalette white = m_lblIFInfo->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_lblIFInfo->setPalette(white);
    m_lblIFInfo->setFont(sizedFont(font, 9.75));
    m_lblIFInfo->setToolTip(QStringLiteral("Interface Info."));

    applyAccessibleTexts();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// What a screen reader says besides the captions, in the installed language. The buttons' tool tips repeat
// their captions: the descriptions say what they do instead.
void Main::applyAccessibleTexts() {
    m_txtLog->setAccessibleDescription(tr("Every step of this session, newest last"));
    m_cmdClearData->setAccessibleDescription(tr("Sets every item to the defaults of the base model"));
    m_cmdRecData->setAccessibleDescription(tr("Reads the items from the printer"));
    m_cmdReg->setAccessibleDescription(tr("Sends the items to the printer"));
    findChild<QLabel*>(QStringLiteral("LblBaseModel"))->setText(tr("Base model"));
    m_ledOnline->setAccessibleName(tr("Online"));
}

void Main::buildMenus() {
    auto addMenu = [this](const char* name, const QString& caption) {
        QMenu* menu = menuBar()->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    auto addAction = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };

    QMenu* file = addMenu("MnuFile", QStringLiteral("&File"));
    addAction(file, "MnuFileOpen", QStringLiteral("&Open ..."), &Main::MnuFileOpen_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    addAction(file, "MnuFileSaveNew", QStringLiteral("Save &as ..."), &Main::MnuFileSaveNew_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    file->addSeparator();
    addAction(file, "MnuFileExit", QStringLiteral("E&xit"), &Main::MnuFileExit_Click)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));

    QMenu* set = addMenu("MnuSet", QStringLiteral("&Set"));
    addAction(set, "MnuSetInterface", QStringLiteral("&Interface ..."), &Main::MnuSetInterface_Click);
    set->addSeparator();
    addAction(set, "MnuSetNVBI", QStringLiteral("&NV Bit image ..."), &Main::MnuSetNVBI_Click);
    set->addSeparator();
    addAction(set, "MnuSetPrnID", QStringLiteral("&Check PrinterID"), &Main::MnuSetPrnID_Click)->setCheckable(true);
    QAction* beforeReg =
        addAction(set, "MnuSetBeforeRegMsg", QStringLiteral("&Message before Reg."), &Main::MnuSetBeforeRegMsg_Click);
    beforeReg->setCheckable(true);
    beforeReg->setChecked(true);
    addAction(set, "MnuSetAutoReg", QStringLiteral("&Auto registration after loading data"), &Main::MnuSetAutoReg_Click)
        ->setCheckable(true);

    m_mnuTest = addMenu("MnuTest", QStringLiteral("&Test"));
    for (int i = 0; i < 7; ++i) {
        const Caption& caption = MenuCaptions().at(size_t(11 + i));
        QAction* a = m_mnuTest->addAction(QString::fromUtf8(caption.english));
        a->setObjectName(QString::fromLatin1(caption.name));
        connect(a, &QAction::triggered, this, [this, i] { MnuTestPrn_Click(i); });
        m_mnuTestPrn.append(a);
    }

    QMenu* view = addMenu("MnuView", QStringLiteral("&View"));
    addAction(view, "MnuViewJapanese", QStringLiteral("&Japanese"), &Main::MnuViewJapanese_Click);
    addAction(view, "MnuViewEnglish", QStringLiteral("&English"), &Main::MnuViewEnglish_Click);

    QMenu* help = addMenu("MnuHelp", QStringLiteral("&Help"));
    addAction(help, "MnuHelpVersion", QStringLiteral("&Version Info. ..."), &Main::MnuHelpVersion_Click);
}

QAction* Main::action(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void Main::showStarted() {
    showCustomizationData();
    ShowInterfaceInfo();
    show();
    m_cboItems->setCurrentIndex(0);
    CboItems_Click(0);
    m_lblProgress->hide();
    m_ledOnline->hide();
    m_cboBaseModel->setCurrentIndex(m_state.options.BaseModel);
    m_log.WriteLog(QStringLiteral("End of Initialization"));
}

void Main::withoutJapaneseFont() {
    action("MnuViewJapanese")->setEnabled(false);
    action("MnuViewEnglish")->setVisible(false);
}

void Main::InitProgram(const QStringList& fontFamilies) {
    m_cboBaseModel->setCurrentIndex(0);
    m_log.start();
    StartPortIo(m_log);
    if (m_state.SpecialMode)
        m_log.WriteLog(QStringLiteral("(Special Mode)"));
    else
        m_pages.list(ItemCode::TwoWayPrint)->setEnabled(false);
    m_log.WriteLog(QStringLiteral("Initializing Program..."));

    m_state.options.Japanese = false;
    m_state.interface = InterfaceSettings();
    m_state.options.BaseModel = 0;
    m_pages.fillNumericLists();
    m_state.options.BaseModel = quint8(m_cboBaseModel->currentIndex());
    SetDefaultData(m_state.customization, m_state.options.BaseModel);

    m_state.JapaneseFontKind = quint8(DetectJapaneseFont(fontFamilies, font().family(), m_log));
    m_state.EnglishFontName = font().family();
    m_state.SelectedFontName = m_state.EnglishFontName;
    action(m_state.options.Japanese ? "MnuViewJapanese" : "MnuViewEnglish")->setVisible(false);

    m_state.CommandFileName.clear();
    m_log.WriteLog(QStringLiteral("Selected Font >> ") + m_state.SelectedFontName);
    setWindowTitle(windowTitle() + QStringLiteral("   Version ") + Version::text());
}

void Main::showOptions() {
    action("MnuSetPrnID")->setChecked(m_state.options.CheckPrinterID);
    action("MnuSetBeforeRegMsg")->setChecked(m_state.options.BeforeRegMsg);
}

int Main::baseModelIndex() const {
    return m_cboBaseModel->currentIndex();
}

void Main::closeOnSignal(int signalNumber) {
    m_closeCause = SignalName(signalNumber);
    close();
}

void Main::closeEvent(QCloseEvent* event) {
    const QString cause = std::exchange(m_closeCause, QString());
    // A running operation stops at its next step and closes the port; the shut-down follows then.
    // Questions go once the stop is under way (a command that must arrive whole may still ask).
    if (m_port->operationRunning()) {
        m_closeAfterOperation = true;
        m_port->requestStop(cause.isEmpty() ? QStringLiteral("window closed") : cause);
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

void Main::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    SetBusy(true);
    if (!m_state.Initializing) {
        emit unloading();
        m_clock.wait(Waits::Exit);
    }
    SetBusy(false);
    m_endProcess();
}

void Main::MnuSetNVBI_Click() {
    // The dialog is a child window: disabling the whole main window would disable it too.
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    m_log.WriteLog(QStringLiteral("Define NV Bit Image"));
    {
        DlgNVBI dialog(*m_port, this);
        dialog.exec();
    }
    m_log.WriteLog(QStringLiteral("End NV Bit Image define"));
    centralWidget()->setEnabled(true);
    menuBar()->setEnabled(true);
}

// ---- OperationView

void Main::SetBusy(bool busy) {
    if (busy && isEnabled())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!busy && !isEnabled())
        QApplication::restoreOverrideCursor();
    setEnabled(!busy);
}

void Main::showProgressLabel(const QString& text) {
    m_lblProgress->setText(text);
    m_lblProgress->show();
}

// The bar stands still while a slow printer answers: it says so in its text.
void Main::showWaitingForReply(bool waiting) {
    m_prBar->setFormat(tr("Waiting for reply"));
    m_prBar->setTextVisible(waiting);
}

void Main::hideProgressLabel() {
    m_lblProgress->hide();
}

void Main::setProgressValue(int value) {
    // A value above the maximum shows the bar full.
    m_prBar->setValue(qMin(value, m_prBar->maximum()));
}

void Main::setProgressMaximum(int maximum) {
    m_prBar->setMaximum(maximum);
}

int Main::progressMaximum() const {
    return m_prBar->maximum();
}

void Main::setProgressVisible(bool visible) {
    m_prBar->setVisible(visible);
}

void Main::setTestMenuEnabled(bool enabled) {
    m_mnuTest->setEnabled(enabled);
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
    m_mnuTestPrn[0]->setEnabled(m_pages.list(ItemCode::CommandType)->currentIndex() == 0);
    m_mnuTest->setEnabled(true);
}

void Main::CmdClearData_Click() {
    m_log.WriteLog(QStringLiteral("Clear Customization Data to Default value"));
    m_state.options.BaseModel = quint8(m_cboBaseModel->currentIndex());
    SetDefaultData(m_state.customization, m_state.options.BaseModel);
    showCustomizationData();
}

void Main::CmdReg_Click() {
    // The controls are not taken while another operation is sending the table.
    if (m_port->operationRunning())
        return;
    CollectCustomizationData(m_pages.controls(), m_state.customization);
    Register(*m_port, *this);
}

void Main::CmdRecData_Click() {
    if (m_port->operationRunning())
        return;
    // An item the printer does not answer keeps what its control shows, typed edits included.
    CollectCustomizationData(m_pages.controls(), m_state.customization);
    const ReceiveResult result = Receive(*m_port, *this);
    // Only a complete reception says what the printer holds.
    if (m_commandFileItems && result.completed && result.failedItems.isEmpty())
        m_log.WriteLog(
            DifferingItemsLine(m_commandFileItemsName, DifferingItems(*m_commandFileItems, m_state.customization)));
}

void Main::MnuFileOpen_Click() {
    DlgFile dialog(FileDialogRole::Load, m_state, m_log, m_prompts, m_clock, *this, m_pages.controls(), this);
    dialog.exec();
    action("MnuSetAutoReg")->setChecked(m_state.options.AutoRegistration);
    const FileDialogResult result = dialog.fileDialogResult();
    if (result == FileDialogResult::Cancelled)
        return;
    if (result == FileDialogResult::Done) {
        m_log.WriteLog(QStringLiteral("Load Command Data File."));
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
        rememberCommandFile(dialog.fileItems());
    } else {
        m_log.WriteLog(QStringLiteral("Failed to save Data."));
    }
    m_log.WriteLog(QStringLiteral("FileName= '") + m_state.CommandFileName + QLatin1Char('\''));
}

void Main::rememberCommandFile(const CustomizationData& items) {
    m_commandFileItemsName = m_state.CommandFileName;
    m_commandFileItems = items;
}

void Main::MnuTestPrn_Click(int index) {
    TestPrint(*m_port, *this, index, m_pages.list(ItemCode::CommandType)->currentIndex());
}

void Main::MnuSetInterface_Click() {
    setEnabled(false);
    m_log.WriteLog(QStringLiteral("Start Interface Setting"));
    DlgIF dialog(m_state, this);
    dialog.exec();
    ShowInterfaceInfo();
    m_log.WriteLog(QStringLiteral("End Interface Setting"));
    setEnabled(true);
}

void Main::ShowInterfaceInfo() {
    const InterfaceSettings& s = m_state.interface;
    m_lblIFInfo->setText(InterfaceInfoText(s));
    m_cmdRecData->setEnabled(CanReceive(s.InterfaceKind));
    if (const std::optional<int> item = InterfaceItemValue(s.InterfaceKind))
        m_state.customization[ItemCode::Interface] = *item;
    m_pages.list(ItemCode::Interface)->setCurrentIndex(m_state.customization[ItemCode::Interface]);
}

void Main::MnuSetPrnID_Click() {
    m_state.options.CheckPrinterID = action("MnuSetPrnID")->isChecked();
    m_log.WriteLog(m_state.options.CheckPrinterID ? QStringLiteral("Printer ID check >> valid")
                                                  : QStringLiteral("Printer ID check >> invalid"));
}

void Main::MnuSetBeforeRegMsg_Click() {
    m_state.options.BeforeRegMsg = action("MnuSetBeforeRegMsg")->isChecked();
    m_log.WriteLog(QStringLiteral("Message before reg. >> ") + trueFalse(m_state.options.BeforeRegMsg));
}

void Main::MnuSetAutoReg_Click() {
    m_state.options.AutoRegistration = action("MnuSetAutoReg")->isChecked();
    m_log.WriteLog(QStringLiteral("Auto Registration >> ") + trueFalse(m_state.options.AutoRegistration));
}

void Main::applyCaptions() {
    for (const Caption& caption : MenuCaptions()) {
        const QString name = QString::fromLatin1(caption.name);
        if (auto* menu = findChild<QMenu*>(name))
            menu->setTitle(CaptionText(caption));
        else if (QAction* a = findChild<QAction*>(name))
            a->setText(CaptionText(caption));
    }
    for (const Caption& caption : ControlCaptions()) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(caption.name));
        if (auto* button = qobject_cast<QPushButton*>(w))
            button->setText(CaptionText(caption));
        else if (auto* frame = qobject_cast<QGroupBox*>(w))
            frame->setTitle(CaptionText(caption));
    }
    for (const Caption& caption : LabelCaptions())
        findChild<QLabel*>(QString::fromLatin1(caption.name))->setText(CaptionText(caption));
    applyAccessibleTexts();
}

void Main::applyCaptionFont(const QString& fontName) {
    for (const Caption& caption : LabelCaptions()) {
        QLabel* label = findChild<QLabel*>(QString::fromLatin1(caption.name));
        QFont f = label->font();
        f.setFamily(fontName);
        label->setFont(f);
    }
    for (const Caption& caption : ControlCaptions()) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(caption.name));
        QFont f = w->font();
        f.setFamily(fontName);
        w->setFont(f);
    }
}

void Main::showLanguage(bool japanese, const QString& fontName) {
    action("MnuViewEnglish")->setVisible(japanese);
    action("MnuViewJapanese")->setVisible(!japanese);
    applyCaptionFont(fontName);
    applyCaptions();
}

void Main::MnuViewJapanese_Click() {
    emit languageChosen(true);
}

void Main::MnuViewEnglish_Click() {
    emit languageChosen(false);
}

void Main::MnuHelpVersion_Click() {
    m_log.WriteLog(QStringLiteral("View of Version Info."));
    DlgTitle title(m_state, m_clock, this);
    title.exec();
}

void Main::MnuFileExit_Click() {
    close();
}
