// vrk740-many-printers-bench: registering a hundred simulated printers in one run of vrk740ctl against
// registering one, printer-ID check on, starting the tool included. Prints its goals and exits 1 when one is
// missed: a hundred printers in at most 1.05 times the time of one, at most 50 MB at the tool's peak, and none
// lost. An optional argument gives the number of rounds (3 by default).

#include "support/SimulatedPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

constexpr int Printers = 100;
constexpr double RatioGoal = 1.05;
constexpr double PeakMbGoal = 50;

// One run of the tool, as the system saw it: its own wall time, CPU time and peak resident size.
struct Measured {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMb = 0;
    int exitCode = -1;
    int completed = 0; // printers the JSON array gives as completed
};

double milliseconds(const timeval& t) {
    return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000;
}

// Runs vrk740ctl --json on the printers given, its output into a file, and takes its resource use from wait4:
// the tool's own, apart from the simulators'.
Measured registerOn(const QString& workdir, const std::vector<std::unique_ptr<SimulatedPrinter>>& printers,
                    std::size_t count) {
    QStringList arguments{QStringLiteral(VRK_CTL_PATH), QStringLiteral("--workdir"), workdir,
                          QStringLiteral("--check-id"), QStringLiteral("--json")};
    for (std::size_t i = 0; i < count; ++i)
        arguments << QStringLiteral("--device") << printers[i]->slavePath();
    arguments << QStringLiteral("register");
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const QByteArray output = QFile::encodeName(workdir + QStringLiteral("/out.json"));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Measured measured;
    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return measured;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return measured;
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    measured.wallMs = double(end.tv_sec - start.tv_sec) * 1000 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    measured.cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    measured.peakMb = double(usage.ru_maxrss) / 1024; // kilobytes on Linux
    measured.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile json(QFile::decodeName(output));
    if (json.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(json.readAll());
        // One printer gives an object, several an array.
        const QJsonArray results = document.isArray() ? document.array() : QJsonArray{document.object()};
        for (const QJsonValue& result : results)
            measured.completed +=
                result.toObject().value(QStringLiteral("result")).toString() == QLatin1String("completed");
    }
    return measured;
}

QString verdict(bool met) {
    return met ? QStringLiteral("met") : QStringLiteral("MISSED");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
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
            std::fprintf(stderr, "vrk740-many-printers-bench: cannot start %s\n",
                         qPrintable(SimulatedPrinter::executable()));
            return 1;
        }
    }
    out << QStringLiteral("vrk740-many-printers-bench: vrk740ctl --check-id --json register, simulated printers\n")
        << QStringLiteral("goals: %1 printers in at most %2 x the time of one, peak at most %3 MB, none lost\n")
               .arg(Printers)
               .arg(RatioGoal, 0, 'f', 2)
               .arg(PeakMbGoal, 0, 'f', 0);
    out.flush();
    bool allMet = true;
    for (int round = 1; round <= rounds; ++round) {
        const Measured one = registerOn(workdir.path(), printers, 1);
        const Measured many = registerOn(workdir.path(), printers, Printers);
        const double ratio = many.wallMs / one.wallMs;
        const int lost = (one.completed == 1 ? 0 : 1) + Printers - many.completed;
        const bool met = ratio <= RatioGoal && many.peakMb <= PeakMbGoal && lost == 0;
        allMet = allMet && met;
        out << QStringLiteral("round %1: one %2 ms (CPU %3 ms, %4 MB), %5 at once %6 ms (CPU %7 ms, %8 MB) = %9 x one  "
                              "[%10]; lost %11 [%12]; peak [%13]\n")
                   .arg(round)
                   .arg(one.wallMs, 0, 'f', 0)
                   .arg(one.cpuMs, 0, 'f', 0)
                   .arg(one.peakMb, 0, 'f', 1)
                   .arg(Printers)
                   .arg(many.wallMs, 0, 'f', 0)
                   .arg(many.cpuMs, 0, 'f', 0)
                   .arg(many.peakMb, 0, 'f', 1)
                   .arg(ratio, 0, 'f', 3)
                   .arg(verdict(ratio <= RatioGoal))
                   .arg(lost)
                   .arg(verdict(lost == 0))
                   .arg(verdict(many.peakMb <= PeakMbGoal));
        out.flush();
    }
    // Every registration reached its printer: the first printer once a round more than the others.
    int registered = 0;
    for (const auto& printer : printers)
        registered += int(printer->transcript().count(QStringLiteral("END")));
    const bool allReached = registered == rounds * (Printers + 1);
    out << QStringLiteral("registrations that reached their printer: %1 of %2 [%3]\n")
               .arg(registered)
               .arg(rounds * (Printers + 1))
               .arg(verdict(allReached))
        << (allMet && allReached ? QStringLiteral("all goals met\n") : QStringLiteral("GOAL MISSED\n"));
    return allMet && allReached ? 0 : 1;
}
