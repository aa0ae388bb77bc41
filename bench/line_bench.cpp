// vrk740-line-bench: what the serial send path costs per byte on a real line, against the time one
// character takes there, at 19,200 and 115,200 bit/s. No serial device is needed: the line is modelled as a
// transmit queue that passes one character per character time, and each byte costs the system calls it
// costs on a real line (a one-byte write, the queue request before it). Every byte waits for the queue to
// empty, as the port layer does; the 1 ms look of before is measured beside it for comparison.

#include "Goals.h"

#include "base/EventLoopClock.h"
#include "base/InterfaceSettings.h"
#include "base/Log.h"
#include "link/COMCont.h"
#include "link/PortContext.h"
#include "support/ScriptedPrompts.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::nanoseconds;

// Goals: a byte every 1.5 character times at 19,200 bit/s (two thirds of the line's rate; it was under half
// with a look each millisecond), every 2.5 at 115,200, where a character is shorter than a sleep and a wake-up
// of the process on a loaded machine.
struct Speed {
    int hundreds; // bit/s
    double goal;  // most wall time a byte, in character times
};
constexpr Speed Speeds[] = {{192, 1.5}, {1152, 2.5}};
// About a second of bytes at each speed.
constexpr double LineSeconds = 1.0;

// A transmit queue that empties at the line's rate: a byte handed over leaves one character time after the
// later of its hand-over and the leaving of the byte before it.
class LineModel {
public:
    explicit LineModel(nanoseconds character) : m_character(character) {}
    void put() { m_lastLeaves = std::max(Steady::now(), m_lastLeaves) + m_character; }
    bool queued() const { return Steady::now() < m_lastLeaves; }

private:
    nanoseconds m_character;
    Steady::time_point m_lastLeaves;
};

double cpuNs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

struct PerByte {
    double wallUs = 0;
    double cpuUs = 0;
};

PerByte sendBytes(PortContext& context, const BusyLooks& looks, nanoseconds character, int pty, int sink) {
    LineModel line(character);
    const int bytes = int(LineSeconds * 1e9 / double(character.count()));
    const double cpu0 = cpuNs();
    const Steady::time_point start = Steady::now();
    for (int i = 0; i < bytes; ++i) {
        const PortResult ready = context.waitWhileBusy(
            [&] {
                int queued = 0;
                ::ioctl(pty, TIOCOUTQ, &queued);
                return line.queued();
            },
            looks);
        if (!ready.ok())
            return {};
        const char byte = char(i);
        if (::write(sink, &byte, 1) == 1)
            line.put();
    }
    const double wallNs = double(std::chrono::duration_cast<nanoseconds>(Steady::now() - start).count());
    return {wallNs / bytes / 1000, (cpuNs() - cpu0) / bytes / 1000};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    const int pty = master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0
                        ? ::open(::ptsname(master), O_RDWR | O_NOCTTY)
                        : -1;
    const int sink = ::open("/dev/null", O_WRONLY);
    if (pty < 0 || sink < 0) {
        std::fprintf(stderr, "vrk740-line-bench: no pseudo-terminal or /dev/null\n");
        return 1;
    }
    InterfaceSettings settings;
    Log log;
    ScriptedPrompts prompts;
    EventLoopClock clock;
    PortContext context(settings, log, prompts, clock);

    Goals goals("vrk740-line-bench");
    std::printf("vrk740-line-bench: serial send path per byte against one character time (8 data bits, no parity, "
                "1 stop bit)\n");
    for (const auto& [hundreds, perByteGoal] : Speeds) {
        settings.ComBaud = qint16(hundreds);
        const nanoseconds character = CharacterTime(settings);
        const double characterUs = double(character.count()) / 1000;
        const PerByte now = sendBytes(context, SerialQueueLooks(settings), character, pty, sink);
        const PerByte before = sendBytes(context, {}, character, pty, sink);
        const QString goal = QStringLiteral("at most %1 x character").arg(perByteGoal, 0, 'f', 1);
        std::printf("%6d bit/s, character %.1f us: looking each character time %.1f us a byte = %.2f x character, "
                    "CPU %.1f us a byte %s; looking each 1 ms %.1f us = %.2f x, CPU %.1f us\n",
                    hundreds * 100, characterUs, now.wallUs, now.wallUs / characterUs, now.cpuUs,
                    qPrintable(goals.check(now.wallUs > 0 && now.wallUs <= perByteGoal * characterUs,
                                           QStringLiteral("%1 bit/s per byte").arg(hundreds * 100), goal)),
                    before.wallUs, before.wallUs / characterUs, before.cpuUs);
        std::fflush(stdout);
    }
    ::close(sink);
    ::close(pty);
    ::close(master);
    return goals.finish();
}
