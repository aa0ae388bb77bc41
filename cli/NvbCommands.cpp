#include "NvbCommands.h"

#include "CtlOptions.h"
#include "StreamPrompts.h"

#include "base/AppState.h"
#include "base/WholeFile.h"
#include "link/IFCommon.h"
#include "nvimage/BitImage.h"
#include "nvimage/NvRegistration.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "nvimage/Picture.h"

#include <QBuffer>
#include <QDateTime>
#include <cstdio>

namespace {

enum ExitStatus { Completed = 0, Stopped = 1, BadUsage = 2 };

void printOut(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
}

int badName() {
    PrintError(QStringLiteral("vrk740ctl: a name is 1 to 10 letters, digits, - or _, beginning with a letter"));
    return BadUsage;
}

// A file name may hold anything but '/' and NUL: control and format characters (line ends, escape
// sequences, direction overrides) and backslashes are shown as escapes, so a name can neither drive
// the terminal nor pass for another.
QString printableName(const QString& name) {
    QString text;
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (c == QLatin1Char('\\'))
            text += QStringLiteral("\\\\");
        else if (category == QChar::Other_Control || category == QChar::Other_Format ||
                 category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            text += c.unicode() < 0x100 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                        : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            text += c;
    }
    return text;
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

// Whole or not at all, like the data files: a failed write leaves the old picture in place.
QString savePng(const QString& path, const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return QStringLiteral("the picture could not be encoded as PNG");
    return WriteWholeFile(path, bytes);
}

int convert(const CtlOptions& o, const QString& appPath) {
    const QString& name = o.nvbNames[1];
    ConversionChoice choice;
    if (!o.nvbMethod.isEmpty() && !ParseConversion(o.nvbMethod, choice)) {
        PrintError(QStringLiteral("vrk740ctl: --method takes blue, threshold=1..255, floyd or atkinson"));
        return BadUsage;
    }
    if (!IsValidNvbName(name))
        return badName();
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
        // Two blanks at least, so that a long name does not run into its size.
        printOut(printableName(name).leftJustified(10) + QStringLiteral("  ") + printableName(size) +
                 QLatin1Char('\n'));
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
    if (!o.nvbPng.isEmpty()) {
        if (const QString error = savePng(o.nvbPng, ToPicture(result.image)); !error.isEmpty()) {
            PrintError(QStringLiteral("vrk740ctl: cannot write ") + o.nvbPng + QStringLiteral(": ") + error);
            return Stopped;
        }
    }
    return Completed;
}

} // namespace

int RunNvb(const CtlOptions& o, IFCommon& port, OperationView& view) {
    const QString appPath = port.state().AppPath;
    // Stored images are reached by name only, never by a path into or out of the folder.
    if (o.nvbAction == QLatin1String("show") || o.nvbAction == QLatin1String("register"))
        for (const QString& name : o.nvbNames)
            if (!IsValidNvbName(name))
                return badName();
    if (o.nvbAction == QLatin1String("convert"))
        return convert(o, appPath);
    if (o.nvbAction == QLatin1String("list"))
        return list(appPath);
    if (o.nvbAction == QLatin1String("show"))
        return show(o, appPath);
    return RegisterNVImages(port, view, o.nvbNames, o.nvbPrint) ? Completed : Stopped;
}
