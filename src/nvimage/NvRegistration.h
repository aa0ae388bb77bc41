#pragma once

#include "link/OperationResult.h"

#include <QByteArray>
#include <QStringList>

class IFCommon;
class OperationView;

constexpr int MaxNvImages = 10;

// The printer side of registering NV bit images: FS q with every listed image, then either each image
// printed under its label or the completion slip, and seven line feeds.
namespace NvCommands {
QByteArray DefineImages(int count);
// The labels and FS p of images 1..count, or the completion slip's text; then the line feeds. Nothing
// when neither is wanted: an unattended run leaves no paper behind.
QByteArray Ending(int count, bool print, bool slip = true);
} // namespace NvCommands

// Registers the NVB files of these names (1..10) as NV bit images 1..n. Every file is read and checked
// before the port is opened; a file that fails stops the operation before anything is sent.
// The log names each image sent and ends with "Completed NV Bit Image Registration." or
// "Stopped NV Bit Image Registration.". Without print the printer prints the completion slip ("Completed
// Reg. NVBI Data"), unless slip is off too. Completed when everything was sent; the result's images are
// those sent whole.
OperationResult RegisterNVImages(IFCommon& port, OperationView& view, const QStringList& names, bool print,
                                 bool slip = true);
