// vrk740-start-bench: what starting vrk740ctl costs, the whole process as the system counts it: `vrk740ctl
// --version`, a command that touches no picture, run a number of times; the median is reported.

#include "Goals.h"
#include "Measures.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int Runs = 21;
// Goal: a command that touches no picture starts and ends in at most 10 ms of CPU.
constexpr double CpuGoalMs = 10;

} // namespace

int main() {
    std::vector<double> cpu;
    std::vector<double> wall;
    for (int i = 0; i < Runs; ++i) {
        const ProcessCost cost = RunWholeProcess({QStringLiteral(VRK_CTL_PATH), QStringLiteral("--version")});
        if (cost.exitCode != 0) {
            std::fprintf(stderr, "vrk740-start-bench: %s --version did not run\n", VRK_CTL_PATH);
            return 1;
        }
        cpu.push_back(cost.cpuMs);
        wall.push_back(cost.wallMs);
    }
    const Spread cpuSpread = SpreadOf(cpu);
    const Spread wallSpread = SpreadOf(wall);
    Goals goals("vrk740-start-bench");
    std::printf("vrk740-start-bench: vrk740ctl --version, median of %d runs: CPU %.1f ms (%.1f..%.1f) %s, wall %.1f ms "
                "(%.1f..%.1f)\n",
                Runs, cpuSpread.median, cpuSpread.least, cpuSpread.most,
                qPrintable(goals.check(cpuSpread.median <= CpuGoalMs, QStringLiteral("start-up CPU"),
                                       QStringLiteral("at most %1 ms").arg(CpuGoalMs))),
                wallSpread.median, wallSpread.least, wallSpread.most);
    return goals.finish();
}
