// vrk740-many-printers-bench: registering a hundred simulated printers in one run of vrk740ctl against
// registering one, printer-ID check on, starting the tool included. Goals: a hundred printers in at most 1.05
// times the time of one, at most 50 MB at the tool's peak, and none lost. An optional argument gives the number
// of rounds (3 by default).

#include "Goals.h"
#include "Measures.h"
#include "Printers.h"

#include "support/WorkFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int Printers = 100;
constexpr double RatioGoal = 1.05;
constexpr double PeakMbGoal = 50;

// One run of the tool, as the system saw it, and the printers its JSON gives as completed.
struct Registered {
    ProcessCost cost;
    int completed = 0;
};

// Runs vrk740ctl --json on the printers given, its output into a file: the tool's own resource use, apart from
// the simulators'.
Registered registerOn(const WorkFolder& workdir, const SimulatedPrinters& printers, std::size_t count) {
    const QString output = workdir.filePath(QStringLiteral("out.json"));
    Registered registered;
    registered.cost =
        RunWholeProcess(QStringList{QStringLiteral(VRK_CTL_PATH), QStringLiteral("--workdir"), workdir.path(),
                                    QStringLiteral("--check-id"), QStringLiteral("--json")}
                            << DeviceArguments(printers, count) << QStringLiteral("register"),
                        output);
    QFile json(output);
    if (json.open(QIODevice::ReadOnly)) {
        const QJsonDocument document = QJsonDocument::fromJson(json.readAll());
        // One printer gives an object, several an array.
        const QJsonArray results = document.isArray() ? document.array() : QJsonArray{document.object()};
        for (const QJsonValue& result : results)
            registered.completed +=
                result.toObject().value(QStringLiteral("result")).toString() == QLatin1String("completed");
    }
    return registered;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    QTextStream out(stdout);
    const WorkFolder workdir;
    const SimulatedPrinters printers = StartPrinters(Printers);
    if (printers.empty())
        return 1;
    Goals goals("vrk740-many-printers-bench");
    const QString ratioGoal = QStringLiteral("at most %1 x one").arg(RatioGoal, 0, 'f', 2);
    const QString peakGoal = QStringLiteral("at most %1 MB").arg(PeakMbGoal, 0, 'f', 0);
    out << QStringLiteral("vrk740-many-printers-bench: vrk740ctl --check-id --json register, simulated printers\n");
    out.flush();
    for (int round = 1; round <= rounds; ++round) {
        const Registered one = registerOn(workdir, printers, 1);
        const Registered many = registerOn(workdir, printers, Printers);
        const double ratio = many.cost.wallMs / one.cost.wallMs;
        const int lost = (one.completed == 1 ? 0 : 1) + Printers - many.completed;
        const QString inRound = QStringLiteral(" in round %1").arg(round);
        out << QStringLiteral("round %1: one %2 ms (CPU %3 ms, %4 MB), %5 at once %6 ms (CPU %7 ms, %8 MB) = %9 x one "
                              "%10; lost %11 %12; peak %13\n")
                   .arg(round)
                   .arg(one.cost.wallMs, 0, 'f', 0)
                   .arg(one.cost.cpuMs, 0, 'f', 0)
                   .arg(one.cost.peakMb, 0, 'f', 1)
                   .arg(Printers)
                   .arg(many.cost.wallMs, 0, 'f', 0)
                   .arg(many.cost.cpuMs, 0, 'f', 0)
                   .arg(many.cost.peakMb, 0, 'f', 1)
                   .arg(ratio, 0, 'f', 3)
                   .arg(
                       goals.check(ratio <= RatioGoal, QStringLiteral("time against one printer") + inRound, ratioGoal))
                   .arg(lost)
                   .arg(goals.check(lost == 0, QStringLiteral("printers lost") + inRound, QStringLiteral("none")))
                   .arg(goals.check(many.cost.peakMb <= PeakMbGoal, QStringLiteral("peak") + inRound, peakGoal));
        out.flush();
    }
    // Every registration reached its printer: the first printer once a round more than the others.
    int registered = 0;
    for (const auto& printer : printers)
        registered += int(printer->transcript().count(QStringLiteral("END")));
    out << QStringLiteral("registrations that reached their printer: %1 of %2 %3\n")
               .arg(registered)
               .arg(rounds * (Printers + 1))
               .arg(goals.check(registered == rounds * (Printers + 1), QStringLiteral("registrations reached"),
                                QStringLiteral("all")));
    out.flush();
    return goals.finish();
}
