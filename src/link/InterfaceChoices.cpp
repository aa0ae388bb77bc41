/*
 * Builds the port and delay lists of the interface window and writes a chosen entry back to the
 * settings. Each list keeps its entry texts and field values in parallel, so one index serves
 * both. The two builders fill them pairwise, and the accessor pairs each list with a getter and
 * setter for its field.
 */
#include "link/InterfaceChoices.h"

#include "base/InterfaceSettings.h"

void SettingChoice::take(InterfaceSettings& settings, int index) const {
    // An index past the end is ignored just like -1, so the setter only ever gets a value from the
    // list.
    if (index >= 0 && index < values.size())
        set(settings, values.at(index));
}

namespace {

// Entries numbered from 1, as `pattern` shows a number.
SettingChoice numbered(const char* control, const char* pattern, int count, int (*get)(const InterfaceSettings&),
                       void (*set)(InterfaceSettings&, int)) {
    SettingChoice choice{control, {}, {}, get, set};
    for (int n = 1; n <= count; ++n) {
        choice.entries << QString::fromLatin1(pattern).arg(n);
        choice.values << n;
    }
    return choice;
}

// The counts from 0 in steps, each right-aligned in `width` characters.
SettingChoice counts(const char* control, int last, int step, int width, int (*get)(const InterfaceSettings&),
                     void (*set)(InterfaceSettings&, int)) {
    SettingChoice choice{control, {}, {}, get, set};
    // `last` is included when it is a multiple of `step`: 200 in steps of 10 gives 21 entries, 0
    // to 200. `step` must be positive or the loop does not end.
    for (int value = 0; value <= last; value += step) {
        choice.entries << QStringLiteral("%1").arg(value, width);
        choice.values << value;
    }
    return choice;
}

} // namespace

const std::vector<SettingChoice>& PortChoices() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and every caller shares the same lists.
    static const std::vector<SettingChoice> choices = {
        numbered(
            "CboRPort", " COM%1:", 9, [](const InterfaceSettings& s) { return int(s.ComPort); },
            [](InterfaceSettings& s, int v) { s.ComPort = quint8(v); }),
        {"CboPPort",
         {QStringLiteral(" LPT1: (378h)"), QStringLiteral(" LPT2: (278h)"), QStringLiteral(" LPT3: (3BCh)")},
         {1, 2, 3},
         [](const InterfaceSettings& s) { return int(s.LptPort); },
         [](InterfaceSettings& s, int v) { s.LptPort = quint8(v); }},
        counts(
            "CboNibbleTiming", 9500, 500, 6, [](const InterfaceSettings& s) { return int(s.LptNibbleTiming); },
            [](InterfaceSettings& s, int v) { s.LptNibbleTiming = qint16(v); }),
        counts(
            "CboStbLen", 200, 10, 5, [](const InterfaceSettings& s) { return int(s.LptStrobeLength); },
            [](InterfaceSettings& s, int v) { s.LptStrobeLength = qint16(v); }),
        numbered(
            "CboUPort", " USB%1:", 9, [](const InterfaceSettings& s) { return int(s.UsbPort); },
            [](InterfaceSettings& s, int v) { s.UsbPort = quint8(v); }),
    };
    return choices;
}
