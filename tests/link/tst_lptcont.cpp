// The parallel transport over a simulated IEEE 1284 printer, and the virtual parallel port over
// real files and FIFOs.

#include "ParallelPeripheral.h"
#include "base/AppState.h"
#include "base/Log.h"
#include "link/HexText.h"
#include "link/IFCommon.h"
#include "link/LPTCont.h"
#include "link/PortContext.h"
#include "link/PpdevRegisterIo.h"
#include "support/RecordingClock.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using sim::ParallelPeripheral;
using Writes = QList<QPair<quint16, quint8>>;

namespace {

// Register writes written short: "c" for the control register, "d" for data, then the value,
// e.g. "cCC d1B cCD cCC".
Writes writesAt(quint16 base, const QString& text) {
    Writes writes;
    for (const QString& token : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const quint16 address = quint16(base + (token.at(0) == QLatin1Char('c') ? 2 : 0));
        writes.append({address, quint8(token.mid(1).toUInt(nullptr, 16))});
    }
    return writes;
}

QString repeated(const QString& text, int times) {
    QStringList parts;
    for (int i = 0; i < times; ++i)
        parts << text;
    return parts.join(QLatin1Char(' '));
}

const QString Negotiation = QStringLiteral("cCC d00 cC6 cC7 cC4");
const QString NibbleByte = QStringLiteral("cC6 cC4 cC6 cC4");
const QString Termination = QStringLiteral("cCC d00 cCE cCC");
const QString TerminationUnanswered = QStringLiteral("cCC cCC");

// Answers from the script; with releaseOnYes, a Yes also lets the printer go on at once.
struct BusyPrompts : ScriptedPrompts {
    bool askYesNo(const QString& title, const QString& text, Icon icon, DefaultButton button) override {
        const bool yes = ScriptedPrompts::askYesNo(title, text, icon, button);
        if (yes && releaseOnYes)
            printer->setStayBusy(false);
        return yes;
    }
    ParallelPeripheral* printer = nullptr;
    bool releaseOnYes = false;
};

// One state, log and port layer per case, with the printer wired in as LPT<n>'s registers.
struct Rig {
    explicit Rig(int lptPort = 1) : printer(LptBaseAddressOf(lptPort, 0x378)), port(state, log, scripted, clock) {
        state.interface.InterfaceKind = Parallel;
        state.interface.LptPort = quint8(lptPort);
        port.setRegisterIoFactory([this](int) { return printer.connection(); });
        scripted.printer = &printer;
    }

    AppState state;
    Log log;
    BusyPrompts scripted;
    RecordingClock clock;
    ParallelPeripheral printer;
    IFCommon port;
};

} // namespace

class tst_LptCont : public QObject {
    Q_OBJECT

private slots:
    void baseAddress_data();
    void baseAddress();
    void sendStrobesEachByte_data();
    void sendStrobesEachByte();
    void sendWaitsOutShortBusy();
    void busyPrinterAsks_data();
    void busyPrinterAsks();
    void lampFollowsBusy();
    void receive_data();
    void receive();
    void receiveStopsAfter201Bytes();
    void receiveOverLpt2();
    void registerAndReadBack();
    void closeReleasesPort();
    void startPortIoLogsResult();
    void ppdevWithoutDevice();
    void virtualWritesBytes_data();
    void virtualWritesBytes();
    void virtualOpenFails_data();
    void virtualOpenFails();
    void virtualStopsOnAbort();
};

void tst_LptCont::baseAddress_data() {
    QTest::addColumn<int>("lptPort");
    QTest::addColumn<int>("base");
    QTest::newRow("LPT1") << 1 << 0x378;
    QTest::newRow("LPT2") << 2 << 0x278;
    QTest::newRow("LPT3") << 3 << 0x3BC;
    QTest::newRow("unknown port keeps the address") << 7 << 0x378;
}

void tst_LptCont::baseAddress() {
    QFETCH(int, lptPort);
    QFETCH(int, base);
    Rig rig;
    rig.state.interface.LptPort = quint8(lptPort);
    PortContext context(rig.state.interface, rig.log, rig.scripted, rig.clock);
    LPTCont lpt(context, rig.printer.connection());
    QCOMPARE(lpt.baseAddress(), quint16(0x378));
    const PortResult opened = lpt.open();
    QCOMPARE(lpt.baseAddress(), quint16(base));
    QVERIFY(opened.received.isEmpty());
    QVERIFY(opened.ok());
    QVERIFY(rig.printer.writes().isEmpty());
}

void tst_LptCont::sendStrobesEachByte_data() {
    QTest::addColumn<int>("lptPort");
    QTest::addColumn<int>("strobeLength");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("writes");
    QTest::newRow("strobe length 0: 0xCD and 0xCC back to back")
        << 1 << 0 << "1B" << QByteArray("\x1B", 1) << "cCC d1B cCD cCC";
    QTest::newRow("three bytes in order")
        << 1 << 0 << "1D4901" << QByteArray("\x1D\x49\x01", 3) << "cCC d1D cCD cCC cCC d49 cCD cCC cCC d01 cCD cCC";
    QTest::newRow("a longer strobe writes the same")
        << 1 << 200 << "00FF" << QByteArray("\x00\xFF", 2) << "cCC d00 cCD cCC cCC dFF cCD cCC";
    QTest::newRow("LPT2 uses 0x278..0x27A")
        << 2 << 0 << "1B40" << QByteArray("\x1B\x40", 2) << "cCC d1B cCD cCC cCC d40 cCD cCC";
    QTest::newRow("LPT3 uses 0x3BC..0x3BE") << 3 << 10 << "0A" << QByteArray("\x0A", 1) << "cCC d0A cCD cCC";
    QTest::newRow("odd last digit ignored") << 1 << 0 << "1D4" << QByteArray("\x1D", 1) << "cCC d1D cCD cCC";
    QTest::newRow("empty command sends nothing") << 1 << 0 << "" << QByteArray() << "";
}

void tst_LptCont::sendStrobesEachByte() {
    QFETCH(int, lptPort);
    QFETCH(int, strobeLength);
    QFETCH(QString, command);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, writes);
    Rig rig(lptPort);
    rig.state.interface.LptStrobeLength = qint16(strobeLength);
    QVERIFY(rig.port.OpenPort().ok());
    QVERIFY(rig.port.SendHex(HexToBytes(command)).ok());
    QCOMPARE(rig.printer.writes(), writesAt(LptBaseAddressOf(lptPort, 0x378), writes));
    QCOMPARE(rig.printer.received(), bytes);
    QVERIFY(rig.scripted.shown().isEmpty());
    rig.port.ClosePort();
}

void tst_LptCont::sendWaitsOutShortBusy() {
    // The printer is busy for a few status reads after each byte; the next byte waits without a question.
    Rig rig;
    rig.printer.setBusyReadsPerByte(5);
    rig.port.OpenPort();
    const PortResult sent = rig.port.SendHex(HexToBytes(QStringLiteral("1B401D")));
    QCOMPARE(rig.printer.received(), QByteArray("\x1B\x40\x1D", 3));
    QVERIFY(rig.scripted.shown().isEmpty());
    QVERIFY(sent.ok());
    bool sawBusy = false;
    for (const ParallelPeripheral::Access& a : rig.printer.accesses())
        sawBusy |= a.kind == ParallelPeripheral::Access::Kind::Read && a.address == 0x379 && (a.value & 0xF8) == 0x58;
    QVERIFY(sawBusy);
    rig.port.ClosePort();
}

void tst_LptCont::busyPrinterAsks_data() {
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("busyAfter"); // bytes taken before the printer stays busy
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("releaseOnYes"); // the printer goes on as soon as Yes is answered
    QTest::addColumn<QByteArray>("received");
    QTest::newRow("busy from the start, No") << QList<bool>{false} << 0 << 1 << false << QByteArray();
    QTest::newRow("busy from the start, Yes then No") << QList<bool>{true, false} << 0 << 2 << false << QByteArray();
    QTest::newRow("busy after the first byte, No stops the rest")
        << QList<bool>{false} << 1 << 1 << false << QByteArray("\x1B", 1);
    QTest::newRow("busy from the start, Yes: sending goes on")
        << QList<bool>{true} << 0 << 1 << true << QByteArray("\x1B\x40", 2);
}

void tst_LptCont::busyPrinterAsks() {
    QFETCH(QList<bool>, answers);
    QFETCH(int, busyAfter);
    QFETCH(int, questions);
    QFETCH(bool, releaseOnYes);
    QFETCH(QByteArray, received);
    Rig rig;
    rig.port.setBusyTimeoutMs(30);
    rig.scripted.setNextAnswers(answers);
    rig.scripted.releaseOnYes = releaseOnYes;
    if (busyAfter == 0)
        rig.printer.setStayBusy(true);
    else
        rig.printer.setByteHandler([&](quint8) { rig.printer.setStayBusy(true); });
    rig.port.OpenPort();
    const PortResult sent = rig.port.SendHex(HexToBytes(QStringLiteral("1B40")));
    QCOMPARE(sent.status, received.size() < 2 ? PortResult::Status::BusyDeclined : PortResult::Status::Done);
    QCOMPARE(rig.printer.received(), received);
    QCOMPARE(rig.scripted.shown().size(), questions);
    for (const ScriptedPrompts::Shown& s : rig.scripted.shown()) {
        QCOMPARE(s.title, QStringLiteral("Communication Error"));
        QCOMPARE(s.text, QStringLiteral("Printer is busy. Continue the printing?"));
    }
    // Nothing was strobed while the printer was busy.
    QCOMPARE(rig.printer.writes().size(), 4 * received.size());
    rig.port.ClosePort();
}

void tst_LptCont::lampFollowsBusy() {
    Rig rig;
    rig.port.OpenPort();
    QCOMPARE(rig.port.lamp(), IFCommon::Lamp::Red);
    QTRY_COMPARE_WITH_TIMEOUT(rig.port.lamp(), IFCommon::Lamp::Green, 2000);
    rig.printer.setStayBusy(true);
    QTRY_COMPARE_WITH_TIMEOUT(rig.port.lamp(), IFCommon::Lamp::Red, 2000);
    rig.port.ClosePort();
    QCOMPARE(rig.port.lamp(), IFCommon::Lamp::Hidden);
}

enum class Misbehaviour { None, IgnoreNegotiation, Answer48, StallNoAck, StallAckHeld };
Q_DECLARE_METATYPE(Misbehaviour)

void tst_LptCont::receive_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<Misbehaviour>("misbehaviour");
    QTest::addColumn<int>("stallAt");
    QTest::addColumn<QString>("receivedHex");
    QTest::addColumn<QStringList>("logLines");
    QTest::addColumn<QString>("writes");

    const QByteArray reply("\x5F\x31\x00", 3);
    QTest::newRow("reply 5F 31 00 then nFault high") << reply << Misbehaviour::None << -1 << "5F3100" << QStringList()
                                                     << Negotiation + ' ' + repeated(NibbleByte, 3) + ' ' + Termination;
    QTest::newRow("a zero byte alone") << QByteArray(1, '\0') << Misbehaviour::None << -1 << "00" << QStringList()
                                       << Negotiation + ' ' + NibbleByte + ' ' + Termination;
    QTest::newRow("no answer to the negotiation")
        << reply << Misbehaviour::IgnoreNegotiation << -1 << "" << QStringList{"Failed to the negotiation."}
        << "cCC d00 cC6 " + TerminationUnanswered;
    QTest::newRow("nibble mode without data (68h)")
        << QByteArray() << Misbehaviour::None << -1 << "" << QStringList() << Negotiation + ' ' + Termination;
    QTest::newRow("other answer (48h)") << reply << Misbehaviour::Answer48 << -1 << ""
                                        << QStringList{"Negotiation Data:48h"} << Negotiation + ' ' + Termination;
    QTest::newRow("first nibble never comes") << reply << Misbehaviour::StallNoAck << 0 << "" << QStringList()
                                              << Negotiation + " cC6 " + TerminationUnanswered;
    QTest::newRow("stops before a high nibble: byte in progress dropped")
        << reply << Misbehaviour::StallNoAck << 3 << "5F" << QStringList()
        << Negotiation + ' ' + NibbleByte + " cC6 cC4 cC6 " + TerminationUnanswered;
    QTest::newRow("holds nAck low on a low nibble: byte in progress dropped")
        << reply << Misbehaviour::StallAckHeld << 2 << "5F" << QStringList()
        << Negotiation + ' ' + NibbleByte + " cC6 cC4 " + Termination;
    QTest::newRow("holds nAck low after a high nibble: that byte is the last")
        << reply << Misbehaviour::StallAckHeld << 3 << "5F31" << QStringList()
        << Negotiation + ' ' + repeated(NibbleByte, 2) + ' ' + Termination;
}

void tst_LptCont::receive() {
    QFETCH(QByteArray, reply);
    QFETCH(Misbehaviour, misbehaviour);
    QFETCH(int, stallAt);
    QFETCH(QString, receivedHex);
    QFETCH(QStringList, logLines);
    QFETCH(QString, writes);

    Rig rig;
    rig.printer.queueReply(reply);
    switch (misbehaviour) {
    case Misbehaviour::None:
        break;
    case Misbehaviour::IgnoreNegotiation:
        rig.printer.setIgnoreNegotiation(true);
        break;
    case Misbehaviour::Answer48:
        rig.printer.setNegotiationAnswer(0x48);
        break;
    case Misbehaviour::StallNoAck:
        rig.printer.setStall(stallAt, ParallelPeripheral::Stall::NoAck);
        break;
    case Misbehaviour::StallAckHeld:
        rig.printer.setStall(stallAt, ParallelPeripheral::Stall::AckHeld);
        break;
    }
    rig.port.OpenPort();
    const PortResult received = rig.port.ReceiveHex();
    QVERIFY(received.ok());
    QCOMPARE(BytesToHex(received.received), receivedHex);
    QCOMPARE(rig.log.messages(), logLines);
    QCOMPARE(rig.printer.writes(), writesAt(0x378, writes));
    QCOMPARE(rig.printer.extensibilityRequest(), quint8(0x00));
    if (!rig.printer.stalled() && misbehaviour != Misbehaviour::IgnoreNegotiation)
        QCOMPARE(rig.printer.phase(), ParallelPeripheral::Phase::Compatibility);
    rig.port.ClosePort();
    QCOMPARE(rig.log.messages(), logLines + QStringList{"Port Closed"});
}

void tst_LptCont::receiveStopsAfter201Bytes() {
    Rig rig;
    QByteArray reply;
    for (int i = 0; i < 300; ++i)
        reply.append(char(i * 7));
    rig.printer.queueReply(reply);
    rig.port.OpenPort();
    QCOMPARE(rig.port.ReceiveHex().received, reply.left(201));
    QCOMPARE(rig.printer.pendingReply(), reply.mid(201));
    QCOMPARE(rig.printer.writes(), writesAt(0x378, Negotiation + ' ' + repeated(NibbleByte, 201) + ' ' + Termination));
    QVERIFY(rig.log.messages().isEmpty());
    rig.port.ClosePort();
}

void tst_LptCont::receiveOverLpt2() {
    Rig rig(2);
    rig.printer.queueReply(QByteArray("\x59", 1));
    rig.port.OpenPort();
    QCOMPARE(BytesToHex(rig.port.ReceiveHex().received), QStringLiteral("59"));
    QCOMPARE(rig.printer.writes(), writesAt(0x278, Negotiation + ' ' + NibbleByte + ' ' + Termination));
    rig.port.ClosePort();
}

void tst_LptCont::registerAndReadBack() {
    // The road every printer operation takes: drain, send, receive the answer, send again, close.
    Rig rig;
    rig.printer.setByteHandler([&](quint8 byte) {
        static const QByteArray idRequest("\x1D\x49\x01", 3);
        if (rig.printer.received().endsWith(idRequest) && byte == 0x01)
            rig.printer.queueReply(QByteArray("\x59", 1));
    });
    QVERIFY(rig.port.OpenPort().ok());
    rig.port.ReceiveHex();
    QVERIFY(rig.port.SendHex(HexToBytes(QStringLiteral("1D4901"))).ok());
    QCOMPARE(BytesToHex(rig.port.ReceiveHex().received), QStringLiteral("59"));
    rig.port.SendHex(HexToBytes(QStringLiteral("1D7E49")));
    rig.port.ClosePort();
    QCOMPARE(rig.printer.received(), QByteArray("\x1D\x49\x01\x1D\x7E\x49", 6));
    QCOMPARE(rig.log.messages(), QStringList{"Port Closed"});
    QVERIFY(rig.scripted.shown().isEmpty());
}

void tst_LptCont::closeReleasesPort() {
    Rig rig;
    rig.port.OpenPort();
    rig.port.SendHex(HexToBytes(QStringLiteral("1B")));
    QCOMPARE(rig.printer.releases(), 0);
    rig.port.ClosePort();
    QVERIFY(rig.printer.releases() >= 1);
    QCOMPARE(rig.log.messages(), QStringList{"Port Closed"});
    QVERIFY(rig.scripted.shown().isEmpty());
}

void tst_LptCont::startPortIoLogsResult() {
    Log log;
    const bool result = StartPortIo(log);
    QCOMPARE(result, PpdevRegisterIo::systemAvailable());
    QCOMPARE(log.messages(),
             QStringList{QStringLiteral("WinIO Initialization  Result=") + (result ? "True" : "False")});
}

void tst_LptCont::ppdevWithoutDevice() {
    QCOMPARE(PpdevRegisterIo(1).devicePath(), QStringLiteral("/dev/parport0"));
    QCOMPARE(PpdevRegisterIo(3).devicePath(), QStringLiteral("/dev/parport2"));
    if (QFile::exists(QStringLiteral("/dev/parport2")))
        QSKIP("this machine has a third parallel port; its lines are left alone");
    PpdevRegisterIo io(3);
    QVERIFY(!io.available());
    QCOMPARE(io.read(0x3BD), quint8(0xFF)); // what a missing port reads: busy to the busy test
    io.write(0x3BE, 0xCC);
    io.release();
    QVERIFY(!io.available());
}

void tst_LptCont::virtualWritesBytes_data() {
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("FIFO") << true << QByteArray();
    QTest::newRow("empty plain file") << false << QByteArray();
    QTest::newRow("plain file keeps what it held") << false << QByteArray("AB");
}

void tst_LptCont::virtualWritesBytes() {
    QFETCH(bool, fifo);
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lp1"));
    int reader = -1;
    if (fifo) {
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        reader = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    Rig rig(2);
    rig.state.interface.InterfaceKind = VirtualParallel;
    rig.state.interface.LptDevices[2] = path;
    QVERIFY(rig.port.OpenPort().ok());
    QVERIFY(rig.port.SendHex(HexToBytes(QStringLiteral("1B401D4900FF"))).ok());
    const PortResult reply = rig.port.ReceiveHex();
    QVERIFY(reply.ok());
    QVERIFY(reply.received.isEmpty());
    rig.port.ClosePort();

    const QByteArray sent("\x1B\x40\x1D\x49\x00\xFF", 6);
    QByteArray written;
    if (fifo) {
        char buffer[64];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        ::close(reader);
        QVERIFY(n > 0);
        written = QByteArray(buffer, int(n));
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        written = file.readAll();
    }
    QCOMPARE(written, before + sent);
    QCOMPARE(rig.log.messages(), QStringList{"Port Closed"});
    QVERIFY(rig.scripted.shown().isEmpty());
    QVERIFY(rig.printer.writes().isEmpty()); // no register is touched
}

void tst_LptCont::virtualOpenFails_data() {
    QTest::addColumn<QString>("device"); // in the temporary folder; empty: LPT3's own device
    QTest::addColumn<bool>("makeFifo");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing device file is not created") << "lp2" << false << "No such file or directory";
    QTest::newRow("FIFO nobody reads") << "lp2" << true << "No such device or address";
    QTest::newRow("LPT3 without /dev/lp2") << "" << false << "No such file or directory";
}

void tst_LptCont::virtualOpenFails() {
    QFETCH(QString, device);
    QFETCH(bool, makeFifo);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Rig rig(3);
    rig.state.interface.InterfaceKind = VirtualParallel;
    QString path = QStringLiteral("/dev/lp2");
    if (device.isEmpty()) {
        if (QFile::exists(path))
            QSKIP("this machine has /dev/lp2");
    } else {
        path = dir.filePath(device);
        rig.state.interface.LptDevices[3] = path;
        if (makeFifo)
            QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    }
    const PortResult opened = rig.port.OpenPort();
    QCOMPARE(opened.status, PortResult::Status::OpenFailed);
    QVERIFY2(opened.reason.startsWith(path + QStringLiteral(": ") + reason), qPrintable(opened.reason));
    QCOMPARE(QFile::exists(path), makeFifo);
    rig.port.SendHex(HexToBytes(QStringLiteral("1B40")));
    rig.port.ClosePort();
    // The device and the system's reason, with what to check, in the log and in the box.
    const QString failure = path + QStringLiteral(": ") + reason + QStringLiteral(" (the device is not there: ");
    QCOMPARE(rig.log.messages().size(), 2);
    QVERIFY2(rig.log.messages().first().startsWith(QStringLiteral("Virtual Port Error! ") + failure),
             qPrintable(rig.log.messages().first()));
    QCOMPARE(rig.log.messages().last(), QStringLiteral("Port Closed"));
    QCOMPARE(rig.scripted.titles(), QStringList{QStringLiteral("Virtual Port")});
}

void tst_LptCont::virtualStopsOnAbort() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lp0"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    Rig rig;
    rig.state.interface.InterfaceKind = VirtualParallel;
    rig.state.interface.LptDevices[1] = path;
    QVERIFY(rig.port.beginOperation());
    rig.port.OpenPort();
    QVERIFY(rig.port.requestStop(QStringLiteral("window closed")));
    QCOMPARE(rig.port.SendHex(HexToBytes(QStringLiteral("1B40"))).status, PortResult::Status::Stopped);
    rig.port.ClosePort();
    rig.port.endOperation();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().isEmpty());
}

QTEST_MAIN(tst_LptCont)
#include "tst_lptcont.moc"
