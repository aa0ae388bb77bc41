#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

// What to do with a picture larger than the largest bit image.
enum class PictureFit {
    Scale, // down to fit, keeping its proportions
    Crop,  // keep its top-left part at natural size
};

// A picture file decoded for the edit area, transparent parts laid on white (the background).
struct LoadedPicture {
    QImage image; // Format_RGB32, at most 400 × 480; null when the file could not be decoded
    QString error;
};

// The largest bit image a picture can fill, in dots.
constexpr QSize MaxPictureSize(400, 480);

// The size a picture of this size takes when scaled down to fit, keeping its proportions.
QSize ScaledToFit(QSize picture);

// Decodes at most what a logo can use, upright as its camera noted: a picture larger than the largest bit image is
// scaled or cropped as chooseFit answers (asked only then). Incomplete pictures and pictures whose decoding would take
// far more memory than a logo is worth are refused with the reason.
LoadedPicture LoadPicture(const QString& path, const std::function<PictureFit(QSize picture)>& chooseFit);

// The open dialog's filter: BMP, JPEG and icons first, then every format the readers know.
QString PictureFilter();
