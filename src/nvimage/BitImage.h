#pragma once

#include "nvimage/NvbImage.h"

#include <QImage>
#include <QString>

// How the colours of the edit area become dots. The blue test is the default, as it suits drawn logos;
// the others are offered for photographs.
enum class Conversion { Blue, Threshold, FloydSteinberg, Atkinson };
struct ConversionChoice {
    Conversion method = Conversion::Blue;
    int level = 128; // Threshold: a dot prints when its luminance is below this
};

// The blue test: colour value red + 256 × green + 65536 × blue below 0x800000, so only blue decides.
inline bool DotIsSet(QRgb rgb) {
    return qBlue(rgb) < 128;
}

// The edit area's W × H dots as a bit image; dots outside the picture are background.
NvbImage ToNvbImage(const QImage& picture, int xb, int yb, const ConversionChoice& choice = {});
// Black dots on white, one pixel per dot.
QImage ToPicture(const NvbImage& image);

// "blue", "threshold=N", "floyd", "atkinson"; false when the text names none of them.
bool ParseConversion(const QString& text, ConversionChoice& choice);

// The size list index for a picture side: rounded up to 8 dots, capped at the largest size.
inline int SizeIndex(int pixels, int maxDots) {
    return (qMin(pixels, maxDots) + 7) / 8 - 1;
}
