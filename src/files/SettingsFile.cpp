/*
 * Reads and writes the settings file and the command data files, which both hold a tagged header
 * line followed by Key=Value lines. A read takes the whole file into memory, checks the header and
 * splits each line into key and value. Settings lines are then offered to the key tables, the
 * device bindings and the command items in that order, while command data files know command items
 * only. Writing leaves out values equal to their defaults and reading does not touch what has no
 * line, so the defaults must be in place before a read.
 */
#include "files/SettingsFile.h"

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/InterfaceKindNames.h"
#include "base/InterfaceLanguages.h"
#include "base/NumberText.h"
#include "base/OperationView.h"
#include "base/RegularFile.h"
#include "base/Waits.h"
#include "base/WholeFile.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemEntryText.h"
#include "files/FilePaths.h"
#include "files/KeptBytes.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace {

const QString CrLf = QStringLiteral("\r\n");
constexpr qint64 MaxDataFileSize = 1024 * 1024;
// Must stay eight characters long and in upper case, because headerMatches compares it with the
// first eight characters of the line in upper case.
const QString Tag = QStringLiteral("VRK740TL");

// Keys and values compare in ASCII upper case: Unicode rules would turn "ſ" into "S" and "ı" into "I".
QString AsciiUpper(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return text;
}

// Only blanks are trimmed; a tab is part of the text.
QString trimBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Lines ended by CR, CR LF or LF, so that files edited on any system read the same.
class LineReader {
public:
    // The device is only referred to, so it must outlive the reader.
    explicit LineReader(QIODevice& device) : m_device(device) {}

    bool atEnd() const { return m_device.atEnd(); }

    // Nothing at the end of the file or when reading fails.
    std::optional<QString> next() {
        // An empty line gives an empty text, not nothing; callers rely on this to tell a blank
        // line from the end of the file.
        char c = 0;
        if (!m_device.getChar(&c))
            return std::nullopt;
        QByteArray line;
        for (;;) {
            if (c == '\n')
                break;
            if (c == '\r') {
                // The character after a CR is put back unless it is an LF. Thus CR LF ends one
                // line instead of two, and after a lone CR the next line keeps its first
                // character.
                char following = 0;
                if (m_device.getChar(&following) && following != '\n')
                    m_device.ungetChar(following);
                break;
            }
            line.append(c);
            // A last line without a line end is still returned.
            if (!m_device.getChar(&c))
                break;
        }
        return DecodeKeepingBytes(line);
    }

private:
    QIODevice& m_device;
};

// The content of a data file, or why it cannot be read. Only regular files are read (a FIFO would
// block, a device never ends), and only up to a size no real file reaches.
std::optional<QByteArray> readDataFile(const QString& path, QString& error) {
    QFile file(path);
    error = OpenRegularFile(file);
    if (!error.isEmpty())
        return std::nullopt;
    if (file.size() > MaxDataFileSize) {
        error = QStringLiteral("larger than 1 MB");
        return std::nullopt;
    }
    // Read one byte beyond the bound: the file may have grown since it was looked at.
    QByteArray bytes = file.read(MaxDataFileSize + 1);
    // A read that failed part way must not pass for a shorter file.
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return std::nullopt;
    }
    if (bytes.size() > MaxDataFileSize) {
        error = QStringLiteral("larger than 1 MB");
        return std::nullopt;
    }
    return bytes;
}

// Only the tag counts; the date after it is for people.
bool headerMatches(LineReader& reader) {
    // Letter case does not count, but the tag must stand in the first column, as the line is not
    // trimmed. An empty file has no first line and does not match.
    const std::optional<QString> first = reader.next();
    return first && AsciiUpper((*first + QStringLiteral("        ")).left(8)) == Tag;
}

// Compares with the plain spelling of each number, so "05", "+5" and "5 " are refused although
// toInt could read some of them. Where it returns true, toInt cannot fail and the result lies in
// the range.
bool isDecimalOf(const QString& value, int lowest, int highest) {
    for (int n = lowest; n <= highest; ++n)
        if (value == QString::number(n))
            return true;
    return false;
}

// What an item's control stands for, or nothing when a list has no selection.
std::optional<qint32> controlValue(const CustomizationItem& item, const ItemControls& controls) {
    // These two items are entered as text; the others are lists whose selected index is the value
    // itself.
    if (item.code == ItemCode::CutPosition)
        return CutPositionValue(controls.cutPositionText);
    if (item.code == ItemCode::TwoWayPrint)
        return TwoWayPrintValue(controls.twoWayPrintText);
    const int index = controls.index[item.code];
    // A negative index means that nothing is selected.
    if (index < 0)
        return std::nullopt;
    return index;
}

// A delay count of the parallel port: one is added before cutting down to a whole step, so a value just
// below a step still reaches it (499 gives 500). Nothing when the sum does not fit the 16-bit field;
// the line is then dropped and the rest of the file still applies.
std::optional<qint16> delayCount(const QString& value, int step, int highest) {
    const double n = RoundHalfEven(LeadingNumber(value));
    // Written as a negated range so that a NaN is refused too. The upper limit is 32766 because
    // one is added below.
    if (!(n >= -32768 && n <= 32766))
        return std::nullopt;
    // Integer division drops the remainder: with step 500, 998 gives 999 / 500 * 500 = 500, and
    // 999 gives 1000.
    const int t = (int(n) + 1) / step * step;
    // A count above the highest falls back to 0, not to the highest: with a limit of 9500, 9999
    // becomes 10000 and then 0.
    return qint16(t < 0 || t > highest ? 0 : t);
}

// The rate is kept in hundreds and accepted in either form, so "96" and "9600" both give 96. Other
// text, 19200 included, gives 192.
qint16 baudFromText(const QString& value) {
    for (int baud : {12, 24, 48, 96})
        if (value == QString::number(baud) || value == QString::number(baud * 100))
            return qint16(baud);
    return 192;
}

// A number written only when it differs from its default.
QString unlessDefault(int value, int defaultValue) {
    return value == defaultValue ? QString() : QString::number(value);
}

// One key of the settings file: how a line of it is applied and the value written for it. Reading
// compares the name in ASCII upper case; writing spells it as here and leaves the line out when the
// value is empty (the reader's default), unless the line is always written.
struct SettingKey {
    // Matched in upper case by applySetting, so two names must not differ in letter case alone:
    // the first would take the lines of both.
    const char* name;
    // Gets a line whose value is never empty, as SplitSettingLine drops such lines; "LANHost="
    // therefore does not clear the host. The value is in upper case and has to be compared with
    // upper-case text, while rawValue keeps the spelling of the file.
    void (*read)(AppState& state, const SettingLine& line);
    QString (*write)(const AppState& state);
    bool alwaysWritten = false;
};

// The keys of the two sections, in the order they are written.
const std::vector<SettingKey>& optionKeys() {
    // Built once at the first call and kept, so applySetting may hold pointers to the table. The
    // fallback in each reader must be the value for which its writer returns an empty text, or a
    // default would not survive being left out.
    static const std::vector<SettingKey> keys = {
        {"CheckPrinterID",
         [](AppState& s, const SettingLine& l) { s.options.CheckPrinterID = l.value == QLatin1String("ON"); },
         [](const AppState& s) { return s.options.CheckPrinterID ? QStringLiteral("ON") : QString(); }},
        {"BeforeRegMsg",
         [](AppState& s, const SettingLine& l) { s.options.BeforeRegMsg = l.value != QLatin1String("OFF"); },
         [](const AppState& s) { return s.options.BeforeRegMsg ? QString() : QStringLiteral("OFF"); }},
        // Japanese needs a Japanese screen font; a further language is known by its name.
        {"Language",
         [](AppState& s, const SettingLine& l) {
             const bool japanese = l.value == QLatin1String("JAPANESE");
             // JapaneseFontKind has to be set before the file is read. Without a Japanese font the
             // line gives English, because no further language is looked up for it.
             s.options.Japanese = japanese && s.JapaneseFontKind != 0;
             const QString further = japanese ? QString() : LanguageOfName(l.value);
             s.options.Language = s.options.Japanese  ? QStringLiteral("ja")
                                  : further.isEmpty() ? QStringLiteral("en")
                                                      : further;
         },
         [](const AppState& s) {
             // The Japanese flag wins over the language code, whatever that holds.
             const QString language = s.options.Japanese ? QStringLiteral("ja") : s.options.Language;
             return language == QLatin1String("en") ? QString() : LanguageName(language);
         }},
        // The stored digit is the last one of the model name.
        {"BaseModel",
         [](AppState& s, const SettingLine& l) {
             // Text other than 1 or 3 stands for VRK740, for which no line is written.
             s.options.BaseModel = l.value == QLatin1String("1")   ? VRK741
                                   : l.value == QLatin1String("3") ? VRK743
                                                                   : VRK740;
         },
         [](const AppState& s) {
             return s.options.BaseModel == VRK741   ? QStringLiteral("1")
                    : s.options.BaseModel == VRK743 ? QStringLiteral("3")
                                                    : QString();
         }},
    };
    return keys;
}

const std::vector<SettingKey>& interfaceKeys() {
    static const std::vector<SettingKey> keys = {
        {"Interface",
         [](AppState& s, const SettingLine& l) {
             // An unknown interface name gives Serial.
             s.interface.InterfaceKind = InterfaceKindNamed(l.value).value_or(Serial);
         },
         [](const AppState& s) { return InterfaceKindName(s.interface.InterfaceKind); }, true},
        {"COMPort",
         [](AppState& s, const SettingLine& l) {
             // The range is checked before toInt, so the cast to quint8 cannot cut anything off.
             s.interface.ComPort = isDecimalOf(l.value, 1, 9) ? quint8(l.value.toInt()) : 1;
         },
         [](const AppState& s) { return unlessDefault(s.interface.ComPort, 1); }},
        {"LPTPort",
         [](AppState& s, const SettingLine& l) {
             s.interface.LptPort = isDecimalOf(l.value, 1, 3) ? quint8(l.value.toInt()) : 1;
         },
         [](const AppState& s) { return unlessDefault(s.interface.LptPort, 1); }},
        {"COMBaud", [](AppState& s, const SettingLine& l) { s.interface.ComBaud = baudFromText(l.value); },
         [](const AppState& s) {
             // The rate is held in hundreds, so 96 is written as 9600, which baudFromText turns
             // back into 96.
             return s.interface.ComBaud == 192 ? QString()
                                               : QString::number(s.interface.ComBaud) + QStringLiteral("00");
         }},
        {"COMParity",
         [](AppState& s, const SettingLine& l) {
             // Digits and words are both read, but only the words are written.
             s.interface.ComParity = l.value == QLatin1String("1") || l.value == QLatin1String("ODD")    ? 1
                                     : l.value == QLatin1String("2") || l.value == QLatin1String("EVEN") ? 2
                                                                                                         : 0;
         },
         [](const AppState& s) {
             return s.interface.ComParity == 1   ? QStringLiteral("ODD")
                    : s.interface.ComParity == 2 ? QStringLiteral("EVEN")
                                                 : QString();
         }},
        {"COMBitLength",
         [](AppState& s, const SettingLine& l) { s.interface.ComBitLength = l.value == QLatin1String("7") ? 7 : 8; },
         [](const AppState& s) { return unlessDefault(s.interface.ComBitLength, 8); }},
        {"COMStopBit",
         [](AppState& s, const SettingLine& l) { s.interface.ComStopBit = l.value == QLatin1String("2") ? 2 : 1; },
         [](const AppState& s) { return unlessDefault(s.interface.ComStopBit, 1); }},
        {"COMFlow",
         [](AppState& s, const SettingLine& l) {
             // The writer spells the word in mixed case; it matches here because the value arrives
             // in upper case.
             s.interface.ComFlow = l.value == QLatin1String("XONXOFF") || l.value == QLatin1String("1") ? 1 : 0;
         },
         [](const AppState& s) { return s.interface.ComFlow == 1 ? QStringLiteral("XonXOff") : QString(); }},
        {"LPTNibbleTiming",
         [](AppState& s, const SettingLine& l) {
             // When delayCount gives nothing the timing keeps the value it had, unlike the keys
             // that fall back to a default.
             if (const std::optional<qint16> t = delayCount(l.value, 500, 9500))
                 s.interface.LptNibbleTiming = *t;
         },
         [](const AppState& s) { return unlessDefault(s.interface.LptNibbleTiming, 0); }},
        {"LPTStrobeLength",
         [](AppState& s, const SettingLine& l) {
             if (const std::optional<qint16> t = delayCount(l.value, 10, 200))
                 s.interface.LptStrobeLength = *t;
         },
         [](const AppState& s) { return unlessDefault(s.interface.LptStrobeLength, 0); }},
        {"USBPort",
         [](AppState& s, const SettingLine& l) {
             s.interface.UsbPort = isDecimalOf(l.value, 1, 9) ? quint8(l.value.toInt()) : 1;
         },
         [](const AppState& s) { return unlessDefault(s.interface.UsbPort, 1); }},
        {"LANHost", [](AppState& s, const SettingLine& l) { s.interface.LanHost = l.rawValue; },
         [](const AppState& s) { return s.interface.LanHost; }},
        {"LANPort",
         [](AppState& s, const SettingLine& l) {
             // Five characters are enough for 65535. The comparison with the number's own spelling
             // refuses forms such as "08080", which toInt reads as 8080; that line gives 9100.
             const int port = l.value.size() <= 5 ? l.value.toInt() : 0;
             s.interface.LanPort =
                 quint16(port >= 1 && port <= 65535 && l.value == QString::number(port) ? port : 9100);
         },
         [](const AppState& s) { return unlessDefault(s.interface.LanPort, 9100); }},
        {"ReplyTimeout",
         [](AppState& s, const SettingLine& l) {
             // Checked like the port above. A time outside the limits gives the default, not the
             // nearest limit.
             const int ms = l.value.size() <= 5 ? l.value.toInt() : 0;
             s.interface.ReplyTimeoutMs = ms >= InterfaceSettings::MinReplyTimeoutMs &&
                                                  ms <= InterfaceSettings::MaxReplyTimeoutMs &&
                                                  l.value == QString::number(ms)
                                              ? ms
                                              : InterfaceSettings::DefaultReplyTimeoutMs;
         },
         [](const AppState& s) {
             return unlessDefault(s.interface.ReplyTimeoutMs, InterfaceSettings::DefaultReplyTimeoutMs);
         }},
        // Devices and network addresses that a search for the printer never touches, separated by semicolons.
        {"SearchExclude",
         [](AppState& s, const SettingLine& l) {
             // Split from the raw value, so the entries keep their letter case. An entry cannot
             // hold a semicolon itself, since the writer joins the list with the same character.
             s.interface.SearchExclude = l.rawValue.split(QLatin1Char(';'), Qt::SkipEmptyParts);
             for (QString& entry : s.interface.SearchExclude)
                 entry = entry.trimmed();
         },
         [](const AppState& s) { return s.interface.SearchExclude.join(QLatin1Char(';')); }},
    };
    return keys;
}

// The device bindings of the interface section, one key per bound port number, such as COM3Device.
struct DeviceKeys {
    // In upper case, because it is compared with the upper-case key of a line.
    QLatin1String kind;
    // Must not exceed 9: a key has room for one digit only.
    int highestPort;
    // Points to the map of this kind within the settings, so that the same loops serve all three
    // kinds for reading and writing.
    QMap<int, QString> InterfaceSettings::*devices;
};

const DeviceKeys deviceKeys[] = {
    {QLatin1String("COM"), 9, &InterfaceSettings::ComDevices},
    {QLatin1String("LPT"), 3, &InterfaceSettings::LptDevices},
    {QLatin1String("USB"), 9, &InterfaceSettings::UsbDevices},
};

// The port number of a device binding key, or nothing.
std::optional<int> devicePort(const QString& key, const DeviceKeys& keys) {
    const QLatin1String suffix("DEVICE");
    // The exact length leaves room for one digit between kind and suffix: COM3DEVICE has 3 + 1 + 6
    // = 10 characters and fits, COM10DEVICE has 11 and is refused.
    if (key.size() != keys.kind.size() + 1 + suffix.size() || !key.startsWith(keys.kind) || !key.endsWith(suffix))
        return std::nullopt;
    const QChar digit = key[keys.kind.size()];
    if (digit < QLatin1Char('1') || digit > QLatin1Char('0' + keys.highestPort))
        return std::nullopt;
    return digit.unicode() - '0';
}

// Section headings are not tracked, so a key is understood wherever it stands in the file. The
// first match ends the search, and command items come last, so a name in the key tables hides a
// command item of the same name. When a key occurs twice, the later line overwrites what the
// earlier one set.
void applySetting(AppState& state, const SettingLine& line) {
    for (const std::vector<SettingKey>* keys : {&optionKeys(), &interfaceKeys()})
        for (const SettingKey& key : *keys)
            if (line.key == AsciiUpper(QString::fromLatin1(key.name))) {
                key.read(state, line);
                return;
            }
    for (const DeviceKeys& keys : deviceKeys)
        if (const std::optional<int> port = devicePort(line.key, keys)) {
            (state.interface.*keys.devices)[*port] = line.rawValue;
            return;
        }
    if (const std::optional<CommandItem> item = ParseCommandItem(line.key, line.value))
        state.customization[item->code] = item->value;
}

// A line that is always written appears even with an empty value; the reader then skips it.
QString keyLines(const std::vector<SettingKey>& keys, const AppState& state) {
    QString text;
    for (const SettingKey& key : keys)
        if (const QString value = key.write(state); key.alwaysWritten || !value.isEmpty())
            text += QLatin1String(key.name) + QLatin1Char('=') + value + CrLf;
    return text;
}

QString deviceLines(const InterfaceSettings& interface) {
    QString text;
    for (const DeviceKeys& keys : deviceKeys) {
        const QMap<int, QString>& devices = interface.*keys.devices;
        // The map is ordered by port number, and so are the lines. Ports the reader would refuse
        // and empty bindings are left out.
        for (auto it = devices.cbegin(); it != devices.cend(); ++it)
            if (it.key() >= 1 && it.key() <= keys.highestPort && !it.value().isEmpty())
                text += keys.kind + QString::number(it.key()) + QStringLiteral("Device=") + it.value() + CrLf;
    }
    return text;
}

// The headings and the blank lines between sections are for people: SplitSettingLine skips both.
QString settingsText(const AppState& state, const ItemControls& controls, const QDateTime& now) {
    QString text = Tag + QStringLiteral("    ") + HeaderDate(now) + CrLf;
    text += QStringLiteral("<Setting Info.>") + CrLf + keyLines(optionKeys(), state) + CrLf;
    text +=
        QStringLiteral("<Interface>") + CrLf + keyLines(interfaceKeys(), state) + deviceLines(state.interface) + CrLf;
    text += QStringLiteral("<Command>") + CrLf + WriteCommandSection(QStringLiteral("Cmd"), controls) + CrLf;
    return text;
}

} // namespace

std::optional<SettingLine> SplitSettingLine(const QString& line) {
    // For example, " comport = 3 " gives the key COMPORT and the value 3.
    const QString text = trimBlanks(line);
    if (text.isEmpty() || text.startsWith(QLatin1Char('<')))
        return std::nullopt;
    // Only the first equals sign separates, so a value may contain more of them.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    // This covers a line without an equals sign, where the index is -1, as well as keys shorter
    // than two characters: "X=1" is dropped.
    if (equals < 2)
        return std::nullopt;
    SettingLine result;
    result.key = AsciiUpper(trimBlanks(text.left(equals)));
    result.rawValue = trimBlanks(text.mid(equals + 1));
    result.value = AsciiUpper(result.rawValue);
    // An empty value counts as no setting, so it leaves the current one as it is.
    if (result.key.isEmpty() || result.value.isEmpty())
        return std::nullopt;
    return result;
}

std::optional<CommandItem> ParseCommandItem(const QString& key, const QString& value) {
    // Trimmed and put in upper case here as well, so a caller need not go through SplitSettingLine
    // first.
    QString name = AsciiUpper(trimBlanks(key));
    const QString text = AsciiUpper(trimBlanks(value));
    // The prefix is optional: the settings file writes it and command data files do not. A key
    // that is just CMD is left whole.
    if (name.size() > 3 && name.startsWith(QLatin1String("CMD")))
        name.remove(0, 3);
    if (name.isEmpty())
        return std::nullopt;
    for (const CustomizationItem& item : Catalogue()) {
        if (name != AsciiUpper(QString::fromLatin1(item.key)))
            continue;
        // A list index must be spelled plainly and lie between 0 and acceptedMax; trailing text is
        // not tolerated as it is for the number items below.
        if (item.isList() && isDecimalOf(text, 0, item.acceptedMax))
            return CommandItem{item.code, qint32(text.toInt())};
        // A number too large for 32 bits is not accepted rather than ending the reading.
        if (const std::optional<qint32> v = LeadingInt32(text); !item.isList() && v && item.accepts(*v))
            return CommandItem{item.code, *v};
        // Tried last for both sorts of item, so a number that is accepted as it stands wins over
        // the same text read as an entry.
        if (const std::optional<qint32> shown = ItemValueOfEntryText(item.code, text))
            return CommandItem{item.code, *shown};
        // The key was found but its value fits no form, and no other catalogue item is tried.
        return std::nullopt;
    }
    return std::nullopt;
}

// Returns 0 when the pair is refused, so the result names an item only when it is not 0.
int ParseCommandKey(const QString& key, const QString& value) {
    const std::optional<CommandItem> item = ParseCommandItem(key, value);
    return item ? item->code : 0;
}

// Values equal to the item's default are left out, so the reader has to start from the same
// defaults to get the saved set back. An item without a selection is left out too and reads back
// as its default.
QString WriteCommandSection(const QString& prefix, const ItemControls& controls, OperationView* view) {
    const auto progress = [view](int value) {
        if (view)
            view->setProgressValue(value);
    };
    // Progress after the rows named here; display only.
    constexpr std::array<std::pair<int, int>, 4> steps = {{{8, 30}, {12, 40}, {17, 60}, {22, 80}}};

    progress(10);
    QString text;
    int row = 0;
    for (int code : TransferableItems) {
        const CustomizationItem& item = *FindItem(code);
        const std::optional<qint32> v = controlValue(item, controls);
        if (v && *v != item.defaultValue)
            text += prefix + QString::fromLatin1(item.key) + QLatin1Char('=') + QString::number(*v) + CrLf;
        // Rows count whether or not a line was written, so the progress depends on the position in
        // the list and not on the values.
        ++row;
        for (const auto& [afterRow, value] : steps)
            if (row == afterRow)
                progress(value);
    }
    return text;
}

QString HeaderDate(const QDateTime& when) {
    // Fixed English abbreviations: the file must read the same whatever the user's locale.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The date must be valid: month() counts from 1 and gives 0 for an invalid date, for which the
    // table has no entry.
    const QDate date = when.date();
    const QTime time = when.time();
    const QLatin1Char zero('0');
    return QStringLiteral("%1.%2.%3  %4:%5:%6")
        .arg(date.day(), 2, 10, zero)
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year(), 4, 10, zero)
        .arg(time.hour(), 2, 10, zero)
        .arg(time.minute(), 2, 10, zero)
        .arg(time.second(), 2, 10, zero);
}

// Returns an empty text when the settings were applied and also when there is nothing to apply,
// otherwise a message that can be shown.
QString ReadIniFile(AppState& state) {
    const QString path = SettingsFilePath(state.AppPath);
    // A missing file is no error. A dangling link does not count as missing: exists() follows the
    // link and is false, but isSymLink() lets it go on, so the failure to open it is reported.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return {};
    QString error;
    std::optional<QByteArray> content = readDataFile(path, error);
    if (!content)
        return QStringLiteral("Settings file not read (") + error + QStringLiteral("): ") + path;
    // The buffer works on the bytes held in content, which must stay unchanged while lines are
    // read.
    QBuffer buffer(&*content);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(buffer);
    // A file with another header is ignored without a message and the state stays as it was.
    if (!headerMatches(reader))
        return {};
    while (const std::optional<QString> line = reader.next())
        if (const std::optional<SettingLine> setting = SplitSettingLine(*line))
            applySetting(state, *setting);
    return {};
}

// Stores the model in the state before the text is built, because the BaseModel line is written
// from the state and not from the index.
QString WriteIniFile(AppState& state, const ItemControls& controls, int baseModelIndex, const QDateTime& now) {
    // No selection (or one the list cannot have) stores the first model, which the file leaves out.
    state.options.BaseModel = quint8(baseModelIndex >= VRK740 && baseModelIndex <= VRK743 ? baseModelIndex : VRK740);
    // The encoding must match the decoding in LineReader, so that raw values such as device paths
    // return to the bytes they were read from.
    return WriteWholeFile(SettingsFilePath(state.AppPath), EncodeKeepingBytes(settingsText(state, controls, now)));
}

// Both refusals come before the first assignment, so data is unchanged when this returns false. On
// success only the items named in the file are set, and the caller provides the values of the
// others beforehand.
bool LoadCommandFile(const QString& path, CustomizationData& data, Clock& clock, OperationView* view) {
    QString error;
    std::optional<QByteArray> content = readDataFile(path, error);
    if (!content)
        return false;
    QBuffer file(&*content);
    file.open(QIODevice::ReadOnly);
    LineReader reader(file);
    if (!headerMatches(reader))
        return false;
    // The progress display is touched only after the header is accepted, so a refused file does
    // not make it appear.
    if (view) {
        view->setProgressValue(0);
        view->setProgressMaximum(100);
        view->setProgressVisible(true);
    }
    // At most 90 lines after the header are looked at; the counter doubles as the progress value.
    for (int counter = 5; counter <= 94 && !reader.atEnd(); ++counter) {
        if (view)
            view->setProgressValue(counter);
        const std::optional<QString> line = reader.next();
        if (!line)
            break;
        // Blank lines, headings and unknown keys are passed over, but they use up the line limit
        // as well.
        const std::optional<SettingLine> setting = SplitSettingLine(*line);
        if (!setting)
            continue;
        if (const std::optional<CommandItem> item = ParseCommandItem(setting->key, setting->value))
            data[item->code] = item->value;
    }
    // Most files end before the counter does, so the display is moved to its end here.
    if (view)
        view->setProgressValue(view->progressMaximum());
    // The wait takes place without a view too; a refused file returns before it.
    clock.wait(Waits::FileDone);
    return true;
}

// Makes the same checks as LoadCommandFile but tells the reason and changes nothing. The two must
// be kept in step, or a file could pass here and still fail to load.
std::optional<FileRefusal> CommandFileRefusal(const QString& path) {
    const QFileInfo info(path);
    // A dangling link is not reported as a missing file; readDataFile supplies its own error for
    // it.
    if (!info.exists() && !info.isSymLink())
        return FileRefusal{0, QStringLiteral("no such file")};
    QString error;
    std::optional<QByteArray> content = readDataFile(path, error);
    if (!content)
        return FileRefusal{0, error};
    QBuffer file(&*content);
    file.open(QIODevice::ReadOnly);
    LineReader reader(file);
    if (!headerMatches(reader))
        return FileRefusal{1, QStringLiteral("no header: a command data file begins with a line starting with ") + Tag};
    return std::nullopt;
}

QString SaveCommandFile(const QString& path, const ItemControls& controls, Clock& clock, OperationView* view,
                        const QDateTime& now) {
    // The items stand without a prefix or a section heading. The header has fewer blanks after the
    // tag than the settings file, which makes no difference to headerMatches.
    const QString text =
        Tag + QStringLiteral("  ") + HeaderDate(now) + CrLf + WriteCommandSection({}, controls, view) + CrLf;
    // On failure the error is returned at once, and the display is not moved to its end as if the
    // file were saved.
    if (QString error = WriteWholeFile(path, EncodeKeepingBytes(text)); !error.isEmpty())
        return error;
    if (view)
        view->setProgressValue(view->progressMaximum());
    clock.wait(Waits::FileDone);
    return {};
}
