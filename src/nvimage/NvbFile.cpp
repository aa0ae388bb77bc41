#include "nvimage/NvbFile.h"

#include "base/RegularFile.h"
#include "base/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr char Tag[] = "VRK740TL";
// The largest well-formed file is about 49 KB; nothing longer is read into memory.
constexpr qint64 ReadLimit = 1 << 20;

// Indexed by month - 1, so the date to be written must be a valid one: an invalid QDate has month
// 0.
const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QByteArray hexByte(int value) {
    return QByteArray::number(value, 16).toUpper().rightJustified(2, '0');
}

// Lines end at CR LF, LF or CR; the last one need not end at all.
QList<QByteArray> splitLines(const QByteArray& text) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines << text.mid(start, i - start);
        // CR LF is one ending. Without this step the LF would add an empty line after each real
        // one and shift the column lines off their index.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Text that ends with a line end gets no empty last line; blank lines in between are kept as
    // empty entries.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A two-character field read leniently: up to the first non-digit; missing or no digit at all is 0.
int lenientHex(const QByteArray& line, qsizetype at) {
    // "1G" gives 1, "G1" gives 0 and a lone "3" at the end of the line gives 3.
    int value = 0;
    for (qsizetype i = at; i < at + 2 && i < line.size(); ++i) {
        const int digit = hexDigit(line[i]);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

// True for empty text too, so callers compare the length as well.
bool allHex(const QByteArray& text) {
    for (char c : text)
        if (hexDigit(c) < 0)
            return false;
    return true;
}

struct FileText {
    QByteArray text;
    QString error;
};

// Returns at most limit bytes. Callers tell failure by a non-empty error, since an empty file
// gives empty text without one.
FileText readFile(const QString& path, qint64 limit) {
    QFile file(path);
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, QStringLiteral("%1: no such file").arg(info.fileName())};
    if (const QString reason = OpenRegularFile(file); !reason.isEmpty())
        return {{}, QStringLiteral("%1: %2").arg(info.fileName(), reason)};
    const QByteArray text = file.read(limit);
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    return {text, {}};
}

} // namespace

QByteArray NvbFileText(const NvbImage& image, const QDateTime& saved) {
    QByteArray text;
    text.reserve(64 + qsizetype(image.width()) * (image.yb * 2 + 2));
    const QDate date = saved.date();
    const QTime time = saved.time();
    text += Tag;
    text += "  ";
    text += Months[date.month() - 1];
    text += '.' + QByteArray::number(date.day()).rightJustified(2, '0') + '.' +
            QByteArray::number(date.year()).rightJustified(4, '0') + "  " +
            QByteArray::number(time.hour()).rightJustified(2, '0') + ':' +
            QByteArray::number(time.minute()).rightJustified(2, '0') + "\r\n";
    text += hexByte(image.xb) + hexByte(image.yb) + "\r\n";
    // Two digits per byte put column x at digit x * yb * 2: with yb 3, column 2 starts at digit
    // 12.
    const QByteArray columns = image.data.toHex().toUpper();
    for (int x = 0; x < image.width(); ++x) {
        text += columns.mid(qsizetype(x) * image.yb * 2, image.yb * 2);
        text += "\r\n";
    }
    return text;
}

QString SaveNvbFile(const QString& path, const NvbImage& image, const QDateTime& saved) {
    return WriteWholeFile(path, NvbFileText(image, saved));
}

NvbViewResult ReadNvbForView(const QString& path) {
    const FileText file = readFile(path, ReadLimit);
    if (!file.error.isEmpty())
        return {NvbViewResult::Status::Failed, {}, file.error};
    const QList<QByteArray> lines = splitLines(file.text);
    // 99 is above both limits, so a file without the tag or with a size line of another length
    // ends as NotBitImage below.
    int xb = 99;
    int yb = 99;
    if (!lines.isEmpty() && lines[0].startsWith(Tag) && lines.size() > 1 && lines[1].size() == 4) {
        xb = lenientHex(lines[1], 0);
        yb = lenientHex(lines[1], 2);
    }
    // A size of 0 would be an image without dots, which the printer cannot take: not bit image data either.
    if (xb > MaxWidthBytes || yb > MaxHeightBytes || xb == 0 || yb == 0)
        return {NvbViewResult::Status::NotBitImage, {}, {}};
    NvbImage image = NvbImage::blank(xb, yb);
    // Only missing lines fail here, blank ones count as columns and extra ones are ignored. An xb
    // of 1 needs 10 lines: tag, size and 8 columns.
    if (lines.size() < 2 + image.width())
        return {NvbViewResult::Status::Failed, {}, QStringLiteral("Input past end of file")};
    for (int x = 0; x < image.width(); ++x) {
        const QByteArray& line = lines[2 + x];
        for (int j = 0; j < yb; ++j)
            image.data[qsizetype(x) * yb + j] = char(lenientHex(line, 2 * j));
    }
    return {NvbViewResult::Status::Shown, image, {}};
}

NvbDataResult ReadNvbForRegistration(const QString& path) {
    // One byte beyond the limit is asked for, so that a longer file shows by its size instead of
    // passing as one cut off at the limit.
    const FileText file = readFile(path, ReadLimit + 1);
    if (!file.error.isEmpty())
        return {{}, file.error};
    const QString name = QFileInfo(path).fileName();
    auto damaged = [&](const QString& what) { return NvbDataResult{{}, name + QStringLiteral(": ") + what}; };
    if (file.text.size() > ReadLimit)
        return damaged(QStringLiteral("the file is too large for bit image data"));
    QList<QByteArray> lines = splitLines(file.text);
    if (lines.isEmpty() || !lines[0].startsWith(Tag))
        return damaged(QStringLiteral("the file is not bit image data"));
    if (lines.size() < 2 || lines[1].size() != 4 || !allHex(lines[1]))
        return damaged(QStringLiteral("line 2 is not a size"));
    const int xb = lines[1].left(2).toInt(nullptr, 16);
    const int yb = lines[1].right(2).toInt(nullptr, 16);
    if (xb < 1 || xb > MaxWidthBytes || yb < 1 || yb > MaxHeightBytes)
        return damaged(QStringLiteral("the size %1 is outside 0100 to 323C").arg(QString::fromLatin1(lines[1])));
    // Blank lines at the end are forgiven, but must go before the exact count below. The tag and
    // size lines always stay.
    while (lines.size() > 2 && lines.last().isEmpty())
        lines.removeLast();
    const int columns = xb * 8;
    if (lines.size() - 2 != columns)
        return damaged(QStringLiteral("%1 dot columns instead of %2").arg(lines.size() - 2).arg(columns));
    // Each size byte becomes a two-byte number, low byte first: "0A06" turns into "0A000600".
    QByteArray hex = lines[1].left(2) + "00" + lines[1].right(2) + "00";
    hex.reserve(8 + qsizetype(columns) * yb * 2);
    for (int x = 0; x < columns; ++x) {
        const QByteArray& line = lines[2 + x];
        if (line.size() != yb * 2 || !allHex(line))
            return damaged(QStringLiteral("dot column %1 is not %2 hexadecimal digits").arg(x + 1).arg(yb * 2));
        hex += line;
    }
    return {QString::fromLatin1(hex), {}};
}
