#include "link/DlgIF.h"

#include "base/AppState.h"
#include "link/DeviceWatcher.h"
#include "link/SerialLineChoices.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int Bauds[] = {12, 24, 48, 96, 192};

// A right-aligned caption and its control in the next row of the grid; the caption names the control.
template <typename Control>
Control* addControl(QGridLayout* grid, const QString& caption, const char* name, QLabel** labelOut = nullptr) {
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* control = new Control;
    control->setObjectName(QString::fromLatin1(name));
    control->setAccessibleName(caption);
    label->setBuddy(control);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    if (labelOut)
        *labelOut = label;
    return control;
}

QComboBox* addRow(QGridLayout* grid, int labelIndex, const QString& caption, const char* name,
                  const QStringList& entries) {
    QLabel* label = nullptr;
    auto* list = addControl<QComboBox>(grid, caption, name, &label);
    label->setObjectName(QStringLiteral("LblComment_%1").arg(labelIndex));
    list->addItems(entries);
    return list;
}

// An editable list of device paths; the port's usual device is offered first. An entry may show more
// than its path (where a stable name points to); choosing it puts the path alone in the box.
QComboBox* addDeviceRow(QGridLayout* grid, const char* name, const QString& caption) {
    auto* list = addControl<QComboBox>(grid, caption, name);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setMinimumContentsLength(14);
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [list](int index) {
        if (index >= 0)
            list->setEditText(list->itemData(index).toString());
    });
    return list;
}

void showDevice(QComboBox* list, const QString& usual, const QList<DeviceCandidate>& found, const QString& bound) {
    list->clear();
    list->addItem(usual, usual);
    for (const DeviceCandidate& device : found)
        if (device.path != usual)
            list->addItem(device.shown, device.path);
    list->setEditText(bound.isEmpty() ? usual : bound);
}

// Keeps a binding only where it differs from the port's usual device.
void keepBinding(QMap<int, QString>& bindings, int port, const QString& usual, const QString& text) {
    const QString device = text.trimmed();
    if (device.isEmpty() || device == usual)
        bindings.remove(port);
    else
        bindings.insert(port, device);
}

QFrame* makeFrame(const char* name) {
    auto* frame = new QFrame;
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return frame;
}

} // namespace

DlgIF::DlgIF(AppState& state, QWidget* parent, DeviceFolders folders, SearchPlan searchBase)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_editing(state.interface), m_folders(std::move(folders)), m_searchBase(std::move(searchBase)) {
    setObjectName(QStringLiteral("DlgIF"));
    setWindowTitle(QStringLiteral("Interface Setting"));
    setFont(QFont(QStringLiteral("Times New Roman"), 11));

    static const char* const optCaptions[] = {"Serial I/F", "Parallel I/F",           "USB I/F",
                                              "LAN I/F",    "Through Windows Driver", "Virtual Parallel I/F"};
    QFont optFont = font();
    optFont.setPointSize(13);
    for (int i = 0; i < 6; ++i) {
        auto* opt = new QRadioButton(QString::fromLatin1(optCaptions[i]));
        opt->setObjectName(QStringLiteral("OptIF_%1").arg(i));
        opt->setFont(optFont);
        m_optIF.append(opt);
    }
    m_optIF[4]->hide();

    auto* fraSerial = makeFrame("FraSerial");
    auto* serialGrid = new QGridLayout(fraSerial);
    QStringList ports;
    for (int i = 1; i <= 9; ++i)
        ports << QStringLiteral(" COM%1:").arg(i);
    m_cboRPort = addRow(serialGrid, 0, QStringLiteral("Port No."), "CboRPort", ports);
    // The line's lists are those vrk740ctl's line options take their values from.
    const std::vector<SerialLineSetting>& line = SerialLineSettings();
    m_cboBaudRate = addRow(serialGrid, 1, QStringLiteral("Baud Rate"), "CboBaudRate", line[0].entries);
    m_cboParity = addRow(serialGrid, 2, QStringLiteral("Parity bit"), "CboParity", line[1].entries);
    m_cboBitLen = addRow(serialGrid, 3, QStringLiteral("Bit Length"), "CboBitLen", line[2].entries);
    m_cboStopBit = addRow(serialGrid, 4, QStringLiteral("Stop bit"), "CboStopBit", line[3].entries);
    m_cboProtocol = addRow(serialGrid, 5, QStringLiteral("Protocol"), "CboProtocol", line[4].entries);
    m_cboRDevice = addDeviceRow(serialGrid, "CboRDevice", tr("Device"));

    auto* fraParallel = makeFrame("FraParallel");
    auto* parallelGrid = new QGridLayout(fraParallel);
    m_cboPPort = addRow(parallelGrid, 6, QStringLiteral("Port No."), "CboPPort",
                        {" LPT1: (378h)", " LPT2: (278h)", " LPT3: (3BCh)"});
    m_cboNibbleTiming = addRow(parallelGrid, 7, QStringLiteral("Nibble Timing"), "CboNibbleTiming", {});
    m_cboStbLen = addRow(parallelGrid, 8, QStringLiteral("Strobe Length"), "CboStbLen", {});
    m_cboPDevice = addDeviceRow(parallelGrid, "CboPDevice", tr("Printer device"));

    auto* fraUSB = makeFrame("FraUSB");
    auto* usbGrid = new QGridLayout(fraUSB);
    QStringList usbPorts;
    for (int i = 1; i <= 9; ++i)
        usbPorts << QStringLiteral(" USB%1:").arg(i);
    m_cboUPort = addRow(usbGrid, 9, QStringLiteral("Port No."), "CboUPort", usbPorts);
    m_cboUDevice = addDeviceRow(usbGrid, "CboUDevice", tr("Printer device"));

    auto* fraLAN = makeFrame("FraLAN");
    auto* lanGrid = new QGridLayout(fraLAN);
    m_txtLANHost = addControl<QLineEdit>(lanGrid, tr("Host"), "TxtLANHost");
    m_txtLANPort = addControl<QLineEdit>(lanGrid, tr("Port"), "TxtLANPort");
    m_txtLANPort->setValidator(new QIntValidator(1, 65535, m_txtLANPort));

    // The search: printers found are listed; picking one fills the fields above.
    auto* fraSearch = makeFrame("FraSearch");
    auto* searchGrid = new QGridLayout(fraSearch);
    m_txtSearchLAN = addControl<QLineEdit>(searchGrid, tr("Network"), "TxtSearchLAN");
    m_txtSearchLAN->setPlaceholderText(QStringLiteral("192.168.1.0/24"));
    m_txtSearchLAN->setToolTip(
        tr("Addresses, ranges or hosts to search as well, separated by blanks; empty: no network search"));
    m_cmdSearch = new QPushButton(tr("Search"));
    m_cmdSearch->setObjectName(QStringLiteral("CmdSearch"));
    m_cmdSearch->setAutoDefault(false);
    m_lblSearch = new QLabel;
    m_lblSearch->setObjectName(QStringLiteral("LblSearch"));
    searchGrid->addWidget(m_cmdSearch, searchGrid->rowCount(), 0);
    searchGrid->addWidget(m_lblSearch, searchGrid->rowCount() - 1, 1);
    m_lstSearch = new QListWidget;
    m_lstSearch->setObjectName(QStringLiteral("LstSearch"));
    m_lstSearch->setAccessibleName(tr("Printers found"));
    m_lstSearch->setMaximumHeight(90);
    searchGrid->addWidget(m_lstSearch, searchGrid->rowCount(), 0, 1, 2);
    connect(m_cmdSearch, &QPushButton::clicked, this, &DlgIF::CmdSearch_Click);
    connect(m_lstSearch, &QListWidget::currentRowChanged, this, &DlgIF::LstSearch_Click);
    connect(&m_search, &PrinterSearch::progress, this, &DlgIF::search_Progress);
    connect(&m_search, &PrinterSearch::finding, this, &DlgIF::search_Finding);
    connect(&m_search, &PrinterSearch::finished, this, &DlgIF::search_Finished);

    auto* cmdCancel = new QPushButton(tr("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto* cmdSet = new QPushButton(tr("Set"));
    cmdSet->setObjectName(QStringLiteral("CmdSet"));
    cmdSet->setDefault(true);
    connect(cmdSet, &QPushButton::clicked, this, &DlgIF::CmdSet_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &DlgIF::CmdCancel_Click);

    // Every link that answers: how long a reply may take, for a slow printer or a slow link.
    auto* replyGrid = new QGridLayout;
    m_spnReplyTimeout = addControl<QSpinBox>(replyGrid, tr("Reply time-out"), "SpnReplyTimeout");
    m_spnReplyTimeout->setRange(InterfaceSettings::MinReplyTimeoutMs, InterfaceSettings::MaxReplyTimeoutMs);
    m_spnReplyTimeout->setSingleStep(100);
    m_spnReplyTimeout->setSuffix(QStringLiteral(" ms"));

    auto* left = new QVBoxLayout;
    left->addWidget(m_optIF[0]);
    left->addWidget(fraSerial);
    left->addLayout(replyGrid);
    left->addWidget(fraSearch);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(m_optIF[1]);
    right->addWidget(m_optIF[5]);
    right->addWidget(fraParallel);
    right->addWidget(m_optIF[2]);
    right->addWidget(fraUSB);
    right->addWidget(m_optIF[3]);
    right->addWidget(fraLAN);
    right->addWidget(m_optIF[4]);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSet);
    right->addLayout(buttons);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addLayout(right);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
    if (m_state.options.Japanese) {
        QFont japanese = cmdSet->font();
        japanese.setFamily(m_state.SelectedFontName);
        cmdCancel->setFont(japanese);
        cmdSet->setFont(japanese);
    }
    connect(m_cboRPort, &QComboBox::currentIndexChanged, this, &DlgIF::CboRPort_Click);
    connect(m_cboPPort, &QComboBox::currentIndexChanged, this, &DlgIF::CboPPort_Click);
    connect(m_cboUPort, &QComboBox::currentIndexChanged, this, &DlgIF::CboUPort_Click);
    // A device plugged in or out while the window is open shows in the lists at once.
    m_watcher = new DeviceWatcher(m_folders, this);
    connect(m_watcher, &DeviceWatcher::changed, this, &DlgIF::showDevices);
}

DlgIF::~DlgIF() = default;

void DlgIF::Form_Load() {
    m_cboNibbleTiming->clear();
    for (int v = 0; v <= 9500; v += 500)
        m_cboNibbleTiming->addItem(QStringLiteral("%1").arg(v, 6));
    m_cboStbLen->clear();
    for (int v = 0; v <= 200; v += 10)
        m_cboStbLen->addItem(QStringLiteral("%1").arg(v, 5));

    const InterfaceSettings& s = m_state.interface;
    if (s.InterfaceKind < m_optIF.size())
        m_optIF[s.InterfaceKind]->setChecked(true);
    m_cboRPort->setCurrentIndex(s.ComPort - 1);
    const auto* baud = std::find(std::begin(Bauds), std::end(Bauds), s.ComBaud);
    m_cboBaudRate->setCurrentIndex(baud == std::end(Bauds) ? -1 : int(baud - std::begin(Bauds)));
    m_cboParity->setCurrentIndex(s.ComParity);
    m_cboBitLen->setCurrentIndex(s.ComBitLength - 7);
    m_cboStopBit->setCurrentIndex(s.ComStopBit - 1);
    m_cboProtocol->setCurrentIndex(s.ComFlow);
    m_cboPPort->setCurrentIndex(s.LptPort - 1);
    m_cboNibbleTiming->setCurrentIndex(s.LptNibbleTiming / 500);
    m_cboStbLen->setCurrentIndex(s.LptStrobeLength / 10);
    m_shownComPort = s.ComPort;
    m_shownLptPort = s.LptPort;
    showDevice(m_cboRDevice, InterfaceSettings().comDevice(s.ComPort), SerialDevicesFound(m_folders),
               s.ComDevices.value(s.ComPort));
    showDevice(m_cboPDevice, InterfaceSettings().lptDevice(s.LptPort), {}, s.LptDevices.value(s.LptPort));
    m_cboUPort->setCurrentIndex(s.UsbPort - 1);
    m_shownUsbPort = s.UsbPort;
    showDevice(m_cboUDevice, InterfaceSettings().usbDevice(s.UsbPort), UsbPrintersFound(m_folders),
               s.UsbDevices.value(s.UsbPort));
    m_txtLANHost->setText(s.LanHost);
    m_txtLANPort->setText(QString::number(s.LanPort));
    m_spnReplyTimeout->setValue(s.ReplyTimeoutMs);
}

void DlgIF::keepDeviceBindings() {
    keepBinding(m_editing.ComDevices, m_shownComPort, InterfaceSettings().comDevice(m_shownComPort),
                m_cboRDevice->currentText());
    keepBinding(m_editing.LptDevices, m_shownLptPort, InterfaceSettings().lptDevice(m_shownLptPort),
                m_cboPDevice->currentText());
    keepBinding(m_editing.UsbDevices, m_shownUsbPort, InterfaceSettings().usbDevice(m_shownUsbPort),
                m_cboUDevice->currentText());
}

void DlgIF::CboRPort_Click(int index) {
    keepDeviceBindings();
    m_shownComPort = index + 1;
    showDevice(m_cboRDevice, InterfaceSettings().comDevice(m_shownComPort), SerialDevicesFound(m_folders),
               m_editing.ComDevices.value(m_shownComPort));
}

void DlgIF::CboPPort_Click(int index) {
    keepDeviceBindings();
    m_shownLptPort = index + 1;
    showDevice(m_cboPDevice, InterfaceSettings().lptDevice(m_shownLptPort), {},
               m_editing.LptDevices.value(m_shownLptPort));
}

void DlgIF::CboUPort_Click(int index) {
    keepDeviceBindings();
    m_shownUsbPort = index + 1;
    showDevice(m_cboUDevice, InterfaceSettings().usbDevice(m_shownUsbPort), UsbPrintersFound(m_folders),
               m_editing.UsbDevices.value(m_shownUsbPort));
}

// The device lists anew, each keeping what its box shows.
void DlgIF::showDevices() {
    showDevice(m_cboRDevice, InterfaceSettings().comDevice(m_shownComPort), SerialDevicesFound(m_folders),
               m_cboRDevice->currentText());
    showDevice(m_cboUDevice, InterfaceSettings().usbDevice(m_shownUsbPort), UsbPrintersFound(m_folders),
               m_cboUDevice->currentText());
}

void DlgIF::CmdSearch_Click() {
    if (m_search.running()) {
        m_search.stop();
        m_cmdSearch->setEnabled(false);
        return;
    }
    SearchPlan plan = m_searchBase;
    plan.excluded = m_state.interface.SearchExclude;
    // The line as the fields show it now is tried first.
    SerialLine shown = SerialLineOf(m_state.interface);
    if (m_cboBaudRate->currentIndex() >= 0)
        shown.ComBaud = qint16(Bauds[m_cboBaudRate->currentIndex()]);
    shown.ComParity = quint8(m_cboParity->currentIndex());
    shown.ComBitLength = quint8(m_cboBitLen->currentIndex() + 7);
    shown.ComStopBit = quint8(m_cboStopBit->currentIndex() + 1);
    shown.ComFlow = quint8(m_cboProtocol->currentIndex());
    plan.lineOrder = SerialSearchOrder(shown);
    for (const QString& text : m_txtSearchLAN->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const LanTargets parsed = ParseLanTargets(text, false);
        if (!parsed.error.isEmpty()) {
            m_lblSearch->setText(parsed.error);
            return;
        }
        plan.lanTargets += parsed.targets;
    }
    m_found.clear();
    m_lstSearch->clear();
    m_search.start(DevicesToSearch(m_folders, plan));
    m_cmdSearch->setText(tr("Stop"));
    m_lblSearch->setText(tr("Searching ..."));
}

void DlgIF::search_Progress(int done, int total, const QString& device) {
    m_lblSearch->setText(tr("port %1 of %2: %3").arg(done).arg(total).arg(device));
}

void DlgIF::search_Finding(const SearchFinding& finding) {
    if (!finding.found)
        return;
    m_found.append(finding);
    const QString how = finding.line                               ? SerialLineText(*finding.line)
                        : finding.kind == SearchFinding::Kind::Lan ? QStringLiteral("LAN")
                                                                   : QStringLiteral("USB");
    m_lstSearch->addItem(finding.device + QStringLiteral("  ") + how + QStringLiteral("  ") + finding.model);
}

void DlgIF::search_Finished(qint64 ms, bool stopped) {
    m_cmdSearch->setText(tr("Search"));
    m_cmdSearch->setEnabled(true);
    const QString seconds = QString::number(double(ms) / 1000.0, 'f', 1);
    m_lblSearch->setText(stopped ? tr("Stopped: %1 printer(s) in %2 s").arg(m_found.size()).arg(seconds)
                                 : tr("Found %1 printer(s) in %2 s").arg(m_found.size()).arg(seconds));
}

// The fields take the printer picked; nothing is kept until Set.
void DlgIF::LstSearch_Click(int row) {
    if (row < 0 || row >= m_found.size())
        return;
    const SearchFinding& f = m_found[row];
    if (f.kind == SearchFinding::Kind::Lan) {
        m_optIF[LAN]->setChecked(true);
        const qsizetype colon = f.device.lastIndexOf(QLatin1Char(':'));
        QString host = f.device.left(colon);
        if (host.startsWith(QLatin1Char('[')))
            host = host.mid(1, host.size() - 2);
        m_txtLANHost->setText(host);
        m_txtLANPort->setText(f.device.mid(colon + 1));
        return;
    }
    if (f.kind == SearchFinding::Kind::Usb) {
        m_optIF[USB]->setChecked(true);
        m_cboUDevice->setEditText(f.device);
        return;
    }
    m_optIF[Serial]->setChecked(true);
    m_cboRDevice->setEditText(f.device);
    if (f.line) {
        const auto* baud = std::find(std::begin(Bauds), std::end(Bauds), f.line->ComBaud);
        m_cboBaudRate->setCurrentIndex(baud == std::end(Bauds) ? -1 : int(baud - std::begin(Bauds)));
        m_cboParity->setCurrentIndex(f.line->ComParity);
        m_cboBitLen->setCurrentIndex(f.line->ComBitLength - 7);
        m_cboStopBit->setCurrentIndex(f.line->ComStopBit - 1);
        m_cboProtocol->setCurrentIndex(f.line->ComFlow);
    }
}

// Closing the window stops a search; its ports are given back before the window goes.
void DlgIF::reject() {
    m_search.stop();
    QDialog::reject();
}

void DlgIF::CmdSet_Click() {
    m_search.stop();
    keepDeviceBindings();
    InterfaceSettings& s = m_state.interface;
    for (int i = 0; i < m_optIF.size(); ++i)
        if (m_optIF[i]->isChecked())
            s.InterfaceKind = quint8(i);
    s.ComPort = quint8(m_cboRPort->currentIndex() + 1);
    if (m_cboBaudRate->currentIndex() >= 0)
        s.ComBaud = qint16(Bauds[m_cboBaudRate->currentIndex()]);
    s.ComParity = quint8(m_cboParity->currentIndex());
    s.ComBitLength = quint8(m_cboBitLen->currentIndex() + 7);
    s.ComStopBit = quint8(m_cboStopBit->currentIndex() + 1);
    s.ComFlow = quint8(m_cboProtocol->currentIndex());
    s.LptPort = quint8(m_cboPPort->currentIndex() + 1);
    s.LptNibbleTiming = qint16(m_cboNibbleTiming->currentIndex() * 500);
    s.LptStrobeLength = qint16(m_cboStbLen->currentIndex() * 10);
    s.UsbPort = quint8(m_cboUPort->currentIndex() + 1);
    s.LanHost = m_txtLANHost->text().trimmed();
    // A port left empty keeps the one the field showed when the window opened.
    if (const int port = m_txtLANPort->text().toInt(); port >= 1 && port <= 65535)
        s.LanPort = quint16(port);
    s.ReplyTimeoutMs = m_spnReplyTimeout->value();
    s.ComDevices = m_editing.ComDevices;
    s.LptDevices = m_editing.LptDevices;
    s.UsbDevices = m_editing.UsbDevices;
    accept();
}

void DlgIF::CmdCancel_Click() {
    reject();
}
