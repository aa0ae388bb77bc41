// vrk740-bench: how close the serial operations come to their fixed waits, what they cost the CPU, how fast
// one large command leaves the tool, and what the simulated printer costs while idle, all over a
// pseudo-terminal to the simulated printer, on the program's own clock.

#include "Goals.h"
#include "ProgramRig.h"

#include "base/OperationView.h"
#include "base/Waits.h"
#include "customization/CustomizationItem.h"
#include "link/HexText.h"
#include "link/IFCommon.h"
#include "printer/Receiving.h"
#include "printer/Registration.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTextStream>

#include <algorithm>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The waits the operations must make whatever the printer does (open, replies, End, the closing pause), the
// program's own: the drain before the first item collects for a reply time.
constexpr double RegisterWaitMs = Waits::PortSettle.ms + Waits::CustomizationEnd.ms + Waits::ResultShown.ms;
constexpr double ReceiveWaitMs = Waits::PortSettle.ms + Waits::Reply.ms + Waits::DrainSettle.ms + 28 * Waits::Reply.ms +
                                 Waits::CustomizationEnd.ms + Waits::ResultShown.ms;

// Goals: at most 5 % above the fixed waits (and never below them: that would be waits skipped), at most 5 % of a
// CPU (the tool's, and the idle simulator's), and at least 192 KiB/s leaving the tool.
constexpr double WallGoal = 0.05;
constexpr double CpuGoal = 0.05;
constexpr double ThroughputGoal = 192.0 * 1024;

double nowNs(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

// The CPU time another process has used so far (user and system), from /proc; negative when unreadable.
double processCpuMs(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // Fields after the parenthesised name: state is field 3, utime 14, stime 15, in clock ticks.
    const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
    const long long ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    return double(ticks) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    long voluntarySwitches = 0; // sleeps: how often the process gave up the CPU

    double cpuShare() const { return wallMs > 0 ? cpuMs / wallMs : 0; }
};

template <typename F>
Sample measure(F&& work) {
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const double wall0 = nowNs(CLOCK_MONOTONIC);
    const double cpu0 = nowNs(CLOCK_PROCESS_CPUTIME_ID);
    work();
    Sample s;
    s.cpuMs = (nowNs(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / 1e6;
    s.wallMs = (nowNs(CLOCK_MONOTONIC) - wall0) / 1e6;
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    s.voluntarySwitches = after.ru_nvcsw - before.ru_nvcsw;
    return s;
}

// One printer and the tool's side of the line, registering without the question.
struct Rig : ProgramRig {
    Rig() { state.options.BeforeRegMsg = false; }
    OperationView view;
};

// FS q with one image of x by y units of 8 dots: 8 * x * y data bytes.
QString nvImageCommand(int x, int y) {
    QString hex = QStringLiteral("1C7101%1%2%3%4")
                      .arg(x & 0xFF, 2, 16, QLatin1Char('0'))
                      .arg(x >> 8, 2, 16, QLatin1Char('0'))
                      .arg(y & 0xFF, 2, 16, QLatin1Char('0'))
                      .arg(y >> 8, 2, 16, QLatin1Char('0'))
                      .toUpper();
    QString data;
    data.reserve(16 * x * y);
    for (int i = 0; i < 8 * x * y; ++i)
        data += QStringLiteral("%1").arg((i * 37) & 0xFF, 2, 16, QLatin1Char('0'));
    return hex + data.toUpper();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    Rig rig;
    if (!rig.start())
        return 1;
    SetDefaultData(rig.state.customization, VRK740);
    // --send-only: just the large command, for a profiler.
    const bool sendOnly = app.arguments().contains(QStringLiteral("--send-only"));

    Sample reg;
    Sample rec;
    bool registered = true;
    bool received = true;
    if (!sendOnly) {
        reg = measure([&] { Register(rig.port, rig.view); });
        registered = rig.log.messages().contains(QStringLiteral("Completed Registration."));
        rig.log.start();
        rec = measure([&] { Receive(rig.port, rig.view); });
        received = !rig.log.messages().contains(QStringLiteral("Failed to receiving the part of data."));
    }

    // One large command, sent a few times (the machine's load makes single runs vary): the bytes leave one
    // at a time, each after its busy test. The median run by wall time is reported.
    constexpr int X = 32;
    constexpr int Y = 256;
    constexpr int Sends = 5;
    const QByteArray image = HexToBytes(nvImageCommand(X, Y));
    const qsizetype imageBytes = image.size();
    const QString imageLine = QStringLiteral("FSQ 1 %1x%2").arg(X).arg(Y);
    rig.port.OpenPort();
    QList<Sample> sends;
    Sample arrive;
    bool imageArrived = true;
    for (int i = 0; i < Sends; ++i) {
        const qsizetype linesBefore = rig.printer.transcript().size();
        sends << measure([&] { rig.port.SendHex(image); });
        arrive = measure([&] { rig.printer.waitForTranscript(linesBefore + 1, 30000); });
        imageArrived = imageArrived && rig.printer.transcript().value(linesBefore) == imageLine;
    }
    rig.port.ClosePort();
    std::sort(sends.begin(), sends.end(), [](const Sample& a, const Sample& b) { return a.wallMs < b.wallMs; });
    const Sample send = sends.at(Sends / 2);
    const auto rate = [&](const Sample& s) { return double(imageBytes) / (s.wallMs / 1000.0); };
    const double throughput = rate(send);
    if (sendOnly) {
        out << QStringLiteral("FS q, %1 bytes: SendHex %2 ms = %3 KiB/s (runs %4..%5 KiB/s), CPU %6 ms\n")
                   .arg(imageBytes)
                   .arg(send.wallMs, 0, 'f', 1)
                   .arg(throughput / 1024, 0, 'f', 1)
                   .arg(rate(sends.last()) / 1024, 0, 'f', 1)
                   .arg(rate(sends.first()) / 1024, 0, 'f', 1)
                   .arg(send.cpuMs, 0, 'f', 1);
        return imageArrived ? 0 : 1;
    }

    // The simulator with the line open and nothing to do for a second: it must wait, not spin.
    rig.port.OpenPort();
    const qint64 simulator = rig.printer.process().processId();
    const double simulatorCpu0 = processCpuMs(simulator);
    const Sample idle = measure([] { QTest::qWait(1000); });
    const double idleCpuMs = processCpuMs(simulator) - simulatorCpu0;
    const bool idleMeasured = simulatorCpu0 >= 0 && idleCpuMs >= 0;
    rig.port.ClosePort();

    // A printer that holds the line for two seconds: what the busy wait costs while it waits.
    Rig held;
    if (!held.start({"--busy-after", "3", "--busy-seconds", "2"}))
        return 1;
    held.port.OpenPort();
    held.port.SendHex(HexToBytes(QStringLiteral("1D4901")));
    held.printer.waitForTranscript(1);
    const Sample busy = measure([&] { held.port.SendHex(HexToBytes(QStringLiteral("0A0A"))); });
    held.port.ClosePort();

    Goals goals("vrk740-bench");
    const QString wallGoal = QStringLiteral("0 to +%1 % over the waits").arg(WallGoal * 100, 0, 'f', 0);
    const QString cpuGoal = QStringLiteral("at most %1 % of wall").arg(CpuGoal * 100, 0, 'f', 0);
    const auto line = [&](const QString& what, const Sample& s, double waitMs) {
        const double over = (s.wallMs - waitMs) / waitMs;
        out << what
            << QStringLiteral(": wall %1 ms (fixed waits %2 ms, %3%4 %) %5  CPU %6 ms = %7 % of wall %8\n")
                   .arg(s.wallMs, 0, 'f', 1)
                   .arg(waitMs, 0, 'f', 0)
                   .arg(over >= 0 ? QStringLiteral("+") : QString())
                   .arg(over * 100, 0, 'f', 2)
                   .arg(goals.check(over >= 0 && over <= WallGoal, what + QStringLiteral(" wall"), wallGoal))
                   .arg(s.cpuMs, 0, 'f', 1)
                   .arg(s.cpuShare() * 100, 0, 'f', 2)
                   .arg(goals.check(s.cpuShare() <= CpuGoal, what + QStringLiteral(" CPU"), cpuGoal));
    };
    out << "vrk740-bench: serial transport over a pseudo-terminal, simulated printer " << SimulatedPrinter::executable()
        << "\n";
    line(QStringLiteral("register (28 items)"), reg, RegisterWaitMs);
    line(QStringLiteral("receive (28 items)"), rec, ReceiveWaitMs);
    out << QStringLiteral("FS q, %1 bytes, median of %2: SendHex %3 ms = %4 KiB/s (%5 bytes/s; runs %6..%7 KiB/s) %8  "
                          "CPU %9 ms = %10 % of wall; all at the printer %11 ms after (looked for every 10 ms)\n")
               .arg(imageBytes)
               .arg(Sends)
               .arg(send.wallMs, 0, 'f', 1)
               .arg(throughput / 1024, 0, 'f', 1)
               .arg(throughput, 0, 'f', 0)
               .arg(rate(sends.last()) / 1024, 0, 'f', 1)
               .arg(rate(sends.first()) / 1024, 0, 'f', 1)
               .arg(goals.check(throughput >= ThroughputGoal, QStringLiteral("FS q throughput"),
                                QStringLiteral("at least %1 KiB/s").arg(ThroughputGoal / 1024, 0, 'f', 0)))
               .arg(send.cpuMs, 0, 'f', 1)
               .arg(send.cpuShare() * 100, 0, 'f', 1)
               .arg(arrive.wallMs, 0, 'f', 1);
    out << QStringLiteral("busy wait, line held ~2 s: wall %1 ms  CPU %2 ms = %3 % of wall, %4 sleeps %5\n")
               .arg(busy.wallMs, 0, 'f', 1)
               .arg(busy.cpuMs, 0, 'f', 1)
               .arg(busy.cpuShare() * 100, 0, 'f', 2)
               .arg(busy.voluntarySwitches)
               .arg(goals.check(busy.cpuShare() <= CpuGoal, QStringLiteral("busy wait CPU"), cpuGoal));
    out << QStringLiteral("simulator idle, line open: wall %1 ms  simulator CPU %2 ms = %3 % of wall %4\n")
               .arg(idle.wallMs, 0, 'f', 1)
               .arg(idleCpuMs, 0, 'f', 1)
               .arg(idleCpuMs / idle.wallMs * 100, 0, 'f', 2)
               .arg(goals.check(idleMeasured && idleCpuMs / idle.wallMs <= CpuGoal,
                                QStringLiteral("simulator idle CPU"), cpuGoal));
    out.flush();
    if (!registered || !received || !imageArrived) {
        std::fprintf(stderr, "vrk740-bench: the printer did not get everything (register %d, receive %d, image %d)\n",
                     registered, received, imageArrived);
        return 1;
    }
    return goals.finish();
}
