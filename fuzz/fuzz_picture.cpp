// libFuzzer target: a picture file through the structure walk and the whole loading path, both fits.

#include "nvimage/Picture.h"
#include "nvimage/PictureCheck.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The image plugins (JPEG, GIF, icons) are found through the application.
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    folder = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PictureFault(buffer);

    const QString path = folder->filePath(QStringLiteral("picture"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return 0;
    file.close();
    const PictureFit fit = size % 2 ? PictureFit::Scale : PictureFit::Crop;
    const LoadedPicture loaded = LoadPicture(path, [fit](QSize) { return fit; });
    if (!loaded.image.isNull() &&
        (loaded.image.width() > MaxPictureSize.width() || loaded.image.height() > MaxPictureSize.height()))
        __builtin_trap(); // a loaded picture never exceeds the largest bit image
    return 0;
}
