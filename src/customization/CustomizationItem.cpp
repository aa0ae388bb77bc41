/*
 * Holds the table of memory-switch items and answers from it: captions, ranges, defaults and list
 * texts. The table is built on first use and stays constant, and lookups hand out pointers into
 * it. For a list item the stored value is the position of its entry, while the two numeric items
 * get generated lists instead. Received data is held against the same ranges and corrected in
 * place, with a log line for each value replaced.
 */
#include "customization/CustomizationItem.h"

#include "base/Log.h"
#include "base/NumberText.h"

#include <QCoreApplication>

namespace {

// The position is the stored value: 0 is off, 1 is on.
QStringList offOn() {
    return {QStringLiteral(" OFF"), QStringLiteral(" ON")};
}
// Here 1 enables. Paper Near End counts the other way, 0 for Enable, so its row spells out its own
// pair.
QStringList disableEnable() {
    return {QStringLiteral(" Disable"), QStringLiteral(" Enable")};
}

// Rows are filled by position, so a member inserted or moved in CustomizationItem shifts the
// values after it. Reordering entries changes what stored numbers mean. The range is kept apart
// from the entry count: Code Page has 12 entries but accepts 0 to 10, so a stored 11 fails the
// range check.
std::vector<CustomizationItem> buildCatalogue() {
    using P = ItemPage;
    using G = ItemGroup;
    // clang-format off
    return {
        {5, "CMD_TYPE", "Command Type", "CboCommandType", P::SoftControl, G::None, 1, 1, 1,
         {" ESC/POS", " STAR", " QLM1", " QLM2"}, 0, "CommandType", 3, 0, false,
         QT_TRANSLATE_NOOP("Main", "Command Mode")},
        {7, "CMD_COLUMNS", QT_TRANSLATE_NOOP("Main", "Number of Col."), "CboLineColumns",
         P::SoftControl, G::None, 1, 2, 2,
         {" 40/33 Col.", " 42/35 Col."}, 0, "LineColumns", 1, 0},
        {8, "CMD_SELECTFONT", QT_TRANSLATE_NOOP("Main", "Font Select"), "CboFontSelect",
         P::SoftControl, G::None, 1, 3, 3,
         {" 9 x 9", " 7 x 9"}, 1, "FontSelect", 1, 1},
        {9, "CMD_COPYMODE", QT_TRANSLATE_NOOP("Main", "Paper Plies"), "CboCopyMode", P::SoftControl, G::None, 1, 4, 4,
         {" OFF", " 2P", " 3P"}, 0, "CopyMode", 2, 0},
        {10, "CMD_PE", QT_TRANSLATE_NOOP("Main", "Paper End"), "CboPaperEnd", P::Mechanical, G::None, 2, 3, 17,
         disableEnable(), 1, "PaperEnd", 1, 1},
        {11, "CMD_PNE", QT_TRANSLATE_NOOP("Main", "Paper Near End"), "CboPaperNearEnd",
         P::Mechanical, G::None, 2, 4, 18,
         {" Enable", " Disable"}, 0, "PaperNearEnd", 1, 0},
        {13, "CMD_SLASHZERO", QT_TRANSLATE_NOOP("Main", "Slashed-Zero"), "CboSlashZero",
         P::SoftControl, G::None, 2, 1, 5,
         offOn(), 0, "SlashZero", 1, 0},
        {14, "CMD_BIDIRECT", QT_TRANSLATE_NOOP("Main", "Print Direction"), "CboPrnDirect",
         P::Mechanical, G::None, 1, 1, 11,
         {" Uni-Dir.", " Bi-Dir."}, 1, "PrintDirection", 1, 0},
        {15, "CMD_AUTOLF", QT_TRANSLATE_NOOP("Main", "Auto LF"), "CboAutoLF", P::SoftControl, G::None, 2, 2, 6,
         offOn(), 0, "AutoLF", 1, 0},
        {16, "CMD_CODEPAGE", QT_TRANSLATE_NOOP("Main", "Code Page"), "CboCodePage", P::SoftControl, G::None, 2, 3, 7,
         {" CP437", " Katakana", " CP850", " CP860", " CP863", " CP865", " CP852", " CP866", " CP857",
          " CP858", " WPC1252", " User(Space)"}, 0, "CodePage", 10, 0},
        {17, "CMD_BUFFSIZE", QT_TRANSLATE_NOOP("Main", "Buffer Size"), "CboBufferSize",
         P::SoftControl, G::None, 2, 4, 8,
         {" 40 bytes", " 4K bytes"}, 1, "BufferSize", 1, 1},
        {18, "CMD_BUZZER", QT_TRANSLATE_NOOP("Main", "Buzzer"), "CboBuzzer", P::SoftControl, G::None, 3, 1, 9,
         offOn(), 1, "Buzzer", 1, 1},
        {19, "CMD_PAPERWIDTH", QT_TRANSLATE_NOOP("Main", "Paper Width"), "CboPaperWidth",
         P::Mechanical, G::None, 1, 2, 12,
         {" 76.2 mm", " 69.5 mm", " 57.5 mm"}, 0, "PaperWidth", 2, 0},
        {20, "CMD_AUTOCUT", QT_TRANSLATE_NOOP("Main", "Auto Cutter"), "CboAutoCutter", P::Mechanical, G::None, 1, 3, 13,
         {" OFF", " Free", " Full", " Partial"}, 0, "AutoCutter", 3, 0},
        {21, "CMD_COLOR", QT_TRANSLATE_NOOP("Main", "Color Ribbon"), "CboColorControl",
         P::Mechanical, G::None, 1, 4, 14,
         offOn(), 1, "ColorControl", 1, 0},
        {22, "CMD_WINDER", QT_TRANSLATE_NOOP("Main", "Take-up Device"), "CboTakeupDevice",
         P::Mechanical, G::None, 2, 1, 15,
         offOn(), 0, "TakeUpDevice", 1, 0},
        {23, "CMD_PFBACKLASH", QT_TRANSLATE_NOOP("Main", "PF Back lash"), "CboPFBackLash",
         P::Mechanical, G::None, 2, 2, 16,
         disableEnable(), 0, "PFBacklash", 1, 0},
        {24, "CMD_CUTADJUST", QT_TRANSLATE_NOOP("Main", "Cut Position Adj."), "CboCutPosition",
         P::Mechanical, G::None, 3, 1, 19,
         {}, 0, "CutAdjust", 65535, 0, true},
        {25, "CMD_PRINTADJUST", QT_TRANSLATE_NOOP("Main", "2Way Print Adj."), "Cbo2WayPrint",
         P::Mechanical, G::None, 3, 3, 20,
         {}, 0, "PrintAdjust", 65535, 0, true},
        {26, "CMD_POWERONINFO", QT_TRANSLATE_NOOP("Main", "Power on Info."), "CboPONInfo",
         P::SoftControl, G::None, 3, 2, 10,
         {" No", " Yes"}, 0, "PowerOnInfo", 1, 0},
        {35, "", QT_TRANSLATE_NOOP("Main", "Interface"), "CboInterface", P::Interface, G::None, 2, 1, 21,
         {" Serial", " Parallel", " USB", " LAN"}, 0, "", 3, 0},
        {36, "CMD_INITSIGNAL", QT_TRANSLATE_NOOP("Main", "Init Signal"), "CboInitSignal",
         P::Interface, G::None, 1, 1, 22,
         disableEnable(), 1, "InitSignal", 1, 1},
        {37, "CMD_BAUDRATE", QT_TRANSLATE_NOOP("Main", "Baud Rate"), "CboBaudRate", P::Interface, G::SerialIF, 1, 1, 25,
         {"  1,200bps", "  2,400bps", "  4,800bps", "  9,600bps", " 19,200bps"}, 4, "BaudRate", 4, 4},
        {38, "CMD_DATALEN", "Data length", "CboDataLength", P::Interface, G::SerialIF, 1, 2, 26,
         {" 8 bits", " 7 bits"}, 0, "DataLength", 1, 0, false,
         QT_TRANSLATE_NOOP("Main", "Data Length")},
        {39, "CMD_PARITY", "Parity bit", "CboParityBit", P::Interface, G::SerialIF, 1, 3, 27,
         {" None", " Even", " Odd"}, 0, "ParityBit", 2, 0, false,
         QT_TRANSLATE_NOOP("Main", "Parity Bit")},
        {40, "CMD_STOPBIT", QT_TRANSLATE_NOOP("Main", "Stop Bit"), "CboStopBit", P::Interface, G::SerialIF, 2, 2, 28,
         {" 1 bit", " 2 bits"}, 0, "StopBit", 1, 0},
        {41, "CMD_PROTOCOL", QT_TRANSLATE_NOOP("Main", "Protocol"), "CboProtocol", P::Interface, G::SerialIF, 2, 3, 29,
         {" DTR/DSR", " XON/XOFF"}, 0, "Protocol", 1, 0},
        {42, "CMD_ACKTIMING", QT_TRANSLATE_NOOP("Main", "Ack Timing"), "CboAckTiming",
         P::Interface, G::ParallelIF, 1, 1, 24,
         {" Forward", " Center", " Back"}, 1, "AckTiming", 2, 1},
        {43, "CMD_PRIMEMASKTIME", QT_TRANSLATE_NOOP("Main", "Prime Mask Time"), "CboPrimeMaskTime",
         P::Interface, G::None, 1, 2, 23,
         {" 16 Microsec.", " 24 Microsec."}, 1, "PrimeMaskTime", 1, 1},
    };
    // clang-format on
}

} // namespace

QString CustomizationItem::caption() const {
    // lupdate cannot follow a text passed in a variable; the QT_TRANSLATE_NOOP marks in the table
    // make it known. Code 38 gives "Data Length" here, not its label "Data length".
    return QCoreApplication::translate("Main", switchedLabel ? switchedLabel : label);
}

bool CustomizationItem::accepts(qint32 value) const {
    // The row's acceptedMax is not consulted for this item: 0 to 999 and 64537 to 65535 pass, 1000
    // and 64536 do not.
    if (code == ItemCode::CutPosition)
        return (value >= 0 && value <= MaxCutPosition) || (value >= 65536 - MaxCutPosition && value <= 65535);
    return value >= 0 && value <= acceptedMax;
}

const std::vector<CustomizationItem>& Catalogue() {
    // Initialized once even if threads call together; nothing changes it later, so item pointers
    // stay valid while the program runs.
    static const std::vector<CustomizationItem> catalogue = buildCatalogue();
    return catalogue;
}

const CustomizationItem* FindItem(int code) {
    for (const CustomizationItem& item : Catalogue())
        if (item.code == code)
            return &item;
    // Codes without a row, such as 6 and 12, end here; a caller with an arbitrary code must test
    // for null.
    return nullptr;
}

qint32 DefaultValue(int code, int baseModel) {
    // Two defaults depend on the model and are settled before the table is asked, since its rows
    // hold the VR-K740's values.
    if (code == ItemCode::AutoCutter)
        return baseModel == VRK740 ? 0 : 1;
    if (code == ItemCode::TakeUpDevice)
        return baseModel == VRK743 ? 1 : 0;
    const CustomizationItem* item = FindItem(code);
    return item ? item->defaultValue : 0;
}

void SetDefaultData(CustomizationData& data, int baseModel) {
    // Elements whose codes are not in TransferableItems keep what they held.
    for (int code : TransferableItems)
        data[code] = DefaultValue(code, baseModel);
}

QStringList CutPositionEntries() {
    static const QStringList entries = [] {
        QStringList list;
        // ShowCustomizationData relies on this order: value 0 stands at index 35, and 35 at index
        // 70. The width of 4 keeps the "(" far enough right for NumericListValueText to cut the
        // number off before it.
        for (int v = -35; v <= 35; ++v)
            list << QStringLiteral("%1 (%2/144)").arg(NumberText(v), 4).arg(v);
        return list;
    }();
    return entries;
}

QStringList TwoWayPrintEntries() {
    static const QStringList entries = [] {
        QStringList list;
        for (int v = 0; v <= 255; ++v)
            list << QStringLiteral("%1 (%2microsec.)").arg(NumberText(v), 4).arg(5 * v);
        return list;
    }();
    return entries;
}

void ConvertReceivedData(CustomizationData& data, Log& log) {
    log.WriteLog(QStringLiteral("Converting receive data."));
    for (int code : TransferableItems) {
        // The result is used without a null test, so each code in TransferableItems needs a row in
        // the table.
        const CustomizationItem* item = FindItem(code);
        const qint32 v = data[code];
        if (!item->accepts(v)) {
            log.WriteLog(QString::fromLatin1(item->messageName) + QStringLiteral(" Error: N=") + NumberText(v));
            // The fallback can differ from the default: a Print Direction of 2 becomes 0, though
            // the item's default is 1.
            data[code] = item->fallback;
        }
    }
}
