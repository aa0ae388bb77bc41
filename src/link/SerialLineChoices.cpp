#include "link/SerialLineChoices.h"

#include "base/InterfaceSettings.h"

QStringList SerialLineSetting::words() const {
    QStringList list;
    for (const QString& entry : entries) {
        QString word = entry.trimmed().section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(',')).toLower();
        if (word.endsWith(QLatin1String("bps")))
            word.chop(3);
        list << word;
    }
    return list;
}

std::optional<int> SerialLineSetting::valueOfWord(const QString& word) const {
    const qsizetype i = words().indexOf(word.trimmed().toLower());
    return i < 0 ? std::nullopt : std::optional<int>(values.at(i));
}

const std::vector<SerialLineSetting>& SerialLineSettings() {
    static const std::vector<SerialLineSetting> settings = {
        {"baud",
         "CboBaudRate",
         {QStringLiteral("  1,200bps"), QStringLiteral("  2,400bps"), QStringLiteral("  4,800bps"),
          QStringLiteral("  9,600bps"), QStringLiteral(" 19,200bps")},
         {12, 24, 48, 96, 192},
         [](InterfaceSettings& s, int v) { s.ComBaud = qint16(v); }},
        {"parity",
         "CboParity",
         {QStringLiteral(" None"), QStringLiteral(" Odd"), QStringLiteral(" Even")},
         {0, 1, 2},
         [](InterfaceSettings& s, int v) { s.ComParity = quint8(v); }},
        {"data-bits",
         "CboBitLen",
         {QStringLiteral(" 7 buts"), QStringLiteral(" 8 bits")},
         {7, 8},
         [](InterfaceSettings& s, int v) { s.ComBitLength = quint8(v); }},
        {"stop-bits",
         "CboStopBit",
         {QStringLiteral(" 1 bit"), QStringLiteral(" 2 bits")},
         {1, 2},
         [](InterfaceSettings& s, int v) { s.ComStopBit = quint8(v); }},
        {"flow",
         "CboProtocol",
         {QStringLiteral(" DTR/DSR"), QStringLiteral(" XON/XOFF")},
         {0, 1},
         [](InterfaceSettings& s, int v) { s.ComFlow = quint8(v); }},
    };
    return settings;
}
