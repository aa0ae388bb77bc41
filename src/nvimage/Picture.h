#pragma once

#include <QImage>
#include <QString>

// A picture file decoded at its natural size, transparent parts laid on white (the background).
struct LoadedPicture {
    QImage image; // Format_RGB32; null when the file could not be decoded
    QString error;
};
LoadedPicture LoadPicture(const QString& path);

// The open dialog's filter: the three defined choices first, then every format the readers know.
QString PictureFilter();
