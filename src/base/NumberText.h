#pragma once

#include <QString>
#include <optional>

// Decimal text with one leading blank when not negative: " 5", "-5".
QString NumberText(qint64 n);

// The value of the decimal number the text begins with (blanks skipped, optional sign, digits,
// optional decimal point and exponent); 0 when the text does not begin with a number.
double LeadingNumber(const QString& text);

// Nearest integer, halves to the even one.
double RoundHalfEven(double v);

// LeadingNumber rounded; nothing when it does not fit a signed 32-bit integer.
std::optional<qint32> LeadingInt32(const QString& text);
