// vrk740-nv-bench: the work of the NV bit image window on a 400 × 480 picture (open, convert, save as
// NVB; view an NVB of that size), and registering ten such images over a pseudo-terminal to the
// simulated printer, on the program's own clock.

#include "Goals.h"
#include "Measures.h"
#include "ProgramRig.h"

#include "base/OperationView.h"
#include "base/Waits.h"
#include "link/HexText.h"
#include "link/IFCommon.h"
#include "nvimage/BitImage.h"
#include "nvimage/NvRegistration.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"
#include "nvimage/Picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <vector>

namespace {

constexpr int Width = 400;
constexpr int Height = 480;
constexpr int Runs = 5;
constexpr int Images = 10;
constexpr int Sends = 3;
// The waits registration must make with printing on: open, after FS q, before the labels, after them, close.
constexpr double RegisterWaitMs = Waits::PortSettle.ms + Waits::NvImagesStored.ms + Waits::NvBeforePrint.ms +
                                  Waits::NvEnding.ms + Waits::NvBeforeClose.ms;

// Goals: each piece of window work under 50 ms, at least 192 KiB/s leaving the tool, and registration's
// wall time at most 5 % above its waits plus the time its bytes take to leave (and never below the waits).
constexpr double WorkGoalMs = 50;
constexpr double ThroughputGoal = 192.0 * 1024;
constexpr double WallGoal = 0.05;

// Median wall time in ms of Runs calls.
template <typename F>
double medianMs(F&& work) {
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return SpreadOf(times).median;
}

// A colour photograph stand-in: gradients and discs, saved as JPEG.
QString makePhoto(const QString& folder) {
    QImage photo(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            photo.setPixel(x, y, qRgb(x * 255 / Width, y * 255 / Height, (x + y) * 255 / (Width + Height)));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 12; ++i) {
        painter.setBrush(QColor::fromHsv(i * 30, 200, 90 + i * 12));
        painter.drawEllipse(QPoint(40 + i * 29, 60 + (i * 71) % 380), 30 + i * 3, 30 + i * 3);
    }
    painter.end();
    const QString path = folder + QStringLiteral("/photo.jpg");
    return photo.save(path, "JPEG", 90) ? path : QString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    ProgramRig rig;
    if (!rig.start())
        return 1;
    QTemporaryDir work;
    QDir(work.path()).mkdir(QStringLiteral("NVBI"));
    rig.state.AppPath = work.path();
    const QString photo = makePhoto(work.path());
    if (photo.isEmpty()) {
        std::fprintf(stderr, "vrk740-nv-bench: no JPEG writer\n");
        return 1;
    }

    // Open (the size rule keeps 400 × 480), convert with the blue test and with dithering, save.
    bool saved = true;
    const auto convertAndSave = [&](const ConversionChoice& choice) {
        return medianMs([&] {
            const LoadedPicture picture = LoadPicture(photo, [](QSize) { return PictureFit::Scale; });
            const NvbImage image = ToNvbImage(picture.image, Width / 8, Height / 8, choice);
            saved &= SaveNvbFile(NvbFilePath(work.path(), QStringLiteral("PHOTO")), image, QDateTime::currentDateTime())
                         .isEmpty();
        });
    };
    const double blueMs = convertAndSave({});
    const double floydMs = convertAndSave({Conversion::FloydSteinberg, 128});

    // Viewing: the lenient read and the dots drawn as a picture.
    bool shown = true;
    const double viewMs = medianMs([&] {
        const NvbViewResult view = ReadNvbForView(NvbFilePath(work.path(), QStringLiteral("PHOTO")));
        shown &= view.status == NvbViewResult::Status::Shown && !ToPicture(view.image).isNull();
    });

    // Ten images of 400 × 480. First the bytes alone, as registration sends them, for the send rate.
    QStringList names;
    QByteArray images;
    for (int i = 0; i < Images; ++i) {
        names << QStringLiteral("PHOTO");
        images += HexToBytes(ReadNvbForRegistration(NvbFilePath(work.path(), QStringLiteral("PHOTO"))).hex);
    }
    const QByteArray define = NvCommands::DefineImages(Images) + images;
    const QByteArray ending = NvCommands::Ending(Images, true);
    const double bytes = double(define.size() + ending.size());
    // Sent a few times, as the machine's load makes single runs vary; the median run is reported.
    rig.port.OpenPort();
    qsizetype lines = 0;
    bool arrived = true;
    std::vector<double> sendTimes;
    for (int i = 0; i < Sends; ++i) {
        lines = rig.printer.transcript().size();
        QElapsedTimer send;
        send.start();
        rig.port.SendHex(define);
        sendTimes.push_back(double(send.nsecsElapsed()) / 1e6);
        arrived &= rig.printer.waitForTranscript(lines + 1, 30000);
    }
    rig.port.ClosePort();
    const Spread sends = SpreadOf(sendTimes);
    const auto rate = [&](double ms) { return double(define.size()) / (ms / 1000); };
    const double sendMs = sends.median;
    const double sendRate = rate(sendMs);
    const double transferMs = bytes / sendRate * 1000;

    OperationView view;
    lines = rig.printer.transcript().size();
    QElapsedTimer timer;
    timer.start();
    const bool registered = RegisterNVImages(rig.port, view, names, true).completed();
    const double registerMs = double(timer.nsecsElapsed()) / 1e6;
    arrived &= rig.printer.waitForTranscript(lines + 1, 30000) &&
               rig.printer.transcript().value(lines).startsWith(QStringLiteral("FSQ 10"));
    const double over = (registerMs - RegisterWaitMs - transferMs) / (RegisterWaitMs + transferMs);

    Goals goals("vrk740-nv-bench");
    const QString workGoal = QStringLiteral("under %1 ms").arg(WorkGoalMs, 0, 'f', 0);
    out << "vrk740-nv-bench: " << Width << " x " << Height << " dots, median of " << Runs << " runs\n";
    out << QStringLiteral("open JPEG + blue test + save NVB: %1 ms %2\n")
               .arg(blueMs, 0, 'f', 1)
               .arg(goals.check(blueMs < WorkGoalMs, QStringLiteral("blue test"), workGoal));
    out << QStringLiteral("open JPEG + Floyd-Steinberg + save NVB: %1 ms %2\n")
               .arg(floydMs, 0, 'f', 1)
               .arg(goals.check(floydMs < WorkGoalMs, QStringLiteral("Floyd-Steinberg"), workGoal));
    out << QStringLiteral("view NVB: %1 ms %2\n")
               .arg(viewMs, 0, 'f', 1)
               .arg(goals.check(viewMs < WorkGoalMs, QStringLiteral("view NVB"), workGoal));
    out << QStringLiteral(
               "FS q with ten images, %1 bytes, median of %2: SendHex %3 ms = %4 KiB/s (runs %5..%6 KiB/s) %7\n")
               .arg(define.size())
               .arg(Sends)
               .arg(sendMs, 0, 'f', 1)
               .arg(sendRate / 1024, 0, 'f', 1)
               .arg(rate(sends.most) / 1024, 0, 'f', 1)
               .arg(rate(sends.least) / 1024, 0, 'f', 1)
               .arg(goals.check(sendRate >= ThroughputGoal, QStringLiteral("FS q throughput"),
                                QStringLiteral("at least %1 KiB/s").arg(ThroughputGoal / 1024, 0, 'f', 0)));
    out << QStringLiteral("register ten images, printing: wall %1 ms (waits %2 ms + transfer %3 ms, %4%5 %) %6\n")
               .arg(registerMs, 0, 'f', 1)
               .arg(RegisterWaitMs, 0, 'f', 0)
               .arg(transferMs, 0, 'f', 1)
               .arg(over >= 0 ? QStringLiteral("+") : QString())
               .arg(over * 100, 0, 'f', 2)
               .arg(goals.check(
                   registerMs >= RegisterWaitMs && over <= WallGoal, QStringLiteral("register wall"),
                   QStringLiteral("waits to +%1 % over waits and transfer").arg(WallGoal * 100, 0, 'f', 0)));
    out.flush();
    if (!saved || !shown || !registered || !arrived) {
        std::fprintf(stderr, "vrk740-nv-bench: a step failed (saved %d, shown %d, registered %d, at the printer %d)\n",
                     saved, shown, registered, arrived);
        return 1;
    }
    return goals.finish();
}
