/*
 * Converts between bytes, text and the hexadecimal text that commands and replies are written in.
 */
#include "link/HexText.h"

// A pair that is not hexadecimal becomes a zero byte rather than an error, so the result keeps one
// byte for each pair.
QByteArray HexToBytes(const QString& hexCommand) {
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < hexCommand.size(); i += 2)
        bytes.append(char(hexCommand.mid(i, 2).toUInt(nullptr, 16)));
    return bytes;
}

QString BytesToHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString TextToHex(const QString& text) {
    return BytesToHex(text.toLatin1());
}

// "313233" holds the digits 1, 2 and 3 and gives 123; empty text gives 0.
int HexDigitsToNumber(const QString& hexText) {
    // Nine digits always fit a signed 32-bit value; more are no item's.
    constexpr qsizetype MaxDigits = 9;
    if (hexText.size() / 2 > MaxDigits)
        return 255;
    int value = 0;
    bool bad = false;
    for (qsizetype i = 0; i + 1 < hexText.size(); i += 2) {
        const QString pair = hexText.mid(i, 2);
        value *= 10;
        if (pair.size() == 2 && pair[0] == QLatin1Char('3') && pair[1] >= QLatin1Char('0') &&
            pair[1] <= QLatin1Char('9'))
            value += pair[1].unicode() - '0';
        else
            bad = true;
    }
    return bad ? 255 : value;
}
