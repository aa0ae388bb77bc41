// vrk740-window-bench: the main window's resident memory over a long session. The window runs 200 test
// prints against the simulated printer over a pseudo-terminal, after its log box was filled to the lines it
// keeps (a session of some hours), and prints the resident set size every 20 operations. With
// --unbounded the box keeps every line, as it did before it was bounded, for comparison. Goal: after the first
// operations, the window grows at most 2 KiB per operation (the bounded box).

#include "Goals.h"
#include "Printers.h"

#include "app/Application.h"
#include "app/Main.h"
#include "base/EventLoopClock.h"
#include "base/Log.h"
#include "support/ScriptedPrompts.h"
#include "support/SimulatedPrinter.h"
#include "support/WorkFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Operations = 200;
constexpr int SampleEvery = 20;
constexpr double GrowthGoalKiB = 2;

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool unbounded = app.arguments().contains(QStringLiteral("--unbounded"));
    const WorkFolder work;
    QTemporaryDir state;
    // The log file goes to a scratch folder, not the user's.
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    SimulatedPrinter printer;
    if (!StartPrinter(printer))
        return 1;
    ScriptedPrompts prompts;
    EventLoopClock clock;
    Main window(prompts, clock);
    Application application(window, prompts, clock);
    window.setEndProcess([] {});
    if (!application.Form_Load({false, work.path(), {}, false})) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    printer.bind(window.state().interface);
    auto* box = window.findChild<QPlainTextEdit*>(QStringLiteral("TxtLog"));
    if (unbounded)
        box->setMaximumBlockCount(0);
    for (int i = window.log().messages().size(); i < Log::KeptLines; ++i)
        window.log().WriteLog(QStringLiteral("earlier line %1").arg(i));
    QAction* feed = window.findChild<QAction*>(QStringLiteral("MnuTestPrn_1"));
    if (!feed) {
        std::fprintf(stderr, "no test print entry MnuTestPrn_1\n");
        return 1;
    }

    const long start = residentKiB();
    long afterFirst = start; // after the first sample: the port, fonts and caches met once
    std::printf("box %s, %d lines kept\n", unbounded ? "unbounded" : "bounded", Log::KeptLines);
    std::printf("operations  lines in box  RSS KiB  growth KiB\n");
    std::printf("%10d  %12d  %7ld  %10ld\n", 0, box->blockCount(), start, 0L);
    for (int op = 1; op <= Operations; ++op) {
        feed->trigger();
        if (op % SampleEvery == 0) {
            const long now = residentKiB();
            if (op == SampleEvery)
                afterFirst = now;
            std::printf("%10d  %12d  %7ld  %10ld\n", op, box->blockCount(), now, now - start);
            std::fflush(stdout);
        }
    }
    if (printer.transcript().size() < Operations) {
        std::fprintf(stderr, "the printer got %lld of %d test prints\n", qlonglong(printer.transcript().size()),
                     Operations);
        return 1;
    }
    const double perOperation = double(residentKiB() - afterFirst) / (Operations - SampleEvery);
    // The unbounded box is the comparison: its growth has no goal.
    Goals goals("vrk740-window-bench");
    std::printf("growth per operation, %d to %d: %.1f KiB %s\n", SampleEvery, Operations, perOperation,
                unbounded ? ""
                          : qPrintable(goals.check(perOperation <= GrowthGoalKiB, QStringLiteral("growth"),
                                                   QStringLiteral("at most %1 KiB").arg(GrowthGoalKiB))));
    return goals.finish();
}
