#pragma once

#include <QByteArray>

constexpr int MaxWidthBytes = 50;  // 400 dots
constexpr int MaxHeightBytes = 60; // 480 dots

// One monochrome NV bit image in the printer's layout: XB × 8 columns from the left, each YB bytes
// from the top, the topmost dot of a byte in bit 7, 1 for a dot that prints.
struct NvbImage {
    int xb = 0;
    int yb = 0;
    QByteArray data;

    int width() const { return xb * 8; }
    int height() const { return yb * 8; }
    static NvbImage blank(int xb, int yb);
    bool dot(int x, int y) const;
    void setDot(int x, int y);
};
