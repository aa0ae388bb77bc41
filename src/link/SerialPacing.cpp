#include "link/SerialPacing.h"

#include "base/InterfaceSettings.h"

#include <algorithm>

QString SerialSettingsText(const InterfaceSettings& s) {
    return QString::number(s.ComBaud) + QStringLiteral("00,") + QStringLiteral("NOE").mid(s.ComParity, 1) +
           QLatin1Char(',') + QString::number(s.ComBitLength) + QLatin1Char(',') + QString::number(s.ComStopBit);
}

std::chrono::nanoseconds CharacterTime(const InterfaceSettings& s) {
    const int bits = 1 + (s.ComBitLength == 7 ? 7 : 8) + (s.ComParity == 1 || s.ComParity == 2 ? 1 : 0) +
                     (s.ComStopBit == 2 ? 2 : 1);
    return std::chrono::nanoseconds(qint64(bits) * 1000000000 / (qMax(1, int(s.ComBaud)) * 100));
}

// A queued byte leaves the line no sooner than one character time after the one before it: looking
// sooner only costs the CPU, looking later leaves the line idle. A queue still full by then is held by
// the printer, which takes milliseconds or more to let go.
BusyLooks SerialQueueLooks(const InterfaceSettings& s) {
    const std::chrono::nanoseconds character = CharacterTime(s);
    return {0, {character, std::max<std::chrono::nanoseconds>(character, std::chrono::milliseconds(1))}};
}
