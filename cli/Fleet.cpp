#include "Fleet.h"

#include "CtlOptions.h"
#include "DeviceList.h"

#include "base/UnixSignals.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Far more than the differences of all items; a run that says more is cut there.
constexpr qsizetype MaxJsonBytes = 256 * 1024;

// One printer's run: its process, the unfinished end of each output channel, and how it ended.
struct Child {
    QString device;
    QProcess process;
    QByteArray pending[2]; // stdout, stderr
    bool printed = false;  // something came on stdout
    QElapsedTimer clock;
    double seconds = 0;
    bool done = false;
    QString result;
    int status = 1;
};

void write(FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Passes on the complete lines of one channel with the device in front; `all` also passes a last
// line without its newline. Collected instead, unprefixed, when the channel makes one JSON document.
void passLines(Child& child, int channel, bool all, bool collect) {
    QByteArray& pending = child.pending[channel];
    const QByteArray bytes =
        channel == 0 ? child.process.readAllStandardOutput() : child.process.readAllStandardError();
    child.printed = child.printed || (channel == 0 && !bytes.isEmpty());
    if (collect) {
        pending += bytes.left(MaxJsonBytes - pending.size());
        return;
    }
    pending += bytes;
    const QByteArray prefix = '[' + child.device.toLocal8Bit() + "] ";
    QByteArray out;
    qsizetype start = 0;
    for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
        out += prefix + pending.mid(start, end + 1 - start);
    pending.remove(0, start);
    if (all && !pending.isEmpty()) {
        out += prefix + pending + '\n';
        pending.clear();
    }
    write(channel == 0 ? stdout : stderr, out);
}

QString resultText(const Child& child, bool stopRequested, bool diff) {
    if (child.process.error() == QProcess::FailedToStart)
        return QStringLiteral("not started");
    const bool normal = child.process.exitStatus() == QProcess::NormalExit;
    if (normal && child.process.exitCode() == 0)
        return QStringLiteral("completed");
    // diff prints nothing unless it received every item and some differ.
    if (diff && normal && child.process.exitCode() == 1 && child.printed)
        return QStringLiteral("differs");
    if (stopRequested)
        return QStringLiteral("stopped");
    if (!normal)
        return QStringLiteral("crashed");
    return child.process.exitCode() == 2 ? QStringLiteral("error") : QStringLiteral("stopped");
}

void printSummary(const std::vector<std::unique_ptr<Child>>& children) {
    qsizetype width = 6;
    for (const auto& child : children)
        width = std::max(width, child->device.size());
    QString table = QStringLiteral("DEVICE").leftJustified(width + 2) + QStringLiteral("RESULT       SECONDS\n");
    for (const auto& child : children)
        table += child->device.leftJustified(width + 2) + child->result.leftJustified(11) +
                 QString::number(child->seconds, 'f', 1).rightJustified(9) + QLatin1Char('\n');
    write(stdout, table.toLocal8Bit());
}

// One array for a script: per printer its device, result, seconds and the differences it printed
// (null when its items were not all received).
void printJson(const std::vector<std::unique_ptr<Child>>& children) {
    QJsonArray printers;
    for (const auto& child : children) {
        const bool compared = child->result == QLatin1String("completed") || child->result == QLatin1String("differs");
        const QJsonDocument differences = QJsonDocument::fromJson(child->pending[0]);
        printers.append(QJsonObject{{QStringLiteral("device"), child->device},
                                    {QStringLiteral("result"), child->result},
                                    {QStringLiteral("seconds"), std::round(child->seconds * 10) / 10},
                                    {QStringLiteral("differences"), compared && differences.isArray()
                                                                        ? QJsonValue(differences.array())
                                                                        : QJsonValue(QJsonValue::Null)}});
    }
    write(stdout, QJsonDocument(printers).toJson(QJsonDocument::Indented));
}

} // namespace

int RunFleet(const QString& program, const CtlOptions& options, const QStringList& devices) {
    const bool diff = options.command == QLatin1String("diff");
    const bool json = diff && options.json;
    std::vector<std::unique_ptr<Child>> children;
    QEventLoop loop;
    int running = 0;
    bool stopRequested = false;
    auto finish = [&](Child& child) {
        if (child.done)
            return;
        child.done = true;
        child.seconds = double(child.clock.elapsed()) / 1000.0;
        passLines(child, 0, true, json);
        passLines(child, 1, true, false);
        child.result = resultText(child, stopRequested, diff);
        child.status = child.result == QLatin1String("completed") ? 0 : child.result == QLatin1String("error") ? 2 : 1;
        if (--running == 0)
            loop.quit();
    };
    for (const QString& device : devices) {
        auto child = std::make_unique<Child>();
        Child& c = *child;
        c.device = device;
        c.process.setStandardInputFile(QProcess::nullDevice());
        QObject::connect(&c.process, &QProcess::readyReadStandardOutput, [&c, json] { passLines(c, 0, false, json); });
        QObject::connect(&c.process, &QProcess::readyReadStandardError, [&c] { passLines(c, 1, false, false); });
        QObject::connect(&c.process, &QProcess::finished, [&c, &finish] { finish(c); });
        QObject::connect(&c.process, &QProcess::errorOccurred, [&c, &finish](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                finish(c);
        });
        children.push_back(std::move(child));
    }
    // Each run stops at its next step, closes its port and ends as a single run does on the signal.
    UnixSignals termination;
    QObject::connect(&termination, &UnixSignals::terminationRequested, [&](int signalNumber) {
        stopRequested = true;
        for (const auto& child : children)
            if (!child->done && child->process.processId() > 0)
                ::kill(pid_t(child->process.processId()), signalNumber);
    });
    running = int(children.size());
    for (const auto& child : children) {
        child->clock.start();
        child->process.start(program, options.passThrough + *DeviceArguments(child->device));
    }
    if (running > 0)
        loop.exec();
    if (json)
        printJson(children);
    else
        printSummary(children);
    int status = 0;
    for (const auto& child : children)
        status = std::max(status, child->status); // an error outranks a stop
    return status;
}
