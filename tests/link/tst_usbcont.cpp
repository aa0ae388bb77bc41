// The USB printer-class transport through the port layer. The simulated printer's pseudo-terminal in raw mode
// stands in for the device: a read-write character device like /dev/usb/lp0.

#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "customization/CustomizationItem.h"
#include "link/IFCommon.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"
#include "support/DeniedAccess.h"
#include "support/ScriptedPrompts.h"
#include "support/SerialRig.h"
#include "support/SimulatedPrinter.h"

#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>

namespace {

// One rig per case, the port layer bound to USB3, which stands for the printer's line.
struct Rig : SerialRig {
    // The simulator is started before anything is bound, so a failed start returns false with the
    // interface settings untouched; cases wrap the call in QVERIFY.
    bool startUsb(const QStringList& switches = {}) {
        if (!printer.start(switches))
            return false;
        printer.bindUsb(state.interface, 3);
        // Switched off for every case, because the cases compare the boxes shown exactly: none in
        // registerThenReceive, one for a silent printer.
        state.options.BeforeRegMsg = false;
        return true;
    }

    OperationView view;
};

} // namespace

class tst_USBCont : public QObject {
    Q_OBJECT

private slots:
    void registerThenReceive();
    void silentPrinterFailsLikeSerial();
    void deviceRefused_data();
    void deviceRefused();
    void printerGoesAway();
};

// A round trip: the buzzer setting goes out as 0, the local data is put back to its defaults, and
// receiving must bring the 0 back. This proves something only while the default for the buzzer is
// not 0 itself.
void tst_USBCont::registerThenReceive() {
    Rig rig;
    QVERIFY(rig.startUsb());
    rig.state.options.CheckPrinterID = true;
    SetDefaultData(rig.state.customization, VRK740);
    rig.state.customization[ItemCode::Buzzer] = 0;
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Completed);
    // The whole list is compared, so an extra, lost or reordered message fails the case. The port
    // has to be closed before the registration is logged as completed.
    QCOMPARE(rig.log.messages(), (QStringList{"Opened USB Port", "Got correct Printer ID.", "Registering Data",
                                              "Port Closed", "Completed Registration.", "Ended Data Registeration"}));
    // Waits for the simulator's transcript to fill up before searching it, as commands may still
    // be arriving when Register returns.
    QVERIFY(rig.printer.waitForTranscript(31));
    QVERIFY(rig.printer.transcript().contains(QStringLiteral("SET 0018,0")));

    SetDefaultData(rig.state.customization, VRK740);
    // Starts the log anew for the second run. The registration's log also begins with "Opened USB
    // Port", so without this the check on first() could pass on the old message.
    rig.log.start();
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(result.ranToEnd);
    QCOMPARE(rig.state.customization[ItemCode::Buzzer], 0);
    QCOMPARE(rig.log.messages().first(), QStringLiteral("Opened USB Port"));
    QVERIFY(rig.prompts.shown().isEmpty());
}

// Runs the same failing registration twice, index 0 over the serial line and index 1 over USB, and
// demands the same log and the same boxes from both.
void tst_USBCont::silentPrinterFailsLikeSerial() {
    QStringList logs[2];
    QStringList boxes[2];
    for (int usb = 0; usb < 2; ++usb) {
        Rig rig;
        QVERIFY(rig.startUsb({"--silent"}));
        // startUsb has already bound the simulator as USB; the first pass binds it again as a
        // serial line to get the reference.
        if (usb == 0)
            rig.printer.bind(rig.state.interface);
        rig.state.options.CheckPrinterID = true;
        SetDefaultData(rig.state.customization, VRK740);
        QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Failed);
        // The opening message names the kind of port, so it is left out of the comparison.
        logs[usb] = rig.log.messages().mid(1);
        for (const ScriptedPrompts::Shown& shown : rig.prompts.shown())
            boxes[usb] << shown.title + QLatin1Char('|') + shown.text;
    }
    QCOMPARE(logs[1], logs[0]);
    // Equal logs could both be wrong or empty, so the text is pinned too. The match is exact: no
    // code follows the equals sign.
    QCOMPARE(logs[1].first(), QStringLiteral("Failed to get printer ID.  Code="));
    QCOMPARE(boxes[1], boxes[0]);
    QCOMPARE(boxes[1].size(), 1);
}

// A name starting with a slash is used as it is, "denied" and "group" select the DeniedDevice, and
// any other name is looked up in a temporary folder, where "." is the folder itself. An empty hint
// means the log line must end right after the reason.
void tst_USBCont::deviceRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("hint");
    QTest::newRow("no such device") << "no-such-device"
                                    << "No such file or directory"
                                    << "the device is not there: is the printer or its adapter plugged in";
    // The hint is cut off after "owner " because the owner's name depends on the machine.
    QTest::newRow("permission denied, no group may") << "denied"
                                                     << "Permission denied"
                                                     << "no group may use the device (owner ";
    QTest::newRow("permission denied, a group may")
        << "group"
        << "Permission denied"
        << "is not in the group lp, which may use the device: sudo adduser ";
    QTest::newRow("a folder is no device") << "."
                                           << "Is a directory"
                                           << "";
    QTest::newRow("a plain file is no printer") << "file"
                                                << "a regular file, not a USB printer"
                                                << "a USB printer is /dev/usb/lp0, lp1, ... (character device 180:n)";
    QTest::newRow("the null device is no printer")
        << "/dev/null"
        << "character device 1:3, not a USB printer"
        << "a USB printer is /dev/usb/lp0, lp1, ... (character device 180:n)";
}

void tst_USBCont::deviceRefused() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(QString, hint);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    DeniedDevice denied;
    // This row uses the same denied device, but with group lp granted access. It needs a group lp
    // on the machine: getgrnam returns null without one and the case fails here.
    if (name == QLatin1String("group")) {
        const group* lp = ::getgrnam("lp");
        QVERIFY(lp && denied.grantGroup(lp->gr_gid));
        name = QStringLiteral("denied");
    }
    Rig rig;
    const QString device = name == QLatin1String("denied")     ? denied.path()
                           : name.startsWith(QLatin1Char('/')) ? name
                                                               : QDir::cleanPath(dir.filePath(name));
    rig.state.interface.InterfaceKind = USB;
    rig.state.interface.UsbDevices[1] = device;
    rig.state.options.BeforeRegMsg = false;
    OperationResult result;
    // Root may open a device whatever its mode, so the denied rows run as nobody. The others stay
    // with the test's own user, since a QTemporaryDir is open to its owner only and nobody might
    // be refused at the folder instead.
    if (device == denied.path())
        DeniedDevice::asNobody([&] { result = Register(rig.port, rig.view); });
    else
        result = Register(rig.port, rig.view);
    QCOMPARE(result.status, OperationResult::Status::Failed);
    // The device's own refusal, with the system's reason, and that nothing went out.
    QVERIFY2(result.reason.startsWith(device + QStringLiteral(": ") + reason) &&
                 result.reason.endsWith(QStringLiteral(": nothing was sent")),
             qPrintable(result.reason));
    const QStringList lines = rig.log.messages();
    QCOMPARE(lines.mid(1), (QStringList{"Failed to open the port.", "Port Closed", "Stopped Registration.",
                                        "Ended Data Registeration"}));
    // With no hint the line must equal this text; otherwise the hint follows in brackets.
    const QString failure = QStringLiteral("USB Port Error! ") + device + QStringLiteral(": ") + reason;
    QVERIFY2(hint.isEmpty() ? lines.first() == failure
                            : lines.first().startsWith(failure + QStringLiteral(" (")) && lines.first().contains(hint),
             qPrintable(lines.first()));
    QCOMPARE(rig.prompts.titles(), QStringList{QStringLiteral("USB Port")});
    QVERIFY2(rig.prompts.shown().first().text.startsWith(
                 QStringLiteral("Can not open the USB printer device.\r\nPlease check the USB port.\r\n\r\n") + device +
                 QStringLiteral(": ") + reason),
             qPrintable(rig.prompts.shown().first().text));
    // The plain file can be opened for writing, so its size shows that it was refused by its type
    // before a byte reached it.
    QVERIFY(file.size() == 0);
}

// The simulator disappears in the middle of receiving. The loss must end the run, be logged once
// rather than once per remaining request, and still leave the port closed as the last step.
void tst_USBCont::printerGoesAway() {
    Rig rig;
    QVERIFY(rig.startUsb({"--vanish-after", "20"}));
    SetDefaultData(rig.state.customization, VRK740);
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(!result.ranToEnd);
    const QStringList lines = rig.log.messages();
    const QStringList failures = lines.filter(QStringLiteral("Port Error: "));
    QVERIFY2(failures.size() == 1, qPrintable(lines.join('|')));
    QVERIFY2(failures.first().startsWith(QStringLiteral("Port Error: ") + rig.state.interface.usbDevice(3)) &&
                 failures.first().endsWith(QLatin1String("(the device went away: unplugged or switched off?)")),
             qPrintable(failures.first()));
    QCOMPARE(lines.last(), QStringLiteral("Port Closed"));
}

QTEST_GUILESS_MAIN(tst_USBCont)
#include "tst_usbcont.moc"
