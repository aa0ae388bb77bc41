/*
 * Moves the five line fields between the interface settings and a SerialLine, writes them as text,
 * and builds the list of settings a search tries. The list relies on SerialLine's equality to keep
 * duplicates out.
 */
#include "link/SerialLine.h"

#include "base/InterfaceSettings.h"

SerialLine SerialLineOf(const InterfaceSettings& s) {
    return {s.ComBaud, s.ComParity, s.ComBitLength, s.ComStopBit, s.ComFlow};
}

void ApplySerialLine(InterfaceSettings& s, const SerialLine& line) {
    s.ComBaud = line.ComBaud;
    s.ComParity = line.ComParity;
    s.ComBitLength = line.ComBitLength;
    s.ComStopBit = line.ComStopBit;
    s.ComFlow = line.ComFlow;
}

QString SerialLineText(const SerialLine& line) {
    // The parity value is an index into the letters: 0 gives N, 1 gives O, 2 gives E.
    return QStringLiteral("%1,%2,%3,%4 %5")
        .arg(line.ComBaud * 100)
        .arg(QStringLiteral("NOE").mid(line.ComParity, 1))
        .arg(line.ComBitLength)
        .arg(line.ComStopBit)
        .arg(line.ComFlow == 1 ? QStringLiteral("XON/XOFF") : QStringLiteral("DTR/DSR"));
}

QList<SerialLine> SerialSearchOrder(const SerialLine& own) {
    // Frames as data bits, parity and stop bits, the usual ones first: 8N1 far ahead, then the 7-bit
    // frames with parity that older point-of-sale systems use.
    struct Frame {
        quint8 bits, parity, stop;
    };
    static constexpr Frame frames[] = {{8, 0, 1}, {7, 2, 1}, {8, 2, 1}, {7, 1, 1}, {8, 1, 1}, {8, 0, 2},
                                       {7, 2, 2}, {8, 2, 2}, {7, 1, 2}, {8, 1, 2}, {7, 0, 1}, {7, 0, 2}};
    static constexpr qint16 bauds[] = {96, 192, 48, 24, 12};
    QList<SerialLine> order{own};
    if (!order.contains(FactorySerialLine))
        order << FactorySerialLine;
    // Flow is the outermost loop, so all 60 DTR/DSR combinations come before the XON/XOFF ones,
    // and each frame is tried at every speed before the next frame. The factory line, 19200 8N1,
    // is skipped here because it is already in the list.
    for (const quint8 flow : {quint8(0), quint8(1)})
        for (const Frame& frame : frames)
            for (const qint16 baud : bauds)
                if (const SerialLine line{baud, frame.parity, frame.bits, frame.stop, flow}; !order.contains(line))
                    order << line;
    return order;
}
