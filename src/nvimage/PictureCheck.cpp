#include "nvimage/PictureCheck.h"

#include <QByteArray>
#include <climits>
#include <cstring>
#include <optional>

namespace {

// In English; the message that shows them translates them (context "Picture").
const QString Incomplete = QStringLiteral(
    QT_TRANSLATE_NOOP("Picture", "the picture is incomplete: the file ends before its image data does."));
const QString TooLarge =
    QStringLiteral(QT_TRANSLATE_NOOP("Picture", "the picture is too large to decode; make it smaller first."));

// Reads a device front to back in blocks, so a walk over a large file costs one block of memory.
class ByteReader {
public:
    explicit ByteReader(QIODevice& device) : m_device(device), m_size(device.size()) { m_device.seek(0); }

    qint64 pos() const { return m_base + m_at; }
    qint64 left() const { return m_size - pos(); }
    // The next byte, or nothing at the end of the file.
    std::optional<quint8> get() {
        if (m_at == m_block.size() && !fill())
            return std::nullopt;
        return quint8(m_block[m_at++]);
    }
    // A big-endian (or little-endian) number of the given width; nothing when the file ends first.
    std::optional<quint32> number(int bytes, bool bigEndian) {
        quint32 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const std::optional<quint8> byte = get();
            if (!byte)
                return std::nullopt;
            value = bigEndian ? value << 8 | *byte : value | quint32(*byte) << (8 * i);
        }
        return value;
    }
    // False when fewer than count bytes are left.
    bool skip(qint64 count) {
        if (count < 0 || count > left())
            return false;
        const qint64 target = pos() + count;
        if (target <= m_base + m_block.size()) {
            m_at = target - m_base;
        } else {
            m_device.seek(target);
            m_base = target;
            m_block.clear();
            m_at = 0;
        }
        return true;
    }
    // Moves to the next 0xFF byte and takes it; false at the end of the file.
    bool findFF() {
        for (;;) {
            if (m_at == m_block.size() && !fill())
                return false;
            const char* from = m_block.constData() + m_at;
            const void* hit = std::memchr(from, 0xFF, size_t(m_block.size() - m_at));
            if (hit) {
                m_at += static_cast<const char*>(hit) - from + 1;
                return true;
            }
            m_at = m_block.size();
        }
    }

private:
    bool fill() {
        m_base += m_block.size();
        m_block = m_device.read(64 * 1024);
        m_at = 0;
        return !m_block.isEmpty();
    }

    QIODevice& m_device;
    qint64 m_size;
    qint64 m_base = 0;
    QByteArray m_block;
    qsizetype m_at = 0;
};

// Chunks of length, type, data and CRC up to IEND. libpng allocates a chunk's declared length before
// it reads it, so a 2^31 length in a 54-byte file costs gigabytes unless it is refused here.
QString pngFault(ByteReader& in) {
    in.skip(8);
    for (;;) {
        const std::optional<quint32> length = in.number(4, true);
        const std::optional<quint32> type = in.number(4, true);
        if (!length || !type || qint64(*length) + 4 > in.left())
            return Incomplete;
        if (*type == 0x49454E44) // IEND
            return {};
        in.skip(qint64(*length) + 4);
    }
}

bool isStartOfFrame(quint8 marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The next marker, or -1 when the file ends first. Bytes before an 0xFF are passed over, as the decoder
// does with stray bytes where a marker belongs; fill bytes are skipped; 0xFF 0x00 is a stuffed byte, and
// in entropy-coded data so is a restart marker.
int nextMarker(ByteReader& in, bool entropyCoded) {
    for (;;) {
        if (!in.findFF())
            return -1;
        std::optional<quint8> next = in.get();
        while (next && *next == 0xFF)
            next = in.get();
        if (!next)
            return -1;
        if (*next != 0x00 && !(entropyCoded && *next >= 0xD0 && *next <= 0xD7))
            return *next;
    }
}

// Segments up to EOI, the entropy-coded data after each SOS scanned for the next marker. A
// progressive picture, or one whose first scan leaves out a component, is decoded through buffers of
// coefficients for the whole picture: about two bytes per sample, whatever size it is scaled to.
QString jpegFault(ByteReader& in) {
    in.skip(2);
    bool wholeImageBuffers = false;
    qint64 coefficientBytes = 0;
    int components = 0;
    for (int m = nextMarker(in, false); m >= 0; m = nextMarker(in, m == 0xDA)) {
        if (m == 0xD9)
            return wholeImageBuffers && coefficientBytes > MaxDecodeBytes ? TooLarge : QString();
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7))
            continue;
        const std::optional<quint32> length = in.number(2, true);
        if (!length || *length < 2 || *length - 2 > in.left())
            return Incomplete;
        const qint64 end = in.pos() + *length - 2;
        if (isStartOfFrame(quint8(m)) && *length >= 8) {
            in.skip(1);
            const quint32 height = in.number(2, true).value_or(0);
            const quint32 width = in.number(2, true).value_or(0);
            components = in.get().value_or(0);
            int hMax = 1;
            int vMax = 1;
            int factors[256][2] = {};
            // Each component: its id, its sampling factors (horizontal, vertical) and its table.
            for (int i = 0; i < components && in.pos() + 3 <= end; ++i) {
                in.skip(1);
                const quint8 sampling = in.get().value_or(0x11);
                in.skip(1);
                factors[i][0] = qMax(1, sampling >> 4);
                factors[i][1] = qMax(1, sampling & 0x0F);
                hMax = qMax(hMax, factors[i][0]);
                vMax = qMax(vMax, factors[i][1]);
            }
            for (int i = 0; i < components; ++i) {
                const qint64 blocksWide = (qint64(width) * factors[i][0] + 8 * hMax - 1) / (8 * hMax) + hMax;
                const qint64 blocksHigh = (qint64(height) * factors[i][1] + 8 * vMax - 1) / (8 * vMax) + vMax;
                coefficientBytes += blocksWide * blocksHigh * 128;
            }
            if (m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE)
                wholeImageBuffers = true;
        } else if (m == 0xDA && *length >= 3) {
            if (const int inScan = in.get().value_or(0); inScan < components)
                wholeImageBuffers = true;
        }
        in.skip(end - in.pos());
    }
    return Incomplete;
}

// Data sub-blocks: a length byte and that many bytes, up to a length of 0.
bool skipSubBlocks(ByteReader& in) {
    for (;;) {
        const std::optional<quint8> length = in.get();
        if (!length || !in.skip(*length))
            return false;
        if (*length == 0)
            return true;
    }
}

// Blocks up to the end of the first image's data, which is all the decoder shows.
QString gifFault(ByteReader& in) {
    in.skip(10);
    const std::optional<quint8> flags = in.get();
    if (!flags || !in.skip(2))
        return Incomplete;
    if ((*flags & 0x80) && !in.skip(3 << ((*flags & 7) + 1)))
        return Incomplete;
    for (;;) {
        const std::optional<quint8> block = in.get();
        if (!block)
            return Incomplete;
        if (*block == 0x21) { // extension
            if (!in.skip(1) || !skipSubBlocks(in))
                return Incomplete;
        } else if (*block == 0x2C) { // image
            if (!in.skip(8))
                return Incomplete;
            const std::optional<quint8> imageFlags = in.get();
            if (!imageFlags || ((*imageFlags & 0x80) && !in.skip(3 << ((*imageFlags & 7) + 1))) || !in.skip(1) ||
                !skipSubBlocks(in))
                return Incomplete;
            return {};
        } else {
            return {}; // the trailer, or no block at all: the decoder says what is wrong
        }
    }
}

// Run-length coded pixels up to the end-of-bitmap code (0, 1).
QString bmpRleFault(ByteReader& in, bool fourBit) {
    for (;;) {
        const std::optional<quint8> count = in.get();
        const std::optional<quint8> code = in.get();
        if (!count || !code)
            return Incomplete;
        if (*count > 0 || *code == 0)
            continue;
        if (*code == 1)
            return {};
        // A delta is two bytes; absolute pixels are padded to an even number of bytes.
        const int bytes = *code == 2 ? 2 : ((fourBit ? (*code + 1) / 2 : *code) + 1) / 2 * 2;
        if (!in.skip(bytes))
            return Incomplete;
    }
}

// Uncompressed rows are padded to four bytes and must all be in the file (the last one's padding aside); run-length
// coded ones must reach their end code.
QString bmpFault(ByteReader& in) {
    in.skip(10);
    const qint64 dataOffset = in.number(4, false).value_or(0);
    const std::optional<quint32> headerSize = in.number(4, false);
    if (!headerSize)
        return Incomplete;
    qint64 width = 0;
    qint64 height = 0;
    quint32 bits = 0;
    quint32 compression = 0;
    if (*headerSize == 12) {
        width = in.number(2, false).value_or(0);
        height = in.number(2, false).value_or(0);
        in.skip(2);
        bits = in.number(2, false).value_or(0);
    } else if (*headerSize >= 40) {
        width = qint32(in.number(4, false).value_or(0));
        height = qAbs(qint64(qint32(in.number(4, false).value_or(0))));
        in.skip(2);
        bits = in.number(2, false).value_or(0);
        compression = in.number(4, false).value_or(0);
    } else {
        return {};
    }
    if (width <= 0 || dataOffset <= 0 || bits == 0 || bits > 32)
        return {};
    if (compression == 0 || compression == 3) { // RGB, BITFIELDS
        const qint64 stride = (width * bits + 31) / 32 * 4;
        const qint64 lastRow = (width * bits + 7) / 8; // its padding may be left out
        const qint64 dataBytes = in.pos() + in.left() - dataOffset;
        if (height == 0)
            return {};
        return dataBytes < lastRow || height - 1 > (dataBytes - lastRow) / stride ? Incomplete : QString();
    }
    if ((compression == 1 || compression == 2) && in.skip(dataOffset - in.pos()))
        return bmpRleFault(in, compression == 2);
    return compression == 1 || compression == 2 ? Incomplete : QString();
}

// The directory's entries must point inside the file.
QString icoFault(ByteReader& in) {
    in.skip(4);
    const quint32 count = in.number(2, false).value_or(0);
    const qint64 fileSize = in.pos() + in.left();
    for (quint32 i = 0; i < count; ++i) {
        if (!in.skip(8))
            return Incomplete;
        const std::optional<quint32> bytes = in.number(4, false);
        const std::optional<quint32> offset = in.number(4, false);
        if (!bytes || !offset || qint64(*offset) + *bytes > fileSize)
            return Incomplete;
    }
    return {};
}

} // namespace

QString PictureFault(QIODevice& device) {
    const QByteArray head = device.peek(8);
    ByteReader in(device);
    QString fault;
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        fault = pngFault(in);
    else if (head.startsWith("\xFF\xD8"))
        fault = jpegFault(in);
    else if (head.startsWith("GIF8"))
        fault = gifFault(in);
    else if (head.startsWith("BM"))
        fault = bmpFault(in);
    else if (head.startsWith(QByteArray("\0\0\1\0", 4)) || head.startsWith(QByteArray("\0\0\2\0", 4)))
        fault = icoFault(in);
    device.seek(0);
    return fault;
}

namespace {

quint32 littleEndian(const QByteArray& bytes, int at, int width) {
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

quint32 bigEndian(const QByteArray& bytes, int at) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// The size of the picture an icon entry points at: a PNG, or a BMP without its file header whose height
// counts the mask too.
QSize iconEntrySize(QIODevice& device, quint32 offset) {
    if (!device.seek(offset))
        return {};
    const QByteArray head = device.read(24);
    if (head.size() < 24)
        return {};
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QSize(int(qMin<quint32>(bigEndian(head, 16), INT_MAX)),
                     int(qMin<quint32>(bigEndian(head, 20), INT_MAX)));
    const qint32 width = qint32(littleEndian(head, 4, 4));
    const qint64 height = qAbs(qint64(qint32(littleEndian(head, 8, 4)))) / 2;
    return QSize(qMax(width, 0), int(qMin<qint64>(height, INT_MAX)));
}

// The largest picture of an icon's directory.
QSize iconSize(QIODevice& device) {
    const QByteArray directory = device.read(6);
    const int count = directory.size() == 6 ? int(littleEndian(directory, 4, 2)) : 0;
    const QByteArray entries = device.read(qint64(count) * 16);
    QSize largest;
    for (int i = 0; i + 16 <= entries.size(); i += 16) {
        const QSize size = iconEntrySize(device, littleEndian(entries, i + 12, 4));
        if (qint64(size.width()) * size.height() > qint64(largest.width()) * largest.height())
            largest = size;
    }
    return largest;
}

// Width, height and the highest sample of a PNM header: numbers apart by blanks, # comments to the line end.
std::optional<DecodeSize> deepPnm(const QByteArray& head) {
    QList<qint64> numbers;
    qsizetype at = 2;
    while (numbers.size() < 3 && at < head.size()) {
        const char c = head[at];
        if (c == '#') {
            while (at < head.size() && head[at] != '\n' && head[at] != '\r')
                ++at;
        } else if (c >= '0' && c <= '9') {
            qint64 n = 0;
            while (at < head.size() && head[at] >= '0' && head[at] <= '9' && n < INT_MAX)
                n = n * 10 + (head[at++] - '0');
            numbers << n;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++at;
        } else {
            return std::nullopt;
        }
    }
    if (numbers.size() < 3 || numbers[2] <= 255)
        return std::nullopt;
    return DecodeSize{QSize(int(qMin<qint64>(numbers[0], INT_MAX)), int(qMin<qint64>(numbers[1], INT_MAX))), 8};
}

} // namespace

std::optional<DecodeSize> HiddenDecodeSize(QIODevice& device) {
    const QByteArray head = device.peek(1024);
    std::optional<DecodeSize> hidden;
    if (head.startsWith("GIF8") && head.size() >= 10) {
        hidden = DecodeSize{QSize(int(littleEndian(head, 6, 2)), int(littleEndian(head, 8, 2))), 4};
    } else if (head.startsWith(QByteArray("\0\0\1\0", 4)) || head.startsWith(QByteArray("\0\0\2\0", 4))) {
        hidden = DecodeSize{iconSize(device), 4};
    } else if (head.size() >= 2 && head[0] == 'P' &&
               (head[1] == '2' || head[1] == '3' || head[1] == '5' || head[1] == '6')) {
        hidden = deepPnm(head);
    }
    device.seek(0);
    return hidden;
}
