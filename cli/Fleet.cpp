#include "Fleet.h"

#include "DeviceList.h"

#include "base/UnixSignals.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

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

void write(FILE* stream, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Passes on the complete lines of one channel with the device in front; `all` also passes a last
// line without its newline.
void passLines(Child& child, int channel, bool all) {
    QByteArray& pending = child.pending[channel];
    pending += channel == 0 ? child.process.readAllStandardOutput() : child.process.readAllStandardError();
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

QString resultText(const Child& child, bool cancelled) {
    if (child.process.error() == QProcess::FailedToStart)
        return QStringLiteral("not started");
    if (child.process.exitStatus() == QProcess::NormalExit && child.process.exitCode() == 0)
        return QStringLiteral("completed");
    if (cancelled)
        return QStringLiteral("cancelled");
    if (child.process.exitStatus() != QProcess::NormalExit)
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

} // namespace

int RunFleet(const QString& program, const QStringList& sharedArguments, const QStringList& devices) {
    std::vector<std::unique_ptr<Child>> children;
    QEventLoop loop;
    int running = 0;
    bool cancelled = false;
    auto finish = [&](Child& child) {
        if (child.done)
            return;
        child.done = true;
        child.seconds = double(child.clock.elapsed()) / 1000.0;
        passLines(child, 0, true);
        passLines(child, 1, true);
        child.result = resultText(child, cancelled);
        child.status = child.result == QLatin1String("completed") ? 0 : child.result == QLatin1String("error") ? 2 : 1;
        if (--running == 0)
            loop.quit();
    };
    for (const QString& device : devices) {
        auto child = std::make_unique<Child>();
        Child& c = *child;
        c.device = device;
        c.process.setStandardInputFile(QProcess::nullDevice());
        QObject::connect(&c.process, &QProcess::readyReadStandardOutput, [&c] { passLines(c, 0, false); });
        QObject::connect(&c.process, &QProcess::readyReadStandardError, [&c] { passLines(c, 1, false); });
        QObject::connect(&c.process, &QProcess::finished, [&c, &finish] { finish(c); });
        QObject::connect(&c.process, &QProcess::errorOccurred, [&c, &finish](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                finish(c);
        });
        children.push_back(std::move(child));
    }
    UnixSignals termination;
    QObject::connect(&termination, &UnixSignals::terminationRequested, [&] {
        cancelled = true;
        for (const auto& child : children)
            child->process.terminate();
    });
    running = int(children.size());
    for (const auto& child : children) {
        child->clock.start();
        child->process.start(program, sharedArguments + *DeviceArguments(child->device));
    }
    if (running > 0)
        loop.exec();
    printSummary(children);
    int status = 0;
    for (const auto& child : children)
        status = std::max(status, child->status); // an error outranks a stop
    return status;
}
