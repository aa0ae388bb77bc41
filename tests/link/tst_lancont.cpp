// The network transport through the port layer, against the simulated printer on a loopback TCP port.

#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "customization/CustomizationItem.h"
#include "link/HexText.h"
#include "link/IFCommon.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"
#include "support/ScriptedPrompts.h"
#include "support/SerialRig.h"
#include "support/SimulatedPrinter.h"

#include <QtTest>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString BusyTitle = QStringLiteral("Communication Error");

// A loopback socket that the test owns: bound, and listening or not.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            (listening && ::listen(m_fd, 0) != 0) ||
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() {
        for (int fd : {m_fd, m_filler})
            if (fd >= 0)
                ::close(fd);
    }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    quint16 port() const { return m_port; }

    // One connection that is never accepted fills a backlog of 0: later connection requests are dropped
    // unanswered, as by a printer that does not answer.
    bool fillBacklog() {
        m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(m_port);
        return ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

private:
    int m_fd = -1;
    int m_filler = -1;
    quint16 m_port = 0;
};

// One rig per case, the port layer bound to the network printer.
struct Rig : SerialRig {
    bool startTcp(const QStringList& switches = {}) {
        if (!printer.startTcp(switches))
            return false;
        printer.bindLan(state.interface);
        return true;
    }

    qsizetype busyQuestions() const { return prompts.titles().count(BusyTitle); }

    OperationView view;
};

// A command far larger than what the socket buffers on both sides hold, followed by the printer ID request.
QByteArray largeCommandThenId() {
    return HexToBytes(QString(256 * 1024, QLatin1Char('A')) + QStringLiteral("1D4901"));
}

} // namespace

class tst_LANCont : public QObject {
    Q_OBJECT

private slots:
    void registerThenReceive();
    void openFails_data();
    void openFails();
    void stopWhileConnecting();
    void busyPrinter_data();
    void busyPrinter();
    void peerClosesMidTransfer();
    void peerClosesDuringRegistration();
};

void tst_LANCont::registerThenReceive() {
    Rig rig;
    QVERIFY(rig.startTcp());
    rig.state.options.BeforeRegMsg = false;
    rig.state.options.CheckPrinterID = true;
    SetDefaultData(rig.state.customization, VRK740);
    rig.state.customization[ItemCode::CodePage] = 7;
    rig.state.customization[ItemCode::CutPosition] = 65501;
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Completed);
    QCOMPARE(rig.log.messages(), (QStringList{"Opened LAN Port", "Got correct Printer ID.", "Registering Data",
                                              "Port Closed", "Completed Registration.", "Ended Data Registeration"}));
    QVERIFY(rig.printer.waitForTranscript(31));
    QCOMPARE(rig.printer.transcript().first(), QStringLiteral("ID"));
    QVERIFY(rig.printer.transcript().contains(QStringLiteral("SET 0016,7")));
    QCOMPARE(rig.printer.transcript().last(), QStringLiteral("END"));

    // A new connection for the next operation; the printer kept what was registered.
    SetDefaultData(rig.state.customization, VRK740);
    rig.log.start();
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(result.ranToEnd);
    QVERIFY(result.failedItems.isEmpty());
    QCOMPARE(rig.state.customization[ItemCode::CodePage], 7);
    QCOMPARE(rig.state.customization[ItemCode::CutPosition], 65501);
    QCOMPARE(rig.log.messages().first(), QStringLiteral("Opened LAN Port"));
    QCOMPARE(rig.log.messages().last(), QStringLiteral("Port Closed"));
    QCOMPARE(rig.port.lamp(), IFCommon::Lamp::Hidden);
    QVERIFY(rig.prompts.shown().isEmpty());
}

void tst_LANCont::openFails_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("nobody listening") << "connection refused";
    QTest::newRow("no answer to the connection request") << "time-out, no answer within 5 s";
    QTest::newRow("no host set") << "no host set";
}

void tst_LANCont::openFails() {
    QFETCH(QString, failure);
    Rig rig;
    LoopbackSocket socket(QTest::currentDataTag() != QByteArray("nobody listening"));
    QVERIFY(socket.port() != 0);
    if (QTest::currentDataTag() == QByteArray("no answer to the connection request"))
        QVERIFY(socket.fillBacklog());
    rig.state.interface.InterfaceKind = LAN;
    rig.state.interface.LanHost = failure == QLatin1String("no host set") ? QString() : QStringLiteral("127.0.0.1");
    rig.state.interface.LanPort = socket.port();

    // The window goes on being served while the connection is tried.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(100);
    const PortResult opened = rig.port.OpenPort();
    ticker.stop();
    QCOMPARE(opened.status, PortResult::Status::OpenFailed);
    if (failure.startsWith(QLatin1String("time-out")))
        QVERIFY(ticks > 10);
    rig.port.ClosePort();
    const QString address = rig.state.interface.LanHost + QStringLiteral(":%1").arg(socket.port());
    QCOMPARE(
        rig.log.messages(),
        (QStringList{QStringLiteral("LAN Port Error! ") + address + QStringLiteral(": ") + failure, "Port Closed"}));
    QVERIFY(rig.prompts.shown().isEmpty());
}

// A stop (SIGTERM, the window closing) while the printer has not answered the connection request ends the
// attempt at once: the log tells a stop, where an attempt that ran on to the deadline tells a time-out.
void tst_LANCont::stopWhileConnecting() {
    Rig rig;
    LoopbackSocket socket(true);
    QVERIFY(socket.port() != 0);
    QVERIFY(socket.fillBacklog());
    rig.state.interface.InterfaceKind = LAN;
    rig.state.interface.LanHost = QStringLiteral("127.0.0.1");
    rig.state.interface.LanPort = socket.port();
    QVERIFY(rig.port.beginOperation());
    QTimer::singleShot(0, &rig.port, [&] { QVERIFY(rig.port.requestStop(QStringLiteral("SIGTERM"))); });
    QCOMPARE(rig.port.OpenPort().status, PortResult::Status::OpenFailed);
    rig.port.ClosePort();
    rig.port.endOperation();
    QCOMPARE(rig.log.messages(),
             (QStringList{"Stop requested (SIGTERM)",
                          QStringLiteral("LAN Port Error! 127.0.0.1:%1: stopped while connecting").arg(socket.port()),
                          "Port Closed"}));
}

void tst_LANCont::busyPrinter_data() {
    QTest::addColumn<bool>("goOn");
    QTest::newRow("answered Yes: everything goes out") << true;
    QTest::newRow("answered No: the rest is not sent") << false;
}

void tst_LANCont::busyPrinter() {
    QFETCH(bool, goOn);
    Rig rig;
    // The printer takes nothing for a while from the start, so the socket's send buffer stops draining.
    QVERIFY(rig.startTcp({"--busy-after", "0", "--busy-seconds", "2"}));
    rig.port.setBusyTimeoutMs(300);
    // Yes to every question while the printer holds back; a No ends the sending at the first.
    if (goOn)
        rig.prompts.answerEveryQuestion(true);
    else
        rig.prompts.setNextAnswers({false});
    QVERIFY(rig.port.OpenPort().ok());
    const PortResult sent = rig.port.SendHex(largeCommandThenId());
    QVERIFY(rig.busyQuestions() >= 1);
    QCOMPARE(sent.status, goOn ? PortResult::Status::Done : PortResult::Status::BusyDeclined);
    if (goOn) {
        QVERIFY(rig.printer.waitForTranscript(2, 10000));
        QCOMPARE(rig.printer.transcript().last(), QStringLiteral("ID"));
    }
    rig.port.ClosePort();
    QCOMPARE(rig.log.messages(), (QStringList{"Opened LAN Port", "Port Closed"}));
}

void tst_LANCont::peerClosesMidTransfer() {
    Rig rig;
    QVERIFY(rig.startTcp({"--vanish-after", "1000"}));
    QVERIFY(rig.port.OpenPort().ok());
    QCOMPARE(rig.port.SendHex(largeCommandThenId()).status, PortResult::Status::PortFailed);
    QCOMPARE(rig.log.messages().size(), 2);
    // The serial line's failure path: the reason in the log, and every wait of the operation ends at once.
    QVERIFY2(rig.log.messages().at(1).startsWith(QStringLiteral("Port Error: ")), qPrintable(rig.log.messages().at(1)));
    QVERIFY(rig.port.isStopRequested());
    // A later command does not clear the stop.
    QCOMPARE(rig.port.SendHex(HexToBytes(QStringLiteral("1D4901"))).status, PortResult::Status::PortFailed);
    rig.port.ClosePort();
    QCOMPARE(rig.log.messages().last(), QStringLiteral("Port Closed"));
    QVERIFY(rig.busyQuestions() == 0);
}

void tst_LANCont::peerClosesDuringRegistration() {
    Rig rig;
    // Gone after the first set item: everything else was handed to the socket, none of it reached the printer.
    QVERIFY(rig.startTcp({"--vanish-after", "20"}));
    rig.state.options.BeforeRegMsg = false;
    SetDefaultData(rig.state.customization, VRK740);
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Failed);
    const QStringList lines = rig.log.messages();
    QVERIFY2(lines.filter(QStringLiteral("Port Error: ")).size() == 1, qPrintable(lines.join('|')));
    QCOMPARE(lines.mid(lines.size() - 3),
             (QStringList{"Port Closed", "Stopped Registration.", "Ended Data Registeration"}));
    QVERIFY(!rig.printer.transcript().contains(QStringLiteral("END")));
}

QTEST_GUILESS_MAIN(tst_LANCont)
#include "tst_lancont.moc"
