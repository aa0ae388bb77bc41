// The simulated printer, driven over its pseudo-terminal exactly as the tool drives a serial printer.

#include "CommandParser.h"

#include "support/FactoryItems.h"
#include "support/SimulatedPrinter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Checks the simulator mainly as a separate process: a test starts it, opens its line by the path
// it reports or by a link, writes requests put together by the small builders here, and compares
// both the reply bytes and the transcript. The parser tests skip the process and feed
// sim::CommandParser through parseAll, which lets them choose where the input is split. Other
// tests run the simulator binary directly through QProcess and look at its exit code. The printer
// must be started before the line is opened, since the path comes from the running simulator.
QByteArray bytes(const char* hexText) {
    return QByteArray::fromHex(hexText);
}

QByteArray idRequest() {
    return bytes("1D4901");
}
QByteArray beginCustomization() {
    return bytes("1D7E49");
}
QByteArray endCustomization() {
    return bytes("1D7E4F");
}

// The length goes out as two bytes with the second fixed at zero, so data must stay below 256
// bytes. "0005,1" has 6 bytes and is sent as 1D 7E 53 06 00 followed by the text.
QByteArray setItem(const QByteArray& data) {
    return bytes("1D7E53") + char(data.size()) + char(0) + data;
}

// The length is fixed at 4, so the code is padded to four digits: 5 becomes "0005". A code above
// 9999 would not be cut and would no longer fit that length.
QByteArray readItem(int code) {
    return bytes("1D7E520400") + QByteArray::number(code).rightJustified(4, '0');
}

// A value travels as its decimal text between 5F and a zero byte: "1" becomes 5F 31 00.
QByteArray readReply(const QByteArray& digits) {
    return char(0x5F) + digits + char(0);
}

// The tool's end of a simulated printer's line, raw and without blocking.
class Line {
public:
    // QVERIFY and QCOMPARE return early from a failed test, and the destructor still gives the
    // descriptor back.
    ~Line() { close(); }

    // Closes a line held from before, so one object can be opened again and again. If the settings
    // cannot be read or applied, the descriptor stays held until close or the destructor.
    bool open(const QString& path) {
        close();
        // O_NOCTTY keeps the pseudo-terminal from becoming the test's controlling terminal, and
        // O_CLOEXEC keeps it out of child processes. O_NONBLOCK makes a write to a held line fail
        // at once with EAGAIN, which the busy test relies on.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        termios settings{};
        if (::tcgetattr(m_fd, &settings) != 0)
            return false;
        ::cfmakeraw(&settings);
        // Without raw mode the terminal would echo the printer's replies back to the simulator as
        // if they were new requests, and would translate carriage returns and line feeds.
        return ::tcsetattr(m_fd, TCSANOW, &settings) == 0;
    }

    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        // -1 marks the line as closed, so a second close, or the destructor after a close, does
        // nothing.
        m_fd = -1;
    }

    int fd() const { return m_fd; }

    // Sets the line up as a serial port would be: speed, parity ('N', 'O', 'E') with its input check, stop bits,
    // XON/XOFF.
    bool setUp(speed_t speed, char parity, int stopBits, bool xonXoff) {
        termios settings{};
        if (::tcgetattr(m_fd, &settings) != 0)
            return false;
        ::cfsetspeed(&settings, speed);
        // The old bits are cleared before the new ones are set. A PARODD left from an earlier
        // setting would otherwise turn "E" into odd parity.
        settings.c_cflag &= ~tcflag_t(PARENB | PARODD | CSIZE | CSTOPB);
        // 'N' sets no parity bit, 'E' sets PARENB alone, and 'O' sets PARENB with PARODD.
        settings.c_cflag |=
            (parity == 'N' ? 0 : PARENB) | (parity == 'O' ? PARODD : 0) | CS8 | (stopBits == 2 ? CSTOPB : 0);
        settings.c_iflag = parity == 'N' ? settings.c_iflag & ~tcflag_t(INPCK) : settings.c_iflag | INPCK;
        settings.c_iflag = xonXoff ? settings.c_iflag | IXON | IXOFF : settings.c_iflag & ~tcflag_t(IXON | IXOFF);
        return ::tcsetattr(m_fd, TCSANOW, &settings) == 0;
    }

    // Returns true once all the bytes are handed over. A non-blocking write may take only part of
    // them, so the loop goes on from done and gives up when no room appears for five seconds.
    bool write(const QByteArray& data) {
        qsizetype done = 0;
        while (done < data.size()) {
            pollfd entry{m_fd, POLLOUT, 0};
            if (::poll(&entry, 1, 5000) != 1)
                return false;
            const ssize_t count = ::write(m_fd, data.constData() + done, static_cast<size_t>(data.size() - done));
            // EAGAIN only means that the room reported by poll is gone again, so the loop waits
            // once more.
            if (count < 0 && errno != EAGAIN)
                return false;
            // A refused write returns -1, which counts as zero here so that done never moves
            // backwards.
            done += qMax<ssize_t>(count, 0);
        }
        return true;
    }

    // Reads until `count` bytes have come or nothing more came for `timeoutMs`.
    QByteArray read(qsizetype count, int timeoutMs) {
        QByteArray data;
        // A negative count removes the size limit, so only silence or the end of the line stops
        // the loop. A count of zero returns at once without looking at the line.
        while (data.size() < count || count < 0) {
            pollfd entry{m_fd, POLLIN, 0};
            // The timeout starts anew for each piece, so it limits the gap between pieces and not
            // the whole read. A hang-up with no data left also ends the loop.
            if (::poll(&entry, 1, timeoutMs) != 1 || !(entry.revents & POLLIN))
                break;
            char buffer[256];
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            // The piece is added whole, so the result can be longer than count; a caller comparing
            // it with the expected bytes then sees the surplus.
            data.append(buffer, got);
        }
        return data;
    }

    // Waits for quietMs of silence after the last byte, so it takes at least that long unless the
    // line ends.
    QByteArray readAnything(int quietMs) { return read(-1, quietMs); }

private:
    int m_fd = -1;
};

// Feeds one parser piece by piece, so a command cut between two pieces must be carried over inside
// it. The chunk has to be positive, or the loop would not advance: 10 bytes in chunks of 7 are fed
// as 7 and then 3.
QStringList parseAll(const QByteArray& input, qsizetype chunk) {
    sim::CommandParser parser;
    std::vector<sim::Command> commands;
    const auto* data = reinterpret_cast<const std::uint8_t*>(input.constData());
    for (qsizetype i = 0; i < input.size(); i += chunk)
        parser.feed(data + i, static_cast<std::size_t>(qMin(chunk, input.size() - i)), commands);
    // finish comes once, after the last piece. It may still add a command to the list, as with a
    // text run that only the end of the stream closes, and it returns the text for a command cut
    // short.
    const std::string unfinished = parser.finish(commands);
    QStringList lines;
    for (const sim::Command& command : commands)
        lines << QString::fromStdString(sim::transcriptLine(command));
    if (!unfinished.empty())
        lines << QStringLiteral("unfinished: ") + QString::fromStdString(unfinished);
    return lines;
}

} // namespace

class tst_Simulator : public QObject {
    Q_OBJECT

private slots:
    void replies_data();
    void replies();
    void transcript_data();
    void transcript();
    // Shares the rows of transcript, so a row added there is checked both over the line and in the
    // parser alone.
    void transcriptSplitAnywhere_data() { transcript_data(); }
    void transcriptSplitAnywhere();
    void unfinishedCommandNamed_data();
    void unfinishedCommandNamed();
    void answersOnlyAtItsLineSettings_data();
    void answersOnlyAtItsLineSettings();
    void exclusiveLineIsHeld();
    void busyHoldsTheLine();
    void settleTakesInWhatCame();
    void vanishLikeUnplugged();
    void linkSurvivesReopening();
    void linkNeverReplacesAFile();
    void servesAnExistingDevice();
    void commandLine_data();
    void commandLine();
};

void tst_Simulator::replies_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("itemsFile");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("reply"); // every row ends with an ID request, answered last

    QByteArray allReads = beginCustomization();
    QByteArray allValues;
    // Requests and expected replies grow in the same pass, so the answers are expected in the
    // order of the questions.
    for (const auto& [code, value] : FactoryItems) {
        allReads += readItem(code);
        allValues += readReply(QByteArray::number(value));
    }
    allReads += endCustomization();

    QTest::newRow("ID request answered 59") << QStringList{} << QByteArray() << QByteArray() << bytes("59");
    QTest::newRow("ID byte chosen by --id") << QStringList{"--id", "58"} << QByteArray() << QByteArray() << bytes("58");
    QTest::newRow("ID reply with a trailing byte")
        << QStringList{"--long-reply"} << QByteArray() << QByteArray() << bytes("5900");
    // An empty reply stands for complete silence, even to the closing ID request, which still has
    // to appear in the transcript.
    QTest::newRow("silent printer answers nothing")
        << QStringList{"--silent"} << QByteArray() << beginCustomization() + readItem(5) << QByteArray();
    QTest::newRow("factory settings of all 28 items")
        << QStringList{} << QByteArray() << allReads << allValues + bytes("59");
    // The closing 59 comes first in the reply, which shows that the five reads before it were
    // passed over and not just answered late.
    QTest::newRow("codes without an item get no reply")
        << QStringList{} << QByteArray()
        << beginCustomization() + readItem(0) + readItem(6) + readItem(12) + readItem(35) + readItem(44) +
               endCustomization()
        << bytes("59");
    QTest::newRow("set then read back") << QStringList{} << QByteArray()
                                        << beginCustomization() + setItem("0005,1") + setItem("0024,65501") +
                                               setItem("0043,0") + endCustomization() + beginCustomization() +
                                               readItem(5) + readItem(24) + readItem(43) + endCustomization()
                                        << readReply("1") + readReply("65501") + readReply("0") + bytes("59");
    QTest::newRow("negative value stored as given")
        << QStringList{} << QByteArray() << beginCustomization() + setItem("0005,-1") + endCustomization() + readItem(5)
        << readReply("-1") + bytes("59");
    // The read inside the run still gives the old 0, and the one after the end command gives the
    // new 1.
    QTest::newRow("set takes effect at end")
        << QStringList{} << QByteArray()
        << beginCustomization() + setItem("0016,1") + readItem(16) + endCustomization() + readItem(16)
        << readReply("0") + readReply("1") + bytes("59");
    // The second begin discards the pending value, so the end that follows has nothing to store
    // and item 16 still reads 0.
    QTest::newRow("unfinished run dropped by the next begin")
        << QStringList{} << QByteArray()
        << beginCustomization() + setItem("0016,1") + beginCustomization() + endCustomization() + readItem(16)
        << readReply("0") + bytes("59");
    QTest::newRow("set outside customization ignored")
        << QStringList{} << QByteArray() << setItem("0016,1") + endCustomization() + readItem(16)
        << readReply("0") + bytes("59");
    // Item 7 is read between the two chosen codes and answers normally, so the switch must affect
    // only the codes it lists. The bad reply 5F 00 has no digits between its marker and its end.
    QTest::newRow("malformed reply for chosen codes")
        << QStringList{"--bad-reply", "5,16"} << QByteArray()
        << beginCustomization() + readItem(5) + readItem(7) + readItem(16) + endCustomization()
        << bytes("5F00") + readReply("0") + bytes("5F00") + bytes("59");
    QTest::newRow("non-digit reply for chosen codes")
        << QStringList{"--nondigit-reply", "7"} << QByteArray() << readItem(7) + readItem(8)
        << bytes("5F2D3100") + readReply("1") + bytes("59");
    // The comment line and the blank line in the file are skipped, and item 7, which the file does
    // not name, still reads 0.
    QTest::newRow("start values from an items file")
        << QStringList{} << QByteArray("# start values\n24=65501\n\n5=2\n") << readItem(24) + readItem(5) + readItem(7)
        << readReply("65501") + readReply("2") + readReply("0") + bytes("59");
}

void tst_Simulator::replies() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, itemsFile);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, reply);

    SimulatedPrinter printer;
    Line line;
    if (!itemsFile.isEmpty()) {
        QFile file(printer.dir() + "/items.txt");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(itemsFile);
        file.close();
        arguments << "--items" << file.fileName();
    }
    QVERIFY(printer.start(arguments));
    QVERIFY(line.open(printer.slavePath()));
    QVERIFY(line.write(input + idRequest()));
    // The ID request is written last, so its line in the transcript means everything before it was
    // taken in. On an empty transcript the index is -1, for which value() gives an empty string
    // instead of failing.
    QTRY_VERIFY_WITH_TIMEOUT(printer.transcript().value(printer.transcript().size() - 1) == "ID", 5000);

    QCOMPARE(line.read(reply.size(), 2000).toHex(' '), reply.toHex(' '));
    // Catches surplus bytes after the expected reply. On the silent row the read above asks for
    // zero bytes, so this line alone proves the silence.
    QCOMPARE(line.readAnything(200).toHex(' '), QByteArray());
}

void tst_Simulator::transcript_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("customization commands")
        << idRequest() + beginCustomization() + setItem("0005,0") + setItem("0024,-1") + readItem(16) +
               endCustomization()
        << QStringList{"ID", "BEGIN", "SET 0005,0", "SET 0024,-1", "READ 0016", "END"};
    // The four data bytes are "0", a space, "1" and a line feed. The last three of these show why
    // escaping matters: a raw space or line feed would break up the transcript line.
    QTest::newRow("odd bytes in item data escaped") << bytes("1D7E5204003020310A") << QStringList{"READ 0\\x201\\x0A"};

    // Image data that looks like commands must be passed over, not obeyed.
    const QByteArray image1 = bytes("01000100") + bytes("1D49011D49011D49");
    // An image's data is its two sizes multiplied by 8: the 1x1 image above has 8 bytes, and this
    // 2x3 one has 48. A wrong count would make the parser take image bytes as commands or swallow
    // part of the label.
    const QByteArray image2 = bytes("02000300") + QByteArray(48, '\x1B');
    const QByteArray label = "===== NVBI No.1 =====";
    QTest::newRow("NV images, label and print")
        << bytes("1C7102") + image1 + image2 + label + bytes("0A") + bytes("1C7001000A") + bytes("0A0A")
        << QStringList{"FSQ 2 1x1 2x3",
                       "TEXT " + QString::fromLatin1(label.toHex().toUpper()),
                       "LF",
                       "FSP 1 0",
                       "LF",
                       "LF",
                       "LF"};
    // 32 and 3C in hexadecimal are 50 and 60, so 24000 data bytes follow. They are all line feeds,
    // so a count that ends too early shows up as extra LF lines.
    QTest::newRow("largest NV image") << bytes("1C710132003C00") + QByteArray(50 * 60 * 8, '\x0A') + bytes("0A")
                                      << QStringList{"FSQ 1 50x60", "LF"};
    QTest::newRow("FS q with no image") << bytes("1C71000A") << QStringList{"FSQ 0", "LF"};

    // Arguments are listed in decimal, so 32 C8 becomes "50 200". The last GS(A has length zero
    // and takes no data, which leaves the 07 after it to be a BEL of its own.
    QTest::newRow("test print commands") << bytes("1D284102000102") + bytes("0A") + bytes("1D5601") + bytes("1B6401") +
                                                bytes("1B5001") + bytes("1B700032C8") + bytes("1B700132C8") +
                                                bytes("07") + bytes("1A") + bytes("1B1E") + bytes("1E") +
                                                bytes("1D564205") + bytes("1D2841000007")
                                         << QStringList{"GS(A 0102",
                                                        "LF",
                                                        "CUT GS V 1",
                                                        "CUT ESC d 1",
                                                        "CUT ESC P 1",
                                                        "DRAWER 0 50 200",
                                                        "DRAWER 1 50 200",
                                                        "BEL",
                                                        "SUB",
                                                        "BUZZER ESC RS",
                                                        "RS",
                                                        "CUT GS V 66 5",
                                                        "GS(A",
                                                        "BEL"};

    QByteArray chart;
    // The counter is an int because a signed char could not reach FE. The 223 bytes must come out
    // as one text run.
    for (int value = 0x20; value <= 0xFE; ++value)
        chart += char(value);
    QTest::newRow("character chart") << chart + bytes("0A0A0A")
                                     << QStringList{"TEXT " + QString::fromLatin1(chart.toHex().toUpper()), "LF", "LF",
                                                    "LF"};
    // When a sequence turns out to name no command, only its first byte is reported and the rest
    // is read afresh: 1D 7E 58 gives UNKNOWN 1D and then TEXT 7E58.
    QTest::newRow("bytes that start no command, one line each")
        << bytes("00FF1D411B001D7E580A")
        << QStringList{"UNKNOWN 00", "UNKNOWN FF", "UNKNOWN 1D", "TEXT 41", "UNKNOWN 1B",
                       "UNKNOWN 00", "UNKNOWN 1D", "TEXT 7E58",  "LF"};
}

void tst_Simulator::transcript() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, lines);

    SimulatedPrinter printer;
    Line line;
    QVERIFY(printer.start({}));
    QVERIFY(line.open(printer.slavePath()));
    QVERIFY(line.write(input));
    // The simulator reads in its own process, so the comparison is repeated until the lines match
    // or five seconds pass.
    QTRY_COMPARE_WITH_TIMEOUT(printer.transcript(), lines, 5000);
}

void tst_Simulator::transcriptSplitAnywhere() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, lines);

    // The input goes in whole, byte by byte and in sevens, and must give the same lines each time.
    // qMax keeps the step at 1 or more.
    QCOMPARE(parseAll(input, qMax<qsizetype>(input.size(), 1)), lines);
    QCOMPARE(parseAll(input, 1), lines);
    QCOMPARE(parseAll(input, 7), lines);
}

void tst_Simulator::unfinishedCommandNamed_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("nothing pending") << idRequest() << QStringList{"ID"};
    // Plain text has no end mark of its own, so the end of the stream completes the run and
    // nothing counts as unfinished.
    QTest::newRow("text run ends with the stream") << QByteArray("AB") << QStringList{"TEXT 4142"};
    QTest::newRow("command bytes that name nothing yet")
        << idRequest() + bytes("1D7E") << QStringList{"ID", "unfinished: 1D7E"};
    // "0005,0" is 6 data bytes and the last two are cut off, so the code has arrived in full and
    // can be named.
    QTest::newRow("set item short of its data") << beginCustomization() + setItem("0005,0").chopped(2)
                                                << QStringList{"BEGIN", "unfinished: SET 0005 (4 of 6 data bytes)"};
    // The second image needs 2 x 3 x 8 = 48 bytes and gets 40, which leaves 8 missing.
    QTest::newRow("FS q short of its second image's data")
        << bytes("1C7102") + bytes("01000100") + QByteArray(8, '\x1D') + bytes("02000300") + QByteArray(40, '\x1B')
        << QStringList{"unfinished: FSQ 2 1x1 2x3 (image 2 of 2: 8 data bytes missing)"};
    // 0A announces 10 images. Each begins with four size bytes, of which only two came.
    QTest::newRow("FS q short of an image's size")
        << bytes("1C710A") + bytes("0100") << QStringList{"unfinished: FSQ 10 (image 1 of 10: 2 size bytes missing)"};
}

// A command the line ended in the middle of is named on the transcript's last line, however it was split.
void tst_Simulator::unfinishedCommandNamed() {
    QFETCH(QByteArray, input);
    QFETCH(QStringList, lines);
    QCOMPARE(parseAll(input, input.size()), lines);
    QCOMPARE(parseAll(input, 1), lines);
}

void tst_Simulator::answersOnlyAtItsLineSettings_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("speed");      // as set on the line, with the frame below
    QTest::addColumn<QString>("parity"); // N, O or E
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<bool>("xonXoff");
    QTest::addColumn<bool>("answered");

    // Each of the five rows that follow the matching one changes a single setting, so a mismatch
    // in that setting alone must be enough to keep the printer quiet.
    const QStringList all{"--baud", "9600", "--parity", "E", "--stop-bits", "2", "--flow", "xon"};
    QTest::newRow("every setting its own") << all << int(B9600) << "E" << 2 << true << true;
    QTest::newRow("other speed") << all << int(B19200) << "E" << 2 << true << false;
    QTest::newRow("other parity") << all << int(B9600) << "O" << 2 << true << false;
    QTest::newRow("no parity") << all << int(B9600) << "N" << 2 << true << false;
    QTest::newRow("other stop bits") << all << int(B9600) << "E" << 1 << true << false;
    QTest::newRow("other flow control") << all << int(B9600) << "E" << 2 << false << false;
    QTest::newRow("odd parity its own") << QStringList{"--parity", "O"} << int(B1200) << "O" << 1 << false << true;
    QTest::newRow("only the speed given") << QStringList{"--baud", "1200"} << int(B1200) << "O" << 1 << false << true;
    QTest::newRow("none given: any line") << QStringList{} << int(B2400) << "E" << 2 << true << true;
}

// The tool's settings reach the simulator through the pseudo-terminal's own settings; a request sent at
// others is noise to it: not in the transcript, not answered.
void tst_Simulator::answersOnlyAtItsLineSettings() {
    QFETCH(QStringList, arguments);
    QFETCH(int, speed);
    QFETCH(QString, parity);
    QFETCH(int, stopBits);
    QFETCH(bool, xonXoff);
    QFETCH(bool, answered);

    SimulatedPrinter printer;
    Line line;
    QVERIFY(printer.start(arguments));
    QVERIFY(line.open(printer.slavePath()));
    // Has to follow open, which applies settings of its own, and come before the write, since the
    // settings in force decide whether the request counts.
    QVERIFY(line.setUp(speed_t(speed), parity.at(0).toLatin1(), stopBits, xonXoff));
    QVERIFY(line.write(idRequest()));
    // One comparison is enough, without retries: asking for the transcript makes the simulator
    // take in what is on the line first. That also makes an empty transcript meaningful.
    QCOMPARE(printer.transcript(), answered ? QStringList{"ID"} : QStringList{});
    QCOMPARE(line.readAnything(answered ? 2000 : 200).toHex(' '), answered ? bytes("59").toHex(' ') : QByteArray());
}

// A program that uses a port marks it as its own; --exclusive plays one on the simulator's line.
void tst_Simulator::exclusiveLineIsHeld() {
    SimulatedPrinter printer;
    QVERIFY(printer.start({"--exclusive"}));
    // Opened directly and not through Line, because the refusal and its errno are the very result
    // to check.
    const int fd = ::open(QFile::encodeName(printer.slavePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // Refused outright, unless the test runs with the privilege to pass the mark: then the mark shows.
    if (fd >= 0) {
        int held = 0;
        QCOMPARE(::ioctl(fd, TIOCGEXCL, &held), 0);
        ::close(fd);
        QCOMPARE(held, 1);
    } else {
        QCOMPARE(errno, EBUSY);
    }
}

void tst_Simulator::busyHoldsTheLine() {
    SimulatedPrinter printer;
    Line line;
    // The ID request is exactly 3 bytes long, so the busy spell begins right after it and before
    // the begin command.
    QVERIFY(printer.start({"--busy-after", "3", "--busy-seconds", "1.5"}));
    QVERIFY(line.open(printer.slavePath()));
    // The begin command reaches the line before the spell but is read only after it.
    QVERIFY(line.write(idRequest() + beginCustomization()));
    // The reply shows that the first three bytes were read, so the timer below starts close to the
    // beginning of the spell.
    QCOMPARE(line.read(1, 2000).toHex(), QByteArray("59"));
    QElapsedTimer held;
    held.start();

    const char byte = 0x1D;
    // Line::write would wait for room, so the refusal has to be provoked by a bare write.
    const ssize_t written = ::write(line.fd(), &byte, 1);
    // Saved at once, since the calls made by the comparison below may overwrite errno.
    const int error = errno;
    QCOMPARE(written, ssize_t(-1));
    QCOMPARE(error, EAGAIN);
    // Nothing marks "still unread" but the spell's end, after which it is read: look again and again while
    // the line is held. A look counts when the line is still held after it was taken; the first one comes
    // right after the refused write, so even a stalled test takes at least one.
    int looks = 0;
    for (;;) {
        const QStringList seen = printer.transcript();
        pollfd probe{line.fd(), POLLOUT, 0};
        // With a zero timeout, poll returns 0 while the line is held. Any other result means the
        // spell may have ended during the look, so that look is dropped.
        if (::poll(&probe, 1, 0) != 0)
            break;
        ++looks;
        QVERIFY2(!seen.contains(QStringLiteral("BEGIN")), qPrintable(seen.join(QLatin1Char(' '))));
        ::poll(&probe, 1, 100); // until the line is free again, or the next look
    }
    QVERIFY2(looks > 0, "the line was free again before the first look");

    pollfd entry{line.fd(), POLLOUT, 0};
    QCOMPARE(::poll(&entry, 1, 5000), 1);
    // The timer started a little after the spell did, so the limit is 1.2 seconds and not the full
    // 1.5.
    QVERIFY2(held.elapsed() >= 1200, qPrintable(QString::number(held.elapsed())));
    QVERIFY(line.write(idRequest()));
    QCOMPARE(line.read(1, 2000).toHex(), QByteArray("59"));
    // BEGIN now appears once, after the spell, and the byte refused earlier left no trace.
    QTRY_COMPARE_WITH_TIMEOUT(printer.transcript(), (QStringList{"ID", "BEGIN", "ID"}), 5000);
}

// A test reads the transcript right after the tool sent its last bytes: asked to settle, the simulator
// first takes in everything on the line. A held line stays held, and settling does not wait for it.
void tst_Simulator::settleTakesInWhatCame() {
    SimulatedPrinter printer;
    Line line;
    // An hour of holding cannot run out during the test, so only release can free the line.
    QVERIFY(printer.start({"--busy-after", "4000", "--busy-seconds", "3600"}));
    QVERIFY(line.open(printer.slavePath()));
    // The burst is 3 bytes for begin and 300 items of 11 bytes each, 3303 in all, which stays
    // below the busy count of 4000.
    QByteArray burst = beginCustomization();
    QStringList lines{"BEGIN"};
    for (int i = 0; i < 300; ++i) {
        burst += setItem("0016," + QByteArray::number(i % 10));
        lines << QStringLiteral("SET 0016,%1").arg(i % 10);
    }
    QVERIFY(line.write(burst));
    // No retry here on purpose: the first answer must already hold all 301 lines, or settling did
    // not wait for the bytes.
    QCOMPARE(printer.transcript(), lines);

    // Past the busy count: the end command waits on the held line.
    QVERIFY(line.write(QByteArray(4000 - burst.size(), '\0') + endCustomization()));
    // Asking must return promptly although the line is held, and must not show the command that
    // waits there.
    QVERIFY(!printer.transcript().contains(QStringLiteral("END")));
    QVERIFY(printer.release());
    QCOMPARE(printer.transcript().last(), QStringLiteral("END"));
}

void tst_Simulator::vanishLikeUnplugged() {
    SimulatedPrinter printer;
    Line line;
    const QString link = printer.dir() + "/printer";
    // Five bytes are the three of the ID request and the first two of the begin command.
    QVERIFY(printer.start({"--vanish-after", "5", "--link", link}));
    QVERIFY(line.open(link));
    QVERIFY(line.write(idRequest() + beginCustomization()));

    QVERIFY(printer.process().waitForFinished(5000));
    QCOMPARE(printer.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(printer.process().exitCode(), 0);
    // The begin command's first two bytes came before the printer went: they close the transcript.
    QCOMPARE(printer.transcript(), (QStringList{"ID", "unfinished: 1D7E"}));
    // The simulator takes its link away when it goes, so no dangling link stays behind.
    QVERIFY(!QFileInfo(link).isSymLink());
    pollfd entry{line.fd(), POLLIN, 0};
    QCOMPARE(::poll(&entry, 1, 1000), 1);
    // poll reports POLLHUP whether or not it was asked for; it shows that the other end of the
    // line is closed.
    QVERIFY(entry.revents & POLLHUP);
    QCOMPARE(line.readAnything(100), QByteArray());
}

void tst_Simulator::linkSurvivesReopening() {
    SimulatedPrinter printer;
    Line line;
    const QString link = printer.dir() + "/printer";
    // Leaves a dangling link in place first: an old link may be replaced, whereas a plain file may
    // not, as linkNeverReplacesAFile checks.
    QVERIFY(QFile::link("/nonexistent/old-printer", link));
    QVERIFY(printer.start({"--link", link}));
    QCOMPARE(QFileInfo(link).symLinkTarget(), printer.slavePath());

    // Closing the line must neither end the simulator nor remove the link, so each round opens it
    // by the same name and gets an answer.
    for (int round = 0; round < 3; ++round) {
        QVERIFY(line.open(link));
        QVERIFY(line.write(idRequest()));
        QCOMPARE(line.read(1, 2000).toHex(), QByteArray("59"));
        line.close();
    }

    printer.process().terminate();
    QVERIFY(printer.process().waitForFinished(5000));
    // terminate sends SIGTERM. A normal exit with code 0 means the simulator handled the signal
    // itself, which is what gives it the chance to remove the link.
    QCOMPARE(printer.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(printer.process().exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
}

void tst_Simulator::linkNeverReplacesAFile() {
    QTemporaryDir dir;
    QFile file(dir.filePath("printer"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();

    QProcess process;
    // Run directly through QProcess because the simulator is expected to refuse and exit, not to
    // serve a line.
    process.start(QStringLiteral(VRK_SIM_PATH), {"--link", file.fileName()});
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitCode(), 1);
    // Opened again for reading to show that the contents, and not just the name, survived.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

// A gadget's end of a USB line in the driver rig; here the slave of a pseudo-terminal whose master the test holds.
void tst_Simulator::servesAnExistingDevice() {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(master >= 0);
    // The slave cannot be opened until its access is granted and its lock released, so both steps
    // precede the start of the simulator.
    QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
    // ptsname returns a buffer that a later call may overwrite, so the name is copied straight
    // away.
    const QString slave = QString::fromLocal8Bit(::ptsname(master));

    SimulatedPrinter printer;
    QVERIFY(printer.start({"--device", slave}));
    QCOMPARE(printer.slavePath(), slave);
    // Raw, or the line discipline would turn the reply's bytes into something else.
    const QByteArray request = idRequest() + readItem(16) + bytes("0D0A");
    QCOMPARE(::write(master, request.constData(), size_t(request.size())), ssize_t(request.size()));
    const QByteArray expected = bytes("59") + readReply("0");
    QByteArray reply;
    // The reply may arrive in several pieces, so reading goes on until the expected length is
    // reached. On a timeout the message shows the bytes that did come.
    while (reply.size() < expected.size()) {
        pollfd entry{master, POLLIN, 0};
        QVERIFY2(::poll(&entry, 1, 5000) == 1, reply.toHex().constData());
        char buffer[64];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        QVERIFY(got > 0);
        reply.append(buffer, got);
    }
    QCOMPARE(reply.toHex(), expected.toHex());
    // The 0D and 0A at the end of the request must arrive unchanged. Without raw mode the 0D would
    // be turned into a second line feed.
    QTRY_COMPARE(printer.transcript(), (QStringList{"ID", "READ 0016", "UNKNOWN 0D", "LF"}));
    ::close(master);
}

// Three exit codes are told apart: 0 for help, 2 for arguments that are refused, including an
// items file that cannot be found, and 1 for a device that cannot be served.
void tst_Simulator::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("unknown option") << QStringList{"--bogus", "1"} << 2;
    QTest::newRow("ID byte not hexadecimal") << QStringList{"--id", "ZZ"} << 2;
    QTest::newRow("item codes not numbers") << QStringList{"--bad-reply", "5,x"} << 2;
    QTest::newRow("missing value") << QStringList{"--busy-after"} << 2;
    QTest::newRow("items file missing") << QStringList{"--items", "/nonexistent/items.txt"} << 2;
    QTest::newRow("network and device at once") << QStringList{"--tcp", "127.0.0.1:0", "--device", "/dev/null"} << 2;
    QTest::newRow("device missing") << QStringList{"--device", "/nonexistent/g_printer0"} << 1;
    QTest::newRow("speed not a printer's") << QStringList{"--baud", "38400"} << 2;
    QTest::newRow("parity not a letter of NOE") << QStringList{"--parity", "M"} << 2;
    QTest::newRow("line settings on the network") << QStringList{"--tcp", "127.0.0.1:0", "--flow", "xon"} << 2;
    // The simulator's own binary serves as a file that surely exists but is no device.
    QTest::newRow("device a plain file") << QStringList{"--device", QStringLiteral(VRK_SIM_PATH)} << 1;
}

void tst_Simulator::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);

    QProcess process;
    process.start(QStringLiteral(VRK_SIM_PATH), arguments);
    // Arguments accepted by mistake would leave the simulator running, and the test would then
    // fail here after five seconds.
    QVERIFY(process.waitForFinished(5000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    if (exitCode == 0)
        QVERIFY(process.readAllStandardOutput().startsWith("Usage: vrk740-sim"));
}

QTEST_GUILESS_MAIN(tst_Simulator)
#include "tst_simulator.moc"
