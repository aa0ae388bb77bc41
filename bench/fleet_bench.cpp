// vrk740-fleet-bench: registering ten simulated printers at once against registering one, both through
// vrk740ctl, so the comparison includes starting the tool.

#include "Goals.h"

#include "support/SimulatedPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Printers = 10;
// Goal: ten printers take at most 1.2 times as long as one.
constexpr double RatioGoal = 1.2;

struct Timed {
    double ms = 0;
    int exitCode = -1;
};

Timed registerOn(const QString& workdir, const std::vector<std::unique_ptr<SimulatedPrinter>>& printers,
                 std::size_t count) {
    QStringList arguments{QStringLiteral("--workdir"), workdir, QStringLiteral("--check-id")};
    for (std::size_t i = 0; i < count; ++i)
        arguments << QStringLiteral("--device") << printers[i]->slavePath();
    arguments << QStringLiteral("register");
    QProcess ctl;
    ctl.setStandardOutputFile(QProcess::nullDevice());
    ctl.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    ctl.start(QStringLiteral(VRK_CTL_PATH), arguments);
    Timed timed;
    if (ctl.waitForFinished(120000) && ctl.exitStatus() == QProcess::NormalExit)
        timed.exitCode = ctl.exitCode();
    timed.ms = double(clock.elapsed());
    return timed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir workdir;
    // A working folder is one that holds the tool's two data folders, each with its marker file.
    for (const char* folder : {"CmdData", "NVBI"}) {
        QDir(workdir.path()).mkdir(QLatin1String(folder));
        QFile(workdir.filePath(QLatin1String(folder) + QStringLiteral("/Dummy"))).open(QIODevice::WriteOnly);
    }
    std::vector<std::unique_ptr<SimulatedPrinter>> printers;
    for (int i = 0; i < Printers; ++i) {
        printers.push_back(std::make_unique<SimulatedPrinter>());
        if (!printers.back()->start()) {
            std::fprintf(stderr, "vrk740-fleet-bench: cannot start %s\n", qPrintable(SimulatedPrinter::executable()));
            return 1;
        }
    }
    const Timed one = registerOn(workdir.path(), printers, 1);
    const Timed ten = registerOn(workdir.path(), printers, Printers);
    int registered = 0;
    for (const auto& printer : printers)
        registered += printer->transcript().count(QStringLiteral("END"));
    const double ratio = ten.ms / one.ms;
    Goals goals("vrk740-fleet-bench");
    out << QStringLiteral("vrk740-fleet-bench: vrk740ctl register with the printer-ID check, simulated printers\n")
        << QStringLiteral("one printer: %1 ms (exit %2)\n").arg(one.ms, 0, 'f', 0).arg(one.exitCode)
        << QStringLiteral("%1 printers at once: %2 ms (exit %3) = %4 x one %5\n")
               .arg(Printers)
               .arg(ten.ms, 0, 'f', 0)
               .arg(ten.exitCode)
               .arg(ratio, 0, 'f', 3)
               .arg(goals.check(ratio <= RatioGoal, QStringLiteral("time against one printer"),
                                QStringLiteral("at most %1 x one").arg(RatioGoal, 0, 'f', 2)));
    out.flush();
    // The first printer was registered twice, every other once.
    if (one.exitCode != 0 || ten.exitCode != 0 || registered != Printers + 1) {
        std::fprintf(stderr, "vrk740-fleet-bench: %d of %d registrations reached the printers\n", registered,
                     Printers + 1);
        return 1;
    }
    return goals.finish();
}
