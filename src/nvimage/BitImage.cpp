/*
 * Turns a colour picture into printable dots and back, and reads a conversion choice from its text
 * form. ToNvbImage first brings the picture to RGB32, so that its scan lines can be read as QRgb
 * values. It then hands the two error diffusion methods to diffuse, or tests each pixel on its own
 * for the other two. Source pixels are read only where picture and dot image overlap.
 */
#include "nvimage/BitImage.h"

#include <vector>

namespace {

// The weights add up to 1000, so the result stays within 0 to 255 without clamping. Pure red gives
// 255 × 299 / 1000 = 76, pure green 149.
int luminance(QRgb rgb) {
    return (qRed(rgb) * 299 + qGreen(rgb) * 587 + qBlue(rgb) * 114) / 1000;
}

// Error diffusion on luminance; each entry spreads its share of the error to (dx, dy).
struct Spread {
    int dx, dy, weight;
};

void diffuse(const QImage& picture, NvbImage& image, const std::vector<Spread>& spreads, int divisor) {
    const int w = image.width();
    const int h = image.height();
    // Dots the picture does not cover start as white, which has no error of its own to pass on.
    std::vector<int> level(size_t(w) * h, 255);
    for (int y = 0; y < qMin(h, picture.height()); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < qMin(w, picture.width()); ++x)
            level[size_t(y) * w + x] = luminance(line[x]);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int old = level[size_t(y) * w + x];
            const int printed = old < 128 ? 0 : 255;
            if (printed == 0)
                image.setDot(x, y);
            // A grey of 100 prints black with error 100; Floyd-Steinberg then hands on 43, 18, 31
            // and 6 of it, each share truncated. Sums are not clamped, so a later level may lie
            // below 0 or above 255.
            const int error = old - printed;
            for (const Spread& s : spreads) {
                const int nx = x + s.dx;
                const int ny = y + s.dy;
                // No spread points upwards, so ny needs no lower check. Error that would leave the
                // image is dropped.
                if (nx >= 0 && nx < w && ny < h)
                    level[size_t(ny) * w + nx] += error * s.weight / divisor;
            }
        }
    }
}

} // namespace

NvbImage ToNvbImage(const QImage& picture, int xb, int yb, const ConversionChoice& choice) {
    NvbImage image = NvbImage::blank(xb, yb);
    const QImage rgb =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    switch (choice.method) {
    case Conversion::FloydSteinberg:
        // The weights 7, 3, 5 and 1 add up to the divisor 16: the whole error is passed on, apart
        // from truncation.
        diffuse(rgb, image, {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}, 16);
        return image;
    case Conversion::Atkinson:
        // Atkinson passes on only three quarters of the error, which keeps highlights and shadows clean.
        diffuse(rgb, image, {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}}, 8);
        return image;
    case Conversion::Blue:
    case Conversion::Threshold:
        break;
    }
    const int w = qMin(image.width(), rgb.width());
    const int h = qMin(image.height(), rgb.height());
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool set = choice.method == Conversion::Blue ? DotIsSet(line[x]) : luminance(line[x]) < choice.level;
            if (set)
                image.setDot(x, y);
        }
    }
    return image;
}

QImage ToPicture(const NvbImage& image) {
    QImage picture(image.width(), image.height(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the loop below writes just the black ones.
    picture.fill(Qt::white);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.dot(x, y))
                picture.setPixel(x, y, qRgb(0, 0, 0));
    return picture;
}

bool ParseConversion(const QString& text, ConversionChoice& choice) {
    if (text == QLatin1String("blue")) {
        choice = {Conversion::Blue, 128};
    } else if (text == QLatin1String("floyd")) {
        choice = {Conversion::FloydSteinberg, 128};
    } else if (text == QLatin1String("atkinson")) {
        choice = {Conversion::Atkinson, 128};
    } else if (text.startsWith(QLatin1String("threshold="))) {
        bool ok = false;
        const int level = text.mid(10).toInt(&ok);
        // Level 0 is refused, as no luminance lies below it. On any refusal the caller's choice
        // stays untouched.
        if (!ok || level < 1 || level > 255)
            return false;
        choice = {Conversion::Threshold, level};
    } else {
        return false;
    }
    return true;
}
