/*
 * Drives the interface settings dialog through its named controls, without a user, and checks what
 * it shows and what it writes into the AppState it was given. Each test builds a state, opens a
 * DlgIF on it, sets controls or clicks buttons, then compares state.interface with the expected
 * values. The dialog holds edits to itself until Set, so several tests copy the settings first and
 * compare them afterwards. The later tests use temporary device folders and a simulated printer to
 * exercise the device lists and the search, which run on the event loop and are therefore waited
 * for.
 */
#include "app/Translations.h"
#include "base/AppState.h"
#include "link/DlgIF.h"
#include "link/SystemConsole.h"
#include "printer/PrinterId.h"
#include "support/FindChild.h"
#include "support/SimulatedPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs the private slots in the order declared, each as a test of its own. A slot whose
// name ends in _data is not a test: it supplies the rows for the slot of the same name without the
// ending, which then runs once per row.
class TestDlgIF : public QObject {
    Q_OBJECT
private slots:
    void showsTheSettings();
    void setWithoutChangeKeepsEverything();
    void setTakesEveryControl();
    void setTakesLanAndUsb_data();
    void setTakesLanAndUsb();
    void cancelChangesNothing();
    void deviceBindingsFollowThePortShown();
    void japaneseLeavesDescribedTextsEnglish();
    void offersStableNamesAndPrinterDevices_data();
    void offersStableNamesAndPrinterDevices();
    void longSearchLineKeepsTheWidth();
    void searchFillsTheFieldsOfThePrinterPicked();
    void searchStopsOnStop();
    void deviceListsFollowPlugging();

private:
    // Settings for the tests that need a filled-in dialog. Device maps are keyed by the port
    // number counted from 1, so the entry for 3 belongs to ComPort 3. LptDevices gets no entry,
    // which leaves LPT2 to show its usual device. A value changed here must be changed in
    // showsTheSettings too, as that test spells out the matching texts.
    static AppState edited() {
        AppState state;
        InterfaceSettings& s = state.interface;
        s.InterfaceKind = Parallel;
        s.ComPort = 3;
        s.ComBaud = 48;
        s.ComParity = 2;
        s.ComBitLength = 7;
        s.ComStopBit = 2;
        s.ComFlow = 1;
        s.LptPort = 2;
        s.LptNibbleTiming = 9500;
        s.LptStrobeLength = 200;
        s.ComDevices.insert(3, QStringLiteral("/dev/ttyUSB0"));
        s.UsbPort = 2;
        s.UsbDevices.insert(2, QStringLiteral("/tmp/usb-printer"));
        s.LanHost = QStringLiteral("printer-7.local");
        s.LanPort = 9101;
        s.ReplyTimeoutMs = 1500;
        return state;
    }
    // Looks a control up by object name and type. The leading :: is needed because this member
    // hides the free function of the same name, and an unqualified call would find only the
    // member.
    template <typename T>
    static T* child(QWidget& w, const char* name) {
        return ::child<T>(&w, name);
    }
};

// Checks how stored numbers become texts. Baud rates are kept in hundreds, so 48 shows as
// 4,800bps, and parity 2 shows as Even.
void TestDlgIF::showsTheSettings() {
    AppState state = edited();
    DlgIF dialog(state);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Interface Setting"));
    QVERIFY(child<QRadioButton>(dialog, "OptIF_1")->isChecked());
    QVERIFY(child<QRadioButton>(dialog, "OptIF_2")->isEnabled());
    // The dialog is never shown here, so isVisible() would be false for every control. isHidden()
    // still tells a control that was hidden on purpose from one that merely waits for its window.
    QVERIFY(!child<QRadioButton>(dialog, "OptIF_3")->isHidden());
    QCOMPARE(child<QRadioButton>(dialog, "OptIF_3")->text(), QStringLiteral("LAN I/F"));
    QVERIFY(child<QRadioButton>(dialog, "OptIF_4")->isHidden());
    QCOMPARE(child<QComboBox>(dialog, "CboUPort")->currentText(), QStringLiteral(" USB2:"));
    QCOMPARE(child<QComboBox>(dialog, "CboUDevice")->currentText(), QStringLiteral("/tmp/usb-printer"));
    QCOMPARE(child<QLineEdit>(dialog, "TxtLANHost")->text(), QStringLiteral("printer-7.local"));
    QCOMPARE(child<QLineEdit>(dialog, "TxtLANPort")->text(), QStringLiteral("9101"));
    QCOMPARE(child<QSpinBox>(dialog, "SpnReplyTimeout")->value(), 1500);
    QCOMPARE(child<QComboBox>(dialog, "CboRPort")->currentText(), QStringLiteral(" COM3:"));
    QCOMPARE(child<QComboBox>(dialog, "CboBaudRate")->currentText(), QStringLiteral("  4,800bps"));
    QCOMPARE(child<QComboBox>(dialog, "CboParity")->currentText(), QStringLiteral(" Even"));
    QCOMPARE(child<QComboBox>(dialog, "CboBitLen")->currentText(), QStringLiteral(" 7 buts"));
    QCOMPARE(child<QComboBox>(dialog, "CboPPort")->currentText(), QStringLiteral(" LPT2: (278h)"));
    auto* nibble = child<QComboBox>(dialog, "CboNibbleTiming");
    // Nibble timings run from 0 in steps of 500, so 20 entries end at 19 * 500 = 9500, the stored
    // value.
    QCOMPARE(nibble->count(), 20);
    QCOMPARE(nibble->currentIndex(), 19);
    QCOMPARE(nibble->itemText(0), QStringLiteral("     0"));
    QCOMPARE(nibble->itemText(19), QStringLiteral("  9500"));
    auto* strobe = child<QComboBox>(dialog, "CboStbLen");
    // Strobe lengths run from 0 in steps of 10, so 21 entries end at 20 * 10 = 200.
    QCOMPARE(strobe->count(), 21);
    QCOMPARE(strobe->currentText(), QStringLiteral("  200"));
    QCOMPARE(child<QComboBox>(dialog, "CboRDevice")->currentText(), QStringLiteral("/dev/ttyUSB0"));
    // No LPT binding is stored, so this is the device LPT2 stands for by itself.
    QCOMPARE(child<QComboBox>(dialog, "CboPDevice")->currentText(), QStringLiteral("/dev/lp1"));
}

// A round trip: each setting turned into a control and back must give the same number, and the
// usual LPT device on show must not be saved as a binding, or the comparison with the copy fails.
void TestDlgIF::setWithoutChangeKeepsEverything() {
    AppState state = edited();
    const InterfaceSettings before = state.interface;
    DlgIF dialog(state);
    child<QPushButton>(dialog, "CmdSet")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(state.interface == before);
}

// Checks the way back from list position to stored value. Ports count from 1, so index 8 gives
// COM9 and index 2 gives LPT3; baud index 0 gives 12, meaning 1200; bit length index 0 gives 7;
// stop bit index 1 gives 2. The timings follow their steps: 3 * 500 = 1500 and 4 * 10 = 40.
void TestDlgIF::setTakesEveryControl() {
    AppState state;
    DlgIF dialog(state);
    child<QRadioButton>(dialog, "OptIF_5")->setChecked(true);
    child<QComboBox>(dialog, "CboRPort")->setCurrentIndex(8);
    child<QComboBox>(dialog, "CboBaudRate")->setCurrentIndex(0);
    child<QComboBox>(dialog, "CboParity")->setCurrentIndex(1);
    child<QComboBox>(dialog, "CboBitLen")->setCurrentIndex(0);
    child<QComboBox>(dialog, "CboStopBit")->setCurrentIndex(1);
    child<QComboBox>(dialog, "CboProtocol")->setCurrentIndex(1);
    child<QComboBox>(dialog, "CboPPort")->setCurrentIndex(2);
    child<QComboBox>(dialog, "CboNibbleTiming")->setCurrentIndex(3);
    child<QComboBox>(dialog, "CboStbLen")->setCurrentIndex(4);
    child<QPushButton>(dialog, "CmdSet")->click();
    const InterfaceSettings& s = state.interface;
    QCOMPARE(s.InterfaceKind, quint8(VirtualParallel));
    QCOMPARE(s.ComPort, quint8(9));
    QCOMPARE(s.ComBaud, qint16(12));
    QCOMPARE(s.ComParity, quint8(1));
    QCOMPARE(s.ComBitLength, quint8(7));
    QCOMPARE(s.ComStopBit, quint8(2));
    QCOMPARE(s.ComFlow, quint8(1));
    QCOMPARE(s.LptPort, quint8(3));
    QCOMPARE(s.LptNibbleTiming, qint16(1500));
    QCOMPARE(s.LptStrobeLength, qint16(40));
    QVERIFY(s.ComDevices.isEmpty()); // the usual device needs no binding
}

// The option is the number at the end of the radio button's name. The second row leaves the port
// field empty and expects 9100 to be stored rather than 0.
void TestDlgIF::setTakesLanAndUsb_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("portText");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("port");
    QTest::newRow("LAN I/F with a port") << 3 << "9200" << int(LAN) << 9200;
    QTest::newRow("USB I/F, port left empty keeps 9100") << 2 << "" << int(USB) << 9100;
}

// Both rows check the LAN and the USB fields, because Set stores both groups whichever interface
// is chosen.
void TestDlgIF::setTakesLanAndUsb() {
    QFETCH(int, option);
    QFETCH(QString, portText);
    AppState state;
    DlgIF dialog(state);
    child<QRadioButton>(dialog, option == 3 ? "OptIF_3" : "OptIF_2")->setChecked(true);
    // Typed with a space at each end, which Set has to trim before storing the host.
    QTest::keyClicks(child<QLineEdit>(dialog, "TxtLANHost"), QStringLiteral(" 127.0.0.1 "));
    child<QLineEdit>(dialog, "TxtLANPort")->setText(portText);
    // The port is chosen before the device is typed, since the device text belongs to the port on
    // show. Index 3 is USB4, hence the key 4 in the map below.
    child<QComboBox>(dialog, "CboUPort")->setCurrentIndex(3);
    child<QComboBox>(dialog, "CboUDevice")->setEditText(QStringLiteral("/dev/pts/7"));
    auto* replyTimeout = child<QSpinBox>(dialog, "SpnReplyTimeout");
    QCOMPARE(replyTimeout->value(), InterfaceSettings::DefaultReplyTimeoutMs);
    replyTimeout->setValue(3000);
    child<QPushButton>(dialog, "CmdSet")->click();
    const InterfaceSettings& s = state.interface;
    QTEST(int(s.InterfaceKind), "kind");
    QCOMPARE(s.LanHost, QStringLiteral("127.0.0.1"));
    QTEST(int(s.LanPort), "port");
    QCOMPARE(s.UsbPort, quint8(4));
    QCOMPARE(s.UsbDevices, (QMap<int, QString>{{4, QStringLiteral("/dev/pts/7")}}));
    QCOMPARE(s.ReplyTimeoutMs, 3000);
}

// Changes a radio button, a list and an editable device text, then checks that none of them
// reached the state. The dialog works on the caller's AppState, so a control that wrote through at
// once would show up here.
void TestDlgIF::cancelChangesNothing() {
    AppState state = edited();
    const InterfaceSettings before = state.interface;
    DlgIF dialog(state);
    child<QRadioButton>(dialog, "OptIF_0")->setChecked(true);
    child<QComboBox>(dialog, "CboBaudRate")->setCurrentIndex(4);
    child<QComboBox>(dialog, "CboRDevice")->setEditText(QStringLiteral("/tmp/elsewhere"));
    child<QPushButton>(dialog, "CmdCancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(state.interface == before);
}

// One device box serves all COM ports, so the dialog must put away the text of the port being left
// and bring up that of the port chosen. COM1 is edited, then COM2, then COM1 is shown again: its
// text returns with the outer spaces gone, and Set stores both bindings, not just the one on show.
void TestDlgIF::deviceBindingsFollowThePortShown() {
    AppState state;
    DlgIF dialog(state);
    auto* port = child<QComboBox>(dialog, "CboRPort");
    auto* device = child<QComboBox>(dialog, "CboRDevice");
    QCOMPARE(device->currentText(), InterfaceSettings().comDevice(1)); // shown, never opened
    device->setEditText(QStringLiteral("  /tmp/printer-line  "));
    port->setCurrentIndex(1);
    QCOMPARE(device->currentText(), InterfaceSettings().comDevice(2));
    device->setEditText(QStringLiteral("/dev/ttyACM0"));
    port->setCurrentIndex(0);
    QCOMPARE(device->currentText(), QStringLiteral("/tmp/printer-line"));
    child<QComboBox>(dialog, "CboPDevice")->setEditText(QStringLiteral("/dev/usb/lp0"));
    child<QPushButton>(dialog, "CmdSet")->click();
    QCOMPARE(state.interface.ComDevices.value(1), QStringLiteral("/tmp/printer-line"));
    QCOMPARE(state.interface.ComDevices.value(2), QStringLiteral("/dev/ttyACM0"));
    QCOMPARE(state.interface.LptDevices.value(1), QStringLiteral("/dev/usb/lp0"));
    // Once a binding is stored, comDevice() gives it in place of the port's usual device.
    QCOMPARE(state.interface.comDevice(1), QStringLiteral("/tmp/printer-line"));
}

// The translation is put in use before the dialog is built, so that the texts set during
// construction can pick it up. Only some texts change: the Set and Cancel buttons turn Japanese
// while the title and the interface names stay English.
void TestDlgIF::japaneseLeavesDescribedTextsEnglish() {
    AppState state;
    state.options.Japanese = true;
    Translations translations; // as the View menu installs them
    QVERIFY(translations.use(QStringLiteral("ja")));
    state.SelectedFontName = QStringLiteral("IPAMincho");
    DlgIF dialog(state);
    QCOMPARE(child<QPushButton>(dialog, "CmdSet")->text(), QStringLiteral("設 定"));
    QCOMPARE(child<QPushButton>(dialog, "CmdCancel")->text(), QStringLiteral("キャンセル"));
    // font().family() gives the family asked for, not the one the system found, so this holds on a
    // machine without that font.
    QCOMPARE(child<QPushButton>(dialog, "CmdSet")->font().family(), QStringLiteral("IPAMincho"));
    QCOMPARE(child<QRadioButton>(dialog, "OptIF_0")->text(), QStringLiteral("Serial I/F"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Interface Setting"));
    // What the tool added to the window stays in the window's language.
    QCOMPARE(child<QComboBox>(dialog, "CboRDevice")->accessibleName(), QStringLiteral("Device"));
    QCOMPARE(child<QPushButton>(dialog, "CmdSearch")->text(), QStringLiteral("Search"));
}

void TestDlgIF::offersStableNamesAndPrinterDevices_data() {
    QTest::addColumn<QString>("console");
    QTest::newRow("console elsewhere") << "ttyS9";
    QTest::newRow("COM1's device is the console") << "ttyS0";
}

// The stable names of serial adapters show the tty they stand for; choosing one binds the name itself. The
// system console is never offered, as the search never touches it.
void TestDlgIF::offersStableNamesAndPrinterDevices() {
    QFETCH(QString, console);
    QTemporaryDir dev;
    QFile active(dev.filePath(QStringLiteral("active")));
    QVERIFY(active.open(QIODevice::WriteOnly));
    active.write(console.toLatin1());
    // Closed before SystemConsole is given the file, so that the name is on disk and not still in
    // the buffer.
    active.close();
    SearchPlan search;
    search.console = SystemConsole(active.fileName(), dev.filePath(QStringLiteral("no-consoles")));
    DeviceFolders folders{dev.filePath(QStringLiteral("serial/by-id")), dev.filePath(QStringLiteral("usb"))};
    QVERIFY(QDir().mkpath(folders.serialById) && QDir().mkpath(folders.usbPrinters));
    const QString ftdi = folders.serialById + QStringLiteral("/usb-FTDI_FT232R_USB_UART_A10K5-if00-port0");
    const QString acm = folders.serialById + QStringLiteral("/usb-Printer_Maker_VR-K740_0001-if00");
    // One link is relative and one absolute, as both must show as a full path: ../../ttyUSB0 seen
    // from serial/by-id is ttyUSB0 in the temporary folder. Neither target exists, so the list has
    // to resolve a link without opening what it points to.
    QVERIFY(QFile::link(QStringLiteral("../../ttyUSB0"), ftdi));
    QVERIFY(QFile::link(dev.filePath(QStringLiteral("ttyACM3")), acm));
    // Created out of order and with one name that is no lp device. The list below expects lp0
    // before lp1 and no parport0.
    for (const char* name : {"lp1", "lp0", "parport0"}) {
        QFile device(folders.usbPrinters + QLatin1Char('/') + QString::fromLatin1(name));
        QVERIFY(device.open(QIODevice::WriteOnly));
    }
    AppState state;
    state.interface.UsbPort = 2;
    DlgIF dialog(state, nullptr, folders, search);

    auto* serial = child<QComboBox>(dialog, "CboRDevice");
    const bool consoleIsCom1 = console == QLatin1String("ttyS0");
    // The item data holds the plain path, and findData() gives -1 when there is no such entry.
    // COM1's usual device is therefore either at index 0 or absent, and the stable names start at
    // index 1 or 0 accordingly.
    QCOMPARE(serial->findData(QStringLiteral("/dev/ttyS0")) == 0, !consoleIsCom1);
    QCOMPARE(serial->findData(QStringLiteral("/dev/ttyS0")) < 0, consoleIsCom1);
    const int first = consoleIsCom1 ? 0 : 1;
    QCOMPARE(serial->itemText(first), ftdi + QStringLiteral("  \u2192 ") + dev.filePath(QStringLiteral("ttyUSB0")));
    QCOMPARE(serial->itemText(first + 1), acm + QStringLiteral("  \u2192 ") + dev.filePath(QStringLiteral("ttyACM3")));
    // The box still says which device COM1 stands for.
    QCOMPARE(serial->currentText(), QStringLiteral("/dev/ttyS0"));
    auto* usb = child<QComboBox>(dialog, "CboUDevice");
    QStringList printers;
    for (int i = 0; i < usb->count(); ++i)
        printers << usb->itemText(i);
    // The first entry is the usual device of USB2, the port set in the state; the devices found in
    // the folder follow it.
    QCOMPARE(printers, (QStringList{QStringLiteral("/dev/usb/lp1"), folders.usbPrinters + QStringLiteral("/lp0"),
                                    folders.usbPrinters + QStringLiteral("/lp1")}));

    // The entry reads name, arrow, tty, but once chosen the box shows only the name. That text is
    // what Set stores, so the arrow part must not stay in it.
    serial->setCurrentIndex(first);
    QCOMPARE(serial->currentText(), ftdi);
    usb->setCurrentIndex(1);
    dialog.CmdSet_Click();
    QCOMPARE(state.interface.ComDevices.value(1), ftdi);
    QCOMPARE(state.interface.UsbDevices.value(2), folders.usbPrinters + QStringLiteral("/lp0"));
}

// A search line longer than the window (a device's long name) is cut at its edge; the window keeps its size.
void TestDlgIF::longSearchLineKeepsTheWidth() {
    AppState state;
    DlgIF dialog(state);
    dialog.show();
    const QSize opened = dialog.size();
    child<QLabel>(dialog, "LblSearch")->setText(QStringLiteral("port 12 of 40: ") + QString(200, QLatin1Char('x')));
    // Changing a label's text only posts a layout request. Activating the layout carries it out
    // now; without this the sizes would be compared before the long text had any effect.
    dialog.layout()->activate();
    QCOMPARE(dialog.size(), opened);
}

namespace {

// A device folder of the test's own: the system's serial ports are left out, so a search touches only the
// simulated printers linked into it.
struct FakeDev {
    // The folders are built from dir, and members are initialised in the order declared, so dir
    // has to stay above folders.
    FakeDev() : folders{dir.filePath("serial/by-id"), dir.filePath("usb"), dir.path(), false} {}
    // Makes the stable names' folder on first use, so it does not exist until a test links
    // something; deviceListsFollowPlugging relies on that. The target need not exist. Returns
    // false if either step fails.
    bool link(const QString& target, const QString& name) {
        return QDir().mkpath(folders.serialById) && QFile::link(target, folders.serialById + '/' + name);
    }
    QTemporaryDir dir;
    DeviceFolders folders;
};

// The common plan for the search tests. It is returned by value, so a test can alter its own copy,
// as searchStopsOnStop does with the reply time.
SearchPlan searchBase() {
    SearchPlan plan;
    plan.probe = PrinterIdProbe();
    // Time enough that the answer never depends on how soon the simulator runs.
    plan.replyMs = 2000;
    return plan;
}

} // namespace

// Search finds the printer behind a stable name at its line settings; picking it fills the fields, and only
// Set keeps them.
void TestDlgIF::searchFillsTheFieldsOfThePrinterPicked() {
    SimulatedPrinter printer;
    QVERIFY(printer.start({"--baud", "9600", "--parity", "E", "--stop-bits", "2", "--flow", "dtr"}));
    FakeDev dev;
    const QString name = "usb-FTDI_FT232R_USB_UART_A10K5-if00-port0";
    QVERIFY(dev.link(printer.slavePath(), name));
    AppState state;
    state.interface.ComBaud = 96;
    state.interface.ComParity = 2;
    state.interface.ComStopBit = 2; // the fields' own line is tried first
    const InterfaceSettings before = state.interface;
    DlgIF dialog(state, nullptr, dev.folders, searchBase());
    dialog.show();

    auto* search = child<QPushButton>(dialog, "CmdSearch");
    auto* found = child<QListWidget>(dialog, "LstSearch");
    QTest::mouseClick(search, Qt::LeftButton);
    // The button reads Stop while a search runs, so its return to Search marks the end. This works
    // only because the click changes the text at once; otherwise the wait would pass before the
    // search had begun.
    QTRY_COMPARE_WITH_TIMEOUT(search->text(), QStringLiteral("Search"), 30000);
    QCOMPARE(found->count(), 1);
    const QString device = dev.folders.serialById + '/' + name;
    QCOMPARE(found->item(0)->text(), device + "  9600,E,8,2 DTR/DSR  VR-K740");
    QVERIFY(child<QLabel>(dialog, "LblSearch")->text().startsWith("Found 1 printer(s) in"));
    // A single ID request shows that the first line settings tried got the answer, with no further
    // attempts at other settings.
    QCOMPARE(printer.transcript(), QStringList{"ID"});

    // Moves the fields away from the result first, so the checks after the pick prove that it set
    // them again: interface back to serial, and baud from index 0 to index 3, which is 9600.
    child<QRadioButton>(dialog, "OptIF_1")->setChecked(true);
    child<QComboBox>(dialog, "CboBaudRate")->setCurrentIndex(0);
    found->setCurrentRow(0);
    QVERIFY(child<QRadioButton>(dialog, "OptIF_0")->isChecked());
    QCOMPARE(child<QComboBox>(dialog, "CboRDevice")->currentText(), device);
    QCOMPARE(child<QComboBox>(dialog, "CboBaudRate")->currentIndex(), 3);
    QCOMPARE(child<QComboBox>(dialog, "CboStopBit")->currentIndex(), 1);
    // Picking has changed the controls only; the state still equals the copy taken before the
    // search.
    QCOMPARE(state.interface, before);
    dialog.CmdSet_Click();
    QCOMPARE(state.interface.ComDevices.value(1), device);
    QCOMPARE(state.interface.ComBaud, qint16(96));
    QCOMPARE(state.interface.ComParity, quint8(2));
    QCOMPARE(state.interface.ComStopBit, quint8(2));
}

// The window stays in use while a search waits on a silent line; Stop ends it there.
void TestDlgIF::searchStopsOnStop() {
    SimulatedPrinter silent;
    QVERIFY(silent.start({"--silent"}));
    FakeDev dev;
    QVERIFY(dev.link(silent.slavePath(), "usb-silent"));
    AppState state;
    SearchPlan base = searchBase();
    // Ten minutes, far beyond the 30 seconds allowed below, so the search can end in time only if
    // Stop breaks off the wait for a reply.
    base.replyMs = 600000;
    DlgIF dialog(state, nullptr, dev.folders, base);
    dialog.show();
    auto* search = child<QPushButton>(dialog, "CmdSearch");
    QTest::mouseClick(search, Qt::LeftButton);
    QCOMPARE(search->text(), QStringLiteral("Stop"));
    // Waits until the request has reached the printer, so that Stop is pressed during the wait for
    // an answer and not before the line was opened.
    QTRY_COMPARE(silent.transcript(), QStringList{"ID"});
    // Served meanwhile: a field changes as the user picks it.
    child<QComboBox>(dialog, "CboParity")->setCurrentIndex(1);
    // The same button both starts and stops, so this second click asks for the stop. The search
    // winds down afterwards, hence the wait for the text.
    QTest::mouseClick(search, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(search->text(), QStringLiteral("Search"), 30000);
    QVERIFY(child<QLabel>(dialog, "LblSearch")->text().startsWith("Stopped: 0 printer(s) in"));
    QCOMPARE(child<QListWidget>(dialog, "LstSearch")->count(), 0);
}

// An adapter plugged in while the window is open shows in the device list, and goes when it is pulled out.
void TestDlgIF::deviceListsFollowPlugging() {
    FakeDev dev;
    AppState state;
    DlgIF dialog(state, nullptr, dev.folders);
    auto* serial = child<QComboBox>(dialog, "CboRDevice");
    // COM1's usual device, unless it is the system console here.
    const int usual = serial->count();
    QVERIFY(usual <= 1);
    // A text that matches no entry. Refilling the list must leave what the user typed alone, which
    // is checked after the first adapter appears.
    serial->setEditText("/dev/ttyUSB7");
    // The stable names' folder itself comes with the first adapter.
    QVERIFY(dev.link(dev.dir.filePath("ttyUSB0"), "usb-adapter"));
    const QString shown = dev.folders.serialById + "/usb-adapter  \u2192 " + dev.dir.filePath("ttyUSB0");
    // The change is noticed through the event loop, so the count is polled; a plain comparison
    // right after the link would see the old list.
    QTRY_COMPARE(serial->count(), usual + 1);
    QCOMPARE(serial->itemText(usual), shown);
    QCOMPARE(serial->currentText(), QStringLiteral("/dev/ttyUSB7"));
    // Removes the link itself, as its target was never created.
    QVERIFY(QFile::remove(dev.folders.serialById + "/usb-adapter"));
    QTRY_COMPARE(serial->count(), usual);
    // With the last adapter the system removes the folders of the stable names; they come back with the next.
    QVERIFY(QDir(dev.dir.filePath("serial")).removeRecursively());
    QVERIFY(dev.link(dev.dir.filePath("ttyUSB1"), "usb-other"));
    QTRY_COMPARE(serial->count(), usual + 1);
    QCOMPARE(serial->itemText(usual), dev.folders.serialById + "/usb-other  \u2192 " + dev.dir.filePath("ttyUSB1"));
    // The new folder is followed itself: an adapter added there alone shows too.
    QVERIFY(dev.link(dev.dir.filePath("ttyUSB2"), "usb-third"));
    QTRY_COMPARE(serial->count(), usual + 2);
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc output, required here because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestDlgIF)
#include "tst_dlgif.moc"
