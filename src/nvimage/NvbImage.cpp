/*
 * Maps a dot to its byte and bit: with yb 2, dot (3, 10) is bit 5 of byte 7.
 */
#include "nvimage/NvbImage.h"

NvbImage NvbImage::blank(int xb, int yb) {
    return NvbImage{xb, yb, QByteArray(qsizetype(xb) * 8 * yb, '\0')};
}

bool NvbImage::dot(int x, int y) const {
    return (quint8(data[qsizetype(x) * yb + y / 8]) >> (7 - y % 8)) & 1;
}

void NvbImage::setDot(int x, int y) {
    data[qsizetype(x) * yb + y / 8] = char(quint8(data[qsizetype(x) * yb + y / 8]) | (0x80 >> (y % 8)));
}
