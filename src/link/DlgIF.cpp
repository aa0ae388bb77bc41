/*
 * Shows the interface settings in a window, lets the user change them or search for a printer to
 * fill them in, and writes them to the application's state on Set. Form_Load fills the controls,
 * which then hold the values themselves, save for the device bindings: a box shows one port's
 * device, and m_editing keeps those of the others. Whatever changes the port shown must therefore
 * call keepDeviceBindings first. A search reports through signals, and a printer found goes into
 * both m_found and the visible list, so that a row indexes either.
 */
#include "link/DlgIF.h"

#include "base/AppState.h"
#include "base/ScreenCentre.h"
#include "link/DeviceWatcher.h"
#include "link/SerialLineChoices.h"
#include "link/SystemConsole.h"
#include "ui_DlgIF.h"

#include <QIntValidator>

namespace {

// The system console is never offered, as the search never touches it.
void showDevice(QComboBox* list, const QString& usual, const QList<DeviceCandidate>& found, const QString& bound,
                const SystemConsole& console) {
    // Clearing and refilling can move the current entry and so alter the text in the box, which is
    // why the text is set last of all.
    list->clear();
    if (!console.contains(usual))
        list->addItem(usual, usual);
    for (const DeviceCandidate& device : found)
        if (device.path != usual && !console.contains(device.path))
            list->addItem(device.shown, device.path);
    // No entry is chosen, so that choosing any, the first too, puts its path in the box.
    list->setCurrentIndex(-1);
    // A port without a binding shows its usual device, which keepBinding later recognises and does
    // not store.
    list->setEditText(bound.isEmpty() ? usual : bound);
}

// Keeps a binding only where it differs from the port's usual device.
void keepBinding(QMap<int, QString>& bindings, int port, const QString& usual, const QString& text) {
    // An emptied box removes the binding too, so the port goes back to its usual device rather
    // than to none.
    const QString device = text.trimmed();
    if (device.isEmpty() || device == usual)
        bindings.remove(port);
    else
        bindings.insert(port, device);
}

// Every list of the window with its entries: the serial line's lists, which vrk740ctl's line options take their
// values from, then the ports'.
QList<const SettingChoice*> windowChoices() {
    QList<const SettingChoice*> choices;
    for (const SettingChoice& choice : SerialLineSettings())
        choices << &choice;
    for (const SettingChoice& choice : PortChoices())
        choices << &choice;
    return choices;
}

} // namespace

DlgIF::DlgIF(AppState& state, QWidget* parent, DeviceFolders folders, SearchPlan searchBase)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::DlgIF>()), m_state(state), m_editing(state.interface), m_folders(std::move(folders)),
      m_searchBase(std::move(searchBase)) {
    m_ui->setupUi(this);
    // The position in this list is the interface kind: Form_Load and LstSearch_Click index it by
    // kind, and CmdSet_Click stores the position as the kind. The buttons must stay in that order.
    m_optIF = {m_ui->OptIF_0, m_ui->OptIF_1, m_ui->OptIF_2, m_ui->OptIF_3, m_ui->OptIF_4, m_ui->OptIF_5};
    // An entry may show more than its device's path (where a stable name points to); choosing it puts the path
    // alone in the box.
    for (QComboBox* device : {m_ui->CboRDevice, m_ui->CboPDevice, m_ui->CboUDevice})
        connect(device, &QComboBox::currentIndexChanged, device, [device](int index) {
            if (index >= 0)
                device->setEditText(device->itemData(index).toString());
        });
    m_ui->TxtLANPort->setValidator(new QIntValidator(1, 65535, m_ui->TxtLANPort));
    // Every link that answers: how long a reply may take, for a slow printer or a slow link.
    m_ui->SpnReplyTimeout->setRange(InterfaceSettings::MinReplyTimeoutMs, InterfaceSettings::MaxReplyTimeoutMs);

    connect(m_ui->CmdSearch, &QPushButton::clicked, this, &DlgIF::CmdSearch_Click);
    connect(m_ui->LstSearch, &QListWidget::currentRowChanged, this, &DlgIF::LstSearch_Click);
    connect(&m_search, &PrinterSearch::progress, this, &DlgIF::search_Progress);
    connect(&m_search, &PrinterSearch::finding, this, &DlgIF::search_Finding);
    connect(&m_search, &PrinterSearch::finished, this, &DlgIF::search_Finished);
    connect(m_ui->CmdSet, &QPushButton::clicked, this, &DlgIF::CmdSet_Click);
    connect(m_ui->CmdCancel, &QPushButton::clicked, this, &DlgIF::CmdCancel_Click);

    // Filled before the port lists are connected below; otherwise setting their entries would run
    // the port handlers, which would keep the text of device boxes not filled yet as bindings.
    Form_Load();
    if (m_state.options.Japanese) {
        QFont japanese = m_ui->CmdSet->font();
        japanese.setFamily(m_state.SelectedFontName);
        m_ui->CmdCancel->setFont(japanese);
        m_ui->CmdSet->setFont(japanese);
    }
    connect(m_ui->CboRPort, &QComboBox::currentIndexChanged, this, &DlgIF::CboRPort_Click);
    connect(m_ui->CboPPort, &QComboBox::currentIndexChanged, this, &DlgIF::CboPPort_Click);
    connect(m_ui->CboUPort, &QComboBox::currentIndexChanged, this, &DlgIF::CboUPort_Click);
    // A device plugged in or out while the window is open shows in the lists at once.
    m_watcher = new DeviceWatcher(m_folders, this);
    connect(m_watcher, &DeviceWatcher::changed, this, &DlgIF::showDevices);
    adjustSize();
    CentreOnScreen(*this);
}

DlgIF::~DlgIF() = default;

// Finds the list by its object name in the form. The callers use the result unchecked, so a
// choice's control must be the name of a combo box in this window.
QComboBox* DlgIF::list(const SettingChoice& choice) const {
    return findChild<QComboBox*>(QLatin1String(choice.control));
}

void DlgIF::Form_Load() {
    const InterfaceSettings& s = m_state.interface;
    for (const SettingChoice* choice : windowChoices()) {
        QComboBox* shown = list(*choice);
        shown->clear();
        shown->addItems(choice->entries);
        shown->setCurrentIndex(choice->indexOf(s));
    }
    // A stored kind beyond the buttons checks none of them here.
    if (s.InterfaceKind < m_optIF.size())
        m_optIF[s.InterfaceKind]->setChecked(true);
    // These name the ports whose devices the boxes show; keepDeviceBindings files the boxes' text
    // under them.
    m_shownComPort = s.ComPort;
    m_shownLptPort = s.LptPort;
    m_shownUsbPort = s.UsbPort;
    showDevice(m_ui->CboRDevice, InterfaceSettings().comDevice(s.ComPort), SerialDevicesFound(m_folders),
               s.ComDevices.value(s.ComPort), m_searchBase.console);
    // No devices are looked up for the parallel ports, so this list offers the usual device at
    // most, and another path has to be typed.
    showDevice(m_ui->CboPDevice, InterfaceSettings().lptDevice(s.LptPort), {}, s.LptDevices.value(s.LptPort),
               m_searchBase.console);
    showDevice(m_ui->CboUDevice, InterfaceSettings().usbDevice(s.UsbPort), UsbPrintersFound(m_folders),
               s.UsbDevices.value(s.UsbPort), m_searchBase.console);
    m_ui->TxtLANHost->setText(s.LanHost);
    m_ui->TxtLANPort->setText(QString::number(s.LanPort));
    m_ui->SpnReplyTimeout->setValue(s.ReplyTimeoutMs);
}

// Files the text of all three boxes under the ports they were shown for, so it must run before an
// m_shown number changes. The usual device comes from fresh default settings, so that the bindings
// being edited play no part in the comparison.
void DlgIF::keepDeviceBindings() {
    keepBinding(m_editing.ComDevices, m_shownComPort, InterfaceSettings().comDevice(m_shownComPort),
                m_ui->CboRDevice->currentText());
    keepBinding(m_editing.LptDevices, m_shownLptPort, InterfaceSettings().lptDevice(m_shownLptPort),
                m_ui->CboPDevice->currentText());
    keepBinding(m_editing.UsbDevices, m_shownUsbPort, InterfaceSettings().usbDevice(m_shownUsbPort),
                m_ui->CboUDevice->currentText());
}

// Going from the first port to the third arrives with index 2: the box's text is kept under port
// 1, then m_shownComPort becomes 3 and the box shows that port's binding or usual device.
void DlgIF::CboRPort_Click(int index) {
    keepDeviceBindings();
    m_shownComPort = index + 1;
    showDevice(m_ui->CboRDevice, InterfaceSettings().comDevice(m_shownComPort), SerialDevicesFound(m_folders),
               m_editing.ComDevices.value(m_shownComPort), m_searchBase.console);
}

void DlgIF::CboPPort_Click(int index) {
    keepDeviceBindings();
    m_shownLptPort = index + 1;
    showDevice(m_ui->CboPDevice, InterfaceSettings().lptDevice(m_shownLptPort), {},
               m_editing.LptDevices.value(m_shownLptPort), m_searchBase.console);
}

void DlgIF::CboUPort_Click(int index) {
    keepDeviceBindings();
    m_shownUsbPort = index + 1;
    showDevice(m_ui->CboUDevice, InterfaceSettings().usbDevice(m_shownUsbPort), UsbPrintersFound(m_folders),
               m_editing.UsbDevices.value(m_shownUsbPort), m_searchBase.console);
}

// The device lists anew, each keeping what its box shows.
void DlgIF::showDevices() {
    // The box's present text is passed as the binding, so a path typed but not yet kept survives
    // the rebuilding of the list.
    showDevice(m_ui->CboRDevice, InterfaceSettings().comDevice(m_shownComPort), SerialDevicesFound(m_folders),
               m_ui->CboRDevice->currentText(), m_searchBase.console);
    showDevice(m_ui->CboUDevice, InterfaceSettings().usbDevice(m_shownUsbPort), UsbPrintersFound(m_folders),
               m_ui->CboUDevice->currentText(), m_searchBase.console);
}

void DlgIF::CmdSearch_Click() {
    // The same button starts and stops. After a stop it is disabled, as the search may still be
    // finishing; search_Finished enables it again and restores its caption.
    if (m_search.running()) {
        m_search.stop();
        m_ui->CmdSearch->setEnabled(false);
        return;
    }
    // A copy, so that the addresses and line order of one search do not pile up in the next.
    SearchPlan plan = m_searchBase;
    plan.excluded = m_state.interface.SearchExclude;
    // The line as the fields show it now is tried first.
    InterfaceSettings shown = m_state.interface;
    // Read from the lists into a copy of the settings: searching with a changed line does not
    // store that line.
    for (const SettingChoice& choice : SerialLineSettings())
        choice.take(shown, list(choice)->currentIndex());
    plan.lineOrder = SerialSearchOrder(SerialLineOf(shown));
    for (const QString& text : m_ui->TxtSearchLAN->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // An address that does not parse ends the attempt here, before the earlier results are
        // cleared and before a search starts.
        const LanTargets parsed = ParseLanTargets(text, false);
        if (!parsed.error.isEmpty()) {
            m_ui->LblSearch->setText(parsed.error);
            return;
        }
        plan.lanTargets += parsed.targets;
    }
    // Emptied before the visible list, so that a row signalled while that list clears is out of
    // range for LstSearch_Click.
    m_found.clear();
    m_ui->LstSearch->clear();
    m_search.start(DevicesToSearch(m_folders, plan));
    m_ui->CmdSearch->setText(QStringLiteral("Stop"));
    m_ui->LblSearch->setText(QStringLiteral("Searching ..."));
}

void DlgIF::search_Progress(int done, int total, const QString& device) {
    // The device is filled in last, so that a percent sign and digit in its name are not taken for
    // a place still to fill.
    m_ui->LblSearch->setText(QStringLiteral("port %1 of %2: %3").arg(done).arg(total).arg(device));
}

void DlgIF::search_Finding(const SearchFinding& finding) {
    // Devices that gave no printer are left out of both lists, which keeps their rows in step.
    if (!finding.found)
        return;
    m_found.append(finding);
    const QString how = finding.line                               ? SerialLineText(*finding.line)
                        : finding.kind == SearchFinding::Kind::Lan ? QStringLiteral("LAN")
                                                                   : QStringLiteral("USB");
    m_ui->LstSearch->addItem(finding.device + QStringLiteral("  ") + how + QStringLiteral("  ") + finding.model);
}

void DlgIF::search_Finished(qint64 ms, bool stopped) {
    m_ui->CmdSearch->setText(QStringLiteral("Search"));
    m_ui->CmdSearch->setEnabled(true);
    // Rounded to one decimal: 12345 ms shows as 12.3 s.
    const QString seconds = QString::number(double(ms) / 1000.0, 'f', 1);
    m_ui->LblSearch->setText(
        (stopped ? QStringLiteral("Stopped: %1 printer(s) in %2 s") : QStringLiteral("Found %1 printer(s) in %2 s"))
            .arg(m_found.size())
            .arg(seconds));
}

// The fields take the printer picked; nothing is kept until Set.
void DlgIF::LstSearch_Click(int row) {
    // The row is -1 when the list has no current entry, as after it was cleared.
    if (row < 0 || row >= m_found.size())
        return;
    const SearchFinding& f = m_found[row];
    if (f.kind == SearchFinding::Kind::Lan) {
        m_optIF[LAN]->setChecked(true);
        // The last colon parts host and port, since an IPv6 host has colons of its own.
        // "[host]:9100" gives "[host]" and "9100", and the brackets are then taken off to leave
        // "host".
        const qsizetype colon = f.device.lastIndexOf(QLatin1Char(':'));
        QString host = f.device.left(colon);
        if (host.startsWith(QLatin1Char('[')))
            host = host.mid(1, host.size() - 2);
        m_ui->TxtLANHost->setText(host);
        m_ui->TxtLANPort->setText(f.device.mid(colon + 1));
        return;
    }
    if (f.kind == SearchFinding::Kind::Usb) {
        m_optIF[USB]->setChecked(true);
        // The path goes in the box of the port now shown, and so becomes that port's binding on
        // Set.
        m_ui->CboUDevice->setEditText(f.device);
        return;
    }
    m_optIF[Serial]->setChecked(true);
    m_ui->CboRDevice->setEditText(f.device);
    if (f.line) {
        // The line found is put into default settings first, as a choice finds its entry from
        // whole settings; only the serial line's lists are then moved.
        InterfaceSettings picked;
        ApplySerialLine(picked, *f.line);
        for (const SettingChoice& choice : SerialLineSettings())
            list(choice)->setCurrentIndex(choice.indexOf(picked));
    }
}

// Closing the window stops a search; its ports are given back before the window goes.
void DlgIF::reject() {
    // Cancel, Escape and the title bar's close button all come through here.
    m_search.stop();
    QDialog::reject();
}

void DlgIF::CmdSet_Click() {
    m_search.stop();
    // Files the boxes still on show into m_editing; without this, the last device typed would be
    // missing from the maps copied below.
    keepDeviceBindings();
    InterfaceSettings& s = m_state.interface;
    for (int i = 0; i < m_optIF.size(); ++i)
        if (m_optIF[i]->isChecked())
            s.InterfaceKind = quint8(i);
    for (const SettingChoice* choice : windowChoices())
        choice->take(s, list(*choice)->currentIndex());
    s.LanHost = m_ui->TxtLANHost->text().trimmed();
    // A port left empty keeps the one the field showed when the window opened.
    if (const int port = m_ui->TxtLANPort->text().toInt(); port >= 1 && port <= 65535)
        s.LanPort = quint16(port);
    s.ReplyTimeoutMs = m_ui->SpnReplyTimeout->value();
    // Only the binding maps come from m_editing. Its other values are still those from when the
    // window opened, so copying it whole would undo what was just taken from the controls.
    s.ComDevices = m_editing.ComDevices;
    s.LptDevices = m_editing.LptDevices;
    s.UsbDevices = m_editing.UsbDevices;
    accept();
}

void DlgIF::CmdCancel_Click() {
    reject();
}
