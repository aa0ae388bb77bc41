// The printer-ID check stops Register and Receive whatever the transport: over the serial line (a
// pseudo-terminal to the simulated printer) and over the parallel port (the simulated IEEE 1284 printer
// behind its registers).

#include "ParallelPrinter.h"
#include "app/Translations.h"
#include "base/AppState.h"
#include "base/Log.h"
#include "customization/CustomizationItem.h"
#include "link/IFCommon.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"
#include "support/RecordingClock.h"
#include "support/RecordingView.h"
#include "support/ScriptedPrompts.h"
#include "support/SerialRig.h"
#include "support/SimulatedPrinter.h"

#include <QtTest>
#include <memory>

namespace {

// Runs Register or Receive against a simulated printer whose answer to the ID request is wrong,
// overlong or absent, then checks the result, the log, the message box, the view and what the
// printer itself recorded. rejected_data supplies the rows, and rejected builds a fresh Rig for
// each one, starts it, sets the options and runs one operation through the Rig's port. The port
// shares the Rig's state, log, prompts and clock, so start has to tie it to a simulated printer
// before the operation runs.
enum class Line { Serial, Parallel };
// TrailingByte begins with the expected 59 and only then goes wrong, so it tells a check of the
// whole reply from a check of its first byte.
enum class Reply { OtherId, TrailingByte, Silent };

// One printer that answers the ID request with `reply`, on the given transport, and the tool's side.
struct Rig {
    // The port is declared last, so the members handed to it here are already constructed.
    Rig() : port(state, log, prompts, clock) {}

    // Returns false only when the serial simulator does not start; the parallel branch has no step
    // that can fail.
    bool start(Line transport, Reply reply) {
        if (transport == Line::Parallel) {
            sim::Behaviour behaviour;
            // Only OtherId changes the byte. The other two replies keep 59, so each row departs
            // from a good printer in one respect.
            behaviour.idByte = reply == Reply::OtherId ? 0x58 : 0x59;
            behaviour.longIdReply = reply == Reply::TrailingByte;
            behaviour.silent = reply == Reply::Silent;
            parallel = std::make_unique<sim::ParallelPrinter>(behaviour);
            // This Parallel is not Line::Parallel: the enumerators of an enum class need their
            // qualifier, so the bare name is the setting's own constant.
            state.interface.InterfaceKind = Parallel;
            port.setRegisterIoFactory(parallel->registerIoFactory());
            return true;
        }
        // The serial simulator is a separate process whose bytes take real time to arrive, unlike
        // the parallel one, which lives in this process.
        clock.setRealTime(RealTime::Replies);
        // The same three replies as command-line switches: 58, then 5900, then nothing at all.
        const QStringList switches = reply == Reply::OtherId        ? QStringList{"--id", "58"}
                                     : reply == Reply::TrailingByte ? QStringList{"--long-reply"}
                                                                    : QStringList{"--silent"};
        if (!serial.start(switches))
            return false;
        serial.bind(state.interface);
        return true;
    }

    // The parallel pointer doubles as the record of the transport: it is set only by the parallel
    // branch of start and stays null on serial rows.
    QStringList transcript() { return parallel ? parallel->transcript() : SettledTranscript(port, serial); }

    AppState state;
    Log log;
    ScriptedPrompts prompts;
    RecordingView view;
    // The waits are skipped over the parallel port, whose printer answers at once.
    RecordingClock clock;
    // Both before the port, so the port lets go of its line or registers first.
    SimulatedPrinter serial;
    std::unique_ptr<sim::ParallelPrinter> parallel;
    IFCommon port;
};

} // namespace

class tst_PrinterId : public QObject {
    Q_OBJECT

private slots:
    void rejected_data();
    void rejected();
};

// Two transports, two operations and four replies give 16 rows. A box text is the message, the
// cancel line and the code joined, so the first row ends in "Code=58".
void tst_PrinterId::rejected_data() {
    QTest::addColumn<Line>("transport");
    QTest::addColumn<bool>("registering");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<bool>("japanese");
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("logLine");
    QTest::addColumn<QString>("reason");

    const QString english = QStringLiteral("Printer is not VR-K740 or unclear.\r\n");
    const QString japanese = QStringLiteral("プリンターはＶＲ－Ｋ７４０でない、もしくは不明です。\r\n");
    for (const Line transport : {Line::Serial, Line::Parallel}) {
        const char* line = transport == Line::Serial ? "serial" : "parallel";
        for (const bool registering : {true, false}) {
            const char* operation = registering ? "register" : "receive";
            const QString englishCancel = registering ? QStringLiteral("Canceling the data registering.   Code=")
                                                      : QStringLiteral("Canceling the data receiving.   Code=");
            const QString japaneseCancel = registering ? QStringLiteral("データの設定をキャンセルします。   Code=")
                                                       : QStringLiteral("データの受信をキャンセルします。   Code=");
            // The log text depends on the operation by its spelling alone, and the log is compared
            // exactly, so one string cannot serve both.
            const QString failed = registering ? QStringLiteral("Failed to get printer ID.  Code=")
                                               : QStringLiteral("Faild to get printer ID.  Code=");
            QTest::addRow("%s, %s: another printer's ID", line, operation)
                << transport << registering << Reply::OtherId << false << english + englishCancel + "58"
                << failed + "58"
                << "the printer is not a VR-K740 (printer ID reply 58)";
            QTest::addRow("%s, %s: 59 with a trailing zero byte", line, operation)
                << transport << registering << Reply::TrailingByte << false << english + englishCancel + "5900"
                << failed + "5900"
                << "the printer is not a VR-K740 (printer ID reply 5900)";
            // With no bytes to show, the box still ends in 00, while the log line stops right
            // after "Code=".
            QTest::addRow("%s, %s: no reply", line, operation)
                << transport << registering << Reply::Silent << false << english + englishCancel + "00" << failed
                << "the printer did not answer the printer ID request";
            // Only the box is translated: the log line and the reason stay English under the
            // Japanese setting.
            QTest::addRow("%s, %s: no reply, Japanese", line, operation)
                << transport << registering << Reply::Silent << true << japanese + japaneseCancel + "00" << failed
                << "the printer did not answer the printer ID request";
        }
    }
}

void tst_PrinterId::rejected() {
    QFETCH(Line, transport);
    QFETCH(bool, registering);
    QFETCH(Reply, reply);
    QFETCH(bool, japanese);
    QFETCH(QString, boxText);
    QFETCH(QString, logLine);
    QFETCH(QString, reason);
    Rig rig;
    QVERIFY(rig.start(transport, reply));
    rig.state.options.CheckPrinterID = true;
    rig.state.options.BeforeRegMsg = false;
    rig.state.options.Japanese = japanese;
    Translations translations; // as the View menu installs them
    QVERIFY(translations.use(japanese ? QStringLiteral("ja") : QStringLiteral("en")));
    SetDefaultData(rig.state.customization, VRK740);
    // Differs from the 0 expected in the printer at the end, so a value that slipped through would
    // be noticed.
    rig.state.customization[ItemCode::CodePage] = 3;

    QStringList logLines;
    // The whole log is compared in order, and only the serial transport reports the opening of its
    // port.
    if (transport == Line::Serial)
        logLines << "Opened COM Port";
    logLines << logLine;
    if (registering) {
        // The printer let the registration down; nobody asked it to stop.
        const OperationResult result = Register(rig.port, rig.view);
        QCOMPARE(result.status, OperationResult::Status::Failed);
        QCOMPARE(result.reason, reason + ": nothing was sent");
        logLines << "Port Closed"
                 << "Stopped Registration."
                 << "Ended Data Registeration";
    } else {
        const OperationResult result = Receive(rig.port, rig.view);
        QVERIFY(!result.ranToEnd);
        QVERIFY(result.failedItems.isEmpty());
        QCOMPARE(result.status, OperationResult::Status::Failed);
        QCOMPARE(result.reason, reason + ": nothing was received");
        // Receive logs its end before the port closes; Register above closes the port first.
        logLines << "Ended Receive data"
                 << "Port Closed";
        // Stopped without a failed item: the Test menu comes back, and nothing is shown.
        QCOMPARE(rig.view.testMenu, (QList<bool>{false, true}));
        QCOMPARE(rig.view.shown, 0);
    }
    // Busy goes on once and off once, so the early stop must not leave the view busy.
    QCOMPARE(rig.view.busyCalls, (QList<bool>{true, false}));
    QCOMPARE(rig.log.messages(), logLines);
    QCOMPARE(rig.prompts.titles(), QStringList{"Printer Error"});
    // QCOMPARE leaves the function on a mismatch, so last() is reached only after the titles
    // showed a single box.
    QCOMPARE(rig.prompts.shown().last().text, boxText);
    QCOMPARE(rig.prompts.shown().last().icon, Prompts::Icon::None);
    // Nothing after the ID request: no item reached the printer's memory.
    QCOMPARE(rig.transcript(), QStringList{"ID"});
    // Only the in-process printer lets the test look at its stored items; a serial row rests on
    // the transcript alone.
    if (rig.parallel)
        QCOMPARE(rig.parallel->model().item(ItemCode::CodePage), std::optional<long long>(0));
}

QTEST_GUILESS_MAIN(tst_PrinterId)
#include "tst_printerid.moc"
