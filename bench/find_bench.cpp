// vrk740-find-bench: the search for the printer over eight silent serial lines at every line setting, and
// over a /24 of loopback addresses with a printer on two of them, at the search's own reply time.

#include "Goals.h"
#include "Printers.h"

#include "link/PrinterSearch.h"
#include "printer/PrinterId.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>

#include <cstdio>

namespace {

constexpr int SerialLines = 8;
constexpr int LanPrinters = 2;
// Goals: one serial line's every setting under 10 s (the lines are searched side by side), a /24 under 5 s.
constexpr qint64 SerialGoalMs = 10000;
constexpr qint64 LanGoalMs = 5000;

struct Searched {
    qint64 ms = 0;
    int found = 0;
};

Searched runSearch(const SearchPlan& plan) {
    PrinterSearch search;
    Searched searched;
    QEventLoop loop;
    QObject::connect(&search, &PrinterSearch::finding, [&](const SearchFinding& f) { searched.found += f.found; });
    QObject::connect(&search, &PrinterSearch::finished, &loop, [&](qint64 ms) {
        searched.ms = ms;
        loop.quit();
    });
    search.start(plan);
    loop.exec();
    return searched;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // Each line answers at none of the settings tried: every one of the 120 waits its full reply time.
    const SimulatedPrinters silent = StartPrinters(SerialLines, {QStringLiteral("--silent")});
    if (silent.empty())
        return 1;
    SearchPlan serial;
    serial.probe = PrinterIdProbe();
    for (const auto& printer : silent)
        serial.serialDevices << printer->slavePath();
    const Searched lines = runSearch(serial);

    // Two network printers on one port of 127.0.1.7 and 127.0.1.200: the first takes a free port, the second
    // listens on the same.
    SimulatedPrinter first;
    if (!StartPrinter(first, {QStringLiteral("--tcp"), QStringLiteral("127.0.1.7:0")}))
        return 1;
    const QString port = first.slavePath().section(QLatin1Char(':'), 1);
    SimulatedPrinter second;
    if (!StartPrinter(second, {QStringLiteral("--tcp"), QStringLiteral("127.0.1.200:") + port}))
        return 1;
    SearchPlan lan;
    lan.probe = PrinterIdProbe();
    lan.lanTargets = ParseLanTargets(QStringLiteral("127.0.1.0/24:") + port, false).targets;
    const Searched network = runSearch(lan);

    Goals goals("vrk740-find-bench");
    out << QStringLiteral("vrk740-find-bench: the printer search against simulated printers\n")
        << QStringLiteral("%1 silent serial lines x %2 line settings, side by side: %3 ms %4\n")
               .arg(SerialLines)
               .arg(serial.lineOrder.size())
               .arg(lines.ms)
               .arg(goals.check(lines.ms < SerialGoalMs, QStringLiteral("serial lines"),
                                QStringLiteral("one line's every setting under %1 s").arg(SerialGoalMs / 1000)))
        << QStringLiteral("a /24 of loopback addresses, %1 printers found of %2: %3 ms %4\n")
               .arg(network.found)
               .arg(LanPrinters)
               .arg(network.ms)
               .arg(goals.check(network.ms < LanGoalMs, QStringLiteral("a /24 of addresses"),
                                QStringLiteral("under %1 s").arg(LanGoalMs / 1000)));
    out.flush();
    if (lines.found != 0 || network.found != LanPrinters) {
        std::fprintf(stderr, "vrk740-find-bench: %d printers found on the silent lines, %d of %d on the network\n",
                     lines.found, network.found, LanPrinters);
        return 1;
    }
    return goals.finish();
}
