/*
 * Spawns a command as a child with its three standard streams redirected, blocks until it ends and
 * returns its cost: wall time from a monotonic clock, the rest from wait4's usage record for that
 * child. Separately, it reduces repeated figures to a middle value and the two extremes.
 */
#include "Measures.h"

#include <QFile>

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

extern char** environ;

namespace {

double milliseconds(const timeval& t) {
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

double nowMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

} // namespace

ProcessCost RunWholeProcess(const QStringList& command, const QString& outputFile) {
    std::vector<QByteArray> bytes;
    for (const QString& argument : command)
        bytes.push_back(argument.toLocal8Bit());
    // These pointers lead into `bytes`, which must stay unchanged until posix_spawn has returned.
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const QByteArray output = outputFile.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(outputFile);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessCost cost;
    const double start = nowMs();
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // posix_spawn returns an error number on failure; there is then no child to wait for, and the
    // defaults go back: exitCode -1 and zero times.
    if (spawned != 0 || ::wait4(pid, &status, 0, &usage) != pid)
        return cost;
    cost.wallMs = nowMs() - start;
    cost.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    cost.peakMb = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    // A child ended by a signal gives -1 but keeps its measured times.
    cost.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return cost;
}

Spread SpreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    // Index size / 2 of the sorted figures: 2 for five of them, and 2 for four.
    return {values[values.size() / 2], values.front(), values.back()};
}
