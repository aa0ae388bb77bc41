// Registration, receiving and test printing through the real serial transport, against the simulated printer.

#include "app/Translations.h"
#include "base/AppState.h"
#include "base/Log.h"
#include "base/Waits.h"
#include "customization/CustomizationItem.h"
#include "link/HexText.h"
#include "link/IFCommon.h"
#include "printer/Commands.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"
#include "printer/TestPrinting.h"
#include "support/FactoryItems.h"
#include "support/RecordingView.h"
#include "support/ScriptedPrompts.h"
#include "support/SerialRig.h"
#include "support/SimulatedPrinter.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QList<int> codes() {
    QList<int> list;
    for (const auto& item : FactoryItems)
        list << item.first;
    return list;
}

QStringList setLines(const CustomizationData& data) {
    QStringList lines;
    for (int code : codes())
        lines << QStringLiteral("SET %1,%2").arg(code, 4, 10, QLatin1Char('0')).arg(data[code]);
    return lines;
}

QStringList readLines() {
    QStringList lines;
    for (int code : codes())
        lines << QStringLiteral("READ %1").arg(code, 4, 10, QLatin1Char('0'));
    return lines;
}

QString allCodesList() {
    QString list;
    for (int code : codes())
        list += QStringLiteral("%1,").arg(code, 3, 10, QLatin1Char('0'));
    return list;
}

// One rig per case, with a view that records what the window would show.
struct Rig : SerialRig {
    // Binds COM1 to a device that is not there.
    void bindMissing() {
        state.interface.InterfaceKind = Serial;
        state.interface.ComPort = 1;
        state.interface.ComDevices[1] = missing.filePath(QStringLiteral("no-such-port"));
    }
    // The first log line of the failed open: the device and the system's reason, then a hint.
    bool openFailureLogged() const {
        return log.messages().value(0).startsWith(QStringLiteral("COM Port Error! ") + state.interface.ComDevices[1] +
                                                  QStringLiteral(": No such file or directory ("));
    }

    RecordingView view;
    QTemporaryDir missing;
};

} // namespace

class tst_Printer : public QObject {
    Q_OBJECT

private slots:
    void setItemCommand_data();
    void setItemCommand();
    void registerDefaults();
    void registerSpecialModeThenReceive();
    void registerCancelled();
    void portCannotBeOpened();
    void registerBusyAnsweredNo_data();
    void registerBusyAnsweredNo();
    void receiveBusyAnsweredNo();
    void receiveBadAndNonDigitReplies();
    void receiveFromSilentPrinter();
    void testPrint_data();
    void testPrint();
    void testPrintMissingDevice();
    void secondOperationRefused();
    void stopFromOutside();
    void printerVanishes();
    void receivePrinterVanishesDuringEnd();
    void floodedReplyFails_data();
    void floodedReplyFails();
    void replyBelongsToItsRequest_data();
    void replyBelongsToItsRequest();
    void printerIdReplyLate_data();
    void printerIdReplyLate();
    void testPrintDrainsBeforeClose();
    void printerGoneBeforeClose_data();
    void printerGoneBeforeClose();
    void stopAfterEndCustomization();
    void virtualDeviceFails();
    void virtualDeviceMissing_data();
    void virtualDeviceMissing();
    void virtualReaderLeaves();
    void virtualDeviceStalls();
    void parallelPortMissing();
};

void tst_Printer::setItemCommand_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("hex");
    QTest::newRow("six characters") << 5 << 0 << "1D7E530600303030352C30";
    QTest::newRow("ten characters") << 24 << 65501 << "1D7E530A00303032342C3635353031";
    QTest::newRow("negative value") << 5 << -1 << "1D7E530700303030352C2D31";
    // Sixteen characters: the length takes a whole byte, so the data is not shifted by half a byte.
    QTest::newRow("sixteen characters") << 43 << -1000000000 << "1D7E531000303034332C2D31303030303030303030";
}

// GS ~ S: the length of the data as two bytes, low byte first, then the code, a comma and the value.
void tst_Printer::setItemCommand() {
    QFETCH(int, code);
    QFETCH(int, value);
    QFETCH(QString, hex);
    QCOMPARE(BytesToHex(Commands::SetItem(code, value)), hex);
}

void tst_Printer::registerDefaults() {
    Rig rig;
    QVERIFY(rig.start());
    // Nothing comes back to wait for: the waits are only noted.
    rig.clock.setRealTime(RealTime::None);
    SetDefaultData(rig.state.customization, VRK740);
    rig.prompts.setNextAnswers({true});
    const OperationResult result = Register(rig.port, rig.view);
    QCOMPARE(result.status, OperationResult::Status::Completed);
    QVERIFY(result.reason.isEmpty());
    QCOMPARE(result.device, rig.printer.slavePath());
    QCOMPARE(result.items, QList<int>(TransferableItems.begin(), TransferableItems.end()));

    QVERIFY(rig.printer.waitForTranscript(30));
    QCOMPARE(rig.printer.transcript(), QStringList{"BEGIN"} + setLines(rig.state.customization) + QStringList{"END"});
    QCOMPARE(setLines(rig.state.customization).first(), QStringLiteral("SET 0005,0"));
    QCOMPARE(setLines(rig.state.customization).at(20), QStringLiteral("SET 0036,1"));
    QCOMPARE(rig.log.messages(), (QStringList{"Opened COM Port", "Registering Data", "Port Closed",
                                              "Completed Registration.", "Ended Data Registeration"}));
    QCOMPARE(rig.prompts.shown().size(), 1);
    QCOMPARE(rig.prompts.shown().at(0).title, QStringLiteral("Registration"));
    QCOMPARE(rig.prompts.shown().at(0).text, QStringLiteral("Start the registration."));
    QCOMPARE(rig.prompts.shown().at(0).icon, Prompts::Icon::None);
    QCOMPARE(rig.view.labels, QStringList{"Now Registering"});
    QCOMPARE(rig.view.busyCalls, (QList<bool>{true, false}));
    QCOMPARE(rig.view.progressMaximum(), 60);
    QVERIFY(rig.view.values.contains(60));
    QCOMPARE(rig.view.values.last(), 0);
    QCOMPARE(rig.port.lamp(), IFCommon::Lamp::Hidden);
    // After opening, after End customization while the printer stores the items, and before the end.
    QCOMPARE(rig.clock.waits(), (QStringList{"PortSettle 500", "CustomizationEnd 3000", "ResultShown 1000 (eyes)"}));
}

// Special mode, the printer-ID check and the Japanese question in one run, then the values read back.
void tst_Printer::registerSpecialModeThenReceive() {
    Rig rig;
    QVERIFY(rig.start());
    rig.state.SpecialMode = true;
    rig.state.options.CheckPrinterID = true;
    rig.state.options.Japanese = true;
    Translations translations; // as the View menu installs them
    QVERIFY(translations.use(QStringLiteral("ja")));
    SetDefaultData(rig.state.customization, VRK740);
    rig.state.customization[5] = -1; // a list with nothing selected
    rig.state.customization[16] = 10;
    rig.state.customization[24] = 65501;
    rig.state.customization[25] = 255;
    rig.state.customization[37] = 2;
    const CustomizationData registered = rig.state.customization;
    rig.prompts.setNextAnswers({true});
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Completed);

    QVERIFY(rig.printer.waitForTranscript(31));
    const QStringList transcript = rig.printer.transcript();
    QCOMPARE(transcript, (QStringList{"ID", "BEGIN"} + setLines(registered) + QStringList{"END"}));
    QCOMPARE(transcript.at(2), QStringLiteral("SET 0005,-1"));
    QVERIFY(transcript.contains(QStringLiteral("SET 0024,65501")));

    QStringList expected{"Opened COM Port", "Got correct Printer ID.", "Registering Data"};
    for (int code : codes())
        expected << QStringLiteral("Code:%1  Set Data to %2").arg(code).arg(registered[code]);
    expected << "Port Closed"
             << "Completed Registration."
             << "Ended Data Registeration";
    QCOMPARE(rig.log.messages(), expected);
    QCOMPARE(rig.log.messages().at(3), QStringLiteral("Code:5  Set Data to -1"));
    QCOMPARE(rig.log.messages().at(4), QStringLiteral("Code:7  Set Data to 0"));

    QCOMPARE(rig.prompts.shown().size(), 1);
    QCOMPARE(rig.prompts.shown().at(0).title, QStringLiteral("登録"));
    QCOMPARE(rig.prompts.shown().at(0).text, QStringLiteral("データの登録を行ないます。"));

    // Read back: every value as registered, except the unselected list, which arrives as "-1" and reads as
    // 255, a value the tool cannot hold: the item fails and keeps what it held. The ID request comes first
    // and codes 2 to 4 send nothing.
    rig.log.start();
    rig.view.values.clear();
    rig.state.customization.fill(7);
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(result.ranToEnd);
    QCOMPARE(result.failedItems, QList<int>{5});
    QCOMPARE(result.outOfRange, QList<int>{5});
    QVERIFY(rig.printer.waitForTranscript(31 + 31));
    QCOMPARE(rig.printer.transcript().mid(31), (QStringList{"ID", "BEGIN"} + readLines() + QStringList{"END"}));
    for (int code : codes()) {
        if (code != 5)
            QCOMPARE(rig.state.customization[code], registered[code]);
    }
    QCOMPARE(rig.state.customization[5], 7);
    QCOMPARE(rig.state.customization[35], 255); // not requested: keeps the preset

    QStringList received{"Opened COM Port", "Got correct Printer ID.", "Code:005 > 255  5F2D3100"};
    for (int code : codes().mid(1))
        received << QStringLiteral("Code:%1 > %2  5F%3")
                        .arg(code, 3, 10, QLatin1Char('0'))
                        .arg(registered[code])
                        .arg(TextToHex(QString::number(registered[code])) + QStringLiteral("00"));
    received << "Converting receive data."
             << "CMD_TYPE Error: N= 255"
             << "Failed to receiving the part of data."
             << "Item=005,"
             << "Ended Receive data"
             << "Port Closed";
    QCOMPARE(rig.log.messages(), received);
    QCOMPARE(rig.log.messages().at(19), QStringLiteral("Code:024 > 65501  5F363535303100"));
    QCOMPARE(rig.prompts.shown().size(), 2);
    QCOMPARE(rig.view.testMenu, QList<bool>{false});
    QCOMPARE(rig.view.shown, 1);
    QCOMPARE(rig.view.labels.last(), QStringLiteral("Now Receiving"));
    // The bar starts at 1 with the ID check, and ends full (60, as the registration left it).
    QList<int> values;
    for (int v = 0; v <= 43; ++v)
        values << v;
    QCOMPARE(rig.view.values, values + QList<int>{60});
}

void tst_Printer::registerCancelled() {
    Rig rig;
    QVERIFY(rig.start());
    rig.prompts.setNextAnswers({false});
    QSignalSpy lamp(&rig.port, &IFCommon::lampChanged);
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Cancelled);
    QVERIFY(rig.log.messages().isEmpty());
    QCOMPARE(rig.prompts.titles(), QStringList{"Registration"});
    QVERIFY(lamp.isEmpty());
    QVERIFY(rig.view.busyCalls.isEmpty());
    QVERIFY(rig.settledTranscript().isEmpty());
}

void tst_Printer::portCannotBeOpened() {
    Rig rig;
    rig.bindMissing();
    rig.state.options.BeforeRegMsg = false;
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Failed);
    QVERIFY(rig.openFailureLogged());
    QCOMPARE(rig.log.messages().mid(1), (QStringList{"Failed to open the port.", "Port Closed", "Stopped Registration.",
                                                     "Ended Data Registeration"}));
    QCOMPARE(rig.prompts.titles(), QStringList{"COM Port"});

    rig.log.start();
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(!result.ranToEnd);
    QVERIFY(rig.openFailureLogged());
    QCOMPARE(rig.log.messages().mid(1), (QStringList{"Ended Receive data", "Port Closed"}));
    QCOMPARE(rig.prompts.titles(), (QStringList{"COM Port", "COM Port"}));
    QCOMPARE(rig.view.testMenu, QList<bool>{false});
}

// Over a pseudo-terminal nothing paces the sender, so the tool hands a whole registration to the line
// before the printer has read the first items; a hold can be placed exactly only where the tool itself
// pauses. Here: right after the printer-ID check, so the question comes while Begin customization is sent.
void tst_Printer::registerBusyAnsweredNo_data() {
    QTest::addColumn<bool>("stopWhileAsked"); // a stop (SIGTERM, the window closing) while the question is open
    QTest::addColumn<bool>("answer");
    QTest::newRow("answered No") << false << false;
    QTest::newRow("stopped while asked, then answered Yes") << true << true;
    QTest::newRow("stopped while asked, then answered No") << true << false;
}

// A stop that comes while the busy question is open ends the run as No does, whatever the answer.
void tst_Printer::registerBusyAnsweredNo() {
    QFETCH(bool, stopWhileAsked);
    QFETCH(bool, answer);
    Rig rig;
    QVERIFY(rig.start({"--busy-after", "3", "--busy-seconds", "3600"}));
    rig.port.setBusyTimeoutMs(300);
    rig.state.SpecialMode = true;
    rig.state.options.CheckPrinterID = true;
    rig.state.options.BeforeRegMsg = false;
    rig.prompts.setNextAnswers({answer});
    if (stopWhileAsked)
        rig.prompts.setWhileAsking([&] { QVERIFY(rig.port.requestStop(QStringLiteral("SIGTERM"))); });
    SetDefaultData(rig.state.customization, VRK740);
    const OperationResult result = Register(rig.port, rig.view);
    // Yes to a question a stop came during is the stop's; No is the busy printer's.
    QCOMPARE(result.status,
             stopWhileAsked && answer ? OperationResult::Status::Stopped : OperationResult::Status::Failed);
    QCOMPARE(result.reason, stopWhileAsked && answer
                                ? QStringLiteral("the registration was stopped before its end")
                                : QStringLiteral("the printer stayed busy past the time-out: the registration stopped "
                                                 "before its end"));
    QVERIFY(result.items.isEmpty());

    QCOMPARE(rig.prompts.titles(), QStringList{"Communication Error"});
    QCOMPARE(rig.prompts.shown().at(0).text, QStringLiteral("Printer is busy. Continue the printing?"));
    QStringList log{"Opened COM Port", "Got correct Printer ID.", "Registering Data",
                    "Port Closed",     "Stopped Registration.",   "Ended Data Registeration"};
    if (stopWhileAsked)
        log.insert(3, QStringLiteral("Stop requested (SIGTERM)"));
    QCOMPARE(rig.log.messages(), log);
    QCOMPARE(rig.view.busyCalls, (QList<bool>{true, false}));

    // Once the printer reads on, nothing but the ID request has reached it: no item, no End customization.
    QVERIFY(rig.printer.release());
    QCOMPARE(rig.settledTranscript(), QStringList{"ID"});
}

// The tool waits for every reply, so a hold placed right after Read item 19 is met by Read item 20.
void tst_Printer::receiveBusyAnsweredNo() {
    const int throughItem19 = 3 + 13 * 9; // Begin, then 13 Read items of nine bytes
    Rig rig;
    QVERIFY(rig.start({"--busy-after", QString::number(throughItem19), "--busy-seconds", "1", "--bad-reply", "16"}));
    rig.port.setBusyTimeoutMs(300);
    rig.prompts.setNextAnswers({false});
    rig.state.customization.fill(7);
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(!result.ranToEnd);
    // Item 20 is not blamed: its request never went out whole.
    QCOMPARE(result.failedItems, (QList<int>{16}));
    QCOMPARE(result.status, OperationResult::Status::Failed);
    QCOMPARE(result.reason, QStringLiteral("the printer stayed busy past the time-out: the receive stopped before its "
                                           "end; Begin customization was sent without End customization"));

    QCOMPARE(rig.prompts.titles(), (QStringList{"Communication Error", "Data Receive"}));
    QCOMPARE(rig.prompts.shown().at(1).text,
             QStringLiteral("Failed to receiving the part of data.\r\nItem=016,\r\nStopped receiving the data: the "
                            "printer stayed busy.\r\nBegin customization was sent without End customization."));
    QCOMPARE(rig.log.messages(),
             (QStringList{"Opened COM Port", "Begin customization was sent without End customization.",
                          "Failed to receiving the part of data.", "Item=016,", "Ended Receive data", "Port Closed"}));
    // No conversion, no display: the received values and presets stay as they came.
    QCOMPARE(rig.view.shown, 0);
    QCOMPARE(rig.state.customization[19], 0);
    QCOMPARE(rig.state.customization[16], 255);
    QCOMPARE(rig.state.customization[20], 255);
    QCOMPARE(rig.state.customization[24], 65536);
    QCOMPARE(rig.view.testMenu, QList<bool>{false});

    QVERIFY(rig.printer.waitForTranscript(14));
    const QStringList transcript = rig.printer.transcript();
    QCOMPARE(transcript.first(), QStringLiteral("BEGIN"));
    QCOMPARE(transcript.mid(1), readLines().mid(0, 13));
}

void tst_Printer::receiveBadAndNonDigitReplies() {
    Rig rig;
    QVERIFY(rig.start({"--bad-reply", "16,24", "--nondigit-reply", "7"}));
    rig.state.SpecialMode = true;
    SetDefaultData(rig.state.customization, VRK740);
    rig.state.customization[16] = 3;
    rig.state.customization[24] = 65436;
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(result.ranToEnd);
    QCOMPARE(result.status, OperationResult::Status::Failed);
    QCOMPARE(result.reason, QStringLiteral("no proper reply for 2 item(s): CodePage (16), CutAdjust (24); 1 received "
                                           "value(s) out of range, not what the tool can hold: LineColumns (7)"));
    QCOMPARE(result.failedItems, (QList<int>{7, 16, 24}));
    QCOMPARE(result.outOfRange, QList<int>{7});
    QCOMPARE(result.items.size(), 25);

    QVERIFY(rig.printer.waitForTranscript(30));
    QCOMPARE(rig.printer.transcript(), QStringList{"BEGIN"} + readLines() + QStringList{"END"});
    QCOMPARE(rig.prompts.titles(), QStringList{"Data Receive"});
    QCOMPARE(rig.prompts.shown().at(0).text,
             QStringLiteral("Failed to receiving the part of data.\r\nItem=007,016,024,"));
    QCOMPARE(rig.prompts.shown().at(0).icon, Prompts::Icon::None);

    const QStringList log = rig.log.messages();
    QCOMPARE(log.first(), QStringLiteral("Opened COM Port"));
    QCOMPARE(log.at(1), QStringLiteral("Code:005 > 0  5F3000"));
    QCOMPARE(log.at(2), QStringLiteral("Code:007 > 255  5F2D3100"));
    QVERIFY(log.contains(QStringLiteral("Code:016 > 255  5F00")));
    QVERIFY(log.contains(QStringLiteral("Code:024 > 65536  5F00")));
    QCOMPARE(log.mid(29),
             (QStringList{"Converting receive data.", "CMD_COLUMNS Error: N= 255", "CMD_CODEPAGE Error: N= 255",
                          "CMD_CUTADJUST Error: N= 65536", "Failed to receiving the part of data.", "Item=007,016,024,",
                          "Ended Receive data", "Port Closed"}));
    // The range check ran on the presets and the non-digit value; the items without a proper reply and the
    // value out of range then took back what they held before, not the fallbacks.
    QCOMPARE(rig.state.customization[7], 0);
    QCOMPARE(rig.state.customization[16], 3);
    QCOMPARE(rig.state.customization[24], 65436);
    QCOMPARE(rig.state.customization[8], 1);
    QCOMPARE(rig.view.shown, 1);
    QCOMPARE(rig.view.testMenu, QList<bool>{false});
}

void tst_Printer::receiveFromSilentPrinter() {
    Rig rig;
    QVERIFY(rig.start({"--silent"}));
    // Nothing comes back to wait for: the waits are only noted, and each reply is given the shortest time-out.
    rig.clock.setRealTime(RealTime::None);
    rig.state.interface.ReplyTimeoutMs = InterfaceSettings::MinReplyTimeoutMs;
    rig.state.options.Japanese = true;
    Translations translations; // as the View menu installs them
    QVERIFY(translations.use(QStringLiteral("ja")));
    // Items whose fallbacks differ from them: a silent printer must leave every one as it was.
    SetDefaultData(rig.state.customization, VRK740);
    rig.state.customization[14] = 1;
    rig.state.customization[21] = 1;
    rig.state.customization[24] = 65436;
    rig.state.customization[37] = 2;
    const CustomizationData before = rig.state.customization;
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(result.ranToEnd);
    QCOMPARE(result.failedItems, codes());
    QCOMPARE(result.items.size(), 0);
    QVERIFY(result.outOfRange.isEmpty());

    QVERIFY(rig.printer.waitForTranscript(30));
    QCOMPARE(rig.printer.transcript().last(), QStringLiteral("END"));
    QCOMPARE(allCodesList().left(12), QStringLiteral("005,007,008,"));
    QCOMPARE(rig.prompts.shown().size(), 1);
    QCOMPARE(rig.prompts.shown().at(0).title, QStringLiteral("Data Receive"));
    QCOMPARE(
        rig.prompts.shown().at(0).text,
        QStringLiteral("一部のデータの受信に失敗しました。\r\n"
                       "プリンターが応答しません。電源、ケーブル、インターフェース設定を確認してください。\r\nItem=") +
            allCodesList());
    const QStringList log = rig.log.messages();
    QCOMPARE(log.mid(log.size() - 4), (QStringList{"Failed to receiving the part of data.", "Item=" + allCodesList(),
                                                   "Ended Receive data", "Port Closed"}));
    // Every preset went through the range check, and every item then took back its value.
    QVERIFY(log.contains(QStringLiteral("CMD_TYPE Error: N= 255")));
    QVERIFY(log.contains(QStringLiteral("CMD_BIDIRECT Error: N= 255")));
    for (int code : codes())
        QCOMPARE(rig.state.customization[code], before[code]);
    QCOMPARE(rig.view.shown, 1);
    QCOMPARE(rig.view.testMenu, QList<bool>{false});
    // Opening, the drain's reply and its settling, one reply per item, End customization, the end.
    const QStringList waits = QStringList{"PortSettle 500", "Reply 100", "DrainSettle 500"} +
                              QStringList(qsizetype(TransferableItems.size()), QStringLiteral("Reply 100")) +
                              QStringList{"CustomizationEnd 3000", "ResultShown 1000 (eyes)"};
    QCOMPARE(rig.clock.waits(), waits);
}

void tst_Printer::testPrint_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("commandType");
    QTest::addColumn<QStringList>("transcript");
    QTest::addColumn<QString>("logLine");

    QString chart = QStringLiteral("TEXT ");
    for (int v = 0x20; v <= 0xFE; ++v)
        chart += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
    const QStringList lf5{"LF", "LF", "LF", "LF", "LF"};
    const QString texts[] = {"Self Printing...",   "10 lines Paper feed", "5 lines and Partial Cut...",
                             "Open Cash Drawer-1", "Open Cash Drawer-2",  "Sounds Buzzer",
                             "Print Characters"};
    const struct {
        int type;
        const char* name;
        QString cut;
        QString drawer1;
        QString drawer2;
        QString buzzer;
    } types[] = {
        {0, "ESC/POS", "CUT GS V 1", "DRAWER 0 50 200", "DRAWER 1 50 200", "BUZZER ESC RS"},
        {1, "STAR", "CUT ESC d 1", "BEL", "SUB", "RS"},
        {2, "QLM1", "CUT ESC P 1", "BEL", "SUB", "RS"},
        {3, "QLM2", "CUT ESC P 1", "BEL", "SUB", "RS"},
        {-1, "", "", "BEL", "SUB", "RS"},
    };
    for (const auto& t : types) {
        const QStringList perEntry[] = {
            {"GS(A 0102"},
            lf5 + lf5,
            t.cut.isEmpty() ? lf5 : lf5 + QStringList{t.cut},
            {t.drawer1},
            {t.drawer2},
            {t.buzzer},
            {chart, "LF", "LF", "LF"},
        };
        for (int entry = 0; entry < 7; ++entry) {
            const QString logLine = texts[entry] + QStringLiteral("  (") + QString::fromLatin1(t.name) + ')';
            QTest::addRow("%s, type %d", qPrintable(texts[entry]), t.type)
                << entry << t.type << perEntry[entry] << logLine;
        }
    }
}

void tst_Printer::testPrint() {
    QFETCH(int, entry);
    QFETCH(int, commandType);
    QFETCH(QStringList, transcript);
    QFETCH(QString, logLine);
    Rig rig;
    QVERIFY(rig.start());
    QVERIFY(TestPrint(rig.port, rig.view, entry, commandType).completed());
    QCOMPARE(rig.log.messages(), (QStringList{"Opened COM Port", logLine, "Port Closed"}));
    QVERIFY(rig.prompts.shown().isEmpty());
    QCOMPARE(rig.view.busyCalls, (QList<bool>{true, false}));
    // No settle time: only the printer's time to take the command before the port closes.
    QCOMPARE(rig.clock.waits(), QStringList{"TestPrintEnd 500"});
    QVERIFY(rig.printer.waitForTranscript(transcript.size()));
    QCOMPARE(rig.printer.transcript(), transcript);
}

void tst_Printer::testPrintMissingDevice() {
    Rig rig;
    rig.bindMissing();
    QVERIFY(!TestPrint(rig.port, rig.view, 0, 0).completed());
    QVERIFY(rig.openFailureLogged());
    QCOMPARE(rig.log.messages().mid(1), QStringList{"Port Closed"});
    QCOMPARE(rig.prompts.titles(), QStringList{"COM Port"});
    QCOMPARE(rig.view.busyCalls, (QList<bool>{true, false}));

    // An entry outside the menu sends nothing and does not even open the port.
    rig.log.start();
    QVERIFY(!TestPrint(rig.port, rig.view, 7, 0).completed());
    QVERIFY(rig.log.messages().isEmpty());
}

// A click on Register, Receive Data or a Test entry while an operation runs starts nothing.
void tst_Printer::secondOperationRefused() {
    Rig rig;
    QVERIFY(rig.start());
    rig.state.options.BeforeRegMsg = false;
    SetDefaultData(rig.state.customization, VRK740);
    RecordingView second;
    OperationResult secondRegister;
    OperationResult secondReceive;
    OperationResult secondPrint;
    // Queued: runs inside the first run's settle wait, after the port opened.
    connect(
        &rig.port, &IFCommon::lampChanged, this,
        [&](IFCommon::Lamp lamp) {
            if (lamp != IFCommon::Lamp::Red)
                return;
            secondRegister = Register(rig.port, second);
            secondReceive = Receive(rig.port, second);
            secondPrint = TestPrint(rig.port, second, 0, 0);
        },
        Qt::QueuedConnection);
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Completed);

    for (const OperationResult& refused : {secondRegister, secondReceive, secondPrint}) {
        QCOMPARE(refused.status, OperationResult::Status::Cancelled);
        QCOMPARE(refused.reason, QStringLiteral("another operation holds the port"));
    }
    QVERIFY(second.busyCalls.isEmpty());
    QVERIFY(second.testMenu.isEmpty());
    QCOMPARE(rig.log.messages(), (QStringList{"Opened COM Port", "Registering Data", "Port Closed",
                                              "Completed Registration.", "Ended Data Registeration"}));
    QVERIFY(rig.printer.waitForTranscript(30));
    QVERIFY(rig.printer.stop());
    QCOMPARE(rig.printer.transcript(), QStringList{"BEGIN"} + setLines(rig.state.customization) + QStringList{"END"});
}

// The window closing during an operation: it stops at its next step, sends nothing more and closes the port.
void tst_Printer::stopFromOutside() {
    Rig rig;
    QVERIFY(rig.start());
    rig.state.SpecialMode = true;
    connect(&rig.log, &Log::appended, this, [&](const QString& line) {
        if (line.contains(QLatin1String("Code:010 > ")))
            QVERIFY(rig.port.requestStop(QStringLiteral("window closed")));
    });
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(!result.ranToEnd);
    QVERIFY(!rig.port.operationRunning());
    QVERIFY(!rig.port.requestStop(QStringLiteral("window closed")));
    const QStringList log = rig.log.messages();
    QCOMPARE(log.mid(log.size() - 5), (QStringList{"Code:010 > 1  5F3100", "Stop requested (window closed)",
                                                   "Begin customization was sent without End customization.",
                                                   "Ended Receive data", "Port Closed"}));
    QCOMPARE(rig.view.busyCalls, (QList<bool>{true, false}));
    QCOMPARE(rig.view.shown, 0);
    QVERIFY(rig.printer.stop());
    QCOMPARE(rig.printer.transcript(), QStringList{"BEGIN"} + readLines().mid(0, 5));
}

// A printer unplugged in the middle: the operation stops with the system's reason, whatever was buffered.
void tst_Printer::printerVanishes() {
    Rig rig;
    QVERIFY(rig.start({"--vanish-after", "200"}));
    // The tool learns of it while it waits for the printer to store the items.
    rig.clock.setRealTime(RealTime::All);
    rig.state.options.BeforeRegMsg = false;
    SetDefaultData(rig.state.customization, VRK740);
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Failed);
    const QStringList log = rig.log.messages();
    QCOMPARE(log.size(), 6);
    QVERIFY2(log.at(2).startsWith(QLatin1String("Port Error: ")), qPrintable(log.join('|')));
    QCOMPARE(log.mid(3), (QStringList{"Port Closed", "Stopped Registration.", "Ended Data Registeration"}));
    QCOMPARE(rig.port.lamp(), IFCommon::Lamp::Hidden);
}

// Every item answered, then the printer is unplugged while End customization goes out: the receive has
// not ended well, so nothing is converted or shown.
void tst_Printer::receivePrinterVanishesDuringEnd() {
    const int throughEndsFirstByte = 3 + 28 * 9 + 1; // Begin, 28 Read items of nine bytes, one byte of End
    Rig rig;
    QVERIFY(rig.start({"--vanish-after", QString::number(throughEndsFirstByte)}));
    rig.clock.setRealTime(RealTime::All);
    rig.state.customization.fill(7);
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(!result.ranToEnd);
    QVERIFY(result.failedItems.isEmpty());
    QCOMPARE(result.items.size(), 28);

    const QStringList log = rig.log.messages();
    QVERIFY2(log.at(1).startsWith(QLatin1String("Port Error: ")), qPrintable(log.join('|')));
    QCOMPARE(log.mid(2), (QStringList{"Begin customization was sent without End customization.", "Ended Receive data",
                                      "Port Closed"}));
    // The port is blamed, not an item.
    QCOMPARE(rig.prompts.titles(), QStringList{"Data Receive"});
    QCOMPARE(rig.prompts.shown().first().text,
             QStringLiteral("Stopped receiving the data: the port failed or hung up.\r\nBegin customization was sent "
                            "without End customization."));
    QCOMPARE(rig.view.shown, 0);
    QVERIFY(!rig.view.values.contains(rig.view.progressMaximum()));
    QCOMPARE(rig.printer.transcript(), QStringList{"BEGIN"} + readLines() + QStringList{"unfinished: 1D"});
}

void tst_Printer::floodedReplyFails_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("serial") << int(Serial);
    QTest::newRow("LAN") << int(LAN);
    QTest::newRow("USB") << int(USB);
}

// A reply longer than any item's is cut at the same bound on every link and fails its item; an
// 11-digit one reads as 255.
void tst_Printer::floodedReplyFails() {
    QFETCH(int, kind);
    QTemporaryDir dir;
    QFile items(dir.filePath(QStringLiteral("items.txt")));
    QVERIFY(items.open(QIODevice::WriteOnly));
    items.write("8=12345678901\n");
    items.close();
    Rig rig;
    const QStringList switches{"--flood-reply", "43", "--items", items.fileName()};
    QVERIFY(kind == LAN ? rig.printer.startTcp(switches) : rig.start(switches));
    if (kind == LAN)
        rig.printer.bindLan(rig.state.interface);
    else if (kind == USB)
        rig.printer.bindUsb(rig.state.interface);
    rig.state.SpecialMode = true;
    const OperationResult result = Receive(rig.port, rig.view);
    QVERIFY(result.ranToEnd);
    QCOMPARE(result.failedItems, (QList<int>{8, 43}));
    QCOMPARE(result.outOfRange, QList<int>{8});
    QVERIFY(rig.log.messages().contains(QStringLiteral("Code:008 > 255  5F313233343536373839303100")));
    const QStringList flooded = rig.log.messages().filter(QStringLiteral("Code:043 > "));
    QCOMPARE(flooded.size(), 1);
    QVERIFY2(flooded[0].endsWith(QStringLiteral("  5F") + QStringLiteral("31").repeated(MaxReplyBytes - 1)),
             qPrintable(flooded[0]));
}

void tst_Printer::replyBelongsToItsRequest_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QList<int>>("mustFail");
    QTest::addColumn<bool>("waited");
    QTest::addColumn<bool>("lastAnswered"); // unless every reply is late, when either may be

    // The reply time-out is far from every delay, so a loaded machine cannot move a reply across it.
    QTest::newRow("serial, on time") << int(Serial) << QStringList{} << 500 << QList<int>{} << false << true;
    QTest::newRow("serial, every reply late within the time-out")
        << int(Serial) << QStringList{"--reply-delay", "250"} << 2000 << QList<int>{} << true << true;
    QTest::newRow("serial, every reply later than the time-out")
        << int(Serial) << QStringList{"--reply-delay", "1500"} << 200 << QList<int>{5} << true << false;
    QTest::newRow("serial, one reply late within the time-out")
        << int(Serial) << QStringList{"--late", "16:300"} << 2000 << QList<int>{} << true << true;
    // The replies after the late one wait behind it, then come at once: each is still its own request's.
    QTest::newRow("serial, one reply later than the time-out")
        << int(Serial) << QStringList{"--late", "16:1500"} << 200 << QList<int>{16} << true << true;
    QTest::newRow("LAN, every reply late within the time-out")
        << int(LAN) << QStringList{"--reply-delay", "250"} << 2000 << QList<int>{} << true << true;
    QTest::newRow("LAN, one reply later than the time-out")
        << int(LAN) << QStringList{"--late", "9:1500"} << 200 << QList<int>{9} << true << true;
    QTest::newRow("serial, one silent item")
        << int(Serial) << QStringList{"--silent-item", "16"} << 200 << QList<int>{16} << true << true;
    QTest::newRow("LAN, one silent item")
        << int(LAN) << QStringList{"--silent-item", "16"} << 200 << QList<int>{16} << true << true;
    QTest::newRow("LAN, a reply split beyond the time-out")
        << int(LAN) << QStringList{"--split", "16:400"} << 200 << QList<int>{16} << true << true;
    QTest::newRow("LAN, a reply sent twice")
        << int(LAN) << QStringList{"--duplicate", "16:0"} << 200 << QList<int>{16} << false << true;
    QTest::newRow("LAN, a stray block before a late reply")
        << int(LAN) << QStringList{"--stray", "16:20", "--late", "17:60"} << 200 << QList<int>{} << false << true;
}

// A printer that answers late never moves one item's value onto another: every item holds the printer's
// value or is named as failed. The printer holds 1000 + code in every item, so a moved value shows.
void tst_Printer::replyBelongsToItsRequest() {
    QFETCH(int, kind);
    QFETCH(QStringList, switches);
    QFETCH(int, timeoutMs);
    QFETCH(QList<int>, mustFail);
    QFETCH(bool, waited);
    QFETCH(bool, lastAnswered);
    QTemporaryDir dir;
    QFile items(dir.filePath(QStringLiteral("items.txt")));
    QVERIFY(items.open(QIODevice::WriteOnly));
    for (int code : codes())
        items.write(QByteArray::number(code) + '=' + QByteArray::number(1000 + code) + '\n');
    items.close();
    Rig rig;
    switches << "--items" << items.fileName();
    QVERIFY(kind == LAN ? rig.printer.startTcp(switches) : rig.start(switches));
    if (kind == LAN)
        rig.printer.bindLan(rig.state.interface);
    rig.state.interface.ReplyTimeoutMs = timeoutMs;
    rig.state.SpecialMode = true;

    const OperationResult result = Receive(rig.port, rig.view);

    QVERIFY(result.ranToEnd);
    // The values are beyond the items' ranges, so every item fails in the end; those that got a proper reply
    // fail as out of range.
    QList<int> unanswered = result.failedItems;
    unanswered.removeIf([&](int code) { return result.outOfRange.contains(code); });
    for (int code : mustFail)
        QVERIFY2(unanswered.contains(code), qPrintable(QString::number(code)));
    // Where the late replies catch up, the last item's reply is taken as its own.
    // Every reply late: two replies that agree are still the item's own (the printer holds no two values alike),
    // whichever of its requests they answered.
    if (!switches.contains(QLatin1String("--reply-delay")) || lastAnswered)
        QCOMPARE(!unanswered.contains(43), lastAnswered);
    for (int code : codes()) {
        const QString line =
            rig.log.messages().filter(QStringLiteral("Code:%1 > ").arg(code, 3, 10, QLatin1Char('0'))).value(0);
        const QString value = line.section(QLatin1Char(' '), 2, 2);
        const QString own = QString::number(1000 + code);
        // A reply taken and then put in doubt by bytes after it was the item's own all the same.
        if (unanswered.contains(code))
            QVERIFY2(value == (code == 24 || code == 25 ? QStringLiteral("65536") : QStringLiteral("255")) ||
                         (value == own && rig.log.messages().contains(
                                              QStringLiteral("Code:%1 failed: bytes came after its reply unasked")
                                                  .arg(code, 3, 10, QLatin1Char('0')))),
                     qPrintable(line));
        else
            QVERIFY2(value == own, qPrintable(line));
    }
    // The window shows that the operation waits for a slow printer, and stops showing it.
    if (waited)
        QVERIFY(rig.view.waitingCalls.contains(true));
    QVERIFY(rig.view.waitingCalls.isEmpty() || !rig.view.waitingCalls.last());
}

void tst_Printer::printerIdReplyLate_data() {
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("passed");
    QTest::newRow("late within the time-out") << QStringList{"--reply-delay", "250"} << 2000 << true;
    QTest::newRow("later than the time-out") << QStringList{"--reply-delay", "1500"} << 200 << false;
}

// The printer ID follows the same rule: a late ID is waited for up to the time-out, and one later than
// that is no ID.
void tst_Printer::printerIdReplyLate() {
    QFETCH(QStringList, switches);
    QFETCH(int, timeoutMs);
    QFETCH(bool, passed);
    Rig rig;
    QVERIFY(rig.start(switches));
    rig.state.interface.ReplyTimeoutMs = timeoutMs;
    rig.state.options.CheckPrinterID = true;
    rig.state.options.BeforeRegMsg = false;
    QCOMPARE(Register(rig.port, rig.view).completed(), passed);
    QCOMPARE(rig.log.messages().contains(QStringLiteral("Got correct Printer ID.")), passed);
    if (!passed)
        QVERIFY(rig.log.messages().contains(QStringLiteral("Failed to get printer ID.  Code=")));
}

// The last byte of a test print is still queued when the port closes: it goes out first.
void tst_Printer::testPrintDrainsBeforeClose() {
    Rig rig;
    QVERIFY(rig.start({"--busy-after", "0", "--busy-seconds", "1"}));
    const bool sent = TestPrint(rig.port, rig.view, 3, 1).completed();
    QCOMPARE(rig.log.messages(), (QStringList{"Opened COM Port", "Open Cash Drawer-1  (STAR)", "Port Closed"}));
    QVERIFY(sent);
    QVERIFY(rig.printer.waitForTranscript(1));
    QCOMPARE(rig.printer.transcript(), QStringList{"BEL"});
}

void tst_Printer::printerGoneBeforeClose_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("operation");
    for (const auto& [kind, name] : {std::pair{int(Serial), "serial"}, {int(USB), "USB"}, {int(LAN), "LAN"}}) {
        QTest::addRow("%s, test print", name) << kind << "test print";
        QTest::addRow("%s, registration", name) << kind << "register";
    }
}

// Everything was handed to the line, but the printer took only the first bytes and went away before the port
// closed: the operation is not done, whatever the line had buffered.
void tst_Printer::printerGoneBeforeClose() {
    QFETCH(int, kind);
    QFETCH(QString, operation);
    const bool registering = operation == QLatin1String("register");
    Rig rig;
    // Part of the ten line feeds, or Begin and part of the first Set item.
    const QStringList vanish{"--vanish-after", registering ? "10" : "4"};
    QVERIFY(kind == LAN ? rig.printer.startTcp(vanish) : rig.start(vanish));
    if (kind == LAN)
        rig.printer.bindLan(rig.state.interface);
    else if (kind == USB)
        rig.printer.bindUsb(rig.state.interface);
    // The printer goes while the operation waits before it closes the port.
    rig.clock.during(registering ? Waits::CustomizationEnd : Waits::TestPrintEnd,
                     [&] { QVERIFY(rig.printer.process().waitForFinished(10000)); });
    if (registering) {
        rig.state.options.BeforeRegMsg = false;
        QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Failed);
    } else {
        QVERIFY(!TestPrint(rig.port, rig.view, 1, 0).completed());
    }
    const QStringList log = rig.log.messages();
    QVERIFY2(log.filter(QStringLiteral("Port Error: ")).size() == 1, qPrintable(log.join('|')));
    QVERIFY2(!log.contains(QStringLiteral("Completed Registration.")), qPrintable(log.join('|')));
    QCOMPARE(rig.printer.transcript().constLast(),
             registering ? QStringLiteral("unfinished: SET 00 (2 of 6 data bytes)") : QStringLiteral("LF"));
}

// A stop while the printer stores the items only cuts that wait short: it got Begin, every item and End.
void tst_Printer::stopAfterEndCustomization() {
    Rig rig;
    QVERIFY(rig.start());
    rig.state.options.BeforeRegMsg = false;
    SetDefaultData(rig.state.customization, VRK740);
    rig.clock.during(Waits::CustomizationEnd, [&] { QVERIFY(rig.port.requestStop(QStringLiteral("SIGTERM"))); });
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Completed);
    QCOMPARE(rig.log.messages(), (QStringList{"Opened COM Port", "Registering Data", "Stop requested (SIGTERM)",
                                              "Port Closed", "Completed Registration.", "Ended Data Registeration"}));
    QCOMPARE(rig.printer.transcript(), QStringList{"BEGIN"} + setLines(rig.state.customization) + QStringList{"END"});
}

void tst_Printer::virtualDeviceFails() {
    Rig rig;
    rig.state.interface.InterfaceKind = VirtualParallel;
    rig.state.interface.LptDevices[1] = QStringLiteral("/dev/full");
    rig.state.options.BeforeRegMsg = false;
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Failed);
    QCOMPARE(rig.log.messages(), (QStringList{"Registering Data", "Port Error: /dev/full: No space left on device",
                                              "Port Closed", "Stopped Registration.", "Ended Data Registeration"}));
}

void tst_Printer::virtualDeviceMissing_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("box");  // the box's text before the device
    QTest::addColumn<QString>("hint"); // the box's text after the system's reason
    QTest::newRow("English") << "en"
                             << "Can not open the printer device.\r\nPlease check the printer port.\r\n\r\n"
                             << "\r\nThe device is not there: is the printer or its adapter plugged in and switched "
                                "on, and is the port bound to the right device (Set > Interface)?";
    QTest::newRow("Japanese") << "ja"
                              << "プリンターデバイスを開けません。\r\nプリンターポートを確認してください。\r\n\r\n"
                              << "\r\nデバイスがありません。プリンターまたはアダプターが接続されて電源が入っているか、"
                                 "ポートが正しいデバイスに割り当てられているか（設定 > インターフェース）を確認して"
                                 "ください。";
}

// A printer device that cannot be opened is named with the system's reason, in the log in English and in a box
// in the interface language.
void tst_Printer::virtualDeviceMissing() {
    QFETCH(QString, language);
    QFETCH(QString, box);
    QFETCH(QString, hint);
    Translations translations; // as the View menu installs them
    QVERIFY(translations.use(language));
    QTemporaryDir dir;
    Rig rig;
    rig.state.interface.InterfaceKind = VirtualParallel;
    rig.state.interface.LptPort = 2;
    rig.state.interface.LptDevices[2] = dir.filePath(QStringLiteral("lp1"));
    rig.state.options.BeforeRegMsg = false;
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Failed);
    const QStringList lines = rig.log.messages();
    QVERIFY2(lines.first().startsWith(QStringLiteral("Virtual Port Error! ") + dir.filePath(QStringLiteral("lp1")) +
                                      QStringLiteral(": No such file or directory (the device is not there")),
             qPrintable(lines.first()));
    QCOMPARE(lines.mid(1), (QStringList{"Failed to open the port.", "Port Closed", "Stopped Registration.",
                                        "Ended Data Registeration"}));
    QCOMPARE(rig.prompts.titles(), QStringList{"Virtual Port"});
    QCOMPARE(rig.prompts.shown().first().text,
             box + dir.filePath(QStringLiteral("lp1")) + QStringLiteral(": No such file or directory") + hint);
}

void tst_Printer::virtualReaderLeaves() {
    QTemporaryDir dir;
    const QByteArray fifo = dir.filePath(QStringLiteral("lp")).toLocal8Bit();
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    Rig rig;
    rig.state.interface.InterfaceKind = VirtualParallel;
    rig.state.interface.LptDevices[1] = QString::fromLocal8Bit(fifo);
    rig.state.options.BeforeRegMsg = false;
    // The reader goes while the port settles, before the first byte.
    connect(
        &rig.port, &IFCommon::lampChanged, this,
        [&](IFCommon::Lamp lamp) {
            if (lamp == IFCommon::Lamp::Red)
                ::close(std::exchange(reader, -1));
        },
        Qt::QueuedConnection);
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Failed);
    QVERIFY(rig.log.messages().contains(QStringLiteral("Port Error: ") + QString::fromLocal8Bit(fifo) +
                                        QStringLiteral(": Broken pipe")));
}

// A device that takes nothing brings the busy question; No stops the run.
void tst_Printer::virtualDeviceStalls() {
    QTemporaryDir dir;
    const QByteArray fifo = dir.filePath(QStringLiteral("lp")).toLocal8Bit();
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    const int filler = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
    QVERIFY(filler >= 0);
    const QByteArray block(4096, 'x');
    while (::write(filler, block.constData(), size_t(block.size())) > 0) {
    }
    Rig rig;
    rig.state.interface.InterfaceKind = VirtualParallel;
    rig.state.interface.LptDevices[1] = QString::fromLocal8Bit(fifo);
    rig.port.setBusyTimeoutMs(300);
    rig.prompts.setNextAnswers({false});
    QVERIFY(!TestPrint(rig.port, rig.view, 1, 0).completed());
    QCOMPARE(rig.prompts.titles(), QStringList{"Communication Error"});
    QCOMPARE(rig.log.messages(), (QStringList{"10 lines Paper feed  (ESC/POS)", "Port Closed"}));
    ::close(filler);
    ::close(reader);
}

// No parallel port at all: the open says so, instead of a printer that stays busy.
void tst_Printer::parallelPortMissing() {
    if (QFile::exists(QStringLiteral("/dev/parport2")))
        QSKIP("this machine has a third parallel port; its lines are left alone");
    Rig rig;
    rig.state.interface.InterfaceKind = Parallel;
    rig.state.interface.LptPort = 3;
    rig.state.options.BeforeRegMsg = false;
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Failed);
    const QString failure =
        QStringLiteral("/dev/parport2: open: No such file or directory (the device is not there: is "
                       "the printer or its adapter plugged in");
    QVERIFY2(rig.log.messages().first().startsWith(QStringLiteral("LPT3 Port Error: ") + failure),
             qPrintable(rig.log.messages().first()));
    QCOMPARE(rig.log.messages().mid(1), (QStringList{"Failed to open the port.", "Port Closed", "Stopped Registration.",
                                                     "Ended Data Registeration"}));
    QCOMPARE(rig.prompts.titles(), QStringList{"LPT Port"});
    QVERIFY(rig.prompts.shown().first().text.startsWith(
        QStringLiteral("Can not open the parallel port.\r\nPlease check the parallel port.\r\n\r\n/dev/parport2: "
                       "open: No such file or directory\r\nThe device is not there: is the printer or its adapter "
                       "plugged in")));
}

QTEST_GUILESS_MAIN(tst_Printer)
#include "tst_printer.moc"
