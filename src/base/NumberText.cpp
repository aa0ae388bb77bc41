/*
 * Converts between numbers and decimal text, reading only the number a text starts with and
 * ignoring what follows it. LeadingInt32 chains the others: scan, round, then check the range.
 */
#include "base/NumberText.h"

#include <cmath>
#include <limits>

QString NumberText(qint64 n) {
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

double LeadingNumber(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    // isDigit also accepts digits of other scripts; the test below 128 keeps to ASCII.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    int end = i;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        int expDigits = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++expDigits;
        }
        // An exponent counts only with digits of its own: "12e+" gives 12, "1.5e3x" gives 1500.
        if (expDigits > 0)
            end = j;
    }
    return text.mid(start, end - start).toDouble();
}

double RoundHalfEven(double v) {
    return std::nearbyint(v); // the default rounding mode is to nearest, ties to even
}

std::optional<qint32> LeadingInt32(const QString& text) {
    const double r = RoundHalfEven(LeadingNumber(text));
    // Checked before the cast, since converting an out-of-range double is undefined: 2147483647.5
    // rounds to 2147483648 and gives nothing.
    if (!(r >= std::numeric_limits<qint32>::min() && r <= std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}
