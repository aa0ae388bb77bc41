#pragma once

#include "nvimage/NvbImage.h"

#include <QDateTime>
#include <QString>

// The NVB file: the line "VRK740TL  mmm.dd.yyyy  hh:mm" (English month whatever the locale), the size
// line XXYY, one line of 2 × YB hexadecimal digits per dot column; CR LF after every line.
QByteArray NvbFileText(const NvbImage& image, const QDateTime& saved);

// Writes the file whole or not at all; returns the system's description of a failure, or nothing.
QString SaveNvbFile(const QString& path, const NvbImage& image, const QDateTime& saved);

// Viewing reads leniently: hexadecimal fields stop at the first non-digit, short column lines give clear dots.
struct NvbViewResult {
    enum class Status { Shown, NotBitImage, Failed };
    Status status = Status::Failed;
    NvbImage image;
    QString error; // Failed: what went wrong
};
NvbViewResult ReadNvbForView(const QString& path);

// Registration reads strictly, so a damaged file never leaves the printer waiting for image bytes:
// the tag, sizes 1..50 × 1..60 and exactly W column lines of 2 × YB hexadecimal digits. The result is
// the file as FS q image data in hexadecimal text (xL 00 yL 00 and the column lines unchanged).
struct NvbDataResult {
    QString hex;   // empty when the file failed the check
    QString error; // what is wrong with it
};
NvbDataResult ReadNvbForRegistration(const QString& path);
