// vrk740-find-bench: the search for the printer over eight silent serial lines at every line setting, and
// over a /24 of loopback addresses with a printer on two of them, at the search's own reply time.

#include "link/PrinterSearch.h"
#include "printer/PrinterId.h"
#include "support/SimulatedPrinter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int SerialLines = 8;
// Aims: one serial line's every setting within 10 s (the lines are searched side by side), a /24 within 5 s.
constexpr double SerialAimMs = 10000;
constexpr double LanAimMs = 5000;

struct Timed {
    qint64 ms = 0;
    int found = 0;
};

Timed run(const SearchPlan& plan) {
    PrinterSearch search;
    Timed timed;
    QEventLoop loop;
    QObject::connect(&search, &PrinterSearch::finding, [&](const SearchFinding& f) { timed.found += f.found; });
    QObject::connect(&search, &PrinterSearch::finished, &loop, [&](qint64 ms) {
        timed.ms = ms;
        loop.quit();
    });
    search.start(plan);
    loop.exec();
    return timed;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    std::vector<std::unique_ptr<SimulatedPrinter>> printers;
    SearchPlan serial;
    serial.probe = PrinterIdProbe();
    // Each line answers at none of the settings tried: every one of the 120 waits its full reply time.
    for (int i = 0; i < SerialLines; ++i) {
        printers.push_back(std::make_unique<SimulatedPrinter>());
        if (!printers.back()->start({QStringLiteral("--silent")})) {
            std::fprintf(stderr, "vrk740-find-bench: cannot start %s\n", qPrintable(SimulatedPrinter::executable()));
            return 1;
        }
        serial.serialDevices << printers.back()->slavePath();
    }
    const Timed lines = run(serial);

    SearchPlan lan;
    lan.probe = PrinterIdProbe();
    printers.push_back(std::make_unique<SimulatedPrinter>());
    if (!printers.back()->start({QStringLiteral("--tcp"), QStringLiteral("127.0.1.7:0")}))
        return 1;
    const QString port = printers.back()->slavePath().section(QLatin1Char(':'), 1);
    printers.push_back(std::make_unique<SimulatedPrinter>());
    if (!printers.back()->start({QStringLiteral("--tcp"), QStringLiteral("127.0.1.200:") + port}))
        return 1;
    lan.lanTargets = ParseLanTargets(QStringLiteral("127.0.1.0/24:") + port, false).targets;
    const Timed network = run(lan);

    out << QStringLiteral("vrk740-find-bench: the printer search against simulated printers\n")
        << QStringLiteral("%1 silent serial lines x %2 line settings: %3 ms  [%4]\n")
               .arg(SerialLines)
               .arg(serial.lineOrder.size())
               .arg(lines.ms)
               .arg(lines.ms <= SerialAimMs ? QStringLiteral("met") : QStringLiteral("MISSED"))
        << QStringLiteral("a /24 of loopback addresses (%1 printers found of 2): %2 ms  [%3]\n")
               .arg(network.found)
               .arg(network.ms)
               .arg(network.ms <= LanAimMs ? QStringLiteral("met") : QStringLiteral("MISSED"));
    out.flush();
    return lines.found == 0 && network.found == 2 ? 0 : 1;
}
