// Registration, receiving and test printing end to end over the parallel port, against the simulated printer
// behind its registers, and registration over the virtual parallel port into a plain file.
//
// Every reverse transfer lasts about 0.8 s (the poll after the last byte runs to its bound, then the
// termination waits), so a full receive takes about 30 s: the full receives are few, each checked at length.

#include "ParallelPrinter.h"
#include "base/AppState.h"
#include "base/Log.h"
#include "customization/CustomizationItem.h"
#include "link/IFCommon.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"
#include "printer/TestPrinting.h"
#include "support/RecordingClock.h"
#include "support/RecordingView.h"
#include "support/ScriptedPrompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Item numbers have at least four digits on the wire and in the transcript, so 5 becomes "0005".
QString fourDigits(int code) {
    return QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
}

// Log lines and messages use three digits instead, so 5 becomes "005".
QString threeDigits(int code) {
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

// The transcript of a registration's Set item commands, in the order they must come.
QStringList setLines(const CustomizationData& data) {
    QStringList lines;
    // The order of TransferableItems is the order of the expected lines, so a comparison with the
    // transcript checks the sequence as well as the values.
    for (int code : TransferableItems)
        lines << QStringLiteral("SET %1,%2").arg(fourDigits(code)).arg(data[code]);
    return lines;
}

QStringList readLines() {
    QStringList lines;
    for (int code : TransferableItems)
        lines << QStringLiteral("READ ") + fourDigits(code);
    return lines;
}

// Begin, one Set item per item, End: the bytes a registration puts on the wire.
QByteArray registrationBytes(const CustomizationData& data) {
    QByteArray bytes = QByteArray::fromHex("1D7E49");
    for (int code : TransferableItems) {
        // The text is the item number, a comma and the value in decimal. Its length goes ahead of
        // it as two bytes, low byte first; the high byte can be a fixed 0 because the text stays
        // far below 256 bytes. Item 5 with value -1 gives "0005,-1", seven bytes, so the command
        // is 1D 7E 53 07 00 and then the text.
        const QByteArray text = fourDigits(code).toLatin1() + ',' + QByteArray::number(data[code]);
        bytes += QByteArray::fromHex("1D7E53") + char(text.size()) + char(0) + text;
    }
    return bytes + QByteArray::fromHex("1D7E4F");
}

QStringList repeated(const QString& line, int times) {
    QStringList lines;
    for (int i = 0; i < times; ++i)
        lines << line;
    return lines;
}

// The replies the printer model owes, as hexadecimal text like the special-mode log lines show them.
QString readReplyHex(long long value) {
    // A reply is 5F, the value's decimal digits as ASCII, and 00. The value 12 has the digits 31
    // and 32 and so gives "5F313200".
    return QStringLiteral("5F") + QString::fromLatin1(QByteArray::number(value).toHex().toUpper()) +
           QStringLiteral("00");
}

// One state, log, simulated printer and port layer per case; the printer sits behind every LPT port.
struct Rig {
    // The behaviour goes in at construction, so a case that wants bad replies must fill it in
    // before it creates the rig.
    explicit Rig(sim::Behaviour behaviour = {}) : printer(std::move(behaviour)), port(state, log, prompts, clock) {
        // The real parallel port is the default for all cases; the virtual port case overrides it
        // after construction.
        state.interface.InterfaceKind = Parallel;
        state.options.BeforeRegMsg = false;
        SetDefaultData(state.customization, VRK740);
        // From here on the port layer's register accesses end in the simulated printer, so no
        // hardware is needed.
        port.setRegisterIoFactory(printer.registerIoFactory());
    }

    // The printer's memory as the tool would show it, for the transferable items.
    CustomizationData printerItems() {
        // Items outside the transferable set stay 0, as they do in transferable(), so the two
        // results can be compared as whole arrays.
        CustomizationData data{};
        // An item the model does not know becomes -999999, which makes the comparison fail rather
        // than pass as a plausible value.
        for (int code : TransferableItems)
            data[code] = qint32(printer.model().item(code).value_or(-999999));
        return data;
    }

    // Members are built in the order of declaration. The port is constructed from state, log,
    // prompts and clock and gets its register factory from the printer, so it must stay last; it
    // is then also the first to be destroyed.
    AppState state;
    Log log;
    ScriptedPrompts prompts;
    RecordingView view;
    RecordingClock clock;
    sim::ParallelPrinter printer;
    IFCommon port;
};

// Keeps the items a registration carries and sets the others to 0, so that values which do not
// travel cannot upset a comparison.
CustomizationData transferable(const CustomizationData& data) {
    CustomizationData only{};
    for (int code : TransferableItems)
        only[code] = data[code];
    return only;
}

} // namespace

// Each test function builds its own Rig, so memory, log and prompts do not carry over from one
// case or data row to the next.
class tst_ParallelOps : public QObject {
    Q_OBJECT

private slots:
    void registerDefaultsWithIdCheck();
    void registerThenReceive();
    void negotiationNeverAnswered();
    void badRepliesFailTheirItems();
    void testPrintSendsExactBytes_data();
    void testPrintSendsExactBytes();
    void busySpellHoldsTheNextByte_data();
    void busySpellHoldsTheNextByte();
    void virtualPortRegistersIntoFile_data();
    void virtualPortRegistersIntoFile();
};

void tst_ParallelOps::registerDefaultsWithIdCheck() {
    Rig rig;
    // With this option the printer is asked for its ID before Begin customization, which shows as
    // "ID" in the transcript and as 1D 49 01 at the head of the received bytes.
    rig.state.options.CheckPrinterID = true;
    // Some other values first, so the defaults must really arrive.
    for (int code : TransferableItems)
        QVERIFY(rig.printer.model().setItem(code, 7));

    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Completed);

    QCOMPARE(rig.printer.transcript(),
             (QStringList{"ID", "BEGIN"} + setLines(rig.state.customization) + QStringList{"END"}));
    // The transcript shows what the printer understood; this comparison pins the raw bytes as
    // well, so an extra or missing byte that the parser tolerates would still be noticed.
    QCOMPARE(rig.printer.peripheral().received(),
             QByteArray::fromHex("1D4901") + registrationBytes(rig.state.customization));
    QCOMPARE(rig.log.messages(), (QStringList{"Got correct Printer ID.", "Registering Data", "Port Closed",
                                              "Completed Registration.", "Ended Data Registeration"}));
    QVERIFY(rig.prompts.shown().isEmpty());
    // The printer keeps its own table of factory values; the tool's defaults must be the same.
    CustomizationData defaults{};
    // A second, freshly filled array is used, so the check does not depend on Register having left
    // the state alone.
    SetDefaultData(defaults, VRK740);
    QCOMPARE(rig.printerItems(), transferable(defaults));
    // The ID reply was read to its end; a leftover byte here would be taken for the start of the
    // next answer.
    QVERIFY(rig.printer.peripheral().pendingReply().isEmpty());
    QCOMPARE(rig.printer.peripheral().phase(), sim::ParallelPeripheral::Phase::Compatibility);
    QVERIFY(rig.printer.peripheral().releases() >= 1);
    // The last call recorded by the view must not be the one that turns busy on.
    QVERIFY(!rig.view.busyCalls.endsWith(true));
}

void tst_ParallelOps::registerThenReceive() {
    Rig rig;
    // Values of one, three and five digits make the length byte vary: with a four-digit item
    // number, 3 gives a text of 6 bytes, 120 one of 8 and 65501 one of 10.
    rig.state.customization[ItemCode::CodePage] = 3;
    rig.state.customization[ItemCode::CutPosition] = 65501;
    rig.state.customization[ItemCode::TwoWayPrint] = 120;
    rig.state.customization[ItemCode::AutoCutter] = 2;
    rig.state.customization[37] = 3;
    // The copy must be taken now, because the state is filled with 0 before the receive and would
    // no longer tell what was registered.
    const CustomizationData registered = transferable(rig.state.customization);

    // Without the check, Begin customization is the first command.
    QCOMPARE(Register(rig.port, rig.view).status, OperationResult::Status::Completed);
    QCOMPARE(rig.printer.transcript(), QStringList{"BEGIN"} + setLines(registered) + QStringList{"END"});
    QCOMPARE(rig.printerItems(), registered);

    rig.state.options.CheckPrinterID = true;
    // With the tool's own values wiped, a match after the receive can come only from the printer's
    // memory.
    rig.state.customization.fill(0);
    // The log is started anew so that the messages compared below are those of the receive alone.
    rig.log.start();
    // The transcript runs on across both operations, so its length is kept and the receive is
    // judged from that point on.
    const qsizetype before = rig.printer.transcript().size();
    rig.printer.peripheral().clearRecord();

    const OperationResult result = Receive(rig.port, rig.view);

    // Running to the end and having no failed items are separate results: a receive in which all
    // items fail also runs to its end.
    QVERIFY(result.ranToEnd);
    QVERIFY(result.failedItems.isEmpty());
    QCOMPARE(transferable(rig.state.customization), registered);
    QCOMPARE(rig.printer.transcript().mid(before), (QStringList{"ID", "BEGIN"} + readLines() + QStringList{"END"}));
    QCOMPARE(rig.log.messages(),
             (QStringList{"Got correct Printer ID.", "Converting receive data.", "Ended Receive data", "Port Closed"}));
    QVERIFY(rig.prompts.shown().isEmpty());
    QCOMPARE(rig.view.shown, 1);
    // The test menu ends up enabled after a receive without failures; the cases with failed items
    // expect the opposite.
    QVERIFY(rig.view.testMenu.endsWith(true));
    QVERIFY(!rig.view.busyCalls.endsWith(true));
    // Every answer was fetched, and every reverse transfer asked for nibble mode and ended in compatibility mode.
    QVERIFY(rig.printer.peripheral().pendingReply().isEmpty());
    QCOMPARE(rig.printer.peripheral().extensibilityRequest(), quint8(0x00));
    QCOMPARE(rig.printer.peripheral().phase(), sim::ParallelPeripheral::Phase::Compatibility);
}

void tst_ParallelOps::negotiationNeverAnswered() {
    Rig rig;
    // The printer still takes the bytes sent to it but does not answer the request to turn the
    // line round, so commands arrive while replies cannot be fetched.
    rig.printer.peripheral().setIgnoreNegotiation(true);

    const OperationResult result = Receive(rig.port, rig.view);

    // Every request went out, End customization included, and nothing came back.
    QCOMPARE(rig.printer.transcript(), QStringList{"BEGIN"} + readLines() + QStringList{"END"});
    QVERIFY(result.ranToEnd);
    // The 28 items are copied into a QList because failedItems is one, and the comparison needs
    // both sides to have the same type.
    const QList<int> all(TransferableItems.begin(), TransferableItems.end());
    QCOMPARE(result.failedItems, all);

    QString list;
    // A comma follows each number, the last one included, and the message and the log show the
    // list in just this form.
    for (int code : TransferableItems)
        list += threeDigits(code) + ',';
    // Four entries of three digits and a comma make 16 characters. The literal text guards against
    // a mistake in the loop above, which the later comparisons would share.
    QCOMPARE(list.left(16), QStringLiteral("005,007,008,009,"));
    QCOMPARE(rig.prompts.titles(), QStringList{"Data Receive"});
    QCOMPARE(rig.prompts.shown().at(0).text, "Failed to receiving the part of data.\r\nThe printer did not answer. "
                                             "Check its power, the cable and the interface settings.\r\nItem=" +
                                                 list);

    // One failed negotiation for the drain and one per item; then the range check of the presets.
    const QStringList log = rig.log.messages();
    // 28 items and the drain before them make 29 failed negotiations, at positions 0 to 28.
    QCOMPARE(log.mid(0, 29), repeated(QStringLiteral("Failed to the negotiation."), 29));
    QCOMPARE(log.at(29), QStringLiteral("Converting receive data."));
    // The 62 messages are 29 failed negotiations, the converting line, 28 range errors and 4
    // closing lines. The slices below rest on these counts: the range errors start at 30 and the
    // closing lines at 58.
    QCOMPARE(log.size(), 29 + 1 + 28 + 4);
    QCOMPARE(log.mid(30, 28).filter(QStringLiteral(" Error: N=")).size(), 28);
    QCOMPARE(log.mid(58), (QStringList{"Failed to receiving the part of data.", "Item=" + list, "Ended Receive data",
                                       "Port Closed"}));
    QCOMPARE(rig.view.shown, 1);
    QVERIFY(rig.view.testMenu.endsWith(false));
    // The presets' fallbacks were not kept: every item holds what it held before.
    CustomizationData defaults{};
    // The state was set to these defaults when the rig was built, so they are what the items held
    // before the receive.
    SetDefaultData(defaults, VRK740);
    for (int code : TransferableItems)
        QCOMPARE(rig.state.customization[code], defaults[code]);
}

void tst_ParallelOps::badRepliesFailTheirItems() {
    sim::Behaviour behaviour;
    // Items 5 and 16 get a reply with no digits between its first and last byte, and item 7 gets a
    // complete one whose text is "-1". The case thus covers two ways to fail among items that
    // arrive well.
    behaviour.badReplyCodes = {5, 16};
    behaviour.nondigitReplyCodes = {7};
    Rig rig(behaviour);
    // Special mode adds a log line per item with the value and the raw reply, which lets the
    // expected log below check the bytes that came back.
    rig.state.SpecialMode = true;
    // Known values at items that answer properly show later that a failed neighbour does not keep
    // them from being stored.
    QVERIFY(rig.printer.model().setItem(ItemCode::CutPosition, 65501));
    QVERIFY(rig.printer.model().setItem(ItemCode::TwoWayPrint, 12));
    QVERIFY(rig.printer.model().setItem(39, 2));

    const OperationResult result = Receive(rig.port, rig.view);

    QVERIFY(result.ranToEnd);
    // Item 7's reply is framed but holds no number: a value the tool cannot hold fails its item too.
    QCOMPARE(result.failedItems, (QList<int>{5, 7, 16}));
    // Item 7 alone is listed here: its reply was framed and failed on its value, whereas 5 and 16
    // failed on the reply itself.
    QCOMPARE(result.outOfRange, QList<int>{7});
    QStringList expected;
    for (int code : TransferableItems) {
        // The expected lines are worked out from the printer's memory, then replaced for the three
        // items whose replies are spoilt.
        const long long value = rig.printer.model().item(code).value();
        QString reply = readReplyHex(value);
        QString shown = QString::number(value);
        // Without a usable reply the tool shows 255 as the value, and the raw part still shows the
        // two bytes that did come.
        if (code == 5 || code == 16) {
            reply = QStringLiteral("5F00");
            shown = QStringLiteral("255");
        } else if (code == 7) {
            reply = QStringLiteral("5F2D3100"); // framed, so not failed, but no number
            shown = QStringLiteral("255");
        }
        // Item 39 holds 2, so its line reads "Code:039 > 2  5F3200".
        expected << QStringLiteral("Code:%1 > %2  %3").arg(threeDigits(code), shown, reply);
    }
    expected << QStringLiteral("Converting receive data.");
    // The range check names the three spoilt items, in item order, each with the 255 shown for it
    // above.
    for (int code : {5, 7, 16})
        expected << QString::fromLatin1(FindItem(code)->messageName) + QStringLiteral(" Error: N= 255");
    expected << QStringList{"Failed to receiving the part of data.", "Item=005,007,016,", "Ended Receive data",
                            "Port Closed"};
    QCOMPARE(rig.log.messages(), expected);
    QCOMPARE(rig.prompts.titles(), QStringList{"Data Receive"});
    // The hint about power, cable and settings is absent, unlike in the case where no reply came
    // at all.
    QCOMPARE(rig.prompts.shown().at(0).text,
             QStringLiteral("Failed to receiving the part of data.\r\nItem=005,007,016,"));

    // The receive as a whole reports failure, yet the items that were read correctly are stored in
    // the state.
    QCOMPARE(rig.state.customization[ItemCode::CutPosition], 65501);
    QCOMPARE(rig.state.customization[ItemCode::TwoWayPrint], 12);
    QCOMPARE(rig.state.customization[39], 2);
    // A failed item keeps what it held before: no fallback passes for the printer's value.
    CustomizationData defaults{};
    SetDefaultData(defaults, VRK740);
    for (int code : {5, 7, 16})
        QCOMPARE(rig.state.customization[code], defaults[code]);
    QVERIFY(rig.view.testMenu.endsWith(false));
    // BEGIN, 28 reads and END make 30 commands, so a failed item is not asked for a second time.
    QCOMPARE(rig.printer.transcript().size(), 1 + 28 + 1);
}

// The command types 0 to 3 stand for ESC/POS, STAR, QLM1 and QLM2, as the expected log lines show.
// Each row gives the raw bytes and the printer's reading of them, so both the sender and the
// simulated parser are held to the table.
void tst_ParallelOps::testPrintSendsExactBytes_data() {
    QTest::addColumn<int>("lptPort");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("commandType");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("transcript");
    QTest::addColumn<QString>("logLine");

    const QByteArray lf5 = QByteArray(5, '\x0A');
    const QStringList lfLines5 = repeated(QStringLiteral("LF"), 5);
    QByteArray chart;
    // The counter is an int because a signed char cannot reach 0xFE and the loop would not end.
    // The chart holds 0xFE - 0x20 + 1 = 223 bytes.
    for (int v = 0x20; v <= 0xFE; ++v)
        chart.append(char(v));

    QTest::newRow("self printing, ESC/POS") << 1 << 0 << 0 << QByteArray::fromHex("1D284102000102")
                                            << QStringList{"GS(A 0102"} << "Self Printing...  (ESC/POS)";
    // The bytes are the same as for ESC/POS although the type is STAR; the type shows only in the
    // log line.
    QTest::newRow("self printing over LPT2") << 2 << 0 << 1 << QByteArray::fromHex("1D284102000102")
                                             << QStringList{"GS(A 0102"} << "Self Printing...  (STAR)";
    QTest::newRow("10 lines paper feed over LPT3")
        << 3 << 1 << 0 << QByteArray(10, '\x0A') << repeated(QStringLiteral("LF"), 10)
        << "10 lines Paper feed  (ESC/POS)";
    // The three feed and cut rows share the five line feeds and differ in the cut: 1D 56 01 for
    // ESC/POS, 1B 64 01 for STAR and 1B 50 01 for QLM2.
    QTest::newRow("feed and cut, ESC/POS")
        << 1 << 2 << 0 << lf5 + QByteArray::fromHex("1D5601") << lfLines5 + QStringList{"CUT GS V 1"}
        << "5 lines and Partial Cut...  (ESC/POS)";
    QTest::newRow("feed and cut, STAR") << 1 << 2 << 1 << lf5 + QByteArray::fromHex("1B6401")
                                        << lfLines5 + QStringList{"CUT ESC d 1"}
                                        << "5 lines and Partial Cut...  (STAR)";
    QTest::newRow("feed and cut, QLM2") << 1 << 2 << 3 << lf5 + QByteArray::fromHex("1B5001")
                                        << lfLines5 + QStringList{"CUT ESC P 1"}
                                        << "5 lines and Partial Cut...  (QLM2)";
    // After 1B 70 come the drawer number and two times: 00, 32 and C8 in hexadecimal are the 0, 50
    // and 200 of the transcript. Drawer 2 differs in the number alone.
    QTest::newRow("drawer 1, ESC/POS") << 1 << 3 << 0 << QByteArray::fromHex("1B700032C8")
                                       << QStringList{"DRAWER 0 50 200"} << "Open Cash Drawer-1  (ESC/POS)";
    QTest::newRow("drawer 1, STAR") << 1 << 3 << 1 << QByteArray::fromHex("07") << QStringList{"BEL"}
                                    << "Open Cash Drawer-1  (STAR)";
    QTest::newRow("drawer 2, ESC/POS") << 1 << 4 << 0 << QByteArray::fromHex("1B700132C8")
                                       << QStringList{"DRAWER 1 50 200"} << "Open Cash Drawer-2  (ESC/POS)";
    QTest::newRow("drawer 2, QLM1") << 1 << 4 << 2 << QByteArray::fromHex("1A") << QStringList{"SUB"}
                                    << "Open Cash Drawer-2  (QLM1)";
    QTest::newRow("buzzer, ESC/POS") << 1 << 5 << 0 << QByteArray::fromHex("1B1E") << QStringList{"BUZZER ESC RS"}
                                     << "Sounds Buzzer  (ESC/POS)";
    QTest::newRow("buzzer, STAR") << 1 << 5 << 1 << QByteArray::fromHex("1E") << QStringList{"RS"}
                                  << "Sounds Buzzer  (STAR)";
    // The printable run is expected as one TEXT line with all its bytes in hexadecimal, ended by
    // the three line feeds.
    QTest::newRow("character chart") << 1 << 6 << 0 << chart + QByteArray(3, '\x0A')
                                     << QStringList{"TEXT " + QString::fromLatin1(chart.toHex().toUpper())} +
                                            repeated(QStringLiteral("LF"), 3)
                                     << "Print Characters  (ESC/POS)";
}

void tst_ParallelOps::testPrintSendsExactBytes() {
    QFETCH(int, lptPort);
    QFETCH(int, entry);
    QFETCH(int, commandType);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, transcript);
    QFETCH(QString, logLine);

    Rig rig;
    // The simulated printer answers at whichever LPT port is chosen, so the rows for LPT2 and LPT3
    // expect the same kind of result as those for LPT1.
    rig.state.interface.LptPort = quint8(lptPort);
    QVERIFY(TestPrint(rig.port, rig.view, entry, commandType).completed());
    rig.printer.finish();

    QCOMPARE(rig.printer.peripheral().received(), bytes);
    QCOMPARE(rig.printer.transcript(), transcript);
    QCOMPARE(rig.log.messages(), (QStringList{logLine, "Port Closed"}));
    QVERIFY(rig.prompts.shown().isEmpty());
    // Sending only: four register writes per byte, no reverse transfer.
    QCOMPARE(rig.printer.peripheral().writes().size(), 4 * bytes.size());
    // A reverse transfer would have the printer send nibbles, so a count of 0 shows that a test
    // print does not read back.
    QCOMPARE(rig.printer.peripheral().nibblesSent(), 0);
}

void tst_ParallelOps::busySpellHoldsTheNextByte_data() {
    QTest::addColumn<int>("busyTimeoutMs");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("bytesTaken");
    // The spell lasts 300 ms. A time-out of 5000 ms outlasts it without a question, while 200 ms
    // runs out first and brings the question up once.
    QTest::newRow("shorter than the busy time-out: waited out") << 5000 << QList<bool>{} << 0 << 10;
    QTest::newRow("longer, Yes: goes on") << 200 << QList<bool>{true} << 1 << 10;
    // The printer goes busy after its fourth byte, so after No it has 4 of the 10 bytes.
    QTest::newRow("longer, No: the rest is not sent") << 200 << QList<bool>{false} << 1 << 4;
}

void tst_ParallelOps::busySpellHoldsTheNextByte() {
    QFETCH(int, busyTimeoutMs);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(int, bytesTaken);

    Rig rig;
    rig.port.setBusyTimeoutMs(busyTimeoutMs);
    // The answers must be queued before printing starts, since the question comes up in the middle
    // of TestPrint.
    rig.prompts.setNextAnswers(answers);
    rig.printer.setBusyAfter(4, 300);
    QStringList handed;
    // The handler gathers the lines as they are reported, and the comparison below shows that it
    // is given the same lines in the same order as the stored transcript.
    rig.printer.setTranscriptHandler([&](const QString& line) { handed << line; });
    QElapsedTimer clock;
    clock.start();
    // Entry 1 with type 0 sends ten line feeds, one byte per transcript line, so bytes and lines
    // can be counted with the same number.
    const bool sent = TestPrint(rig.port, rig.view, 1, 0).completed();

    QCOMPARE(sent, bytesTaken == 10);
    QCOMPARE(rig.printer.peripheral().received(), QByteArray(bytesTaken, '\x0A'));
    QCOMPARE(rig.printer.transcript(), repeated(QStringLiteral("LF"), bytesTaken));
    QCOMPARE(handed, rig.printer.transcript());
    QCOMPARE(rig.prompts.shown().size(), questions);
    // The title can be read only when a question was asked; the list is empty in the waited-out
    // row.
    if (questions > 0)
        QCOMPARE(rig.prompts.titles().at(0), QStringLiteral("Communication Error"));
    // The last six bytes cannot go out before the spell is over, so a complete print takes at
    // least its 300 ms. After No there is no such lower bound.
    if (bytesTaken == 10)
        QVERIFY(clock.elapsed() >= 300);
    // The log is the same in all three rows; stopping after No shows in the result and not in an
    // extra message.
    QCOMPARE(rig.log.messages(), (QStringList{"10 lines Paper feed  (ESC/POS)", "Port Closed"}));
}

void tst_ParallelOps::virtualPortRegistersIntoFile_data() {
    QTest::addColumn<bool>("checkId");
    QTest::newRow("without the ID check: exactly the commands") << false;
    // A plain file takes the ID request but gives nothing back, so the check fails and
    // registration must stop there.
    QTest::newRow("with the ID check: no reply can come, Code=00") << true;
}

void tst_ParallelOps::virtualPortRegistersIntoFile() {
    QFETCH(bool, checkId);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lp0"));
    {
        // The inner scope closes this handle before Register opens the same path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly)); // the device must exist; it is never created
    }

    Rig rig;
    rig.state.interface.InterfaceKind = VirtualParallel;
    // LptPort keeps its default here, and entry 1 is the device the bytes are expected to reach.
    rig.state.interface.LptDevices[1] = path;
    rig.state.options.CheckPrinterID = checkId;
    rig.state.customization[ItemCode::CutPosition] = 65501;
    // The value -1 must be sent as it stands, minus sign included, and not be replaced or left
    // out.
    rig.state.customization[5] = -1; // a list without a selection
    const OperationResult result = Register(rig.port, rig.view);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    if (checkId) {
        QCOMPARE(result.status, OperationResult::Status::Failed);
        // The file holds the ID request alone: not even Begin customization was written after the
        // failed check.
        QCOMPARE(written, QByteArray::fromHex("1D4901"));
        // The log line ends with an empty code, while the prompt shows the missing reply as 00.
        QCOMPARE(rig.log.messages(), (QStringList{"Failed to get printer ID.  Code=", "Port Closed",
                                                  "Stopped Registration.", "Ended Data Registeration"}));
        QCOMPARE(rig.prompts.titles(), QStringList{"Printer Error"});
        QVERIFY(rig.prompts.shown().at(0).text.endsWith(QStringLiteral("   Code=00")));
    } else {
        QCOMPARE(result.status, OperationResult::Status::Completed);
        QCOMPARE(written, registrationBytes(rig.state.customization));
        // This spells out one command by hand, apart from the helper used above: the length is 07
        // 00, 30 30 30 35 is "0005", and ",-1" completes the seven bytes.
        QVERIFY(written.contains(QByteArray::fromHex("1D7E53070030303035") + ",-1"));
        QCOMPARE(rig.log.messages(), (QStringList{"Registering Data", "Port Closed", "Completed Registration.",
                                                  "Ended Data Registeration"}));
        QVERIFY(rig.prompts.shown().isEmpty());

        // The printer's own parser reads the file as the same run of commands.
        sim::CommandParser parser;
        std::vector<sim::Command> commands;
        // The whole file is fed in one go, and finish is called before the commands are turned
        // into lines.
        parser.feed(reinterpret_cast<const std::uint8_t*>(written.constData()), std::size_t(written.size()), commands);
        parser.finish(commands);
        QStringList lines;
        for (const sim::Command& command : commands)
            lines << QString::fromStdString(sim::transcriptLine(command));
        QCOMPARE(lines, QStringList{"BEGIN"} + setLines(rig.state.customization) + QStringList{"END"});
    }
    // No register of the parallel port was touched.
    QVERIFY(rig.printer.peripheral().accesses().isEmpty());
    // The simulated printer was still connected, so an empty transcript shows that all output went
    // to the file.
    QVERIFY(rig.printer.transcript().isEmpty());
}

QTEST_GUILESS_MAIN(tst_ParallelOps)
#include "tst_parallelops.moc"
