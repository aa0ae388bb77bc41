// libFuzzer target: an NVB file read for viewing and for registration.

#include "nvimage/NvbFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    folder = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = folder->filePath(QStringLiteral("LOGO.NVB"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return 0;
    file.close();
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
