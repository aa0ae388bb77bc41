#include "app/Language.h"

#include "base/Log.h"
#include "base/NumberText.h"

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

QString CaptionText(const Caption& caption, bool japanese) {
    return QString::fromUtf8(japanese ? caption.japanese : caption.english);
}

// clang-format off
const std::vector<Caption>& MenuCaptions() {
    static const std::vector<Caption> captions = {
        {"MnuFile", "&File", "ファイル(&F)"},
        {"MnuFileOpen", "&Open ...", "開く(&O) ..."},
        {"MnuFileSaveNew", "Save &as ...", "名前を付けて保存(&A) ..."},
        {"MnuFileExit", "E&xit", "終了(&X)"},
        {"MnuSet", "&Set", "設定(&S)"},
        {"MnuSetInterface", "&Interface ...", "インターフェース(&I) ..."},
        {"MnuSetNVBI", "&NV Bit Image ...", "ＮＶビットイメージ登録(&N) ..."},
        {"MnuSetPrnID", "&Check Printer ID", "プリンターIDチェック(&C)"},
        {"MnuSetBeforeRegMsg", "&Message before Reg.", "登録前にメッセージ表示(&M)"},
        {"MnuSetAutoReg", "&Auto registration after loading data", "データロード後自動登録(&A)"},
        {"MnuTest", "&Test", "テスト印字(&T)"},
        {"MnuTestPrn_0", "Self &Printing", "セルフ印字(&P)"},
        {"MnuTestPrn_1", "10 &Lines Paper feed", "１０行改行(&L)"},
        {"MnuTestPrn_2", "5 lines and Partial &Cut", "５行改行及びパーシャルカット(&C)"},
        {"MnuTestPrn_3", "Open Cash Drawer-&1", "ドロワー１を開く(&1)"},
        {"MnuTestPrn_4", "Open Cash Drawer-&2", "ドロワー２を開く(&2)"},
        {"MnuTestPrn_5", "Sounds &Buzzer", "ブザーを鳴らす(&B)"},
        {"MnuTestPrn_6", "Print Character&s", "文字印字(&S)"},
        {"MnuView", "&View", "表示(&V)"},
        {"MnuHelp", "&Help", "ヘルプ(&H)"},
        {"MnuHelpVersion", "&Version Info. ...", "バージョン情報(&V) ..."},
    };
    return captions;
}

const std::vector<Caption>& ControlCaptions() {
    static const std::vector<Caption> captions = {
        {"CmdClearData", "Clear Data", "データクリア"},
        {"CmdRecData", "Receive Data", "データ受信"},
        {"CmdReg", "Register", "登 録"},
        {"FraMode", "Soft-Control SW", "ソフト制御スイッチ"},
        {"FraMechanism", "Mechanical SW", "メカニカルスイッチ"},
        {"FraInterface", "Interface SW", "インターフェーススイッチ"},
    };
    return captions;
}

const std::vector<Caption>& LabelCaptions() {
    static const std::vector<Caption> captions = {
        {"LblComment_0", "Items", "項目"},
        {"LblComment_1", "Command Mode", "コマンドモード"},
        {"LblComment_2", "Number of Col.", "桁数"},
        {"LblComment_3", "Font Select", "フォント選択"},
        {"LblComment_4", "Paper Plies", "コピーモード"},
        {"LblComment_5", "Slashed-Zero", "スラッシュ０"},
        {"LblComment_6", "Auto LF", "自動用紙送り"},
        {"LblComment_7", "Code Page", "コードページ"},
        {"LblComment_8", "Buffer Size", "バッファサイズ"},
        {"LblComment_9", "Buzzer", "ブザー"},
        {"LblComment_10", "Power on Info.", "電源ＯＮ通知"},
        {"LblComment_11", "Print Direction", "双方向通信"},
        {"LblComment_12", "Paper Width", "用紙幅"},
        {"LblComment_13", "Auto Cutter", "オートカッター"},
        {"LblComment_14", "Color Ribbon", "色変更"},
        {"LblComment_15", "Take-up Device", "ワインダー"},
        {"LblComment_16", "PF Back lash", "バックラッシュ"},
        {"LblComment_17", "Paper End", "用紙切れ(PE)"},
        {"LblComment_18", "Paper Near End", "用紙切れ(PNE)"},
        {"LblComment_19", "Cut Position Adj.", "カット位置調整"},
        {"LblComment_20", "2Way Print Adj.", "双方向印字調整"},
        {"LblComment_21", "Interface", "インターフェース"},
        {"LblComment_22", "Init Signal", "INIT信号"},
        {"LblComment_23", "Prime Mask Time", "INIT信号最小幅"},
        {"LblComment_24", "Ack Timing", "Ackタイミング"},
        {"LblComment_25", "Baud Rate", "ボーレート"},
        {"LblComment_26", "Data Length", "データ長"},
        {"LblComment_27", "Parity Bit", "パリティビット"},
        {"LblComment_28", "Stop Bit", "ストップビット"},
        {"LblComment_29", "Protocol", "プロトコル"},
    };
    return captions;
}
// clang-format on
