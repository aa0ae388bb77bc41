/*
 * Builds the interface settings window in code and edits the settings of AppState through it.
 * Form_Load() turns the stored values into list positions and CmdSet_Click() turns the positions
 * back, so the list entries and both conversions must stay in step. Device names are kept per port
 * in m_editing while the window is open, because each device box shows just one port's name;
 * keepDeviceBindings() saves them before another port is shown. The shared settings change only on
 * Set.
 */
#include "files/DlgIF.h"

#include "base/AppState.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace {

// In hundreds of bits per second, in the order of the baud rate list: 96 is its fourth entry,
// 9,600bps.
constexpr int Bauds[] = {12, 24, 48, 96, 192};

QComboBox* addRow(QGridLayout* grid, int labelIndex, const QString& caption, const char* name,
                  const QStringList& entries) {
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("LblComment_%1").arg(labelIndex));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    list->addItems(entries);
    list->setAccessibleName(caption);
    label->setBuddy(list);
    // An empty QGridLayout already counts one row, so the first pair goes into row 1 and each
    // later one into the next.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row, 1);
    return list;
}

// An editable list of device paths; the port's usual device is offered first.
QComboBox* addDeviceRow(QGridLayout* grid, const char* name, const QString& caption) {
    auto* label = new QLabel(caption);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* list = new QComboBox;
    list->setObjectName(QString::fromLatin1(name));
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setAccessibleName(caption);
    list->setMinimumContentsLength(14);
    label->setBuddy(list);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row, 1);
    return list;
}

void showDevice(QComboBox* list, const QString& usual, const QStringList& found, const QString& bound) {
    list->clear();
    list->addItem(usual);
    for (const QString& device : found)
        if (device != usual)
            list->addItem(device);
    // Set last, because the first item added to an empty list becomes its text. A bound device
    // that is not among the entries is shown all the same.
    list->setEditText(bound.isEmpty() ? usual : bound);
}

// Keeps a binding only where it differs from the port's usual device.
void keepBinding(QMap<int, QString>& bindings, int port, const QString& usual, const QString& text) {
    // Blank text counts as the usual device. Ports without an entry in the map give an empty name,
    // which showDevice() turns into the usual one again.
    const QString device = text.trimmed();
    if (device.isEmpty() || device == usual)
        bindings.remove(port);
    else
        bindings.insert(port, device);
}

QStringList serialDevicesFound() {
    QStringList devices;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        devices << info.systemLocation();
    devices.sort();
    return devices;
}

} // namespace

DlgIF::DlgIF(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state), m_editing(state.interface) {
    setObjectName(QStringLiteral("DlgIF"));
    setWindowTitle(QStringLiteral("Interface Setting"));
    setFont(QFont(QStringLiteral("Times New Roman"), 11));

    // The position is the number stored as InterfaceKind, so the order here must not change; the
    // layout below places the buttons independently of it.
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
    // These three cannot be picked by hand but stay in the list, so the numbers of the others
    // hold, and a stored kind 2, 3 or 4 survives Set unless another button is picked.
    m_optIF[2]->setEnabled(false);
    m_optIF[3]->hide();
    m_optIF[4]->hide();

    auto* fraSerial = new QFrame;
    fraSerial->setObjectName(QStringLiteral("FraSerial"));
    fraSerial->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* serialGrid = new QGridLayout(fraSerial);
    QStringList ports;
    for (int i = 1; i <= 9; ++i)
        ports << QStringLiteral(" COM%1:").arg(i);
    m_cboRPort = addRow(serialGrid, 0, QStringLiteral("Port No."), "CboRPort", ports);
    m_cboBaudRate = addRow(serialGrid, 1, QStringLiteral("Baud Rate"), "CboBaudRate",
                           {"  1,200bps", "  2,400bps", "  4,800bps", "  9,600bps", " 19,200bps"});
    m_cboParity = addRow(serialGrid, 2, QStringLiteral("Parity bit"), "CboParity", {" None", " Odd", " Even"});
    m_cboBitLen = addRow(serialGrid, 3, QStringLiteral("Bit Length"), "CboBitLen", {" 7 buts", " 8 bits"});
    m_cboStopBit = addRow(serialGrid, 4, QStringLiteral("Stop bit"), "CboStopBit", {" 1 bit", " 2 bits"});
    m_cboProtocol = addRow(serialGrid, 5, QStringLiteral("Protocol"), "CboProtocol", {" DTR/DSR", " XON/XOFF"});
    m_cboRDevice = addDeviceRow(serialGrid, "CboRDevice", QStringLiteral("Device"));

    auto* fraParallel = new QFrame;
    fraParallel->setObjectName(QStringLiteral("FraParallel"));
    fraParallel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto* parallelGrid = new QGridLayout(fraParallel);
    m_cboPPort = addRow(parallelGrid, 6, QStringLiteral("Port No."), "CboPPort",
                        {" LPT1: (378h)", " LPT2: (278h)", " LPT3: (3BCh)"});
    m_cboNibbleTiming = addRow(parallelGrid, 7, QStringLiteral("Nibble Timing"), "CboNibbleTiming", {});
    m_cboStbLen = addRow(parallelGrid, 8, QStringLiteral("Strobe Length"), "CboStbLen", {});
    m_cboPDevice = addDeviceRow(parallelGrid, "CboPDevice", QStringLiteral("Printer device"));

    auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    auto* cmdSet = new QPushButton(QStringLiteral("Set"));
    cmdSet->setObjectName(QStringLiteral("CmdSet"));
    cmdSet->setDefault(true);
    connect(cmdSet, &QPushButton::clicked, this, &DlgIF::CmdSet_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &DlgIF::CmdCancel_Click);

    auto* left = new QVBoxLayout;
    left->addWidget(m_optIF[0]);
    left->addWidget(fraSerial);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(m_optIF[1]);
    right->addWidget(m_optIF[5]);
    right->addWidget(fraParallel);
    right->addWidget(m_optIF[2]);
    right->addWidget(m_optIF[3]);
    right->addWidget(m_optIF[4]);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSet);
    right->addLayout(buttons);
    // Adding both columns here makes the dialog the parent of all six radio buttons, and buttons
    // with one parent exclude each other even across columns.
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
        cmdCancel->setText(QStringLiteral("キャンセル"));
        cmdSet->setText(QStringLiteral("設 定"));
    }
    // Connected only after Form_Load(): its port preselection would otherwise run the handlers,
    // which would save device text for ports not yet shown.
    connect(m_cboRPort, &QComboBox::currentIndexChanged, this, &DlgIF::CboRPort_Click);
    connect(m_cboPPort, &QComboBox::currentIndexChanged, this, &DlgIF::CboPPort_Click);
}

void DlgIF::Form_Load() {
    m_cboNibbleTiming->clear();
    // Twenty steps of 500, so an index times 500 is the value: 1500 stands at index 3.
    for (int v = 0; v <= 9500; v += 500)
        m_cboNibbleTiming->addItem(QStringLiteral("%1").arg(v, 6));
    m_cboStbLen->clear();
    for (int v = 0; v <= 200; v += 10)
        m_cboStbLen->addItem(QStringLiteral("%1").arg(v, 5));

    const InterfaceSettings& s = m_state.interface;
    // An unknown kind checks no button, and Set then leaves the stored number alone unless one is
    // picked.
    if (s.InterfaceKind < m_optIF.size())
        m_optIF[s.InterfaceKind]->setChecked(true);
    // Ports count from 1 and list positions from 0; port 0 becomes -1, no selection, and Set turns
    // that back into 0.
    m_cboRPort->setCurrentIndex(s.ComPort - 1);
    const auto* baud = std::find(std::begin(Bauds), std::end(Bauds), s.ComBaud);
    // An unlisted rate selects nothing, and Set keeps it unless a rate is picked.
    m_cboBaudRate->setCurrentIndex(baud == std::end(Bauds) ? -1 : int(baud - std::begin(Bauds)));
    m_cboParity->setCurrentIndex(s.ComParity);
    m_cboBitLen->setCurrentIndex(s.ComBitLength - 7);
    m_cboStopBit->setCurrentIndex(s.ComStopBit - 1);
    m_cboProtocol->setCurrentIndex(s.ComFlow);
    m_cboPPort->setCurrentIndex(s.LptPort - 1);
    // Integer division picks the step below: 1700 selects index 3, which reads 1500.
    m_cboNibbleTiming->setCurrentIndex(s.LptNibbleTiming / 500);
    m_cboStbLen->setCurrentIndex(s.LptStrobeLength / 10);
    m_shownComPort = s.ComPort;
    m_shownLptPort = s.LptPort;
    // A fresh InterfaceSettings is asked for the usual device, so that the bindings of the stored
    // settings take no part in the answer.
    showDevice(m_cboRDevice, InterfaceSettings().comDevice(s.ComPort), serialDevicesFound(),
               s.ComDevices.value(s.ComPort));
    showDevice(m_cboPDevice, InterfaceSettings().lptDevice(s.LptPort), {}, s.LptDevices.value(s.LptPort));
}

void DlgIF::keepDeviceBindings() {
    // The text is filed under the port it was shown for, which during a port change is no longer
    // the selected one.
    keepBinding(m_editing.ComDevices, m_shownComPort, InterfaceSettings().comDevice(m_shownComPort),
                m_cboRDevice->currentText());
    keepBinding(m_editing.LptDevices, m_shownLptPort, InterfaceSettings().lptDevice(m_shownLptPort),
                m_cboPDevice->currentText());
}

void DlgIF::CboRPort_Click(int index) {
    // Saving has to come before m_shownComPort changes. Going from COM1 to COM3, the text is first
    // filed under port 1; the other order would bind COM1's device to COM3.
    keepDeviceBindings();
    m_shownComPort = index + 1;
    showDevice(m_cboRDevice, InterfaceSettings().comDevice(m_shownComPort), serialDevicesFound(),
               m_editing.ComDevices.value(m_shownComPort));
}

void DlgIF::CboPPort_Click(int index) {
    keepDeviceBindings();
    m_shownLptPort = index + 1;
    showDevice(m_cboPDevice, InterfaceSettings().lptDevice(m_shownLptPort), {},
               m_editing.LptDevices.value(m_shownLptPort));
}

void DlgIF::CmdSet_Click() {
    // Takes in a device typed for the port now shown, which no port change has saved yet.
    keepDeviceBindings();
    InterfaceSettings& s = m_state.interface;
    for (int i = 0; i < m_optIF.size(); ++i)
        if (m_optIF[i]->isChecked())
            s.InterfaceKind = quint8(i);
    s.ComPort = quint8(m_cboRPort->currentIndex() + 1);
    // Without a selection the index is -1, which would read before the array; the stored rate
    // stays instead.
    if (m_cboBaudRate->currentIndex() >= 0)
        s.ComBaud = qint16(Bauds[m_cboBaudRate->currentIndex()]);
    s.ComParity = quint8(m_cboParity->currentIndex());
    s.ComBitLength = quint8(m_cboBitLen->currentIndex() + 7);
    s.ComStopBit = quint8(m_cboStopBit->currentIndex() + 1);
    s.ComFlow = quint8(m_cboProtocol->currentIndex());
    s.LptPort = quint8(m_cboPPort->currentIndex() + 1);
    s.LptNibbleTiming = qint16(m_cboNibbleTiming->currentIndex() * 500);
    s.LptStrobeLength = qint16(m_cboStbLen->currentIndex() * 10);
    // Just the two device maps are taken from the working copy; its other fields still hold what
    // the window was opened with.
    s.ComDevices = m_editing.ComDevices;
    s.LptDevices = m_editing.LptDevices;
    accept();
}

void DlgIF::CmdCancel_Click() {
    // Nothing was written to the shared settings before Set, so there is nothing to undo.
    reject();
}
