// libFuzzer target: a picture file through the structure walk and the whole loading path, both fits.

#include "FuzzInput.h"

#include "nvimage/Picture.h"
#include "nvimage/PictureCheck.h"

#include <QBuffer>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    PictureFault(buffer);

    const QString path = FuzzInputFile(QStringLiteral("picture"), bytes);
    if (path.isEmpty())
        return 0;
    const PictureFit fit = size % 2 ? PictureFit::Scale : PictureFit::Crop;
    const LoadedPicture loaded = LoadPicture(path, [fit](QSize) { return fit; });
    if (!loaded.image.isNull() &&
        (loaded.image.width() > MaxPictureSize.width() || loaded.image.height() > MaxPictureSize.height()))
        __builtin_trap(); // a loaded picture never exceeds the largest bit image
    return 0;
}
