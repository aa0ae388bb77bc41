/*
 * Maps installed font families to a one-based kind and a kind back to the family name to apply,
 * both through one table.
 */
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
    // A row's position plus one is its kind, so a row put in the middle renumbers those after it.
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
    // Kind 0 and numbers beyond the table give an empty name instead of an index out of range.
    if (kind < 1 || kind > int(japaneseFonts().size()))
        return {};
    return japaneseFonts()[kind - 1].names.first();
}

int DetectJapaneseFont(const QStringList& families, const QString& englishFontName, Log& log) {
    int kind = 0;
    const auto& fonts = japaneseFonts();
    for (const QString& family : families) {
        // A later match replaces an earlier fixed-pitch one: IPAMincho followed by Noto Serif CJK
        // JP gives 5, then 7, and the scan stops there.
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
