// vrk740-receive-bench: a backup of one simulated printer that answers at once (vrk740ctl receive -o), starting
// the tool included, against its floor: the printer's own waits (the port settling, the drain settling, End
// customization: 4.0 s) and the time the bytes take on the line at 19,200 bit/s. Goal: at most 1.10 times the
// floor. An optional argument gives the number of rounds (5 by default).

#include "Goals.h"
#include "Measures.h"
#include "Printers.h"

#include "base/Waits.h"
#include "support/FactoryItems.h"
#include "support/WorkFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

constexpr double RatioGoal = 1.10;
// Begin customization, a Read item command per item, End customization.
constexpr int SentBytes = 3 + 28 * 9 + 3;
// 8 data bits, no parity, 1 stop bit at the tool's default speed.
constexpr double CharacterMs = 10.0 * 1000.0 / 19200.0;

constexpr int WaitsMs = Waits::PortSettle.ms + Waits::DrainSettle.ms + Waits::CustomizationEnd.ms;

// The bytes of the 28 replies of a printer at its factory values: 5F, the value's digits, 00. (The saved file
// cannot tell them: it keeps only the items that differ from their defaults.)
int replyBytes() {
    int bytes = 0;
    for (const auto& [code, value] : FactoryItems)
        bytes += 2 + int(QByteArray::number(value).size());
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTextStream out(stdout);
    const WorkFolder workdir;
    SimulatedPrinter printer;
    if (!StartPrinter(printer))
        return 1;
    const QString saved = workdir.filePath(QStringLiteral("CmdData/BACKUP.K74"));
    Goals goals("vrk740-receive-bench");
    out << QStringLiteral("vrk740-receive-bench: vrk740ctl receive -o, a simulated printer answering at once\n");
    out.flush();
    std::vector<double> ratios;
    for (int round = 1; round <= rounds; ++round) {
        QFile::remove(saved);
        const ProcessCost cost = RunWholeProcess(QStringList{
            QStringLiteral(VRK_CTL_PATH), QStringLiteral("--workdir"), workdir.path(), QStringLiteral("--device"),
            printer.slavePath(), QStringLiteral("receive"), QStringLiteral("-o"), saved});
        const double floorMs = WaitsMs + (SentBytes + replyBytes()) * CharacterMs;
        const double ratio = cost.wallMs / floorMs;
        ratios.push_back(ratio);
        out << QStringLiteral("round %1: %2 ms (CPU %3 ms), floor %4 ms (waits %5 ms, line %6 ms) = %7 x floor; %8\n")
                   .arg(round)
                   .arg(cost.wallMs, 0, 'f', 0)
                   .arg(cost.cpuMs, 0, 'f', 0)
                   .arg(floorMs, 0, 'f', 0)
                   .arg(WaitsMs)
                   .arg(floorMs - WaitsMs, 0, 'f', 0)
                   .arg(ratio, 0, 'f', 3)
                   .arg(goals.check(cost.exitCode == 0 && QFile::exists(saved),
                                    QStringLiteral("every item received in round %1").arg(round),
                                    QStringLiteral("exit 0, the data file saved")));
        out.flush();
    }
    const Spread spread = SpreadOf(ratios);
    out << QStringLiteral("median %1 x floor (runs %2 to %3) %4\n")
               .arg(spread.median, 0, 'f', 3)
               .arg(spread.least, 0, 'f', 3)
               .arg(spread.most, 0, 'f', 3)
               .arg(goals.check(spread.median <= RatioGoal, QStringLiteral("wall time against the floor"),
                                QStringLiteral("at most %1 x floor").arg(RatioGoal, 0, 'f', 2)));
    out.flush();
    return goals.finish();
}
