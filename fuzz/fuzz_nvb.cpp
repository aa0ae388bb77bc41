// libFuzzer target: an NVB file read for viewing and for registration.

#include "FuzzInput.h"

#include "nvimage/NvbFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path =
        FuzzInputFile(QStringLiteral("LOGO.NVB"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (path.isEmpty())
        return 0;
    const NvbViewResult view = ReadNvbForView(path);
    if (view.status == NvbViewResult::Status::Shown &&
        (view.image.data.size() != qsizetype(view.image.xb) * view.image.yb * 8 || view.image.xb > MaxWidthBytes ||
         view.image.yb > MaxHeightBytes))
        __builtin_trap(); // a shown image is always whole and within the largest size
    const NvbDataResult registration = ReadNvbForRegistration(path);
    if (!registration.hex.isEmpty() && registration.hex.size() % 2 != 0)
        __builtin_trap(); // FS q data is whole bytes
    return 0;
}
