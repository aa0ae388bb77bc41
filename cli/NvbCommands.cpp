#include "NvbCommands.h"

#include "CtlOptions.h"
#include "NvFingerprint.h"
#include "PrinterDevice.h"
#include "Report.h"
#include "TerminalColumns.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/WholeFile.h"
#include "link/IFCommon.h"
#include "nvimage/BitImage.h"
#include "nvimage/NvRegistration.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "nvimage/Picture.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>

namespace {

int badName(Report& report) {
    return report.fail(BadUsage, QStringLiteral("a name is 1 to 10 letters, digits, - or _, beginning with a letter"));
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

void setSize(Report& report, const NvbImage& image) {
    report.set(QStringLiteral("width"), image.width());
    report.set(QStringLiteral("height"), image.height());
}

// The columns the picture may take: --width, else the terminal's; 0 when there is no bound.
int columnsAvailable(const CtlOptions& o) {
    if (o.width > 0)
        return o.width;
    return TerminalColumns();
}

// Two dots of a column in one character cell, so the picture keeps its proportions in a terminal. A
// picture wider than the columns is shrunk by a whole factor: a dot shows when any dot it stands for is set,
// so thin lines stay visible.
QStringList terminalPicture(const NvbImage& image, int scale) {
    static const QChar Cells[] = {QChar(u' '), QChar(u'\u2580'), QChar(u'\u2584'), QChar(u'\u2588')};
    const auto dot = [&](int x, int y) {
        for (int dy = 0; dy < scale; ++dy)
            for (int dx = 0; dx < scale; ++dx)
                if (image.dot(x * scale + dx, y * scale + dy))
                    return true;
        return false;
    };
    QStringList lines;
    const int width = (image.width() + scale - 1) / scale;
    const int height = (image.height() + scale - 1) / scale;
    for (int y = 0; y < height; y += 2) {
        QString line;
        for (int x = 0; x < width; ++x)
            line += Cells[(dot(x, y) ? 1 : 0) + (dot(x, y + 1) ? 2 : 0)];
        lines << line;
    }
    return lines;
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

int convert(const CtlOptions& o, const QString& appPath, Report& report) {
    const QString& name = o.nvbNames[1];
    ConversionChoice choice;
    if (!o.nvbMethod.isEmpty() && !ParseConversion(o.nvbMethod, choice))
        return report.fail(BadUsage, QStringLiteral("--method takes blue, threshold=1..255, floyd or atkinson"));
    if (!o.nvbFit.isEmpty() && o.nvbFit != QLatin1String("scale") && o.nvbFit != QLatin1String("crop"))
        return report.fail(BadUsage, QStringLiteral("--fit takes scale or crop"));
    if (!IsValidNvbName(name))
        return badName(report);
    const PictureFit fit = o.nvbFit == QLatin1String("crop") ? PictureFit::Crop : PictureFit::Scale;
    const LoadedPicture picture = LoadPicture(o.nvbNames[0], [fit](QSize) { return fit; });
    if (picture.image.isNull())
        return report.fail(BadUsage, picture.error);
    const int xb = SizeIndex(picture.image.width(), MaxWidthBytes * 8) + 1;
    const int yb = SizeIndex(picture.image.height(), MaxHeightBytes * 8) + 1;
    const NvbImage image = ToNvbImage(picture.image, xb, yb, choice);
    const QString path = NvbFilePath(appPath, name);
    if (const QString error = SaveNvbFile(path, image, QDateTime::currentDateTime()); !error.isEmpty())
        return report.fail(Failed, QStringLiteral("cannot write ") + path + QStringLiteral(": ") + error);
    report.set(QStringLiteral("name"), name.toUpper());
    report.set(QStringLiteral("file"), path);
    setSize(report, image);
    report.print(name.toUpper() + QStringLiteral(": ") + sizeText(image) + QLatin1Char('\n'));
    return Completed;
}

int list(const QString& appPath, Report& report) {
    QJsonArray images;
    for (const QString& name : NvbNames(appPath)) {
        const NvbViewResult result = ReadNvbForView(NvbFilePath(appPath, name));
        QJsonObject image{{QStringLiteral("name"), name}};
        QString size;
        if (result.status == NvbViewResult::Status::Shown) {
            size = sizeText(result.image);
            image.insert(QStringLiteral("width"), result.image.width());
            image.insert(QStringLiteral("height"), result.image.height());
        } else {
            size = result.status == NvbViewResult::Status::NotBitImage ? QStringLiteral("File is not Bitimage data.")
                                                                       : result.error;
            image.insert(QStringLiteral("error"), size);
        }
        images.append(image);
        // Two blanks at least, so that a long name does not run into its size.
        report.print(printableName(name).leftJustified(10) + QStringLiteral("  ") + printableName(size) +
                     QLatin1Char('\n'));
    }
    report.set(QStringLiteral("images"), images);
    return Completed;
}

// A stored image that is not there is a usage error, like any other missing file.
bool imagesExist(const QStringList& names, const QString& appPath, Report& report) {
    for (const QString& name : names) {
        const QString path = NvbFilePath(appPath, name);
        if (const QFileInfo info(path); !info.exists() && !info.isSymLink()) {
            report.fail(BadUsage, QStringLiteral("Error! ") + ReadNvbForView(path).error);
            return false;
        }
    }
    return true;
}

int show(const CtlOptions& o, const QString& appPath, Report& report) {
    if (!imagesExist(o.nvbNames, appPath, report))
        return BadUsage;
    const NvbViewResult result = ReadNvbForView(NvbFilePath(appPath, o.nvbNames[0]));
    if (result.status == NvbViewResult::Status::NotBitImage)
        return report.fail(Failed, QStringLiteral("File is not Bitimage data."));
    if (result.status == NvbViewResult::Status::Failed)
        return report.fail(Failed, QStringLiteral("Error! ") + result.error);
    const int columns = columnsAvailable(o);
    const int scale = columns > 0 ? std::max(1, (result.image.width() + columns - 1) / columns) : 1;
    const QStringList picture = terminalPicture(result.image, scale);
    report.set(QStringLiteral("name"), o.nvbNames[0].toUpper());
    setSize(report, result.image);
    report.set(QStringLiteral("scale"), scale);
    report.set(QStringLiteral("picture"), QJsonArray::fromStringList(picture));
    const QString shrunk = scale > 1 ? QStringLiteral(", shown at 1/%1").arg(scale) : QString();
    report.print(o.nvbNames[0].toUpper() + QStringLiteral(": ") + sizeText(result.image) + shrunk + QLatin1Char('\n') +
                 picture.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    if (!o.nvbPng.isEmpty()) {
        if (const QString error = savePng(o.nvbPng, ToPicture(result.image)); !error.isEmpty())
            return report.fail(Failed, QStringLiteral("cannot write ") + o.nvbPng + QStringLiteral(": ") + error);
    }
    return Completed;
}

int registerImages(const CtlOptions& o, IFCommon& port, OperationView& view, Report& report) {
    const QString appPath = port.state().AppPath;
    if (!imagesExist(o.nvbNames, appPath, report))
        return BadUsage;
    QJsonArray names;
    for (const QString& name : o.nvbNames)
        names.append(name.toUpper());
    report.set(QStringLiteral("images"), names);
    report.set(QStringLiteral("printed"), false);
    report.set(QStringLiteral("slip"), false);
    report.set(QStringLiteral("changed"), false);
    QStringList images;
    QString damaged; // what is wrong with the first file that fails the check
    for (const QString& name : o.nvbNames) {
        const NvbDataResult data = ReadNvbForRegistration(NvbFilePath(appPath, name));
        images << data.hex;
        if (data.hex.isEmpty() && damaged.isEmpty())
            damaged = data.error;
    }
    // A stored image that cannot be used is a bad input file, said before the port is opened.
    if (!damaged.isEmpty())
        return report.fail(BadUsage, QStringLiteral("Error! ") + damaged);
    const QString fingerprint = NvFingerprint(images);
    const QString printer = PrinterDevice(port.state().interface);
    // Kept for the printer, not for the name it was reached by this time.
    const QString identity = PrinterIdentity(port.state().interface);
    const bool same = fingerprint == StoredNvFingerprint(appPath, identity);
    if (o.check) {
        // What a run with --if-changed would do.
        report.set(QStringLiteral("changed"), !same);
        report.print(same ? QStringLiteral("The NV bit images registered last on %1 are the same; nothing to send.\n")
                                .arg(printer)
                          : QStringLiteral("%1 NV bit image(s) would be sent to %2; --check sends nothing.\n")
                                .arg(o.nvbNames.size())
                                .arg(printer));
        return same ? Completed : Differs;
    }
    if (o.ifChanged && same) {
        // A log line, so that the log file answers why nothing went to the printer.
        port.log().WriteLog(QStringLiteral("The NV bit images registered last on ") + printer +
                            QStringLiteral(" are the same; nothing sent"));
        return Completed;
    }
    // From the first byte of FS q until the images are stored the printer's memory is unknown: a run cut off
    // on the way (a hang-up, a kill, a power cut) leaves no fingerprint, so the next --if-changed sends again.
    if (!StoreNvFingerprint(appPath, identity, QString()))
        return report.fail(Failed, QStringLiteral("cannot forget the fingerprint of the images registered last on ") +
                                       printer + QStringLiteral(" in ") + appPath + QStringLiteral("; nothing sent"));
    const OperationResult result = RegisterNVImages(port, view, o.nvbNames, o.nvbPrint, o.nvbSlip);
    for (const QString& image : result.images)
        report.noteLogo(image);
    if (result.completed() && !StoreNvFingerprint(appPath, identity, fingerprint))
        report.warn(QStringLiteral("cannot keep the fingerprint of the registered images in ") + appPath);
    // What the printer needs now matters more to a script than why it happened (the busy time-out, a second stop).
    if (result.status == OperationResult::Status::Stopped)
        report.noteStopped();
    if (port.wholeCommandCutOff())
        return report.fail(Failed, QStringLiteral("cut off in the middle of the NV bit images (FS q): switch the "
                                                  "printer off and on before its next job"));
    if (report.noteResult(result) != Completed)
        return Failed;
    report.set(QStringLiteral("printed"), o.nvbPrint);
    report.set(QStringLiteral("slip"), !o.nvbPrint && o.nvbSlip);
    report.set(QStringLiteral("changed"), true);
    return Completed;
}

} // namespace

int RunNvb(const CtlOptions& o, IFCommon& port, OperationView& view, Report& report) {
    const QString appPath = port.state().AppPath;
    // Stored images are reached by name only, never by a path into or out of the folder.
    if (o.nvbAction == QLatin1String("show") || o.nvbAction == QLatin1String("register"))
        for (const QString& name : o.nvbNames)
            if (!IsValidNvbName(name))
                return badName(report);
    if (o.nvbAction == QLatin1String("convert"))
        return convert(o, appPath, report);
    if (o.nvbAction == QLatin1String("list"))
        return list(appPath, report);
    if (o.nvbAction == QLatin1String("show"))
        return show(o, appPath, report);
    return registerImages(o, port, view, report);
}
