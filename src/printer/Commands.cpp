/*
 * Builds the bytes for setting and reading items and for test prints, and finds where a reply
 * ends. The frame functions share one convention with their callers: a positive result is the
 * length of a complete reply, 0 means it is not complete yet, and a negative one means the bytes
 * cannot begin a reply.
 */
#include "printer/Commands.h"

namespace Commands {

QString SetItemData(int code, qint32 value) {
    return QStringLiteral("%1,%2").arg(code, 4, 10, QLatin1Char('0')).arg(value);
}

QByteArray SetItem(int code, qint32 value) {
    // Code 5 with value 0 gives "0005,0", six bytes, so the length goes out as 06 00.
    const QByteArray data = SetItemData(code, value).toLatin1();
    // GS ~ S, then the length of the data as two bytes, low byte first.
    return QByteArrayLiteral("\x1D\x7E\x53") + char(data.size() & 0xFF) + char(data.size() >> 8) + data;
}

QByteArray ReadItem(int code) {
    // The length 04 00 is fixed and holds only while the code fits in four digits.
    return QByteArrayLiteral("\x1D\x7E\x52\x04\x00") +
           QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0')).toLatin1();
}

qsizetype PrinterIdReplyFrame(QByteArrayView bytes) {
    return bytes.isEmpty() ? 0 : 1;
}

qsizetype ItemReplyFrame(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return 0;
    if (bytes.front() != '\x5F')
        return -1;
    // For 5F 31 32 00 the end is at index 3 and the frame is 4 bytes; bytes after it are not
    // counted.
    const qsizetype end = bytes.indexOf('\x00');
    return end < 0 ? 0 : end + 1;
}

QByteArray TestPrint(int entry, int commandType) {
    const bool escPos = commandType == 0;
    switch (entry) {
    case 0:
        return QByteArrayLiteral("\x1D\x28\x41\x02\x00\x01\x02");
    case 1:
        return QByteArray(10, '\x0A');
    case 2: {
        // Stays empty for another type, such as -1, so only the five line feeds go out.
        QByteArray cut;
        if (commandType == 0)
            cut = QByteArrayLiteral("\x1D\x56\x01");
        else if (commandType == 1)
            cut = QByteArrayLiteral("\x1B\x64\x01");
        else if (commandType == 2 || commandType == 3)
            cut = QByteArrayLiteral("\x1B\x50\x01");
        return QByteArray(5, '\x0A') + cut;
    }
    case 3:
        return escPos ? QByteArrayLiteral("\x1B\x70\x00\x32\xC8") : QByteArrayLiteral("\x07");
    case 4:
        return escPos ? QByteArrayLiteral("\x1B\x70\x01\x32\xC8") : QByteArrayLiteral("\x1A");
    case 5:
        return escPos ? QByteArrayLiteral("\x1B\x1E") : QByteArrayLiteral("\x1E");
    case 6: {
        QByteArray chart;
        // Both ends are included, which makes 223 bytes before the line feeds.
        for (int v = 0x20; v <= 0xFE; ++v)
            chart += char(v);
        return chart + QByteArrayLiteral("\x0A\x0A\x0A");
    }
    default:
        return {};
    }
}

QString TestPrintLogText(int entry) {
    static const char* const texts[] = {"Self Printing...",   "10 lines Paper feed", "5 lines and Partial Cut...",
                                        "Open Cash Drawer-1", "Open Cash Drawer-2",  "Sounds Buzzer",
                                        "Print Characters"};
    return entry >= 0 && entry < 7 ? QString::fromLatin1(texts[entry]) : QString();
}

QString CommandTypeName(int commandType) {
    static const char* const names[] = {"ESC/POS", "STAR", "QLM1", "QLM2"};
    return commandType >= 0 && commandType < 4 ? QString::fromLatin1(names[commandType]) : QString();
}

} // namespace Commands
