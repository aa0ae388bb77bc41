/*
 * Checks how settings and printer item data travel between memory and disk: splitting a line into
 * key and value, parsing item keys, writing item sections, reading and writing the settings file
 * and the command data files, and finding their paths whatever the letter case. Tests that need
 * files work in a temporary folder, which init() replaces before each table row, along with the
 * recorded waits. Read tests apply a row's change function to a fresh AppState and compare the
 * result with what the reader produced, through the text from describe(). Write tests compare the
 * bytes on disk, and the round-trip tests join both directions so that writer and reader have to
 * agree.
 */
#include "base/AppState.h"
#include "base/Log.h"
#include "base/NumberText.h"
#include "base/Waits.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemControls.h"
#include "files/FilePaths.h"
#include "files/SettingsFile.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingClock.h"
#include "support/RecordingView.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include <sys/stat.h>

using StateChange = std::function<void(AppState&)>;
using ControlsChange = std::function<void(ItemControls&)>;
// Qt Test stores table cells by meta type, so these types have to be declared before addColumn and
// QFETCH can carry them. Functions in a column let a row say what differs from the start state
// instead of listing a whole state.
Q_DECLARE_METATYPE(StateChange)
Q_DECLARE_METATYPE(ControlsChange)
Q_DECLARE_METATYPE(CustomizationData)

namespace {

const QDateTime WrittenAt(QDate(2005, 3, 5), QTime(14, 7, 9));

// Puts a valid header in front of the given lines, so a row shows just the lines it is about. The
// body is taken as a C string and ends at its first zero byte; byte arrays passed in must not
// contain one.
QByteArray settingsFile(const char* body) {
    return QByteArray("VRK740TL    01.Jan.2024  00:00:00\r\n") + body;
}

// The braces zero the whole array before the defaults are filled in, so a slot that SetDefaultData
// might not touch still has a fixed value and whole-array comparisons stay reliable.
CustomizationData defaults(int baseModel = VRK740) {
    CustomizationData data{};
    SetDefaultData(data, baseModel);
    return data;
}

// Every item away from its default (and the code page within what a file accepts).
CustomizationData everyItemChanged() {
    CustomizationData data = defaults();
    // Item code and stored value. Code 16 stops at 10 because reading refuses 11, and code 24
    // holds a negative position as 16 bits: 65436 - 65536 = -100. The expected texts of the "every
    // item changed" and "every setting changed" rows list these same items, so a change here must
    // be carried over to them.
    const std::pair<int, qint32> values[] = {{5, 3},  {7, 1},  {8, 0},   {9, 2},      {10, 0},   {11, 1}, {13, 1},
                                             {14, 0}, {15, 1}, {16, 10}, {17, 0},     {18, 0},   {19, 2}, {20, 3},
                                             {21, 0}, {22, 1}, {23, 1},  {24, 65436}, {25, 300}, {26, 1}, {36, 0},
                                             {37, 0}, {38, 1}, {39, 2},  {40, 1},     {41, 1},   {42, 0}, {43, 0}};
    for (const auto& [code, value] : values)
        data[code] = value;
    return data;
}

// The values are picked to survive a write and a read unchanged: 9500 is the highest nibble timing
// the reader keeps and 200 is a whole multiple of 10. USB, LAN and reply time-out fields stay at
// their start values; other rows set those.
void changeEverySetting(AppState& state) {
    state.options.CheckPrinterID = true;
    state.options.BeforeRegMsg = false;
    state.options.Japanese = true;
    // The flag and the language code go together, because reading "Language=Japanese" sets both.
    // That reading needs a state with a Japanese font kind other than 0, which is why the round
    // trip uses freshState(1).
    state.options.Language = QStringLiteral("ja");
    state.options.BaseModel = VRK743;
    InterfaceSettings& i = state.interface;
    i.InterfaceKind = VirtualParallel;
    i.ComPort = 9;
    i.LptPort = 3;
    // Speeds are held in hundreds of bit/s, so 12 appears in the file as COMBaud=1200.
    i.ComBaud = 12;
    i.ComParity = 2;
    i.ComBitLength = 7;
    i.ComStopBit = 2;
    i.ComFlow = 1;
    i.LptNibbleTiming = 9500;
    i.LptStrobeLength = 200;
    // Port 2 is given before port 1 on purpose: the map iterates by key, so the file lists
    // COM1Device first. The mixed letter case in the paths shows up any upper-casing on the way.
    i.ComDevices = {{2, QStringLiteral("/dev/serial/by-id/USB-Serial")}, {1, QStringLiteral("/dev/ttyACM0")}};
    i.LptDevices = {{3, QStringLiteral("/dev/usb/Lp0")}};
    i.SearchExclude = {QStringLiteral("/dev/serial/by-id/USB-Modem"), QStringLiteral("192.168.1.20:9100")};
    state.customization = everyItemChanged();
}

// Everything the settings file stores, one field a line, so that a mismatch shows where it is.
QString describe(const AppState& state) {
    // Comparisons made through this text see just the fields put into it, so a field left out
    // cannot make a test fail.
    const AppOptions& o = state.options;
    const InterfaceSettings& i = state.interface;
    QStringList lines;
    // Each arg() call fills the lowest-numbered marker still left, so the calls must follow the
    // numbering. A text inserted early would have its own "%5" replaced as well; the values used
    // here contain no such marker.
    lines << QStringLiteral("CheckPrinterID %1 BeforeRegMsg %2 Japanese %3 Language %4 BaseModel %5")
                 .arg(o.CheckPrinterID)
                 .arg(o.BeforeRegMsg)
                 .arg(o.Japanese)
                 .arg(o.Language)
                 .arg(o.BaseModel);
    lines << QStringLiteral("Kind %1 COM%2 LPT%3 Baud %4 Parity %5 Bits %6 Stop %7 Flow %8 Nibble %9")
                 .arg(i.InterfaceKind)
                 .arg(i.ComPort)
                 .arg(i.LptPort)
                 .arg(i.ComBaud)
                 .arg(i.ComParity)
                 .arg(i.ComBitLength)
                 .arg(i.ComStopBit)
                 .arg(i.ComFlow)
                 .arg(i.LptNibbleTiming);
    lines << QStringLiteral("Strobe %1").arg(i.LptStrobeLength);
    for (auto it = i.ComDevices.cbegin(); it != i.ComDevices.cend(); ++it)
        lines << QStringLiteral("COM%1 -> %2").arg(it.key()).arg(it.value());
    for (auto it = i.LptDevices.cbegin(); it != i.LptDevices.cend(); ++it)
        lines << QStringLiteral("LPT%1 -> %2").arg(it.key()).arg(it.value());
    lines << QStringLiteral("USB%1 LAN %2 port %3").arg(i.UsbPort).arg(i.LanHost).arg(i.LanPort);
    for (auto it = i.UsbDevices.cbegin(); it != i.UsbDevices.cend(); ++it)
        lines << QStringLiteral("USB%1 -> %2").arg(it.key()).arg(it.value());
    lines << QStringLiteral("SearchExclude ") + i.SearchExclude.join(QLatin1Char('|'));
    // Walks every slot from 0, not just the codes listed in everyItemChanged(), so a value stored
    // under a wrong code shows up as a difference.
    for (int code = 0; code < int(state.customization.size()); ++code)
        lines << QStringLiteral("item %1 = %2").arg(code).arg(state.customization[code]);
    return lines.join(QLatin1Char('\n'));
}

// A file that cannot be opened gives an empty array, the same as an empty file. The callers
// compare with text that is not empty, so a missing file still fails the test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Opening for writing creates the file or cuts an existing one to nothing. A short write counts as
// failure, so a test does not go on with half of its input; the file is closed when the function
// returns.
bool writeAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to build its table. The test then runs once per row, with init() before each run, so rows
// cannot see each other's files or recorded waits.
class TestSettingsFile : public QObject {
    Q_OBJECT

private:
    // AppPath leads the settings file functions into the temporary folder. Font kind 0 makes the
    // reader refuse Japanese, and any test that expects Japanese to be accepted has to pass
    // another value. The item values are the VR-K740 defaults.
    AppState freshState(quint8 japaneseFontKind = 0) const {
        AppState state;
        state.AppPath = m_dir->path();
        state.JapaneseFontKind = japaneseFontKind;
        state.customization = defaults();
        return state;
    }
    QString path(const QString& relative) const { return m_dir->filePath(relative); }

    // Held by pointer so that init() can swap in a new folder. Replacing the pointer deletes the
    // previous folder with everything in it, and the last one goes when the test object is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    RecordingClock m_clock;

private slots:
    // If the folder cannot be created, the failed check here keeps Qt Test from running the row,
    // so no test works with an invalid path. Clearing the clock matters because some tests compare
    // its complete list of waits.
    void init() {
        m_clock.clear();
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // Rows with isKeyLine false leave the last three cells empty; the test does not look at them
    // then.
    void splitSettingLine_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isKeyLine");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rawValue");

        QTest::newRow("plain key line") << "COMPort=3" << true << "COMPORT"
                                        << "3"
                                        << "3";
        QTest::newRow("blanks around the line and the equals sign") << "   comport = 3   " << true << "COMPORT"
                                                                    << "3"
                                                                    << "3";
        QTest::newRow("value upper-cased, raw value kept") << "COM1Device=/dev/ttyUSB0" << true << "COM1DEVICE"
                                                           << "/DEV/TTYUSB0"
                                                           << "/dev/ttyUSB0";
        // The first equals sign divides the line and later ones stay in the value, so a device
        // path containing "=" is not cut short.
        QTest::newRow("later equals signs belong to the value") << "Key=a=b" << true << "KEY"
                                                                << "A=B"
                                                                << "a=b";
        // A key line needs its equals sign at the third character or later. "A =1" just meets this
        // and its key is then trimmed to "A", while "A=1" further down is refused.
        QTest::newRow("one-letter key padded to two characters") << "A =1" << true << "A"
                                                                 << "1"
                                                                 << "1";
        QTest::newRow("tab is not trimmed") << "COMPort=\t3" << true << "COMPORT"
                                            << "\t3"
                                            << "\t3";
        QTest::newRow("empty line") << "" << false << ""
                                    << ""
                                    << "";
        QTest::newRow("blanks only") << "     " << false << ""
                                     << ""
                                     << "";
        QTest::newRow("section line") << "<Interface>" << false << ""
                                      << ""
                                      << "";
        // A line starting with "<" after trimming is a section line even if it contains an equals
        // sign.
        QTest::newRow("section line after blanks") << "   <Command>=1" << false << ""
                                                   << ""
                                                   << "";
        QTest::newRow("no equals sign") << "COMPort" << false << ""
                                        << ""
                                        << "";
        QTest::newRow("equals sign first") << "=1" << false << ""
                                           << ""
                                           << "";
        QTest::newRow("equals sign second") << "A=1" << false << ""
                                            << ""
                                            << "";
        // Blanks at the front are dropped before the position of the equals sign is judged, so
        // indenting "A=1" does not make it acceptable.
        QTest::newRow("equals sign second after trimming") << "   A=1" << false << ""
                                                           << ""
                                                           << "";
        // A key without a value is no key line at all, so the reader leaves that setting as it
        // was. The "Interface=" line written for the Windows driver is of this kind.
        QTest::newRow("empty value") << "COMPort=" << false << ""
                                     << ""
                                     << "";
        QTest::newRow("blank value") << "COMPort=    " << false << ""
                                     << ""
                                     << "";
    }

    void splitSettingLine() {
        QFETCH(QString, line);
        QFETCH(bool, isKeyLine);

        const std::optional<SettingLine> split = SplitSettingLine(line);
        // Checked before the parts, so a wrongly refused line fails here, and a refused line is
        // not asked for a key it does not have.
        QCOMPARE(split.has_value(), isKeyLine);
        if (split) {
            QTEST(split->key, "key");
            QTEST(split->value, "value");
            QTEST(split->rawValue, "rawValue");
        }
    }

    // The expected number is the item's code, the index into the customization data. 0 means that
    // the key is unknown or its value refused, which works because no transferable item in these
    // tables has code 0.
    void parseCommandKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("code");

        QTest::newRow("key without prefix") << "COMMANDTYPE"
                                            << "3" << 5;
        QTest::newRow("key with prefix") << "CMDCOMMANDTYPE"
                                         << "3" << 5;
        QTest::newRow("lower-case key and value") << "cmdpaperwidth"
                                                  << "2" << 19;
        QTest::newRow("value above the list") << "COMMANDTYPE"
                                              << "4" << 0;
        QTest::newRow("highest value of the list") << "PRIMEMASKTIME"
                                                   << "1" << 43;
        // Reading stops at 10 although the control can select index 11 and the writer then stores
        // it, as "CmdCodePage=11" in the writing tests shows. A file with 11 leaves the code page
        // as it was.
        QTest::newRow("code page 10 accepted") << "CMDCODEPAGE"
                                               << "10" << 16;
        QTest::newRow("code page 11 rejected") << "CMDCODEPAGE"
                                               << "11" << 0;
        QTest::newRow("leading zero rejected") << "CODEPAGE"
                                               << "01" << 0;
        QTest::newRow("plus sign rejected") << "BUZZER"
                                            << "+1" << 0;
        QTest::newRow("decimal point rejected") << "BUZZER"
                                                << "1.0" << 0;
        QTest::newRow("negative list value rejected") << "BUZZER"
                                                      << "-1" << 0;
        QTest::newRow("text after the number rejected") << "BUZZER"
                                                        << "1X" << 0;
        QTest::newRow("prefix alone is no key") << "CMD"
                                                << "1" << 0;
        // Dropping one "CMD" leaves "CMDBUZZER", which is no item key; a second prefix is not
        // removed.
        QTest::newRow("prefix dropped once only") << "CMDCMDBUZZER"
                                                  << "1" << 0;
        QTest::newRow("settings key is no item") << "COMPORT"
                                                 << "1" << 0;
        QTest::newRow("empty key") << ""
                                   << "1" << 0;
        // A cut position is a signed number stored in 16 bits. It may run from -999 to 999, so the
        // accepted stored values are 0 to 999 and 64537 to 65535, with a gap between them: 65536 -
        // 999 = 64537 is in, 64536 (-1000) is out.
        QTest::newRow("cut adjustment highest") << "CUTADJUST"
                                                << "65535" << 24;
        QTest::newRow("cut adjustment 999") << "CUTADJUST"
                                            << "999" << 24;
        QTest::newRow("cut adjustment 1000 is beyond the list's reach") << "CUTADJUST"
                                                                        << "1000" << 0;
        QTest::newRow("cut adjustment 64536 stands for -1000") << "CUTADJUST"
                                                               << "64536" << 0;
        QTest::newRow("cut adjustment 64537 stands for -999") << "CUTADJUST"
                                                              << "64537" << 24;
        QTest::newRow("cut adjustment above the range") << "CUTADJUST"
                                                        << "65536" << 0;
        QTest::newRow("cut adjustment negative, as the page shows it") << "CUTADJUST"
                                                                       << "-1" << 24;
        // The two-way adjustment has no negative side. It uses 0 to 65535 as plain numbers, so
        // "-1" is refused here while the cut position takes it as 65535.
        QTest::newRow("two-way adjustment negative") << "PRINTADJUST"
                                                     << "-1" << 0;
        // Rounding comes before the range check, so this negative text becomes 0 and is accepted.
        QTest::newRow("adjustment rounding to zero") << "PRINTADJUST"
                                                     << "-0.4" << 25;
        // A half goes to the even neighbour: 65535.5 lies between 65535 and 65536 and becomes
        // 65536, one above the range.
        QTest::newRow("adjustment half rounding to even above the range") << "PRINTADJUST"
                                                                          << "65535.5" << 0;
        // For the adjustments the number at the start counts and the text after it is ignored, as
        // the shown entries carry an explanation in brackets. List items are stricter: "1X" is
        // refused above.
        QTest::newRow("adjustment followed by text") << "CMDPRINTADJUST"
                                                     << "300 (1500MICROSEC.)" << 25;
        QTest::newRow("adjustment without a number reads as zero") << "PRINTADJUST"
                                                                   << "ABC" << 25;
        // 3E9 is read as 3000000000, more than the 2147483647 a signed 32-bit number can hold, and
        // has to be refused rather than wrapped into the range.
        QTest::newRow("adjustment too large for 32 bits") << "CUTADJUST"
                                                          << "3E9" << 0;
    }

    void parseCommandKey() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTEST(ParseCommandKey(key, value), "code");
    }

    // A value typed as the item's control shows it is stored as its list index or adjustment number.
    void parseShownForms_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // -1 can mark a refusal because accepted values are list indexes or 16-bit numbers and so
        // start at 0.
        QTest::addColumn<int>("stored"); // -1: not accepted
        QTest::newRow("code page by name") << "CODEPAGE"
                                           << "CP860" << 3;
        QTest::newRow("entry in lower case") << "CodePage"
                                             << "katakana" << 1;
        QTest::newRow("entry with its blanks and comma left out") << "BaudRate"
                                                                  << "9600bps" << 3;
        QTest::newRow("entry with blanks") << "FontSelect"
                                           << "7 x 9" << 1;
        QTest::newRow("entry without blanks") << "FontSelect"
                                              << "7x9" << 1;
        QTest::newRow("off") << "Buzzer"
                             << "OFF" << 0;
        QTest::newRow("entry with a slash") << "CommandType"
                                            << "ESC/POS" << 0;
        // A plain number is taken as the list index before entry texts are compared, so files
        // holding stored numbers keep their meaning.
        QTest::newRow("stored index still wins") << "BaudRate"
                                                 << "1" << 1;
        // Being shown by the control is not enough: this entry is refused by name and the result
        // is empty.
        QTest::newRow("entry reading refuses") << "CodePage"
                                               << "User(Space)" << -1;
        QTest::newRow("entry of another item") << "Buzzer"
                                               << "CP860" << -1;
        // A negative position is stored with 65536 added: 65536 - 35 = 65501. The lowest one,
        // -999, becomes 64537.
        QTest::newRow("negative cut position") << "CutAdjust"
                                               << "-35" << 65501;
        QTest::newRow("cut position as its list entry") << "CutAdjust"
                                                        << "-35 (-35/144)" << 65501;
        QTest::newRow("positive cut position as its list entry") << "CutAdjust"
                                                                 << "12 (12/144)" << 12;
        QTest::newRow("lowest cut position") << "CutAdjust"
                                             << "-999" << 64537;
        QTest::newRow("cut position below the list") << "CutAdjust"
                                                     << "-1000" << -1;
        QTest::newRow("fraction rounding to zero") << "CutAdjust"
                                                   << "-0.4" << 0;
        QTest::newRow("two-way adjustment as its list entry") << "PrintAdjust"
                                                              << "255 (1275microsec.)" << 255;
    }

    void parseShownForms() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, stored);
        const std::optional<CommandItem> item = ParseCommandItem(key, value);
        QCOMPARE(item.has_value(), stored >= 0);
        if (item)
            QCOMPARE(item->value, stored);
    }

    // A data file written by hand in the shown forms loads the same items as the stored forms.
    void loadShownForms() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SHOWN.K74"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("VRK740TL  05.Mar.2005  14:07:09\r\nCodePage=CP860\r\nCutAdjust=-35\r\nBuzzer=OFF\r\n");
        // Closing writes out the buffered bytes; without it the loader could find an empty file.
        file.close();
        CustomizationData data{};
        SetDefaultData(data, VRK740);
        RecordingClock clock;
        QVERIFY(LoadCommandFile(path, data, clock));
        // The same numbers come out as for a file with CodePage=3, CutAdjust=65501 and Buzzer=0,
        // so the rest of the program sees no difference between the two ways of writing a value.
        QCOMPARE(data[ItemCode::CodePage], 3);
        QCOMPARE(data[ItemCode::CutPosition], 65501);
        QCOMPARE(data[ItemCode::Buzzer], 0);
    }

    void writeCommandSection_data() {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<CustomizationData>("data");
        // Applied to the controls after the data has been shown in them. This reaches states that
        // the stored data cannot express, such as a list without a selection or a typed text that
        // is out of range.
        QTest::addColumn<ControlsChange>("change");
        QTest::addColumn<QString>("expected");

        const ControlsChange none = [](ItemControls&) {};
        // The inner function keeps its own copy of the text, because it runs in
        // writeCommandSection() after this table function has returned. Rows wrap it in
        // ControlsChange since a cell must have the exact type of its column.
        const auto cutText = [](const QString& text) { return [text](ItemControls& c) { c.cutPositionText = text; }; };
        const auto twoWayText = [](const QString& text) {
            return [text](ItemControls& c) { c.twoWayPrintText = text; };
        };

        // An item at its default gets no line, so a missing line in a file means "leave as it is".
        QTest::newRow("defaults write nothing") << "Cmd" << defaults() << none << "";
        // Values are measured against the VR-K740 defaults whatever the base model is. The two
        // items in which the VR-K743 defaults differ are therefore written, and a reader that
        // starts from VR-K740 values gets them back.
        QTest::newRow("omission values are VR-K740's")
            << "" << defaults(VRK743) << none << "AutoCutter=1\r\nTakeUpDevice=1\r\n";
        // The controls are changed in the order 43, 16, 5 but the lines come out as 5, 16, 43: the
        // order is that of the item table, not of the changes.
        QTest::newRow("table order, prefix, list index beyond the file's range")
            << "Cmd" << defaults() << ControlsChange([](ItemControls& c) {
                   c.index[43] = 0;
                   c.index[16] = 11;
                   c.index[5] = 2;
               })
            << "CmdCommandType=2\r\nCmdCodePage=11\r\nCmdPrimeMaskTime=0\r\n";
        QTest::newRow("list without selection")
            << "" << defaults() << ControlsChange([](ItemControls& c) { c.index[8] = -1; }) << "";
        // The list starts at -35 and rises by one, so entry 34 is -35 + 34 = -1, stored as 65535.
        QTest::newRow("cut position entry -1")
            << "Cmd" << defaults() << ControlsChange(cutText(CutPositionEntries()[34])) << "CmdCutAdjust=65535\r\n";
        QTest::newRow("cut position entry -35")
            << "" << defaults() << ControlsChange(cutText(CutPositionEntries()[0])) << "CutAdjust=65501\r\n";
        QTest::newRow("cut position typed -999")
            << "" << defaults() << ControlsChange(cutText("-999")) << "CutAdjust=64537\r\n";
        // A typed number outside -999 to 999 is left out altogether, not pulled to the nearest
        // limit.
        QTest::newRow("cut position typed 1000") << "" << defaults() << ControlsChange(cutText("1000")) << "";
        QTest::newRow("cut position typed -1000") << "" << defaults() << ControlsChange(cutText("-1000")) << "";
        QTest::newRow("cut position half rounding to even")
            << "" << defaults() << ControlsChange(cutText("12.5")) << "CutAdjust=12\r\n";
        // Starts from stored data, so it also covers the way through the controls: 65436 is shown
        // as a negative cut position and has to be turned back into 65436 on writing.
        QTest::newRow("every item changed")
            << "" << everyItemChanged() << none
            << "CommandType=3\r\nLineColumns=1\r\nFontSelect=0\r\nCopyMode=2\r\nPaperEnd=0\r\nPaperNearEnd=1\r\n"
               "SlashZero=1\r\nPrintDirection=0\r\nAutoLF=1\r\nCodePage=10\r\nBufferSize=0\r\nBuzzer=0\r\n"
               "PaperWidth=2\r\nAutoCutter=3\r\nColorControl=0\r\nTakeUpDevice=1\r\nPFBacklash=1\r\n"
               "CutAdjust=65436\r\nPrintAdjust=300\r\nPowerOnInfo=1\r\nInitSignal=0\r\nBaudRate=0\r\n"
               "DataLength=1\r\nParityBit=2\r\nStopBit=1\r\nProtocol=1\r\nAckTiming=0\r\nPrimeMaskTime=0\r\n";
        // The two-way entries start at 0, so position and stored value are the same number here.
        QTest::newRow("two-way entry 255")
            << "" << defaults() << ControlsChange(twoWayText(TwoWayPrintEntries()[255])) << "PrintAdjust=255\r\n";
        QTest::newRow("two-way typed 65535")
            << "" << defaults() << ControlsChange(twoWayText("65535")) << "PrintAdjust=65535\r\n";
        QTest::newRow("two-way typed 65536") << "" << defaults() << ControlsChange(twoWayText("65536")) << "";
        QTest::newRow("two-way typed -1") << "" << defaults() << ControlsChange(twoWayText("-1")) << "";
    }

    void writeCommandSection() {
        QFETCH(QString, prefix);
        QFETCH(CustomizationData, data);
        QFETCH(ControlsChange, change);
        QFETCH(QString, expected);

        ItemControls controls = ShowCustomizationData(data);
        change(controls);
        QCOMPARE(WriteCommandSection(prefix, controls), expected);
    }

    void writeCommandSectionShowsProgress() {
        RecordingView view;
        // The progress view is an optional last argument. The same five steps appear in
        // savedCommandFile(), where two items differ instead of all of them, so they do not depend
        // on how many lines are written.
        WriteCommandSection(QString(), ShowCustomizationData(everyItemChanged()), &view);
        QCOMPARE(view.values, QList<int>({10, 30, 40, 60, 80}));
    }

    void headerDate_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");

        QTest::newRow("single digits padded") << WrittenAt << "05.Mar.2005  14:07:09";
        QTest::newRow("last second of the year")
            << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << "31.Dec.2023  23:59:59";
        QTest::newRow("midnight") << QDateTime(QDate(2024, 5, 1), QTime(0, 0, 0)) << "01.May.2024  00:00:00";
    }

    void headerDate() {
        QFETCH(QDateTime, when);
        QTEST(HeaderDate(when), "expected");
    }

    void headerDateMonthsIgnoreLocale() {
        const QLocale saved;
        // German month names would differ in some months, for example "Mai" and "Okt", so a date
        // formatted with the default locale would be caught. In "10.Jan.2020" the month starts at
        // position 3 and is three letters long.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QStringList months;
        for (int month = 1; month <= 12; ++month)
            months << HeaderDate(QDateTime(QDate(2020, month, 10), QTime(12, 0, 0))).mid(3, 3);
        // Restored before the comparison, because a failed QCOMPARE leaves the function at once
        // and the German locale would then reach the tests that follow.
        QLocale::setDefault(saved);
        QCOMPARE(months,
                 QStringList({"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}));
    }

    // Many rows give the same key twice. The first line sets an accepted value away from the start
    // value, so the result tells whether the second line was skipped (the first value stays) or
    // replaced it with a fallback.
    void readIniFile_data() {
        QTest::addColumn<QByteArray>("content"); // a null array: no file
        QTest::addColumn<int>("fontKind");
        QTest::addColumn<StateChange>("change");

        const StateChange nothing = [](AppState&) {};
        // Lets most rows leave out the font kind; 0, meaning no Japanese font, is passed unless a
        // row says otherwise.
        const auto row = [](const char* name, const QByteArray& content, const StateChange& change, int fontKind = 0) {
            QTest::newRow(name) << content << fontKind << change;
        };
        const auto comPort = [](quint8 port) {
            return StateChange([port](AppState& s) { s.interface.ComPort = port; });
        };
        const auto baud = [](qint16 b) { return StateChange([b](AppState& s) { s.interface.ComBaud = b; }); };
        const auto nibble = [](qint16 t) { return StateChange([t](AppState& s) { s.interface.LptNibbleTiming = t; }); };
        const auto strobe = [](qint16 t) { return StateChange([t](AppState& s) { s.interface.LptStrobeLength = t; }); };
        const auto parity = [](quint8 p) { return StateChange([p](AppState& s) { s.interface.ComParity = p; }); };
        const auto model = [](quint8 m) { return StateChange([m](AppState& s) { s.options.BaseModel = m; }); };

        row("lower-case key with blanks around equals", settingsFile("comport = 3\r\n"), comPort(3));
        row("lower-case values", settingsFile("interface=virtual\r\ncomflow=xonxoff\r\n"), [](AppState& s) {
            s.interface.InterfaceKind = VirtualParallel;
            s.interface.ComFlow = 1;
        });
        // Section lines only structure the file: a port setting below <Command> and an item below
        // <Setting Info.> are both read.
        row("keys in any section", settingsFile("<Command>\r\nCOMPort=3\r\n<Setting Info.>\r\nCmdBuzzer=0\r\n"),
            [](AppState& s) {
                s.interface.ComPort = 3;
                s.customization[18] = 0;
            });
        row("keys and values compare in ASCII upper case",
            settingsFile("Cmd\xC5\xBFlashZero=1\r\n\xC4\xB1nitSignal=0\r\nInterface=v\xC4\xB1rtual\r\n"), nothing);
        // Both notations are accepted, and the state holds hundreds of bit/s: 4800 becomes 48,
        // while 96 stays 96.
        row("COMBaud in bit/s", settingsFile("COMBaud=4800\r\n"), baud(48));
        row("COMBaud in hundreds", settingsFile("COMBaud=96\r\n"), baud(96));
        row("COMBaud 19200 gives 192", settingsFile("COMBaud=24\r\nCOMBaud=19200\r\n"), baud(192));
        // An unknown speed is not skipped: the 24 from the line before is replaced by 192.
        row("COMBaud not in the list gives 192", settingsFile("COMBaud=24\r\nCOMBaud=300\r\n"), baud(192));
        row("Interface USB", settingsFile("Interface=Parallel\r\nInterface=usb\r\n"),
            [](AppState& s) { s.interface.InterfaceKind = USB; });
        row("Interface LAN with host and port",
            settingsFile("Interface=LAN\r\nLANHost=Printer-7.local\r\nLANPort=9101\r\n"), [](AppState& s) {
                s.interface.InterfaceKind = LAN;
                s.interface.LanHost = "Printer-7.local";
                s.interface.LanPort = 9101;
            });
        // Expecting no change shows that the fallback equals the start value, 9100, and that the
        // accepted 9101 before it does not survive.
        row("LANPort out of range gives 9100", settingsFile("LANPort=9101\r\nLANPort=65536\r\n"), nothing);
        row("LANPort not a plain number gives 9100", settingsFile("LANPort=9101\r\nLANPort=+80\r\n"), nothing);
        row("ReplyTimeout for a slow link", settingsFile("ReplyTimeout=2500\r\n"),
            [](AppState& s) { s.interface.ReplyTimeoutMs = 2500; });
        row("ReplyTimeout out of range gives 500", settingsFile("ReplyTimeout=2500\r\nReplyTimeout=99\r\n"), nothing);
        row("ReplyTimeout not a plain number gives 500", settingsFile("ReplyTimeout=2500\r\nReplyTimeout=1e3\r\n"),
            nothing);
        // Device keys take a single digit from 1 to 9, so USB10Device binds nothing. The path
        // keeps its capitals because it comes from the raw value, not the upper-cased one.
        row("USB port and its binding", settingsFile("USBPort=2\r\nusb2device=/dev/usb/LP1\r\nUSB10Device=/dev/x\r\n"),
            [](AppState& s) {
                s.interface.UsbPort = 2;
                s.interface.UsbDevices = {{2, "/dev/usb/LP1"}};
            });
        row("USBPort out of range gives 1", settingsFile("USBPort=2\r\nUSBPort=0\r\n"), nothing);
        row("Interface Parallel", settingsFile("Interface=Parallel\r\n"),
            [](AppState& s) { s.interface.InterfaceKind = Parallel; });
        // The numbers in the file are model digits, not list positions: 1 and 3 select VR-K741 and
        // VR-K743, and 2 falls back to VR-K740.
        row("BaseModel 1 gives VR-K741", settingsFile("BaseModel=1\r\n"), model(VRK741));
        row("BaseModel 3 gives VR-K743", settingsFile("BaseModel=3\r\n"), model(VRK743));
        row("BaseModel 2 gives VR-K740", settingsFile("BaseModel=3\r\nBaseModel=2\r\n"), nothing);
        row(
            "Language Japanese with a Japanese font", settingsFile("Language=Japanese\r\n"),
            [](AppState& s) {
                s.options.Japanese = true;
                s.options.Language = QStringLiteral("ja");
            },
            1);
        // The same line as above with font kind 0: the language stays as it was.
        row("Language Japanese without a Japanese font", settingsFile("Language=Japanese\r\n"), nothing);
        row("Language the program has no translation for", settingsFile("Language=German\r\n"), nothing);
        row("CheckPrinterID on", settingsFile("CheckPrinterID=on\r\n"),
            [](AppState& s) { s.options.CheckPrinterID = true; });
        // Anything but ON switches this off, while BeforeRegMsg below works the other way round:
        // anything but OFF switches it on. An unknown word thus leads back to the start value in
        // both cases.
        row("CheckPrinterID other than ON", settingsFile("CheckPrinterID=ON\r\nCheckPrinterID=YES\r\n"), nothing);
        row("BeforeRegMsg off", settingsFile("BeforeRegMsg=off\r\n"),
            [](AppState& s) { s.options.BeforeRegMsg = false; });
        row("BeforeRegMsg other than OFF", settingsFile("BeforeRegMsg=OFF\r\nBeforeRegMsg=NO\r\n"), nothing);
        row("COMParity by name", settingsFile("COMParity=odd\r\n"), parity(1));
        row("COMParity by digit", settingsFile("COMParity=2\r\n"), parity(2));
        row("COMParity unknown gives none", settingsFile("COMParity=EVEN\r\nCOMParity=MARK\r\n"), parity(0));
        row("serial frame and flow", settingsFile("COMBitLength=7\r\nCOMStopBit=2\r\nCOMFlow=1\r\n"), [](AppState& s) {
            s.interface.ComBitLength = 7;
            s.interface.ComStopBit = 2;
            s.interface.ComFlow = 1;
        });
        row("COMPort out of range gives 1", settingsFile("COMPort=5\r\nCOMPort=10\r\n"), comPort(1));
        row("LPTPort 3", settingsFile("LPTPort=3\r\n"), [](AppState& s) { s.interface.LptPort = 3; });
        row("LPTPort out of range gives 1", settingsFile("LPTPort=2\r\nLPTPort=4\r\n"), nothing);
        // The results fit adding 1 and rounding down to a multiple of 500: 499 gives 500, 998
        // gives 999 and so 500, 999 gives 1000. Results below 0 or above 9500 become 0, as with
        // 9999, which would give 10000.
        row("nibble timing 499 gives 500", settingsFile("LPTNibbleTiming=499\r\n"), nibble(500));
        row("nibble timing 998 gives 500", settingsFile("LPTNibbleTiming=998\r\n"), nibble(500));
        row("nibble timing 999 gives 1000", settingsFile("LPTNibbleTiming=999\r\n"), nibble(1000));
        row("nibble timing 9500 stays", settingsFile("LPTNibbleTiming=9500\r\n"), nibble(9500));
        row("nibble timing above 9500 gives 0", settingsFile("LPTNibbleTiming=1500\r\nLPTNibbleTiming=9999\r\n"),
            nibble(0));
        row("nibble timing negative gives 0", settingsFile("LPTNibbleTiming=1500\r\nLPTNibbleTiming=-501\r\n"),
            nibble(0));
        // 498.5 is first rounded to the even 498. That is just short of the 499 needed for the
        // first step, so the result is 0; rounding up would have given 500.
        row("nibble timing half rounding to even", settingsFile("LPTNibbleTiming=1500\r\nLPTNibbleTiming=498.5\r\n"),
            nibble(0));
        row("nibble timing largest that fits", settingsFile("LPTNibbleTiming=1500\r\nLPTNibbleTiming=32766\r\n"),
            nibble(0));
        // The same scheme with steps of 10: 9 + 1 reaches 10, while 8 + 1 falls short and gives 0.
        row("strobe length 9 gives 10", settingsFile("LPTStrobeLength=9\r\n"), strobe(10));
        row("strobe length 8 gives 0", settingsFile("LPTStrobeLength=50\r\nLPTStrobeLength=8\r\n"), strobe(0));
        // 32767 is the top of a signed 16-bit number and leaves no room for the added 1. Such a
        // line is skipped, not set to 0: the 1500 stays, and reading goes on with the next line.
        row("nibble timing too large is skipped",
            settingsFile("LPTNibbleTiming=1500\r\nLPTNibbleTiming=32767\r\nCOMPort=4\r\n"), [](AppState& s) {
                s.interface.LptNibbleTiming = 1500;
                s.interface.ComPort = 4;
            });
        row("strobe length too small is skipped",
            settingsFile("LPTStrobeLength=50\r\nLPTStrobeLength=-40000\r\nCOMStopBit=2\r\n"), [](AppState& s) {
                s.interface.LptStrobeLength = 50;
                s.interface.ComStopBit = 2;
            });
        row("item value too large is skipped", settingsFile("CmdCutAdjust=100\r\nCmdCutAdjust=3E9\r\nCmdBuzzer=0\r\n"),
            [](AppState& s) {
                s.customization[24] = 100;
                s.customization[18] = 0;
            });
        row("item keys without prefix", settingsFile("CodePage=10\r\nCmdPaperWidth=2\r\n"), [](AppState& s) {
            s.customization[16] = 10;
            s.customization[19] = 2;
        });
        // A refused item value leaves the item alone, so the 3 from the line before stays. Several
        // interface settings fall back to a fixed value instead.
        row("code page 11 ignored", settingsFile("CmdCodePage=3\r\nCmdCodePage=11\r\n"),
            [](AppState& s) { s.customization[16] = 3; });
        // Halves go to the even neighbour in both directions: 12.5 down to 12 and 13.5 up to 14.
        row("adjustments half rounding to even", settingsFile("CmdCutAdjust=12.5\r\nCmdPrintAdjust=13.5\r\n"),
            [](AppState& s) {
                s.customization[24] = 12;
                s.customization[25] = 14;
            });
        row("device bindings keep letter case",
            settingsFile("COM3Device=/dev/serial/by-id/USB-Adapter\r\ncom9device = /dev/ttyACM0\r\n"
                         "Lpt2Device=/dev/usb/LP0\r\n"),
            [](AppState& s) {
                s.interface.ComDevices = {{3, "/dev/serial/by-id/USB-Adapter"}, {9, "/dev/ttyACM0"}};
                s.interface.LptDevices = {{2, "/dev/usb/LP0"}};
            });
        // Semicolons separate the entries, and the empty one between the two semicolons is
        // dropped.
        row("search exclusions keep letter case, blanks around each dropped",
            settingsFile("SearchExclude= /dev/ttyS1 ;;/dev/serial/by-id/USB-Modem;192.168.1.20\r\n"), [](AppState& s) {
                s.interface.SearchExclude = {"/dev/ttyS1", "/dev/serial/by-id/USB-Modem", "192.168.1.20"};
            });
        row("device bindings outside the port range",
            settingsFile("COM0Device=/dev/a\r\nCOM10Device=/dev/b\r\nLPT4Device=/dev/c\r\nCOMXDevice=/dev/d\r\n"),
            nothing);
        row("tag in lower case, last line without an end", "vrk740tl\r\nCOMPort=3", comPort(3));
        row("wrong tag", "VRK741TL    01.Jan.2024  00:00:00\r\nCOMPort=3\r\n", nothing);
        row("header shorter than the tag", "VRK740T\r\nCOMPort=3\r\n", nothing);
        // An empty text makes an empty array that is not null, so the file is created with no
        // content. The row after it passes a null array, and no file is created.
        row("empty file", "", nothing);
        row("no file", QByteArray(), nothing);
        row("lines ended by CR", "VRK740TL\rCOMPort=3\rLPTPort=2\r", [](AppState& s) {
            s.interface.ComPort = 3;
            s.interface.LptPort = 2;
        });
        row("lines ended by LF", "VRK740TL\nCOMPort=3\n\nLPTPort=2\n", [](AppState& s) {
            s.interface.ComPort = 3;
            s.interface.LptPort = 2;
        });
    }

    void readIniFile() {
        QFETCH(QByteArray, content);
        QFETCH(int, fontKind);
        QFETCH(StateChange, change);

        // Null and empty are told apart here; isEmpty() would turn the "empty file" row into a
        // second "no file" row.
        if (!content.isNull())
            QVERIFY(writeAll(path("VRK740TL.ini"), content));
        AppState state = freshState(quint8(fontKind));
        // Both states start out the same and just this one gets the row's change, so a setting
        // that the reader touches beyond the expected ones shows up as well.
        AppState expected = freshState(quint8(fontKind));
        change(expected);

        ReadIniFile(state);
        QCOMPARE(describe(state), describe(expected));
    }

    void writeIniFile_data() {
        QTest::addColumn<StateChange>("change");
        QTest::addColumn<int>("baseModelIndex");
        QTest::addColumn<QByteArray>("expected");

        // Four blanks follow the tag in a settings file, two in a command data file; the written
        // bytes are compared exactly, so the difference matters.
        const QByteArray header = "VRK740TL    05.Mar.2005  14:07:09\r\n";
        const auto interfaceOnly = [&header](const QByteArray& interfaceLines) {
            return header + "<Setting Info.>\r\n\r\n<Interface>\r\n" + interfaceLines + "\r\n<Command>\r\n\r\n";
        };

        // The model comes from the list index passed to the writer, not from the state: index 0
        // wins over VRK743, and being the start value it gets no BaseModel line.
        QTest::newRow("start values, base model taken from the list")
            << StateChange([](AppState& s) { s.options.BaseModel = VRK743; }) << 0
            << interfaceOnly("Interface=Serial\r\n");
        // Index 2 of the model list is written as BaseModel=3, the digit that the reader expects.
        // The code page goes out as 11 even though reading refuses it, and port 4 with its empty
        // path gets no line.
        QTest::newRow("every setting changed")
            << StateChange([](AppState& s) {
                   changeEverySetting(s);
                   s.interface.ComDevices[4] = QString(); // an empty path binds nothing
                   s.customization[16] = 11;
                   s.customization[24] = 65501;
                   s.customization[25] = 255;
               })
            << 2
            << header +
                   "<Setting Info.>\r\nCheckPrinterID=ON\r\nBeforeRegMsg=OFF\r\nLanguage=Japanese\r\nBaseModel=3\r\n"
                   "\r\n<Interface>\r\nInterface=Virtual\r\nCOMPort=9\r\nLPTPort=3\r\nCOMBaud=1200\r\n"
                   "COMParity=EVEN\r\nCOMBitLength=7\r\nCOMStopBit=2\r\nCOMFlow=XonXOff\r\nLPTNibbleTiming=9500\r\n"
                   "LPTStrobeLength=200\r\nSearchExclude=/dev/serial/by-id/USB-Modem;192.168.1.20:9100\r\n"
                   "COM1Device=/dev/ttyACM0\r\nCOM2Device=/dev/serial/by-id/USB-Serial\r\n"
                   "LPT3Device=/dev/usb/Lp0\r\n\r\n<Command>\r\nCmdCommandType=3\r\nCmdLineColumns=1\r\n"
                   "CmdFontSelect=0\r\nCmdCopyMode=2\r\nCmdPaperEnd=0\r\nCmdPaperNearEnd=1\r\nCmdSlashZero=1\r\n"
                   "CmdPrintDirection=0\r\nCmdAutoLF=1\r\nCmdCodePage=11\r\nCmdBufferSize=0\r\nCmdBuzzer=0\r\n"
                   "CmdPaperWidth=2\r\nCmdAutoCutter=3\r\nCmdColorControl=0\r\nCmdTakeUpDevice=1\r\n"
                   "CmdPFBacklash=1\r\nCmdCutAdjust=65501\r\nCmdPrintAdjust=255\r\nCmdPowerOnInfo=1\r\n"
                   "CmdInitSignal=0\r\nCmdBaudRate=0\r\nCmdDataLength=1\r\nCmdParityBit=2\r\nCmdStopBit=1\r\n"
                   "CmdProtocol=1\r\nCmdAckTiming=0\r\nCmdPrimeMaskTime=0\r\n\r\n";
        QTest::newRow("VR-K741, parallel, odd parity")
            << StateChange([](AppState& s) {
                   s.interface.InterfaceKind = Parallel;
                   s.interface.ComParity = 1;
               })
            << 1
            << header + "<Setting Info.>\r\nBaseModel=1\r\n\r\n<Interface>\r\nInterface=Parallel\r\nCOMParity=ODD\r\n"
                        "\r\n<Command>\r\n\r\n";
        QTest::newRow("USB") << StateChange([](AppState& s) { s.interface.InterfaceKind = USB; }) << 0
                             << interfaceOnly("Interface=USB\r\n");
        QTest::newRow("LAN") << StateChange([](AppState& s) { s.interface.InterfaceKind = LAN; }) << 0
                             << interfaceOnly("Interface=LAN\r\n");
        // USB settings are written although LAN is selected, so switching the interface does not
        // lose the values of the others.
        QTest::newRow("LAN host and port, USB port and binding")
            << StateChange([](AppState& s) {
                   s.interface.InterfaceKind = LAN;
                   s.interface.LanHost = "192.168.0.50";
                   s.interface.LanPort = 9101;
                   s.interface.UsbPort = 2;
                   s.interface.UsbDevices = {{2, "/dev/usb/lp7"}};
               })
            << 0
            << interfaceOnly("Interface=LAN\r\nUSBPort=2\r\nLANHost=192.168.0.50\r\nLANPort=9101\r\n"
                             "USB2Device=/dev/usb/lp7\r\n");
        QTest::newRow("reply time-out of a slow link")
            << StateChange([](AppState& s) { s.interface.ReplyTimeoutMs = 1500; }) << 0
            << interfaceOnly("Interface=Serial\r\nReplyTimeout=1500\r\n");
        // The line has no value after the equals sign. Reading does not take it as a key line, so
        // the interface kind then stays at its start value.
        QTest::newRow("Windows driver has no name")
            << StateChange([](AppState& s) { s.interface.InterfaceKind = WindowsDriver; }) << 0
            << interfaceOnly("Interface=\r\n");
    }

    void writeIniFile() {
        QFETCH(StateChange, change);
        QFETCH(int, baseModelIndex);

        AppState state = freshState();
        change(state);
        // An empty text means success; otherwise the writer returns the error.
        QCOMPARE(WriteIniFile(state, ShowCustomizationData(state.customization), baseModelIndex, WrittenAt), QString());
        QTEST(readAll(path("VRK740TL.ini")), "expected");
        // The writer also stores the chosen index in the state, so memory and file agree
        // afterwards.
        QCOMPARE(int(state.options.BaseModel), baseModelIndex);
    }

    void writeThenReadGivesSameState_data() {
        QTest::addColumn<StateChange>("change");

        QTest::newRow("start values") << StateChange([](AppState&) {});
        QTest::newRow("every setting changed") << StateChange(changeEverySetting);
        // Values at the edges of what the reader accepts: 64537 is -999, the lowest cut position,
        // 65535 the highest two-way adjustment, and 500 and 10 the first steps above 0. Numbers
        // off these steps would come back rounded and fail.
        QTest::newRow("VR-K741 with typed adjustments") << StateChange([](AppState& s) {
            s.options.BaseModel = VRK741;
            s.customization = defaults(VRK741);
            s.customization[24] = 64537;
            s.customization[25] = 65535;
            s.interface.ComBaud = 96;
            s.interface.LptNibbleTiming = 500;
            s.interface.LptStrobeLength = 10;
        });
        QTest::newRow("USB, LAN settings kept") << StateChange([](AppState& s) {
            s.interface.InterfaceKind = USB;
            s.interface.UsbPort = 9;
            s.interface.UsbDevices = {{9, "/tmp/Printer"}};
            s.interface.LanHost = "::1";
            s.interface.LanPort = 1;
        });
    }

    void writeThenReadGivesSameState() {
        QFETCH(StateChange, change);

        // Font kind 1 on both sides, since the reader would otherwise refuse the Japanese setting
        // that the writer stored. No time is passed to the writer here; describe() does not
        // include the header date.
        AppState written = freshState(1);
        change(written);
        QCOMPARE(WriteIniFile(written, ShowCustomizationData(written.customization), written.options.BaseModel),
                 QString());

        AppState read = freshState(1);
        ReadIniFile(read);
        QCOMPARE(describe(read), describe(written));
    }

    void onlyRegularFilesUpTo1MBAreRead_data() {
        QTest::addColumn<QString>("target"); // what VRK740TL.ini is: a file, a FIFO or a link
        QTest::addColumn<qsizetype>("size"); // of the file, padded after the COMPort line
        QTest::addColumn<QString>("problem");

        // The limit itself is still allowed: 1048576 bytes are read and 1048577 are refused.
        QTest::newRow("exactly 1 MB") << QString() << qsizetype(1024 * 1024) << QString();
        QTest::newRow("one byte over 1 MB") << QString() << qsizetype(1024 * 1024 + 1) << "larger than 1 MB";
        QTest::newRow("FIFO") << "fifo" << qsizetype(0) << "not a regular file";
        QTest::newRow("link to /dev/zero") << "/dev/zero" << qsizetype(0) << "not a regular file";
        QTest::newRow("dangling link") << "/nonexistent/x" << qsizetype(0) << "No such file or directory";
    }

    void onlyRegularFilesUpTo1MBAreRead() {
        QFETCH(QString, target);
        QFETCH(qsizetype, size);
        QFETCH(QString, problem);

        const QString file = path("VRK740TL.ini");
        if (target.isEmpty()) {
            QByteArray content = settingsFile("COMPort=3\r\nCmdBuzzer=0\r\n");
            // The blanks form one long last line, which is no key line, so just the size changes
            // and not the meaning.
            content += QByteArray(size - content.size(), ' ');
            QVERIFY(writeAll(file, content));
        } else if (target == QLatin1String("fifo")) {
            // Opening a FIFO for reading normally blocks until someone writes to it. A reader that
            // opened it without care would hang this test rather than fail it.
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else {
            // Creates a link named like the settings file that points to the target. /dev/zero
            // would deliver bytes without end, so neither the size nor the end of the data could
            // stop a plain read.
            QVERIFY(QFile::link(target, file));
        }
        AppState state = freshState();
        const QString line = ReadIniFile(state);
        CustomizationData data = defaults();
        // The same file goes through both readers, which have to draw the same line on what they
        // accept.
        const bool loaded = LoadCommandFile(file, data, m_clock);

        if (problem.isEmpty()) {
            QVERIFY(line.isEmpty());
            QCOMPARE(state.interface.ComPort, quint8(3));
            QVERIFY(loaded);
            QCOMPARE(data[ItemCode::Buzzer], 0);
        } else {
            QCOMPARE(line, QStringLiteral("Settings file not read (%1): %2").arg(problem, file));
            // A refused file must leave the state and the item data exactly as they were, not
            // partly filled.
            QCOMPARE(describe(state), describe(freshState()));
            QVERIFY(!loaded);
            QCOMPARE(data, defaults());
        }
    }

    void uninterpretedBytesGoBackUnchanged() {
        // Linux paths are plain bytes and need not be valid UTF-8. The first path has a lone
        // Latin-1 byte; the second mixes an impossible byte, cut-off sequences and an encoded
        // surrogate; the third is valid, with a three-byte and a four-byte character.
        const QByteArray latin1Path = "/dev/tty\xE9";
        const QByteArray brokenPath = "/dev/\xFF\xC3\xE3\x82\xED\xA0\x80\xF0\x9F";
        const QByteArray utf8Path = "/dev/\xE3\x82\xB7\xF0\x9F\x96\xA8";
        QVERIFY(writeAll(path("VRK740TL.ini"), settingsFile("COM1Device=" + latin1Path + "\r\nCOM2Device=" +
                                                            brokenPath + "\r\nLPT3Device=" + utf8Path + "\r\n")));
        AppState state = freshState();
        QVERIFY(ReadIniFile(state).isEmpty());
        // Valid UTF-8 must still be decoded into normal characters, so keeping odd bytes must not
        // be done by treating the whole file as Latin-1.
        QCOMPARE(state.interface.LptDevices.value(3), QString::fromUtf8(utf8Path));

        QCOMPARE(WriteIniFile(state, ShowCustomizationData(state.customization), 0), QString());
        const QByteArray written = readAll(path("VRK740TL.ini"));
        // Including the line ends before and after makes sure that nothing was added to the path
        // or lost from it.
        QVERIFY(written.contains("\r\nCOM1Device=" + latin1Path + "\r\n"));
        QVERIFY(written.contains("\r\nCOM2Device=" + brokenPath + "\r\n"));
        QVERIFY(written.contains("\r\nLPT3Device=" + utf8Path + "\r\n"));
    }

    void writeKeepsSpellingOfExistingFile() {
        QVERIFY(writeAll(path("vrk740tl.INI"), "VRK740TL\r\nCOMPort=3\r\n"));
        AppState state = freshState();
        ReadIniFile(state);
        QCOMPARE(state.interface.ComPort, quint8(3));

        QCOMPARE(WriteIniFile(state, ShowCustomizationData(state.customization), 0), QString());
        // On a file system that tells upper from lower case, writing under the standard name would
        // create a second settings file beside the old one. One entry in the old spelling shows
        // that the existing file was updated.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"vrk740tl.INI"});
        QVERIFY(readAll(path("vrk740tl.INI")).contains("COMPort=3\r\n"));
    }

    void failedWriteKeepsOldFile_data() {
        QTest::addColumn<bool>("settings");
        QTest::newRow("settings file") << true;
        QTest::newRow("command data file") << false;
    }

    void failedWriteKeepsOldFile() {
        QFETCH(bool, settings);

        const QByteArray old = "VRK740TL  01.Jan.2024  00:00:00\r\nBuzzer=0\r\n\r\n";
        const QString target = path(settings ? "VRK740TL.ini" : "OLD.K74");
        QVERIFY(writeAll(target, old));
        AppState state = freshState();
        // Many lines are needed to pass the size limit. With default items a command data file
        // would be just a header and an empty line, 35 bytes, and would be written without an
        // error.
        changeEverySetting(state);
        const ItemControls controls = ShowCustomizationData(state.customization);

        QString error;
        {
            // The inner braces end the limit right after the write, so the checks below run
            // without it.
            const FileSizeLimit limit(64); // less than the new text, so the write breaks off part way
            error = settings ? WriteIniFile(state, controls, 2) : SaveCommandFile(target, controls, m_clock);
        }
        QCOMPARE(error, QStringLiteral("File too large"));
        QCOMPARE(readAll(target), old);
        // Also shows that a failed write leaves no half-written file lying in the folder under
        // another visible name.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()});
    }

    void writeReplacesOnlyRegularFiles_data() {
        QTest::addColumn<bool>("settings");
        QTest::addColumn<QString>("kind"); // what stands at the file's place
        QTest::addColumn<bool>("written");
        for (const bool settings : {true, false}) {
            const char* file = settings ? "settings file, " : "command data file, ";
            QTest::addRow("%sFIFO", file) << settings << "fifo" << false;
            QTest::addRow("%slink to a FIFO", file) << settings << "link to fifo" << false;
            QTest::addRow("%slink to nothing", file) << settings << "dangling link" << false;
            QTest::addRow("%slink to a regular file", file) << settings << "link to file" << true;
        }
    }

    // A writer never puts a regular file in place of a FIFO or a device (as root, /dev/null itself); through
    // a link it writes only to a regular file, and the link stays.
    void writeReplacesOnlyRegularFiles() {
        QFETCH(bool, settings);
        QFETCH(QString, kind);
        const QString target = path(settings ? "VRK740TL.ini" : "OUT.K74");
        const QString other = path("elsewhere");
        if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        if (kind == QLatin1String("link to fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(other).constData(), 0600), 0);
        if (kind == QLatin1String("link to file"))
            QVERIFY(writeAll(other, "old"));
        if (kind.startsWith(QLatin1String("link")) || kind == QLatin1String("dangling link"))
            QVERIFY(QFile::link(other, target));
        // Noted before the write and compared after it. isFile() follows links, so it is true for
        // a link to a regular file and false for a FIFO, a link to one or a dangling link.
        const bool wasLink = QFileInfo(target).isSymLink();
        const bool wasFile = QFileInfo(target).isFile();

        AppState state = freshState();
        const ItemControls controls = ShowCustomizationData(everyItemChanged());
        const QString error = settings ? WriteIniFile(state, controls, 0) : SaveCommandFile(target, controls, m_clock);

        QFETCH(bool, written);
        QCOMPARE(error, written ? QString() : QStringLiteral("not a regular file"));
        QCOMPARE(QFileInfo(target).isSymLink(), wasLink);
        QCOMPARE(QFileInfo(target).isFile(), wasFile);
        // Read from the link's target, so the text must have gone through the link. The check fits
        // both kinds of file, because "CmdCutAdjust=65436" ends in the same characters.
        if (written)
            QVERIFY(readAll(other).contains("CutAdjust=65436\r\n"));
    }

    void writeIntoMissingFolderFails() {
        // A regular file stands where the folder should be, so nothing can be created below it,
        // even by root. Taking write permission from a folder would not stop root.
        QVERIFY(writeAll(path("notAFolder"), "x"));
        AppState state = freshState();
        state.AppPath = path("notAFolder");
        const ItemControls controls = ShowCustomizationData(state.customization);
        QVERIFY(!WriteIniFile(state, controls, 0).isEmpty());
        QVERIFY(!SaveCommandFile(path("notAFolder/NEW.K74"), controls, m_clock).isEmpty());
        QCOMPARE(readAll(path("notAFolder")), QByteArray("x"));
    }

    void commandFileRoundTrip_data() {
        QTest::addColumn<CustomizationData>("saved");
        QTest::addColumn<CustomizationData>("before");
        QTest::addColumn<CustomizationData>("expected");

        QTest::newRow("every item changed, loaded over defaults")
            << everyItemChanged() << defaults() << everyItemChanged();
        // Default items get no line, so loading such a file changes nothing. Loading lays the file
        // over the present values; a caller that wants the rest at defaults has to set them first.
        QTest::newRow("defaults leave every item as it was") << defaults() << everyItemChanged() << everyItemChanged();
    }

    void commandFileRoundTrip() {
        QFETCH(CustomizationData, saved);
        QFETCH(CustomizationData, before);

        const QString file = path("DATA.K74");
        QCOMPARE(SaveCommandFile(file, ShowCustomizationData(saved), m_clock), QString());
        CustomizationData data = before;
        QVERIFY(LoadCommandFile(file, data, m_clock));
        QTEST(data, "expected");
    }

    // Every item from one below its range to one above: what a file may hold, the range check keeps and a
    // written file gives back are one and the same range, so a received value is never dropped on saving.
    // The numeric items are walked in full near their ends and the cut position's gap, in steps between.
    void oneRangeForEveryItem() {
        for (const int code : TransferableItems) {
            const CustomizationItem& item = *FindItem(code);
            const QString key = QString::fromLatin1(item.key);
            // One step above the range: a list's size is one more than its last index, and the
            // numeric items end at 65535.
            const qint32 beyond = item.isList() ? qint32(item.entries.size()) : 65536;
            // Numeric items go one by one below 1100 and above 64400, which covers the cut
            // position's edges at 999/1000 and 64536/64537. Between them steps of 61 keep the
            // number of rounds small.
            for (qint32 v = -1; v <= beyond; v += item.isList() || v < 1100 || v > 64400 ? 1 : 61) {
                // The number as stored; "-1" is read too, but as the shown cut position 65535.
                const std::optional<CommandItem> parsed = ParseCommandItem(key, QString::number(v));
                const bool read = parsed && parsed->code == code && parsed->value == v;

                CustomizationData checked = defaults();
                checked[code] = v;
                Log log;
                ConvertReceivedData(checked, log);
                // Whether the value was kept is read from the log: a single message means that
                // nothing was replaced. The other items are at their defaults, so a further
                // message has to come from the item being tested.
                const bool kept = log.messages().size() == 1;

                CustomizationData saved = defaults();
                saved[code] = v;
                CustomizationData back = defaults();
                // Done by hand rather than through a file, which keeps thousands of rounds quick.
                // The empty piece after the last line end is dropped by SplitSettingLine.
                const QStringList lines =
                    WriteCommandSection({}, ShowCustomizationData(saved)).split(QStringLiteral("\r\n"));
                for (const QString& line : lines)
                    if (const std::optional<SettingLine> setting = SplitSettingLine(line))
                        if (const int c = ParseCommandKey(setting->key, setting->value))
                            back[c] = LeadingInt32(setting->value).value_or(0);
                // A value equal to the default gets no line and still matches, because back starts
                // from the defaults. A value out of range is not written, so back keeps the
                // default and differs from saved.
                const bool writtenBack = back == saved;

                // Two comparisons are enough to make the three answers equal. The first mismatch
                // ends the test and names the item, the value and what each part did with it.
                if (read != kept || read != writtenBack)
                    QFAIL(qPrintable(QStringLiteral("%1=%2: file reader %3, range check %4, written back %5")
                                         .arg(key)
                                         .arg(v)
                                         .arg(read ? "accepts" : "refuses", kept ? "keeps" : "replaces",
                                              writtenBack ? "the same" : "otherwise")));
            }
        }
    }

    void savedCommandFile() {
        CustomizationData data = defaults();
        data[5] = 1;
        data[18] = 0;
        RecordingView view;

        const QString file = path("DATA.K74");
        QCOMPARE(SaveCommandFile(file, ShowCustomizationData(data), m_clock, &view, WrittenAt), QString());
        QCOMPARE(readAll(file), QByteArray("VRK740TL  05.Mar.2005  14:07:09\r\nCommandType=1\r\nBuzzer=0\r\n\r\n"));
        // The last value is the view's own maximum, so the bar ends full. The wait recorded after
        // that belongs to the finished display, and the recording clock keeps it as text.
        QCOMPARE(view.values, QList<int>({10, 30, 40, 60, 80, view.progressMaximum()}));
        QCOMPARE(m_clock.waits(), QStringList{"FileDone 300 (eyes)"});
    }

    void loadCommandFile_data() {
        QTest::addColumn<QByteArray>("content"); // a null array: no file
        QTest::addColumn<bool>("loaded");
        // Lines after the header that move the progress bar; -1 stands in rows where the file is
        // refused and the number is not used.
        QTest::addColumn<int>("examinedLines");
        QTest::addColumn<StateChange>("change");

        const StateChange nothing = [](AppState&) {};
        const StateChange buzzerOff = [](AppState& s) { s.customization[18] = 0; };
        // Filler lines have no equals sign and set nothing, but they count towards the number of
        // lines examined.
        const auto filler = [](int lines) {
            QByteArray text = "VRK740TL  01.Jan.2024  00:00:00\r\n";
            for (int i = 0; i < lines; ++i)
                text += "filler\r\n";
            return text;
        };

        QTest::newRow("header only") << QByteArray("VRK740TL  01.Jan.2024  00:00:00\r\n") << true << 0 << nothing;
        QTest::newRow("rejected values change nothing")
            << QByteArray("vrk740tl\r\nBuzzer=2\r\nCutAdjust=65536\r\nCodePage=01\r\n") << true << 3 << nothing;
        // At most 90 lines after the header are examined. With 89 fillers the key is the 90th and
        // counts; with 90 fillers it is the 91st and is not seen, so the progress also stops after
        // 90 lines.
        QTest::newRow("key on the 90th line after the header") << filler(89) + "Buzzer=0\r\n"
                                                               << true << 90 << buzzerOff;
        QTest::newRow("key on the 91st line after the header") << filler(90) + "Buzzer=0\r\n" << true << 90 << nothing;
        // Twelve lines follow the header, counting section lines and empty ones. Interface
        // settings and the base model are passed over, the prefixed item keys are taken, and the
        // code page 11 is refused as it is elsewhere.
        QTest::newRow("settings file loads as data file")
            << QByteArray("VRK740TL    01.Jan.2024  00:00:00\r\n<Setting Info.>\r\nBaseModel=3\r\n\r\n<Interface>\r\n"
                          "COMPort=3\r\nCOM1Device=/dev/x\r\n\r\n<Command>\r\nCmdBuzzer=0\r\nCmdCodePage=11\r\n"
                          "CmdCutAdjust=65501\r\n\r\n")
            << true << 12 << StateChange([](AppState& s) {
                   s.customization[18] = 0;
                   s.customization[24] = 65501;
               });
        // The tag has the letter O in place of the zero, so it looks right but does not match.
        QTest::newRow("wrong header") << QByteArray("VRK74OTL\r\nBuzzer=0\r\n") << false << -1 << nothing;
        QTest::newRow("empty file") << QByteArray("") << false << -1 << nothing;
        QTest::newRow("no file") << QByteArray() << false << -1 << nothing;
    }

    void loadCommandFile() {
        QFETCH(QByteArray, content);
        QFETCH(bool, loaded);
        QFETCH(int, examinedLines);
        QFETCH(StateChange, change);

        const QString file = path("DATA.K74");
        if (!content.isNull())
            QVERIFY(writeAll(file, content));
        AppState expected = freshState();
        change(expected);
        CustomizationData data = defaults();
        RecordingView view;

        QCOMPARE(LoadCommandFile(file, data, m_clock, &view), loaded);
        QCOMPARE(data, expected.customization);
        if (loaded) {
            // The bar starts at 0, shows 5 for the first line and one more for each further line,
            // then jumps to 100. With the limit of 90 lines the last step is 5 + 89 = 94, so it
            // stays below the maximum.
            QList<int> progress{0};
            for (int line = 0; line < examinedLines; ++line)
                progress << 5 + line;
            progress << 100;
            QCOMPARE(view.values, progress);
            QCOMPARE(view.progressMaximum(), 100);
            QVERIFY(view.visibleCalls.endsWith(true));
            QCOMPARE(m_clock.waits(), QStringList{"FileDone 300 (eyes)"});
        } else {
            // A refused file shows no progress and causes no wait.
            QVERIFY(view.values.isEmpty());
            QVERIFY(m_clock.waits().isEmpty());
        }
    }

    void paths_data() {
        // Entries are created in the order given, so a folder has to stand before the files in it.
        QTest::addColumn<QStringList>("entries"); // a trailing slash makes a folder
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");

        QTest::newRow("folder in its own spelling") << QStringList{"CmdData/"} << "data folder"
                                                    << "CmdData"
                                                    << "CmdData";
        QTest::newRow("upper-case name finds mixed-case folder") << QStringList{"CmdData/"} << "data folder"
                                                                 << "CMDDATA"
                                                                 << "CmdData";
        // Three folders that differ just in letter case; this needs a file system that tells them
        // apart. The exact match wins over the others, whatever order the folder is listed in.
        QTest::newRow("exact spelling preferred") << QStringList{"CMDDATA/", "CmdData/", "cmddata/"} << "data folder"
                                                  << "cmddata"
                                                  << "cmddata";
        QTest::newRow("missing entry keeps the given name") << QStringList{} << "entry"
                                                            << "NVBI"
                                                            << "NVBI";
        QTest::newRow("settings file in other case") << QStringList{"vrk740tl.INI"} << "settings"
                                                     << ""
                                                     << "vrk740tl.INI";
        QTest::newRow("longer name does not match") << QStringList{"VRK740TL.ini.bak"} << "settings"
                                                    << ""
                                                    << "VRK740TL.ini";
        QTest::newRow("command file in upper-case folder")
            << QStringList{"CMDDATA/", "CMDDATA/shop.k74"} << "command file"
            << "SHOP"
            << "CMDDATA/shop.k74";
        // The folder keeps the spelling found on disk, while the new file gets the given name with
        // ".K74". Without a folder, as in the next row, the path uses the standard spelling
        // "CmdData".
        QTest::newRow("new command file in existing folder") << QStringList{"cmddata/"} << "command file"
                                                             << "NEW"
                                                             << "cmddata/NEW.K74";
        QTest::newRow("command file without its folder") << QStringList{} << "command file"
                                                         << "NEW"
                                                         << "CmdData/NEW.K74";
    }

    void paths() {
        QFETCH(QStringList, entries);
        QFETCH(QString, call);
        QFETCH(QString, argument);
        QFETCH(QString, expected);

        const QString app = m_dir->path();
        // Failing to create an entry ends the row here; otherwise a lookup falling back to the
        // given name could pass without having found anything.
        for (const QString& entry : entries)
            QVERIFY(entry.endsWith(QLatin1Char('/')) ? QDir(app).mkdir(entry) : writeAll(path(entry), "x"));

        QString found;
        if (call == QLatin1String("entry"))
            found = FindEntry(app, argument);
        else if (call == QLatin1String("settings"))
            found = SettingsFilePath(app);
        else if (call == QLatin1String("data folder"))
            found = DataFolderPath(app, argument);
        else
            found = CommandFilePath(app, argument);
        // Compares the full path, so the result must also lie in the temporary folder and not just
        // have the right name.
        QCOMPARE(found, app + QLatin1Char('/') + expected);
    }
};

// Supplies a main() with a core application and no GUI, so the tests run without a display. The
// class with Q_OBJECT is defined in a source file, so its generated meta-object code has to be
// included here, after the class.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
