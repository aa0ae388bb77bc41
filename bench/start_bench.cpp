// vrk740-start-bench: what starting vrk740ctl costs, the whole process as the system counts it: `vrk740ctl
// --version`, a command that touches no picture, run a number of times; the median is reported.

#include "Goals.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <vector>

extern char** environ;

namespace {

constexpr int Runs = 21;
// Goal: a command that touches no picture starts and ends in at most 10 ms of CPU.
constexpr double CpuGoalMs = 10;

struct Cost {
    double cpuMs = 0;
    double wallMs = 0;
};

double ms(const timeval& t) {
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

double nowMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One run with its output thrown away; nothing when it could not be run or failed.
bool runOnce(Cost& cost) {
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char program[] = VRK_CTL_PATH;
    char version[] = "--version";
    char* argv[] = {program, version, nullptr};
    const double start = nowMs();
    pid_t pid = 0;
    const bool spawned = ::posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (!spawned || ::wait4(pid, &status, 0, &usage) != pid)
        return false;
    cost.wallMs = nowMs() - start;
    cost.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    std::vector<double> cpu;
    std::vector<double> wall;
    for (int i = 0; i < Runs; ++i) {
        Cost cost;
        if (!runOnce(cost)) {
            std::fprintf(stderr, "vrk740-start-bench: %s --version did not run\n", VRK_CTL_PATH);
            return 1;
        }
        cpu.push_back(cost.cpuMs);
        wall.push_back(cost.wallMs);
    }
    Goals goals("vrk740-start-bench");
    std::printf("vrk740-start-bench: vrk740ctl --version, median of %d runs: CPU %.1f ms (%.1f..%.1f) %s, wall %.1f ms "
                "(%.1f..%.1f)\n",
                Runs, median(cpu), *std::min_element(cpu.begin(), cpu.end()), *std::max_element(cpu.begin(), cpu.end()),
                qPrintable(goals.check(median(cpu) <= CpuGoalMs, QStringLiteral("start-up CPU"),
                                       QStringLiteral("at most %1 ms").arg(CpuGoalMs))),
                median(wall), *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()));
    return goals.finish();
}
