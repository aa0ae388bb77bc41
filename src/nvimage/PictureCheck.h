#pragma once

#include <QIODevice>
#include <QSize>
#include <QString>
#include <optional>

// The most memory a decoder may take for one picture. A logo is at most 400 × 480 dots, so this
// still leaves a 12-megapixel photograph to be scaled down.
constexpr qint64 MaxDecodeBytes = 48 << 20;
// A picture file larger than this is no logo source.
constexpr qint64 MaxPictureFileBytes = 64 << 20;

// Walks the structure of a PNG, JPEG, GIF, BMP or icon file without decoding its pixels and says what
// is wrong with it: a part that claims more bytes than the file holds, a file that ends before its
// image data does (decoders would paint the missing part as stray dots), or a JPEG whose decoding
// needs whole-image buffers beyond MaxDecodeBytes. Empty when nothing is wrong or the format is
// another one.
QString PictureFault(QIODevice& device);

// What a decoder allocates that the reader's size beforehand does not show: a GIF's whole logical screen
// (the reader tells the first image's size), an icon's pictures at their own size (it tells the
// directory's), 64-bit pixels for a PNM file of more than 8 bits a sample. Nothing for other files.
struct DecodeSize {
    QSize size;
    int bytesPerPixel;
};
std::optional<DecodeSize> HiddenDecodeSize(QIODevice& device);
