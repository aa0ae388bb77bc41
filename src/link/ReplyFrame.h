#pragma once

#include <QByteArrayView>
#include <functional>

// What one whole reply to a request looks like, so the port layer can tell a reply from a part of one
// and from more than one. Given the bytes received, it returns the length of the complete reply at
// their start, 0 while that reply is not complete yet, or -1 when the first byte cannot begin one.
using ReplyFrame = std::function<qsizetype(QByteArrayView bytes)>;
