#include "printer/Commands.h"

#include "link/IFCommon.h"

namespace Commands {

QString SetItemData(int code, qint32 value) {
    return QStringLiteral("%1,%2").arg(code, 4, 10, QLatin1Char('0')).arg(value);
}

QString SetItem(int code, qint32 value) {
    const QString data = SetItemData(code, value);
    return QStringLiteral("1D7E530") + QString::number(data.size(), 16).toUpper() + QStringLiteral("00") +
           TextToHex(data);
}

QString ReadItem(int code) {
    return QStringLiteral("1D7E520400") + TextToHex(QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0')));
}

QString TestPrint(int entry, int commandType) {
    const bool escPos = commandType == 0;
    switch (entry) {
    case 0:
        return QStringLiteral("1D284102000102");
    case 1:
        return QStringLiteral("0A").repeated(10);
    case 2: {
        QString cut;
        if (commandType == 0)
            cut = QStringLiteral("1D5601");
        else if (commandType == 1)
            cut = QStringLiteral("1B6401");
        else if (commandType == 2 || commandType == 3)
            cut = QStringLiteral("1B5001");
        return QStringLiteral("0A").repeated(5) + cut;
    }
    case 3:
        return escPos ? QStringLiteral("1B700032C8") : QStringLiteral("07");
    case 4:
        return escPos ? QStringLiteral("1B700132C8") : QStringLiteral("1A");
    case 5:
        return escPos ? QStringLiteral("1B1E") : QStringLiteral("1E");
    case 6: {
        QString chart;
        for (int v = 0x20; v <= 0xFE; ++v)
            chart += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
        return chart + QStringLiteral("0A0A0A");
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
