#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

struct InterfaceSettings;

// One way to set up the serial line, in the units of the interface settings.
struct SerialLine {
    qint16 ComBaud = 192;    // hundreds of bit/s
    quint8 ComParity = 0;    // 0 none, 1 odd, 2 even
    quint8 ComBitLength = 8; // 7, 8
    quint8 ComStopBit = 1;   // 1, 2
    quint8 ComFlow = 0;      // 0 DTR/DSR, 1 XON/XOFF
    bool operator==(const SerialLine&) const = default;
};

// The printer's settings as it leaves the factory: 19200 bit/s, 8 data bits, no parity, 1 stop bit, DTR/DSR.
constexpr SerialLine FactorySerialLine{};

SerialLine SerialLineOf(const InterfaceSettings& settings);
void ApplySerialLine(InterfaceSettings& settings, const SerialLine& line);
// "9600,E,7,1 XON/XOFF"
QString SerialLineText(const SerialLine& line);

// Every line setting the printer's own Baud rate, Data length, Parity, Stop bit and Protocol items allow
// (120), each once: `own` first, then the factory settings, then the rest from the most common frame and
// speed down.
QList<SerialLine> SerialSearchOrder(const SerialLine& own);
