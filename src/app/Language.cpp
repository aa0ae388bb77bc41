#include "app/Language.h"

#include "base/Log.h"
#include "base/NumberText.h"

#include <QCoreApplication>
#include <vector>

namespace {

struct JapaneseFont {
    QStringList names; // the first is the one applied
    bool proportional;
};

// clang-format off
const std::vector<JapaneseFont>& japaneseFonts() {
    static const std::vector<JapaneseFont> fonts = {
        {{QStringLiteral("ＭＳ\u3000明朝")}, false},
        {{QStringLiteral("ＭＳ 明朝")}, false},
        {{QStringLiteral("ＭＳ\u3000Ｐ明朝")}, true},
        {{QStringLiteral("ＭＳ Ｐ明朝")}, true},
        {{QStringLiteral("IPAMincho"), QStringLiteral("IPA明朝")}, false},
        {{QStringLiteral("IPAPMincho"), QStringLiteral("IPAP明朝")}, true},
        {{QStringLiteral("Noto Serif CJK JP")}, true},
        {{QStringLiteral("Noto Sans CJK JP")}, true},
    };
    return fonts;
}
// clang-format on

} // namespace

QString JapaneseFontName(int kind) {
    if (kind < 1 || kind > int(japaneseFonts().size()))
        return {};
    return japaneseFonts()[kind - 1].names.first();
}

int DetectJapaneseFont(const QStringList& families, const QString& englishFontName, Log& log) {
    int kind = 0;
    const auto& fonts = japaneseFonts();
    for (const QString& family : families) {
        for (size_t row = 0; row < fonts.size(); ++row)
            if (fonts[row].names.contains(family))
                kind = int(row) + 1;
        if (kind != 0 && fonts[kind - 1].proportional)
            break;
    }
    if (kind != 0)
        log.WriteLog(QStringLiteral("Japanese >> ") + NumberText(kind));
    log.WriteLog(QStringLiteral("English >> ") + englishFontName);
    return kind;
}

QString CaptionText(const Caption& caption) {
    return QCoreApplication::translate("Main", caption.english);
}

// clang-format off
const std::vector<Caption>& MenuCaptions() {
    static const std::vector<Caption> captions = {
        {"MnuFile", QT_TRANSLATE_NOOP("Main", "&File")},
        {"MnuFileOpen", QT_TRANSLATE_NOOP("Main", "&Open ...")},
        {"MnuFileSaveNew", QT_TRANSLATE_NOOP("Main", "Save &as ...")},
        {"MnuFileExit", QT_TRANSLATE_NOOP("Main", "E&xit")},
        {"MnuSet", QT_TRANSLATE_NOOP("Main", "&Set")},
        {"MnuSetInterface", QT_TRANSLATE_NOOP("Main", "&Interface ...")},
        {"MnuSetNVBI", QT_TRANSLATE_NOOP("Main", "&NV Bit Image ...")},
        {"MnuSetPrnID", QT_TRANSLATE_NOOP("Main", "&Check Printer ID")},
        {"MnuSetBeforeRegMsg", QT_TRANSLATE_NOOP("Main", "&Message before Reg.")},
        {"MnuSetAutoReg", QT_TRANSLATE_NOOP("Main", "&Auto registration after loading data")},
        {"MnuTest", QT_TRANSLATE_NOOP("Main", "&Test")},
        {"MnuTestPrn_0", QT_TRANSLATE_NOOP("Main", "Self &Printing")},
        {"MnuTestPrn_1", QT_TRANSLATE_NOOP("Main", "10 &Lines Paper feed")},
        {"MnuTestPrn_2", QT_TRANSLATE_NOOP("Main", "5 lines and Partial &Cut")},
        {"MnuTestPrn_3", QT_TRANSLATE_NOOP("Main", "Open Cash Drawer-&1")},
        {"MnuTestPrn_4", QT_TRANSLATE_NOOP("Main", "Open Cash Drawer-&2")},
        {"MnuTestPrn_5", QT_TRANSLATE_NOOP("Main", "Sounds &Buzzer")},
        {"MnuTestPrn_6", QT_TRANSLATE_NOOP("Main", "Print Character&s")},
        {"MnuView", QT_TRANSLATE_NOOP("Main", "&View")},
        {"MnuHelp", QT_TRANSLATE_NOOP("Main", "&Help")},
        {"MnuHelpVersion", QT_TRANSLATE_NOOP("Main", "&Version Info. ...")},
    };
    return captions;
}

const std::vector<Caption>& ControlCaptions() {
    static const std::vector<Caption> captions = {
        {"CmdClearData", QT_TRANSLATE_NOOP("Main", "Clear Data")},
        {"CmdRecData", QT_TRANSLATE_NOOP("Main", "Receive Data")},
        {"CmdReg", QT_TRANSLATE_NOOP("Main", "Register")},
        {"FraMode", QT_TRANSLATE_NOOP("Main", "Soft-Control SW")},
        {"FraMechanism", QT_TRANSLATE_NOOP("Main", "Mechanical SW")},
        {"FraInterface", QT_TRANSLATE_NOOP("Main", "Interface SW")},
    };
    return captions;
}

const std::vector<Caption>& LabelCaptions() {
    static const std::vector<Caption> captions = {
        {"LblComment_0", QT_TRANSLATE_NOOP("Main", "Items")},
        {"LblComment_1", QT_TRANSLATE_NOOP("Main", "Command Mode")},
        {"LblComment_2", QT_TRANSLATE_NOOP("Main", "Number of Col.")},
        {"LblComment_3", QT_TRANSLATE_NOOP("Main", "Font Select")},
        {"LblComment_4", QT_TRANSLATE_NOOP("Main", "Paper Plies")},
        {"LblComment_5", QT_TRANSLATE_NOOP("Main", "Slashed-Zero")},
        {"LblComment_6", QT_TRANSLATE_NOOP("Main", "Auto LF")},
        {"LblComment_7", QT_TRANSLATE_NOOP("Main", "Code Page")},
        {"LblComment_8", QT_TRANSLATE_NOOP("Main", "Buffer Size")},
        {"LblComment_9", QT_TRANSLATE_NOOP("Main", "Buzzer")},
        {"LblComment_10", QT_TRANSLATE_NOOP("Main", "Power on Info.")},
        {"LblComment_11", QT_TRANSLATE_NOOP("Main", "Print Direction")},
        {"LblComment_12", QT_TRANSLATE_NOOP("Main", "Paper Width")},
        {"LblComment_13", QT_TRANSLATE_NOOP("Main", "Auto Cutter")},
        {"LblComment_14", QT_TRANSLATE_NOOP("Main", "Color Ribbon")},
        {"LblComment_15", QT_TRANSLATE_NOOP("Main", "Take-up Device")},
        {"LblComment_16", QT_TRANSLATE_NOOP("Main", "PF Back lash")},
        {"LblComment_17", QT_TRANSLATE_NOOP("Main", "Paper End")},
        {"LblComment_18", QT_TRANSLATE_NOOP("Main", "Paper Near End")},
        {"LblComment_19", QT_TRANSLATE_NOOP("Main", "Cut Position Adj.")},
        {"LblComment_20", QT_TRANSLATE_NOOP("Main", "2Way Print Adj.")},
        {"LblComment_21", QT_TRANSLATE_NOOP("Main", "Interface")},
        {"LblComment_22", QT_TRANSLATE_NOOP("Main", "Init Signal")},
        {"LblComment_23", QT_TRANSLATE_NOOP("Main", "Prime Mask Time")},
        {"LblComment_24", QT_TRANSLATE_NOOP("Main", "Ack Timing")},
        {"LblComment_25", QT_TRANSLATE_NOOP("Main", "Baud Rate")},
        {"LblComment_26", QT_TRANSLATE_NOOP("Main", "Data Length")},
        {"LblComment_27", QT_TRANSLATE_NOOP("Main", "Parity Bit")},
        {"LblComment_28", QT_TRANSLATE_NOOP("Main", "Stop Bit")},
        {"LblComment_29", QT_TRANSLATE_NOOP("Main", "Protocol")},
    };
    return captions;
}
// clang-format on
