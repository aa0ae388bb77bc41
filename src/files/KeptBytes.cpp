/*
 * Converts between bytes and text so that decoding and then encoding loses nothing, even where the
 * bytes are not UTF-8. Both directions copy whole runs of ordinary text with Qt's converter and
 * treat only the stray bytes one at a time.
 */
#include "files/KeptBytes.h"

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at bytes[i], or 0 when the byte there does not begin one.
qsizetype validSequenceLength(const QByteArray& bytes, qsizetype i) {
    const auto byte = [&](qsizetype k) { return quint8(bytes[k]); };
    const quint8 lead = byte(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    quint32 code = 0;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data counts as invalid.
    if (bytes.size() - i < length)
        return 0;
    for (qsizetype k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    // Without this test the bytes ED B2 80 would give U+DC80, the escape of the single byte 80,
    // and come back as one byte instead of three.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

bool isEscapedByte(const QString& text, qsizetype i) {
    const char16_t c = text[i].unicode();
    // A low surrogate after a high one is half of an ordinary character beyond U+FFFF and must go
    // through toUtf8 with its partner.
    const bool afterHighSurrogate = i > 0 && text[i - 1].isHighSurrogate();
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF && !afterHighSurrogate;
}

} // namespace

QString DecodeKeepingBytes(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype validFrom = 0;
    qsizetype i = 0;
    const auto flushValid = [&] { text += QString::fromUtf8(bytes.constData() + validFrom, i - validFrom); };
    while (i < bytes.size()) {
        const qsizetype length = validSequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        flushValid();
        // The byte E9 becomes U+DCE9.
        text += QChar(char16_t(EscapeBase + quint8(bytes[i])));
        validFrom = ++i;
    }
    flushValid();
    return text;
}

QByteArray EncodeKeepingBytes(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isEscapedByte(text, i))
            continue;
        // The run before the escape is encoded first, which keeps the bytes in order.
        bytes += text.mid(plainFrom, i - plainFrom).toUtf8();
        bytes += char(text[i].unicode() - EscapeBase);
        plainFrom = i + 1;
    }
    bytes += text.mid(plainFrom).toUtf8();
    return bytes;
}
