/*
 * Checks the console-side helpers: number formatting and parsing, log text, event loop waits, font
 * choice, the special mode command line and termination signals. Qt Test runs each private slot as
 * a test, and a slot ending in _data first builds the table whose rows its namesake fetches one by
 * one. The wait and signal tests need a running Qt application object, because they observe
 * whether timers and signals get through while a call blocks. Each test builds its own objects.
 */
#include "app/CommandLine.h"
#include "app/Language.h"
#include "base/EventLoopClock.h"
#include "base/Header.h"
#include "base/Log.h"
#include "base/NumberText.h"
#include "base/UnixSignals.h"
#include "base/Waits.h"

#include <QElapsedTimer>
#include <QtTest>
#include <csignal>

class TestShell : public QObject {
    Q_OBJECT
private slots:
    void numberText();
    void leadingNumber_data();
    void leadingNumber();
    void roundHalfEven();
    void logLines();
    void waitBelow100ReturnsAtOnce();
    void waitServesTimers();
    void waitEndsOnStop();
    void unwatchedClockSkipsWaitsForTheEyes();
    void japaneseFont_data();
    void japaneseFont();
    void versionText();
    void specialModeCommandLine_data();
    void specialModeCommandLine();
    void terminationSignalsReachTheEventLoop();
};

void TestShell::numberText() {
    // The sign always takes one place: a blank for zero and positive numbers, a minus for negative
    // ones.
    QCOMPARE(NumberText(0), QStringLiteral(" 0"));
    QCOMPARE(NumberText(255), QStringLiteral(" 255"));
    QCOMPARE(NumberText(-35), QStringLiteral("-35"));
}

void TestShell::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "42" << 42.0;
    // Leading blanks are skipped and parsing stops at the first character that cannot continue the
    // number, so " (x)" is ignored.
    QTest::newRow("blanks and sign") << "   -100 (x)" << -100.0;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("decimal") << "12.5abc" << 12.5;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    // An "e" without digits after it is not part of the number, which leaves 2 rather than a
    // failure.
    QTest::newRow("incomplete exponent") << "2e" << 2.0;
    // Text that does not begin with a number yields 0, the same result as a real zero, so callers
    // cannot tell the two apart.
    QTest::newRow("no number") << "(5" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("tab is not a blank") << "\t5" << 0.0;
}

void TestShell::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(LeadingNumber(text), value);
}

void TestShell::roundHalfEven() {
    // Ties go to the even neighbour: 12.5 falls to 12 while 13.5 rises to 14.
    QCOMPARE(RoundHalfEven(12.5), 12.0);
    QCOMPARE(RoundHalfEven(13.5), 14.0);
    QCOMPARE(RoundHalfEven(-0.5), 0.0);
    QCOMPARE(RoundHalfEven(2.6), 3.0);
    QCOMPARE(LeadingInt32(QStringLiteral("2147483647")), std::optional<qint32>(2147483647));
    // One above the largest 32-bit value gives no result instead of wrapping or clamping.
    QCOMPARE(LeadingInt32(QStringLiteral("2147483648")), std::nullopt);
    // The fraction does not push the value out of range: -2147483648.4 becomes the smallest
    // qint32. That is written as a subtraction because 2147483648 does not fit an int literal.
    QCOMPARE(LeadingInt32(QStringLiteral("-2147483648.4")), std::optional<qint32>(-2147483647 - 1));
}

void TestShell::logLines() {
    QCOMPARE(Log::programStartLine(QDateTime(QDate(2005, 5, 12), QTime(14, 3, 7))),
             QStringLiteral("=== Program Start >> 2005.05.12 14:03:07 ===\r\n"));
    QCOMPARE(Log::line(QTime(9, 5, 1), QStringLiteral("Port Closed")), QStringLiteral("09:05:01  Port Closed\r\n"));
    Log log;
    QSignalSpy spy(&log, &Log::appended);
    log.WriteLog(QStringLiteral("x"));
    QCOMPARE(spy.size(), 1);
    // Only the end is compared, since the line starts with the current time.
    QVERIFY(spy.at(0).at(0).toString().endsWith(QLatin1String("  x\r\n")));
}

void TestShell::waitBelow100ReturnsAtOnce() {
    bool served = false;
    // The timer dies with this test, so it cannot fire into a later one.
    QObject context;
    QTimer::singleShot(0, &context, [&] { served = true; });
    // The zero timer is already due, so even one pass through the event loop would set the flag.
    EventLoopClock().waitMs(99);
    QVERIFY(!served); // nothing was processed, so there was no wait
}

void TestShell::waitServesTimers() {
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    EventLoopClock().waitMs(100);
    QVERIFY(clock.elapsed() >= 100);
    // A loaded machine may not run the loop again before the wait ends; the overdue tick is still served.
    QVERIFY(ticks >= 1);
}

// Where nobody watches (the command-line tool), a wait meant for the eyes or the window's pace is not paid;
// the printer's are.
void TestShell::unwatchedClockSkipsWaitsForTheEyes() {
    bool served = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] { served = true; });
    // Both skipped waits come first, while the due timer would still betray any event processing;
    // the last wait then has to serve it.
    EventLoopClock(false).wait(Waits::ResultShown);
    EventLoopClock(false).wait(Waits::Reply);
    QVERIFY(!served);
    EventLoopClock(false).wait(Waits::TerminateStep);
    QVERIFY(served);
}

// A stop ends the wait (else it would outlast the test's time limit); its connection is gone afterwards.
void TestShell::waitEndsOnStop() {
    QTimer stop;
    stop.setSingleShot(true);
    QMetaObject::Connection made;
    // The wait passes in its own ending function and receives the connection. The copy kept in
    // made refers to the same connection, so it turns false once that is disconnected.
    const auto endEarly = [&](std::function<void()> end) {
        made = connect(&stop, &QTimer::timeout, this, std::move(end));
        return made;
    };
    stop.start(0);
    EventLoopClock().waitMs(600000, endEarly);
    QVERIFY(!made);
}

void TestShell::japaneseFont_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<int>("kind");
    // The two spellings differ only in the space: ideographic U+3000 in the first, an ordinary
    // blank in the second. They count as different fonts.
    const QString ms1 = QStringLiteral("ＭＳ\u3000明朝"), ms2 = QStringLiteral("ＭＳ 明朝");
    const QString msp1 = QStringLiteral("ＭＳ\u3000Ｐ明朝"), msp2 = QStringLiteral("ＭＳ Ｐ明朝");
    QTest::newRow("none") << QStringList{"DejaVu Sans", "Times New Roman"} << 0;
    // msp1 gives 3 and ends the search, so ms2 behind it is never considered.
    QTest::newRow("proportional stops the scan") << QStringList{msp1, ms2} << 3;
    // A fixed-pitch match does not end the search; a later one replaces it, here leaving ms1 with
    // 1.
    QTest::newRow("last fixed-pitch wins") << QStringList{ms2, ms1} << 1;
    QTest::newRow("kind 4") << QStringList{ms1, msp2, msp1} << 4;
    QTest::newRow("names are exact") << QStringList{QStringLiteral("ＭＳ  明朝"), "ms 明朝"} << 0;
    QTest::newRow("IPA fixed-pitch") << QStringList{"DejaVu Sans", "IPAMincho"} << 5;
    QTest::newRow("IPA under its Japanese name") << QStringList{QStringLiteral("IPAP明朝")} << 6;
    QTest::newRow("Noto after IPA fixed-pitch")
        << QStringList{"IPAMincho", "Noto Sans CJK JP", "Noto Serif CJK JP"} << 8;
}

void TestShell::japaneseFont() {
    QFETCH(int, kind);
    Log log;
    QFETCH(QStringList, families);
    QCOMPARE(DetectJapaneseFont(families, QStringLiteral("Times New Roman"), log), kind);
    QStringList expected;
    // Kind 0 logs no Japanese line. Otherwise NumberText adds its sign blank, so kind 3 reads
    // "Japanese >>  3" with two blanks.
    if (kind != 0)
        expected << QStringLiteral("Japanese >> ") + NumberText(kind);
    expected << QStringLiteral("English >> Times New Roman");
    QCOMPARE(log.messages(), expected);
    QCOMPARE(JapaneseFontName(kind).isEmpty(), kind == 0);
}

void TestShell::versionText() {
    QCOMPARE(Version::text(), QStringLiteral("1.02"));
}

void TestShell::specialModeCommandLine_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program name, as the shell hands them over
    QTest::addColumn<bool>("special");
    QTest::newRow("-Admin") << QStringList{"-Admin"} << true;
    QTest::newRow("no argument") << QStringList{} << false;
    QTest::newRow("lower case") << QStringList{"-admin"} << false;
    QTest::newRow("trailing blank") << QStringList{"-Admin "} << false;
    QTest::newRow("further argument") << QStringList{"-Admin", "x"} << false;
    // An empty argument still counts as one, so the command line no longer consists of "-Admin"
    // alone.
    QTest::newRow("empty further argument") << QStringList{"-Admin", ""} << false;
    // QApplication would take these options out and leave "-Admin".
    QTest::newRow("Qt option before") << QStringList{"-style", "fusion", "-Admin"} << false;
    QTest::newRow("Qt option after") << QStringList{"-Admin", "-platform", "offscreen"} << false;
}

void TestShell::specialModeCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, special);
    // Owns the bytes that argv points into, so it must stay unchanged and alive until the call
    // returns.
    QList<QByteArray> storage{QByteArrayLiteral("vrk740-customizer")};
    for (const QString& argument : arguments)
        storage << argument.toLocal8Bit();
    std::vector<const char*> argv;
    for (const QByteArray& argument : storage)
        argv.push_back(argument.constData());
    // As in a real main, a null pointer closes the array but is not counted: "-Admin" alone gives
    // a count of 2 and three entries.
    argv.push_back(nullptr);
    QCOMPARE(IsSpecialModeCommandLine(int(storage.size()), argv.data()), special);
}

void TestShell::terminationSignalsReachTheEventLoop() {
    // Must exist before the first raise, as the default action of SIGTERM would end the test
    // process. The trailing underscore avoids Qt's signals macro.
    UnixSignals signals_;
    QSignalSpy spy(&signals_, &UnixSignals::terminationRequested);
    ::raise(SIGTERM);
    QVERIFY(spy.wait(2000));
    ::raise(SIGINT);
    ::raise(SIGHUP);
    QTRY_COMPARE(spy.size(), 3);
    QCOMPARE(spy.at(0).at(0).toInt(), SIGTERM);
    QCOMPARE(spy.at(1).at(0).toInt(), SIGINT);
    QCOMPARE(spy.at(2).at(0).toInt(), SIGHUP);
    // Still the first signal after two more have arrived; later ones do not replace it.
    QCOMPARE(UnixSignals::received(), SIGTERM);
}

// Creates a QCoreApplication, enough for timers and signals without needing a display.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
