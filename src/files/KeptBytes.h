#pragma once

#include <QByteArray>
#include <QString>

// Text of the settings and command data files. UTF-8 is decoded as usual; each byte that is not part
// of valid UTF-8 becomes the lone surrogate U+DC80 + byte, which decoded text never holds, so that
// encoding gives back the very same bytes (a device path in another encoding survives a rewrite).
QString DecodeKeepingBytes(const QByteArray& bytes);
QByteArray EncodeKeepingBytes(const QString& text);
