#include "Fleet.h"

#include "CtlOptions.h"
#include "DeviceList.h"
#include "Report.h"
#include "StandardOutput.h"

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
#include <unistd.h>
#include <vector>

namespace {

// Far more than any run prints (a shown image is about 300 KB); a run that says more is cut there.
constexpr qsizetype MaxJsonBytes = 4 * 1024 * 1024;

// One printer's run: its process, the unfinished end of each output channel, and how it ended.
struct Child {
    QString device;
    QProcess process;
    QByteArray pending[2]; // stdout, stderr
    QElapsedTimer clock;
    double seconds = 0;
    bool done = false;
    QString result;
    int status = 1;
};

void writeError(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Passes on the complete lines of one channel with the device in front; `all` also passes a last
// line without its newline. Collected instead, unprefixed, when the channel makes one JSON document.
void passLines(Child& child, int channel, bool all, bool collect) {
    QByteArray& pending = child.pending[channel];
    const QByteArray bytes =
        channel == 0 ? child.process.readAllStandardOutput() : child.process.readAllStandardError();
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
    if (channel == 0)
        WriteOut(out);
    else
        writeError(out);
}

QString resultText(const Child& child) {
    if (child.process.error() == QProcess::FailedToStart)
        return QStringLiteral("not started");
    if (child.process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("crashed");
    return ResultText(child.process.exitCode());
}

// A failure outranks a difference, and bad usage outranks both.
int statusRank(int status) {
    switch (status) {
    case Completed:
        return 0;
    case Differs:
        return 1;
    case Failed:
        return 2;
    default:
        return 3;
    }
}

void printSummary(const std::vector<std::unique_ptr<Child>>& children) {
    qsizetype width = 6;
    for (const auto& child : children)
        width = std::max(width, child->device.size());
    QString table = QStringLiteral("DEVICE").leftJustified(width + 2) + QStringLiteral("RESULT       SECONDS\n");
    for (const auto& child : children)
        table += child->device.leftJustified(width + 2) + child->result.leftJustified(11) +
                 QString::number(child->seconds, 'f', 1).rightJustified(9) + QLatin1Char('\n');
    WriteOut(table.toLocal8Bit());
}

// One array for a script: per printer the document its run printed, with its device and seconds. A run
// that printed none (it crashed) still gets an object with its result and error.
void printJson(const std::vector<std::unique_ptr<Child>>& children) {
    QJsonArray printers;
    for (const auto& child : children) {
        QJsonObject printer = QJsonDocument::fromJson(child->pending[0]).object();
        if (!printer.contains(QStringLiteral("result"))) {
            printer = QJsonObject{{QStringLiteral("result"), child->result}};
            printer.insert(QStringLiteral("error"), QStringLiteral("the run gave no result (%1)").arg(child->result));
        }
        printer.insert(QStringLiteral("device"), child->device);
        printer.insert(QStringLiteral("seconds"), std::round(child->seconds * 10) / 10);
        printers.append(printer);
    }
    WriteOut(QJsonDocument(printers).toJson(QJsonDocument::Indented));
}

} // namespace

int RunFleet(const QString& program, const CtlOptions& options, const QStringList& devices, UnixSignals& unixSignals) {
    const bool json = options.json;
    std::vector<std::unique_ptr<Child>> children;
    QEventLoop loop;
    int running = 0;
    auto finish = [&](Child& child) {
        if (child.done)
            return;
        child.done = true;
        child.seconds = double(child.clock.elapsed()) / 1000.0;
        passLines(child, 0, true, json);
        passLines(child, 1, true, false);
        child.result = resultText(child);
        const bool normal =
            child.process.error() != QProcess::FailedToStart && child.process.exitStatus() == QProcess::NormalExit;
        child.status = normal ? child.process.exitCode() : int(Failed);
        if (--running == 0)
            loop.quit();
    };
    for (const QString& device : devices) {
        auto child = std::make_unique<Child>();
        Child& c = *child;
        c.device = device;
        c.process.setStandardInputFile(QProcess::nullDevice());
        // A group of its own: the terminal's SIGINT or SIGHUP reaches this process alone, which passes it on
        // once; a run that got it twice would take it as the second stop that cuts off FS q.
        c.process.setChildProcessModifier([] { ::setpgid(0, 0); });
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
    QObject::connect(&unixSignals, &UnixSignals::terminationRequested, [&](int signalNumber) {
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
    int status = Completed;
    for (const auto& child : children)
        if (statusRank(child->status) > statusRank(status))
            status = child->status;
    return status;
}
