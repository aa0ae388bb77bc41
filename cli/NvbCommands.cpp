#include "NvbCommands.h"

#include "CtlOptions.h"
#include "StreamPrompts.h"

#include "base/AppState.h"
#include "link/IFCommon.h"
#include "nvimage/BitImage.h"
#include "nvimage/NvRegistration.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "nvimage/Picture.h"

#include <QDateTime>
#include <cstdio>

namespace {

enum ExitStatus { Completed = 0, Stopped = 1, BadUsage = 2 };

void printOut(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
}

QString sizeText(const NvbImage& image) {
    return QStringLiteral("%1 x %2 dots").arg(image.width()).arg(image.height());
}

// Two dots of a column in one character cell, so the picture keeps its proportions in a terminal.
QString terminalPicture(const NvbImage& image) {
    static const QChar Cells[] = {QChar(u' '), QChar(u'\u2580'), QChar(u'\u2584'), QChar(u'\u2588')};
    QString text;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); ++x)
            text += Cells[(image.dot(x, y) ? 1 : 0) + (image.dot(x, y + 1) ? 2 : 0)];
        text += QLatin1Char('\n');
    }
    return text;
}

int convert(const CtlOptions& o, const QString& appPath) {
    const QString& name = o.nvbNames[1];
    ConversionChoice choice;
    if (!o.nvbMethod.isEmpty() && !ParseConversion(o.nvbMethod, choice)) {
        PrintError(QStringLiteral("vrk740ctl: --method takes blue, threshold=1..255, floyd or atkinson"));
        return BadUsage;
    }
    if (!IsValidNvbName(name)) {
        PrintError(QStringLiteral("vrk740ctl: a name is 1 to 10 letters, digits, - or _, beginning with a letter"));
        return BadUsage;
    }
    const LoadedPicture picture = LoadPicture(o.nvbNames[0]);
    if (picture.image.isNull()) {
        PrintError(QStringLiteral("vrk740ctl: ") + picture.error);
        return BadUsage;
    }
    const int xb = SizeIndex(picture.image.width(), MaxWidthBytes * 8) + 1;
    const int yb = SizeIndex(picture.image.height(), MaxHeightBytes * 8) + 1;
    const NvbImage image = ToNvbImage(picture.image, xb, yb, choice);
    const QString path = NvbFilePath(appPath, name);
    if (const QString error = SaveNvbFile(path, image, QDateTime::currentDateTime()); !error.isEmpty()) {
        PrintError(QStringLiteral("vrk740ctl: cannot write ") + path + QStringLiteral(": ") + error);
        return Stopped;
    }
    printOut(name.toUpper() + QStringLiteral(": ") + sizeText(image) + QLatin1Char('\n'));
    return Completed;
}

int list(const QString& appPath) {
    for (const QString& name : NvbNames(appPath)) {
        const NvbViewResult result = ReadNvbForView(NvbFilePath(appPath, name));
        const QString size = result.status == NvbViewResult::Status::Shown ? sizeText(result.image)
                             : result.status == NvbViewResult::Status::NotBitImage
                                 ? QStringLiteral("File is not Bitimage data.")
                                 : result.error;
        printOut(name.leftJustified(12) + size + QLatin1Char('\n'));
    }
    return Completed;
}

int show(const CtlOptions& o, const QString& appPath) {
    const NvbViewResult result = ReadNvbForView(NvbFilePath(appPath, o.nvbNames[0]));
    if (result.status == NvbViewResult::Status::NotBitImage) {
        PrintError(QStringLiteral("File is not Bitimage data."));
        return Stopped;
    }
    if (result.status == NvbViewResult::Status::Failed) {
        PrintError(QStringLiteral("Error! ") + result.error);
        return Stopped;
    }
    printOut(o.nvbNames[0].toUpper() + QStringLiteral(": ") + sizeText(result.image) + QLatin1Char('\n') +
             terminalPicture(result.image));
    if (!o.nvbPng.isEmpty() && !ToPicture(result.image).save(o.nvbPng, "PNG")) {
        PrintError(QStringLiteral("vrk740ctl: cannot write ") + o.nvbPng);
        return Stopped;
    }
    return Completed;
}

} // namespace

int RunNvb(const CtlOptions& o, IFCommon& port, OperationView& view) {
    const QString appPath = port.state().AppPath;
    if (o.nvbAction == QLatin1String("convert"))
        return convert(o, appPath);
    if (o.nvbAction == QLatin1String("list"))
        return list(appPath);
    if (o.nvbAction == QLatin1String("show"))
        return show(o, appPath);
    return RegisterNVImages(port, view, o.nvbNames, o.nvbPrint) ? Completed : Stopped;
}
