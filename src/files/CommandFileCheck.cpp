/*
 * Finds the lines of a command data file that loading would pass over and words a reason for each.
 * CheckCommandFile() numbers the lines and hands those within the reading limit to lineProblem(),
 * which tries a line with ParseCommandKey() and looks into the catalogue only after that refused
 * it, to tell an unknown key from a bad value. An empty list can also mean that the file could not
 * be opened.
 */
#include "files/CommandFileCheck.h"

#include "base/RegularFile.h"
#include "customization/CustomizationItem.h"
#include "files/SettingsFile.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// Reading looks at this many lines after the header.
constexpr int LinesRead = 90;
constexpr qint64 MaxCheckedBytes = 1024 * 1024;

// Expects the key in upper case, since only the catalogue's key is converted. A leading CMD is
// dropped unless it is the whole key.
const CustomizationItem* itemOfKey(QString key) {
    if (key.size() > 3 && key.startsWith(QLatin1String("CMD")))
        key.remove(0, 3);
    for (const CustomizationItem& item : Catalogue())
        if (item.key[0] != '\0' && key == QString::fromLatin1(item.key).toUpper())
            return &item;
    return nullptr;
}

// The stored numbers and the shown forms reading takes: "0 to 10, or CP437, Katakana, ..., WPC1252".
QString acceptedText(const CustomizationItem& item) {
    // Negative positions are stored as 65536 plus the value, so -1 is 65535 and -35 is 65501.
    if (item.code == ItemCode::CutPosition)
        return QStringLiteral("0 to %1 or %2 to 65535, or -%1 to -1").arg(MaxCutPosition).arg(65536 - MaxCutPosition);
    const QString numbers =
        item.acceptedMax == 1 ? QStringLiteral("0 or 1") : QStringLiteral("0 to %1").arg(item.acceptedMax);
    if (!item.isList())
        return numbers;
    QStringList shown;
    // Entries past acceptedMax are left out, as naming them would offer a value that is refused.
    for (qsizetype i = 0; i < item.entries.size() && i <= item.acceptedMax; ++i)
        shown << item.entries.at(i).trimmed();
    return numbers + QStringLiteral(", or ") + shown.join(QStringLiteral(", "));
}

// What is wrong with one of the lines that are read, or an empty text.
QString lineProblem(const QString& line) {
    const std::optional<SettingLine> setting = SplitSettingLine(line);
    if (!setting) {
        const QString text = line.trimmed();
        return text.isEmpty() || text.startsWith(QLatin1Char('<')) ? QString()
                                                                   : QStringLiteral("no Key=value line, ignored");
    }
    if (ParseCommandKey(setting->key, setting->value) != 0)
        return {};
    const CustomizationItem* item = itemOfKey(setting->key);
    if (!item)
        return QStringLiteral("unknown key ") + setting->key + QStringLiteral(", ignored");
    return QStringLiteral("value ") + setting->rawValue + QStringLiteral(" of ") + QString::fromLatin1(item->key) +
           QStringLiteral(" is out of range (") + acceptedText(*item) + QStringLiteral("), ignored");
}

} // namespace

QList<FileProblem> CheckCommandFile(const QString& path) {
    QFile file(path);
    if (!OpenRegularFile(file).isEmpty())
        return {};
    // Lines end at CR LF, LF or CR, as reading takes them.
    const QStringList lines =
        QString::fromLatin1(file.read(MaxCheckedBytes)).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    QList<FileProblem> problems;
    int more = 0;
    int firstMore = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        QString text;
        if (i <= LinesRead)
            text = lineProblem(lines[i]);
        else if (!lines[i].trimmed().isEmpty())
            text = QStringLiteral("past the %1 lines read after the header, ignored").arg(LinesRead);
        if (text.isEmpty())
            continue;
        // The last place is kept for the summary: of 60 problems 49 are listed, and the fiftieth
        // entry says 11 more, with the line of the first of them.
        if (problems.size() < MaxFileProblems - 1)
            problems.append({number, text});
        else if (more++ == 0)
            firstMore = number;
    }
    if (more > 0)
        problems.append({firstMore, more == 1 ? QStringLiteral("one more line ignored")
                                              : QStringLiteral("%1 more lines ignored, from here on").arg(more)});
    return problems;
}
