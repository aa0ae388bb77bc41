#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a command held as hexadecimal text: pairs from the start, an odd last character ignored.
QByteArray HexToBytes(const QString& hexCommand);
// Upper-case hexadecimal pairs, as the log shows bytes.
QString BytesToHex(const QByteArray& bytes);
// Each character's single-byte code as two upper-case hexadecimal digits.
QString TextToHex(const QString& text);
// Hexadecimal pairs of ASCII decimal digits to their number; 255 when a pair is no digit or when there
// are more digits than a value of an item can have.
int HexDigitsToNumber(const QString& hexText);
