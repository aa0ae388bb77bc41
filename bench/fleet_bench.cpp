// vrk740-fleet-bench: registering ten simulated printers at once against registering one, both through
// vrk740ctl, so the comparison includes starting the tool.

#include "Goals.h"
#include "Measures.h"
#include "Printers.h"

#include "support/WorkFolder.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int Printers = 10;
// Goal: ten printers take at most 1.2 times as long as one.
constexpr double RatioGoal = 1.2;

// `count` must not exceed the number of printers, as DeviceArguments indexes them unchecked. The
// call blocks until the tool has ended.
ProcessCost registerOn(const QString& workdir, const SimulatedPrinters& printers, std::size_t count) {
    return RunWholeProcess(
        QStringList{QStringLiteral(VRK_CTL_PATH), QStringLiteral("--workdir"), workdir, QStringLiteral("--check-id")}
        << DeviceArguments(printers, count) << QStringLiteral("register"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const WorkFolder workdir;
    const SimulatedPrinters printers = StartPrinters(Printers);
    if (printers.empty())
        return 1;
    // The runs follow one another, so they do not compete for the machine; both use the same work
    // folder and the first printer.
    const ProcessCost one = registerOn(workdir.path(), printers, 1);
    const ProcessCost ten = registerOn(workdir.path(), printers, Printers);
    // The transcripts cover both runs by now: one END from the first and ten from the second make
    // 11.
    int registered = 0;
    for (const auto& printer : printers)
        registered += printer->transcript().count(QStringLiteral("END"));
    // With 5000 ms for one, 5900 ms for ten gives 1.18 and meets the goal, while 6100 ms gives
    // 1.22 and misses it. If only the second run fails to start, its wall time of 0 makes the
    // ratio 0, which counts as met, so the exit codes are checked as well.
    const double ratio = ten.wallMs / one.wallMs;
    Goals goals("vrk740-fleet-bench");
    out << QStringLiteral("vrk740-fleet-bench: vrk740ctl register with the printer-ID check, simulated printers\n")
        << QStringLiteral("one printer: %1 ms (exit %2)\n").arg(one.wallMs, 0, 'f', 0).arg(one.exitCode)
        << QStringLiteral("%1 printers at once: %2 ms (exit %3) = %4 x one %5\n")
               .arg(Printers)
               .arg(ten.wallMs, 0, 'f', 0)
               .arg(ten.exitCode)
               .arg(ratio, 0, 'f', 3)
               .arg(goals.check(ratio <= RatioGoal, QStringLiteral("time against one printer"),
                                QStringLiteral("at most %1 x one").arg(RatioGoal, 0, 'f', 2)));
    // The stream has its own buffer, emptied here before stdio writes the verdict, so that the
    // figures come first.
    out.flush();
    // The first printer was registered twice, every other once.
    if (one.exitCode != 0 || ten.exitCode != 0 || registered != Printers + 1) {
        std::fprintf(stderr, "vrk740-fleet-bench: %d of %d registrations reached the printers\n", registered,
                     Printers + 1);
        return 1;
    }
    return goals.finish();
}
