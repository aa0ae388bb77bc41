// The serial transport through the port layer, over a pseudo-terminal to the simulated printer.

#include "base/AppState.h"
#include "base/Log.h"
#include "base/Waits.h"
#include "link/COMCont.h"
#include "link/HexText.h"
#include "link/IFCommon.h"
#include "link/InterfaceInfo.h"
#include "support/DeniedAccess.h"
#include "support/FindChild.h"
#include "support/ScriptedPrompts.h"
#include "support/SerialRig.h"
#include "support/SimulatedPrinter.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>

namespace {

// Both strings must match the box the port layer shows character for character; busyQuestions()
// recognises the question by them, so a reworded box would be counted as zero questions.
const QString BusyTitle = QStringLiteral("Communication Error");
const QString BusyText = QStringLiteral("Printer is busy. Continue the printing?");

// One rig per case.
struct Rig : SerialRig {
    // Sends and waits until the printer has recorded `lines` commands in all.
    bool sendAndWait(const QString& hex, qsizetype lines) {
        // The result of SendHex is dropped here: callers judge by the transcript. The count is the
        // total since the printer started, so a second command after one recorded line waits for
        // 2, not 1.
        port.SendHex(HexToBytes(hex));
        return printer.waitForTranscript(lines);
    }

    // Counts boxes whose title, text and missing icon all match. Comparing this count with
    // prompts.shown().size() therefore also reveals any other box that came up.
    qsizetype busyQuestions() const {
        qsizetype count = 0;
        for (const ScriptedPrompts::Shown& s : prompts.shown())
            if (s.title == BusyTitle && s.text == BusyText && s.icon == Prompts::Icon::None)
                ++count;
        return count;
    }
};

// Turns the recorded lampChanged signals into a plain list, oldest first, so that a whole sequence
// of lamp colours can be compared at once.
QList<IFCommon::Lamp> lamps(const QSignalSpy& spy) {
    QList<IFCommon::Lamp> seen;
    for (const QList<QVariant>& arguments : spy)
        seen << arguments.at(0).value<IFCommon::Lamp>();
    return seen;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row and picks up its columns with QFETCH, so
// column names and types must agree in both.
class tst_ComCont : public QObject {
    Q_OBJECT

private slots:
    // The cases down to hexToBytes call pure conversion functions and need no printer or device.
    void settingsText_data();
    void settingsText();
    void interfaceInfo_data();
    void interfaceInfo();
    void hexDigitsToNumber_data();
    void hexDigitsToNumber();
    void textToHex_data();
    void textToHex();
    void hexToBytes_data();
    void hexToBytes();

    // From here on the cases go through IFCommon. Those that need a printer build their own Rig,
    // so no transcript, log or prompt carries over from one case or row to the next.
    void openOverPseudoTerminal();
    void openFailureNamesDeviceAndReason_data();
    void openFailureNamesDeviceAndReason();
    void sendExactBytes_data();
    void sendExactBytes();
    void oddLastDigitIgnored();
    void emptyCommandSendsNothing();
    void receive_data();
    void receive();
    void busyQuestion_data();
    void busyQuestion();
    void longCommandHeldMidway();
    void printerVanishes();
    void lampFollowsThePrinter();
};

// Baud is given in hundreds, so 192 means 19200; 115200 itself would not fit the qint16 field,
// while 1152 does. Parity is 0 for N, 1 for O and 2 for E.
void tst_ComCont::settingsText_data() {
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("stop");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("characterNs"); // start, data, parity and stop bits on the line
    // One character is a start bit, the data bits, a parity bit if there is parity, and the stop
    // bits. Here that is 1+8+0+1 = 10 bits, and 10/19200 s is 520833.3 ns, with the fraction cut
    // off.
    QTest::newRow("defaults") << 192 << 0 << 8 << 1 << "19200,N,8,1" << qint64(520833);
    QTest::newRow("9600 even 7 bits 2 stop") << 96 << 2 << 7 << 2 << "9600,E,7,2" << qint64(1145833);
    // 1+7+1+2 = 11 bits at 1200 baud take 9166666.67 ns. The expected 9166666 pins truncation;
    // rounding to the nearest would give 9166667.
    QTest::newRow("1200 odd 7 bits 2 stop") << 12 << 1 << 7 << 2 << "1200,O,7,2" << qint64(9166666);
    QTest::newRow("2400 none") << 24 << 0 << 8 << 1 << "2400,N,8,1" << qint64(4166666);
    // The longest character in the table: 1+8+1+2 = 12 bits, and 12/4800 s is exactly 2500000 ns.
    QTest::newRow("4800 odd 8 bits 2 stop") << 48 << 1 << 8 << 2 << "4800,O,8,2" << qint64(2500000);
    QTest::newRow("115200 none") << 1152 << 0 << 8 << 1 << "115200,N,8,1" << qint64(86805);
}

void tst_ComCont::settingsText() {
    QFETCH(int, baud);
    QFETCH(int, parity);
    QFETCH(int, bits);
    QFETCH(int, stop);
    QFETCH(QString, text);
    QFETCH(qint64, characterNs);
    InterfaceSettings s;
    // The columns are plain int because the table streams int literals; the casts narrow them to
    // the field types.
    s.ComBaud = qint16(baud);
    s.ComParity = quint8(parity);
    s.ComBitLength = quint8(bits);
    s.ComStopBit = quint8(stop);
    QCOMPARE(SerialSettingsText(s), text);
    QCOMPARE(CharacterTime(s).count(), characterNs);
}

void tst_ComCont::interfaceInfo_data() {
    QTest::addColumn<InterfaceSettings>("settings");
    QTest::addColumn<QString>("text");

    InterfaceSettings serial;
    // An untouched InterfaceSettings must describe COM1 at 19200 baud, no parity, 8 data bits and
    // 1 stop bit. The last letter of the third line is the flow control: N goes with DTR/DSR, X
    // with XON/XOFF.
    QTest::newRow("serial defaults") << serial << "COM1:\r\n19200bps\r\nN81N\r\nDTR/DSR";
    InterfaceSettings xon = serial;
    xon.ComPort = 3;
    xon.ComBaud = 12;
    xon.ComParity = 1;
    xon.ComBitLength = 7;
    xon.ComStopBit = 2;
    xon.ComFlow = 1;
    QTest::newRow("serial COM3 1200 O72 XON/XOFF") << xon << "COM3:\r\n1200bps\r\nO72X\r\nXON/XOFF";
    InterfaceSettings even = serial;
    even.ComParity = 2;
    even.ComBaud = 96;
    QTest::newRow("serial even parity") << even << "COM1:\r\n9600bps\r\nE81N\r\nDTR/DSR";

    // Streaming into a row stores a copy, so the same variable can be changed for the next row
    // without touching the earlier ones.
    InterfaceSettings parallel;
    parallel.InterfaceKind = Parallel;
    // The parallel text ends in a line break even though nothing follows the address; the
    // comparison is exact, so it must stay.
    QTest::newRow("LPT1 at 378h") << parallel << "LPT1:\r\n(378h)\r\n";
    parallel.LptPort = 2;
    QTest::newRow("LPT2 at 278h") << parallel << "LPT2:\r\n(278h)\r\n";
    parallel.LptPort = 3;
    QTest::newRow("LPT3 at 3BCh") << parallel << "LPT3:\r\n(3BCh)\r\n";

    // This one variable collects changes from row to row. LanPort is first set for the IPv6 row,
    // so the row before it checks the default 9100, and LptPort stays at its default 1 until the
    // last row.
    InterfaceSettings other;
    other.InterfaceKind = USB;
    QTest::newRow("USB1") << other << "USB\r\nUSB1:";
    other.UsbPort = 2;
    QTest::newRow("USB2") << other << "USB\r\nUSB2:";
    other.InterfaceKind = LAN;
    other.LanHost = QStringLiteral("127.0.0.1");
    QTest::newRow("LAN on the usual port") << other << "LAN\r\n127.0.0.1:9100";
    other.LanHost = QStringLiteral("::1");
    other.LanPort = 9101;
    // The address contains colons itself, so without the brackets the port after the last colon
    // could not be told apart from it.
    QTest::newRow("LAN, IPv6 address in brackets") << other << "LAN\r\n[::1]:9101";
    other.InterfaceKind = WindowsDriver;
    QTest::newRow("Windows driver") << other << "Windows Driver";
    other.InterfaceKind = VirtualParallel;
    QTest::newRow("virtual LPT1") << other << "Virtual Port\r\nLPT1:";
    other.LptPort = 3;
    QTest::newRow("virtual LPT3") << other << "Virtual Port\r\nLPT3:";
}

void tst_ComCont::interfaceInfo() {
    QFETCH(InterfaceSettings, settings);
    QFETCH(QString, text);
    QCOMPARE(InterfaceInfoText(settings), text);
}

// Each pair of hex digits is the character code of one decimal digit: 31 32 is "12", hence 12.
// Input that is refused gives 255, while input without one full pair gives 0.
void tst_ComCont::hexDigitsToNumber_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<int>("number");
    QTest::newRow("3132 is 12") << "3132" << 12;
    QTest::newRow("leading zeros: 303035 is 5") << "303035" << 5;
    // 2D is the minus sign, so "-1" counts as bad input and does not become a negative number.
    QTest::newRow("minus sign is no digit: 2D31 is 255") << "2D31" << 255;
    QTest::newRow("one character is 0") << "3" << 0;
    QTest::newRow("odd last character ignored") << "31323" << 12;
    QTest::newRow("65535") << "3635353335" << 65535;
    QTest::newRow("zero") << "30" << 0;
    QTest::newRow("lower-case pair is no digit") << "3a" << 255;
    QTest::newRow("bad pair in the middle") << "31FF32" << 255;
    // Nine digits is the longest number accepted, and the largest such value, 999999999, still
    // fits a 32-bit int.
    QTest::newRow("nine digits") << "393939393939393939" << 999999999;
    // The number would be 1000000000, which still fits a 32-bit int; it is refused for its length,
    // not its value.
    QTest::newRow("ten digits are too many") << "31303030303030303030" << 255;
    // The digits spell 42949672960, which is 10 times 2^32. Arithmetic that wrapped at 32 bits
    // would end at 0 and look like a valid zero, so the length must be checked.
    QTest::newRow("eleven digits that would wrap to 0") << "3432393439363732393630" << 255;
}

void tst_ComCont::hexDigitsToNumber() {
    QFETCH(QString, hex);
    QFETCH(int, number);
    QCOMPARE(HexDigitsToNumber(hex), number);
}

void tst_ComCont::textToHex_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hex");
    QTest::newRow("set item data") << "0005,0"
                                   << "303030352C30";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("negative value") << "0005,-1"
                                    << "303030352C2D31";
    // 5A and 7E both contain a letter digit, so the row fails if the output turns to lower case.
    QTest::newRow("upper-case digits") << "Z~"
                                       << "5A7E";
    // E9 must come out as one byte. Going through UTF-8 would give C3A9, two bytes for one
    // character.
    QTest::newRow("single-byte code above 7F") << QString(QChar(0xE9)) << "E9";
}

void tst_ComCont::textToHex() {
    QFETCH(QString, text);
    QFETCH(QString, hex);
    QCOMPARE(TextToHex(text), hex);
}

void tst_ComCont::hexToBytes_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ID request") << "1D4901" << QByteArray::fromHex("1D4901");
    // The expected bytes come from "1D" and not from "1D4", because QByteArray::fromHex pairs
    // digits from the end and would read the odd text as 01 D4.
    QTest::newRow("odd last digit ignored") << "1D4" << QByteArray::fromHex("1D");
    QTest::newRow("one digit is nothing") << "1" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("zero and high bytes") << "00FF80" << QByteArray::fromHex("00FF80");
}

void tst_ComCont::hexToBytes() {
    QFETCH(QString, hex);
    QFETCH(QByteArray, bytes);
    QCOMPARE(HexToBytes(hex), bytes);
}

void tst_ComCont::openOverPseudoTerminal() {
    Rig rig;
    QVERIFY(rig.start());
    const PortResult opened = rig.port.OpenPort();
    QVERIFY(opened.ok());
    QVERIFY(opened.received.isEmpty());
    // Opening writes one log line and shows no box; the reply bytes belong to ReceiveHex, so the
    // result of a successful open carries none.
    QCOMPARE(rig.log.messages(), QStringList{"Opened COM Port"});
    QVERIFY(rig.prompts.shown().isEmpty());

    // The port really works both ways.
    rig.port.SendHex(HexToBytes(QStringLiteral("1D4901")));
    // 59 is the printer's ID byte. It shows that the request went out and the answer came back
    // over the same open line.
    QCOMPARE(BytesToHex(rig.port.ReceiveHex().received), QStringLiteral("59"));

    rig.port.ClosePort();
    QCOMPARE(rig.log.messages(), (QStringList{"Opened COM Port", "Port Closed"}));
    QVERIFY(rig.prompts.shown().isEmpty());

    // The line can be opened again for the next operation, with other settings (8 data bits: a
    // pseudo-terminal refuses any other size).
    rig.state.interface.ComBaud = 12;
    // Together with baud 12 this asks for 1200 baud, odd parity, 2 stop bits and XON/XOFF. The
    // case checks that the line opens with these settings, not how the characters are timed.
    rig.state.interface.ComParity = 1;
    rig.state.interface.ComStopBit = 2;
    rig.state.interface.ComFlow = 1;
    QVERIFY(rig.port.OpenPort().ok());
    rig.port.ClosePort();
    // mid(2) skips the two lines of the first open and close.
    QCOMPARE(rig.log.messages().mid(2), (QStringList{"Opened COM Port", "Port Closed"}));
}

// "denied" and "group" are keywords that the test replaces with the path of a prepared device; a
// name without a leading slash becomes a path in an empty directory. The hints are fragments and
// stop where text that depends on the machine begins, such as the owner or the user name.
void tst_ComCont::openFailureNamesDeviceAndReason_data() {
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("hint");
    QTest::newRow("missing device") << "no-such-port"
                                    << "No such file or directory"
                                    << "the device is not there: is the printer or its adapter plugged in";
    QTest::newRow("permission denied, no group may") << "denied"
                                                     << "Permission denied"
                                                     << "no group may use the device (owner ";
    QTest::newRow("permission denied, a group may")
        << "group"
        << "Permission denied"
        << "is not in the group dialout, which may use the device: sudo adduser ";
    // /dev/null exists and can be opened, but it refuses terminal settings. This reaches the
    // failure that comes after a successful open.
    QTest::newRow("no serial line") << "/dev/null"
                                    << "Inappropriate ioctl for device"
                                    << "the device is no serial line";
}

void tst_ComCont::openFailureNamesDeviceAndReason() {
    QFETCH(QString, device);
    QFETCH(QString, reason);
    QFETCH(QString, hint);
    QTemporaryDir dir;
    DeniedDevice denied;
    if (device == QLatin1String("group")) {
        const group* dialout = ::getgrnam("dialout");
        // getgrnam gives null on a machine without a dialout group. The row then fails here
        // instead of following a null pointer.
        QVERIFY(dialout && denied.grantGroup(dialout->gr_gid));
        device = denied.path();
    } else if (device == QLatin1String("denied"))
        device = denied.path();
    else if (!device.startsWith(QLatin1Char('/')))
        device = dir.filePath(device);
    // No Rig here: the open must fail, so no printer is needed and the port is put together by
    // hand. The four helpers are declared before the port, so they outlive it.
    AppState state;
    Log log;
    ScriptedPrompts prompts;
    RecordingClock clock;
    IFCommon port(state, log, prompts, clock);
    state.interface.ComPort = 9;
    // ComDevices is indexed by the port number, so slot 9 must be filled for ComPort 9 to lead to
    // this device.
    state.interface.ComDevices[9] = device;

    PortResult opened;
    // Permission bits do not stop root, so the rows with a prepared device open it inside
    // DeniedDevice::asNobody. Otherwise they would depend on who runs the tests.
    if (device == denied.path())
        DeniedDevice::asNobody([&] { opened = port.OpenPort(); });
    else
        opened = port.OpenPort();
    QCOMPARE(opened.status, PortResult::Status::OpenFailed);
    QVERIFY(opened.received.isEmpty());
    QCOMPARE(log.messages().size(), 1);
    const QString line = log.messages().first();
    // The log line reads "COM Port Error! device: reason (hint": the system's reason directly
    // after the device, then the explanation in brackets.
    QVERIFY2(line.startsWith(QStringLiteral("COM Port Error! ") + device + QStringLiteral(": ") + reason + " (") &&
                 line.contains(hint),
             qPrintable(line));
    QCOMPARE(prompts.shown().size(), 1);
    QCOMPARE(prompts.shown().at(0).title, QStringLiteral("COM Port"));
    const QString text = prompts.shown().at(0).text;
    // The box carries the same reason and hint on separate lines. The hint is compared without its
    // first character, so the box may begin it with a capital.
    QVERIFY2(text.startsWith(QStringLiteral("Can not open the serial port or port is already used.\r\nPlease check "
                                            "the serial port.\r\n\r\n") +
                             device + QStringLiteral(": ") + reason + QStringLiteral("\r\n")) &&
                 text.contains(hint.mid(1)),
             qPrintable(text));
    QCOMPARE(prompts.shown().at(0).icon, Prompts::Icon::Information);

    // Closing still reports the port closed, without a second box.
    port.ClosePort();
    QCOMPARE(log.messages().last(), QStringLiteral("Port Closed"));
    QCOMPARE(prompts.shown().size(), 1);
    QCOMPARE(port.lamp(), IFCommon::Lamp::Hidden);
}

void tst_ComCont::sendExactBytes_data() {
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QStringList>("transcript");
    // The transcript is the printer's own reading of the bytes, one entry per command, so a lost,
    // doubled or altered byte changes an entry.
    QTest::newRow("printer ID request") << "1D4901" << QStringList{"ID"};
    // Three adjacent literals form one text, so three commands go out in a single send. In the set
    // item, 06 00 is the length, low byte first, of the six characters "0005,0".
    QTest::newRow("begin, set item, end in one text") << "1D7E49"
                                                         "1D7E530600303030352C30"
                                                         "1D7E4F"
                                                      << QStringList{"BEGIN", "SET 0005,0", "END"};
    // The length byte is 0A, which is also the line feed code. A terminal with output processing
    // switched on could send it as 0D 0A and break the command.
    QTest::newRow("ten-byte set item") << "1D7E530A00303032342C3635353031" << QStringList{"SET 0024,65501"};
    QTest::newRow("negative value") << "1D7E530700303030352C2D31" << QStringList{"SET 0005,-1"};
    QTest::newRow("read item") << "1D7E52040030303136" << QStringList{"READ 0016"};
    QTest::newRow("zero and high bytes") << "00FF0A" << QStringList{"UNKNOWN 00", "UNKNOWN FF", "LF"};
    QTest::newRow("self printing") << "1D284102000102" << QStringList{"GS(A 0102"};
    QTest::newRow("drawer") << "1B700032C8" << QStringList{"DRAWER 0 50 200"};
}

void tst_ComCont::sendExactBytes() {
    QFETCH(QString, hex);
    QFETCH(QStringList, transcript);
    Rig rig;
    QVERIFY(rig.start());
    QVERIFY(rig.port.OpenPort().ok());
    QVERIFY(rig.port.SendHex(HexToBytes(hex)).ok());
    // An ID request after the command marks the end, so nothing sent can still be on its way.
    QVERIFY(rig.sendAndWait(QStringLiteral("1D4901"), transcript.size() + 1));
    rig.port.ClosePort();
    QCOMPARE(rig.printer.transcript(), transcript + QStringList{"ID"});
}

void tst_ComCont::oddLastDigitIgnored() {
    Rig rig;
    QVERIFY(rig.start());
    rig.port.OpenPort();
    // Had "1D4" sent a second byte 04, the printer would see 1D 04 7E 49: no command at all.
    rig.port.SendHex(HexToBytes(QStringLiteral("1D4")));
    // The 1D from the first send and this 7E49 together make 1D 7E 49, the begin command: a
    // command may be split over several sends.
    QVERIFY(rig.sendAndWait(QStringLiteral("7E49"), 1));
    QVERIFY(rig.sendAndWait(QStringLiteral("1D4901"), 2));
    rig.port.ClosePort();
    QCOMPARE(rig.printer.transcript(), (QStringList{"BEGIN", "ID"}));
}

void tst_ComCont::emptyCommandSendsNothing() {
    Rig rig;
    QVERIFY(rig.start());
    rig.port.OpenPort();
    // Sending nothing counts as success, not as a failure.
    QVERIFY(rig.port.SendHex(QByteArray()).ok());

    // The next command goes out as usual.
    QVERIFY(rig.sendAndWait(QStringLiteral("1D4901"), 1));
    rig.port.ClosePort();
    QCOMPARE(rig.printer.transcript(), QStringList{"ID"});
}

void tst_ComCont::receive_data() {
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("received");
    QTest::addColumn<QByteArray>("itemsFile");
    QTest::newRow("printer ID 59") << QStringList{} << "1D4901"
                                   << "59" << QByteArray();
    QTest::newRow("another printer's ID") << QStringList{"--id", "58"} << "1D4901"
                                          << "58" << QByteArray();
    QTest::newRow("zero byte shown as 00") << QStringList{"--long-reply"} << "1D4901"
                                           << "5900" << QByteArray();
    // The reply to a read is 5F, the value as digit characters, then 00. Item 0005 with value 0
    // therefore gives 5F 30 00, and the 00 must not cut the reply short.
    QTest::newRow("three bytes give six digits") << QStringList{} << "1D7E52040030303035"
                                                 << "5F3000" << QByteArray();
    // The items file sets item 24 to 65535, which comes back as 5F, five digit characters and 00:
    // seven bytes that must arrive in one piece.
    QTest::newRow("value 65535 arrives whole") << QStringList{} << "1D7E52040030303234"
                                               << "5F363535333500" << QByteArray("24=65535\n");
    QTest::newRow("non-digit reply") << QStringList{"--nondigit-reply", "7"} << "1D7E52040030303037"
                                     << "5F2D3100" << QByteArray();
    QTest::newRow("bad reply") << QStringList{"--bad-reply", "16"} << "1D7E52040030303136"
                               << "5F00" << QByteArray();
    // No answer is still a successful receive with empty bytes, so callers must look at the bytes
    // and not just at ok().
    QTest::newRow("silent printer gives the empty text") << QStringList{"--silent"} << "1D4901"
                                                         << "" << QByteArray();
    QTest::newRow("code without an item gets no reply") << QStringList{} << "1D7E52040030303335"
                                                        << "" << QByteArray();
}

void tst_ComCont::receive() {
    QFETCH(QStringList, switches);
    QFETCH(QString, command);
    QFETCH(QString, received);
    QFETCH(QByteArray, itemsFile);
    Rig rig;
    if (!itemsFile.isEmpty()) {
        QFile items(rig.printer.dir() + QStringLiteral("/items.txt"));
        QVERIFY(items.open(QIODevice::WriteOnly));
        items.write(itemsFile);
        items.close();
        // The file is written before the printer starts, because its path goes to the printer as a
        // start switch.
        switches << QStringLiteral("--items") << items.fileName();
    }
    QVERIFY(rig.start(switches));
    rig.port.OpenPort();
    rig.port.SendHex(HexToBytes(command));
    const PortResult reply = rig.port.ReceiveHex();
    // Collecting the reply takes exactly one wait, "Reply 100". This is checked before the second
    // ReceiveHex below, which might add a wait of its own.
    QCOMPARE(rig.clock.waits(), QStringList{"Reply 100"});
    QVERIFY(reply.ok());
    QCOMPARE(BytesToHex(reply.received), received);
    // Collected means taken: a second look finds nothing new.
    QCOMPARE(BytesToHex(rig.port.ReceiveHex().received), QString());
    rig.port.ClosePort();
}

void tst_ComCont::busyQuestion_data() {
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<int>("atLeastMs"); // before the send returns
    QTest::addColumn<QStringList>("transcript");
    // Yes: the send lasts until the printer reads on again.
    QTest::newRow("answered Yes: sending goes on") << true << 500 << QStringList{"ID", "LF", "LF", "LF", "LF", "LF"};
    // No: a precise timer, so the question never comes before the full time-out. The line feed that had
    // already gone to the port leaves once the printer is back; the other four never do.
    QTest::newRow("answered No: the rest is not sent") << false << 300 << QStringList{"ID", "LF"};
}

// The printer reads three bytes, then holds the line for a second; the tool asks every 300 ms.
void tst_ComCont::busyQuestion() {
    QFETCH(bool, goOn);
    QFETCH(int, atLeastMs);
    QFETCH(QStringList, transcript);
    Rig rig;
    QVERIFY(rig.start({"--busy-after", "3", "--busy-seconds", "1"}));
    rig.port.setBusyTimeoutMs(300);
    // The first question gets this row's answer; answerEveryQuestion(true) below covers those
    // after it.
    rig.prompts.setNextAnswers({goOn});
    // The printer may still hold the line after a No when the next command goes: that one goes on.
    rig.prompts.answerEveryQuestion(true);
    rig.port.OpenPort();
    // The ID request is the three bytes after which the printer holds the line. Waiting until it
    // is recorded ensures the hold is near before the line feeds go out.
    QVERIFY(rig.sendAndWait(QStringLiteral("1D4901"), 1));
    QElapsedTimer held;
    held.start();
    // The first line feed is taken by the port and stalls there; the second waits for the printer.
    const PortResult sent = rig.port.SendHex(HexToBytes(QStringLiteral("0A0A0A0A0A")));
    const qint64 elapsed = held.elapsed();
    QCOMPARE(sent.status, goOn ? PortResult::Status::Done : PortResult::Status::BusyDeclined);
    // The hold lasts about a second, and part of it may have passed before the timer started, so
    // Yes is checked against 500 ms. No needs one full time-out of 300 ms.
    QVERIFY2(elapsed >= atLeastMs, qPrintable(QString::number(elapsed)));
    QVERIFY2(rig.busyQuestions() >= 1, "the busy question came while the printer held the line");
    // Every box shown was the busy question; a hold must not bring up an error box as well.
    QCOMPARE(rig.busyQuestions(), rig.prompts.shown().size());
    if (!goOn)
        QCOMPARE(rig.prompts.shown().size(), 1);

    // The next command goes through once the printer is back; as the last line it also shows that nothing
    // more of the line feeds is on its way.
    QVERIFY(rig.sendAndWait(QStringLiteral("1D4901"), transcript.size() + 1));
    rig.port.ClosePort();
    QCOMPARE(rig.printer.transcript(), transcript + QStringList{"ID"});
    // Neither the question nor a No leaves a line in the log.
    QCOMPARE(rig.log.messages(), (QStringList{"Opened COM Port", "Port Closed"}));
}

// Five 400 x 480 dot images are far more than the terminal holds: the runs it takes stop once the
// printer holds the line, and every byte still arrives once, in order.
void tst_ComCont::longCommandHeldMidway() {
    Rig rig;
    QVERIFY(rig.start({"--busy-after", "1000", "--busy-seconds", "1"}));
    rig.port.setBusyTimeoutMs(300);
    rig.prompts.answerEveryQuestion(true);
    rig.port.OpenPort();
    // Each image has a 4-byte header, 50 and 60 with the low byte first, and 50*8*60 = 24000 data
    // bytes. With the 3 bytes in front and the 3 of the ID request, the send is 3 + 5*24004 + 3 =
    // 120026 bytes.
    QString images;
    for (int i = 0; i < 5; ++i)
        images += QStringLiteral("3200") + QStringLiteral("3C00") +
                  QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).repeated(50 * 8 * 60);
    const PortResult sent = rig.port.SendHex(HexToBytes(QStringLiteral("1C7105") + images + QStringLiteral("1D4901")));
    QVERIFY(sent.ok());
    QVERIFY(rig.printer.waitForTranscript(2));
    QVERIFY2(rig.busyQuestions() >= 1, "the busy question came while the printer held the line");
    rig.port.ClosePort();
    // A byte lost or doubled in one image would shift the headers after it, so the five sizes and
    // the final ID show that the count was right.
    QCOMPARE(rig.printer.transcript(), (QStringList{"FSQ 5 50x60 50x60 50x60 50x60 50x60", "ID"}));
}

void tst_ComCont::printerVanishes() {
    Rig rig;
    // Bound to a fixed name, as a user would bind an adapter; the name goes with the printer.
    const QString link = rig.printer.dir() + QStringLiteral("/printer");
    QVERIFY(rig.start({"--vanish-after", "4", "--link", link}));
    // Slot 1 is the device of the default port. Pointing it at the fixed name makes that name
    // appear in the messages checked below.
    rig.state.interface.ComDevices[1] = link;
    rig.port.setBusyTimeoutMs(300);
    // Should a question come up wrongly, it is answered No at once, so the case fails on its
    // checks and not by waiting.
    rig.prompts.setNextAnswers({false});
    QSignalSpy lamp(&rig.port, &IFCommon::lampChanged);
    rig.port.OpenPort();
    // The printer takes the ID request and the first byte of Begin customization, then is unplugged.
    rig.port.SendHex(HexToBytes(QStringLiteral("1D49011D")));
    // Waits until the printer process has ended, so the next send meets a line that is already
    // hung up.
    QVERIFY(rig.printer.process().waitForFinished(5000));
    QCOMPARE(rig.printer.transcript(), (QStringList{"ID", "unfinished: 1D"}));

    // The hang-up stops the send with the system's reason; no busy question for a printer that is gone.
    const PortResult sent = rig.port.SendHex(HexToBytes(QStringLiteral("7E49")));
    QCOMPARE(sent.status, PortResult::Status::PortFailed);
    QVERIFY(!sent.reason.isEmpty());
    QCOMPARE(rig.busyQuestions(), 0);

    rig.port.ClosePort();
    QCOMPARE(rig.port.lamp(), IFCommon::Lamp::Hidden);
    QCOMPARE(lamps(lamp).last(), IFCommon::Lamp::Hidden);
    const QStringList log = rig.log.messages();
    // The three lines are the open, the port error and the close. The failure is logged once, and
    // no box is shown for it.
    QCOMPARE(log.size(), 3);
    // The device named, the system's reason, and what it means.
    QVERIFY2(log.at(1).startsWith(QStringLiteral("Port Error: ") + link + QStringLiteral(": ")) &&
                 log.at(1).endsWith(QLatin1String(" (the device went away: unplugged or switched off?)")),
             qPrintable(log.at(1)));
    QCOMPARE(log.last(), QStringLiteral("Port Closed"));
    QVERIFY(rig.prompts.shown().isEmpty());

    // A later operation finds the device gone and says so.
    QCOMPARE(rig.port.OpenPort().status, PortResult::Status::OpenFailed);
    QVERIFY2(
        rig.log.messages().last().startsWith(QStringLiteral("COM Port Error! ") + link +
                                             QStringLiteral(": No such file or directory (the device is not there")),
        qPrintable(rig.log.messages().last()));
    rig.port.ClosePort();
}

void tst_ComCont::lampFollowsThePrinter() {
    Rig rig;
    // Held long enough that the next byte, however late a loaded machine sends it, still finds the line held.
    QVERIFY(rig.start({"--busy-after", "3", "--busy-seconds", "5"}));
    // Attached before OpenPort, since the first change to red comes during that call.
    QSignalSpy spy(&rig.port, &IFCommon::lampChanged);
    QElapsedTimer timer;
    timer.start();
    rig.port.OpenPort();
    QCOMPARE(lamps(spy), QList<IFCommon::Lamp>{IFCommon::Lamp::Red});
    QTRY_COMPARE_WITH_TIMEOUT(rig.port.lamp(), IFCommon::Lamp::Green, 2000);
    // The timer started before the port was opened, so the lamp stayed red for about half a second
    // at least. The bound of 450 ms allows for timer tolerance.
    QVERIFY2(timer.elapsed() >= 450, qPrintable(QString::number(timer.elapsed())));

    // The printer holds the line: a byte stays queued, and the lamp turns red until it has gone.
    QVERIFY(rig.sendAndWait(QStringLiteral("1D4901"), 1));
    // This is the fourth byte. The printer stopped reading after three, so the byte stays in the
    // line's queue.
    rig.port.SendHex(HexToBytes(QStringLiteral("0A")));
    QTRY_COMPARE_WITH_TIMEOUT(rig.port.lamp(), IFCommon::Lamp::Red, 4500);
    // The limit is longer than the 5 second hold, so green can come once the printer reads the
    // queued byte.
    QTRY_COMPARE_WITH_TIMEOUT(rig.port.lamp(), IFCommon::Lamp::Green, 8000);
    QVERIFY(rig.printer.waitForTranscript(2));

    rig.port.ClosePort();
    // The spy recorded five changes and no repeats: the signal comes when the colour changes, not
    // at every tick.
    QCOMPARE(lamps(spy), (QList<IFCommon::Lamp>{IFCommon::Lamp::Red, IFCommon::Lamp::Green, IFCommon::Lamp::Red,
                                                IFCommon::Lamp::Green, IFCommon::Lamp::Hidden}));
    // Closed means no more ticks.
    QVERIFY(!child<QTimer>(&rig.port, "TmrOnline")->isActive());
}

// The cases need an event loop for timers and signals but no windows, so the program runs without
// a GUI application. The .moc include below is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_GUILESS_MAIN(tst_ComCont)
#include "tst_comcont.moc"
