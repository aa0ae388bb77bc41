/*
 * Ties each serial setting's displayed entries to the field values behind them, and derives the
 * command line words from those same entries. The table holds, per setting, the entries, their
 * values and a getter and setter on the interface settings; words are matched to values by
 * position.
 */
#include "link/SerialLineChoices.h"

#include "base/InterfaceSettings.h"

QStringList SerialLineSetting::words() const {
    QStringList list;
    for (const QString& entry : entries) {
        // Trimming comes first, since entries begin with padding and the first section would
        // otherwise be empty: " 19,200bps" becomes "19200bps" here and "19200" below.
        QString word = entry.trimmed().section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(',')).toLower();
        if (word.endsWith(QLatin1String("bps")))
            word.chop(3);
        list << word;
    }
    return list;
}

std::optional<int> SerialLineSetting::valueOfWord(const QString& word) const {
    // The word's position picks the value, so entries and values must stay the same length and in
    // the same order: "odd" is at 1 in the parity words and gives 1.
    const qsizetype i = words().indexOf(word.trimmed().toLower());
    return i < 0 ? std::nullopt : std::optional<int>(values.at(i));
}

const std::vector<SerialLineSetting>& SerialLineSettings() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<SerialLineSetting> settings = {
        {{"CboBaudRate",
          {QStringLiteral("  1,200bps"), QStringLiteral("  2,400bps"), QStringLiteral("  4,800bps"),
           QStringLiteral("  9,600bps"), QStringLiteral(" 19,200bps")},
          {12, 24, 48, 96, 192},
          [](const InterfaceSettings& s) { return int(s.ComBaud); },
          [](InterfaceSettings& s, int v) { s.ComBaud = qint16(v); }},
         "baud"},
        {{"CboParity",
          {QStringLiteral(" None"), QStringLiteral(" Odd"), QStringLiteral(" Even")},
          {0, 1, 2},
          [](const InterfaceSettings& s) { return int(s.ComParity); },
          [](InterfaceSettings& s, int v) { s.ComParity = quint8(v); }},
         "parity"},
        {{"CboBitLen",
          {QStringLiteral(" 7 buts"), QStringLiteral(" 8 bits")},
          {7, 8},
          [](const InterfaceSettings& s) { return int(s.ComBitLength); },
          [](InterfaceSettings& s, int v) { s.ComBitLength = quint8(v); }},
         "data-bits"},
        {{"CboStopBit",
          {QStringLiteral(" 1 bit"), QStringLiteral(" 2 bits")},
          {1, 2},
          [](const InterfaceSettings& s) { return int(s.ComStopBit); },
          [](InterfaceSettings& s, int v) { s.ComStopBit = quint8(v); }},
         "stop-bits"},
        {{"CboProtocol",
          {QStringLiteral(" DTR/DSR"), QStringLiteral(" XON/XOFF")},
          {0, 1},
          [](const InterfaceSettings& s) { return int(s.ComFlow); },
          [](InterfaceSettings& s, int v) { s.ComFlow = quint8(v); }},
         "flow"},
    };
    return settings;
}
