#include "Fleet.h"

#include "CtlOptions.h"
#include "DeviceList.h"
#include "Report.h"
#include "RunOutput.h"
#include "StandardOutput.h"
#include "StreamPrompts.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

void writeError(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// One printer's run on a thread of its own. Its output is cut into lines with the device in front, each batch
// written at once under the lock of all printers, so lines of different printers never mix; with --json its
// its record is kept instead of its printed document. Only the run's thread touches the unfinished lines and
// the record until it has been joined.
class Printer : public RunOutput {
public:
    Printer(const QString& device, bool json, std::mutex& writing) : device(device), m_json(json), m_writing(writing) {}

    void out(const QByteArray& bytes) override {
        // With --json standard output is the one array of records: nothing else goes there.
        if (!m_json)
            pass(0, bytes, false);
    }
    void err(const QByteArray& bytes) override { pass(1, bytes, false); }
    bool keep(const RunRecord& kept) override {
        record = kept;
        return true;
    }
    // The last line of each channel, also without its newline.
    void flush() {
        if (!m_json)
            pass(0, {}, true);
        pass(1, {}, true);
    }

    const QString device;
    QByteArray pending[2]; // stdout, stderr
    QElapsedTimer clock;
    double seconds = 0;
    int status = Failed;
    RunRecord record; // empty until the run has ended with one
    std::thread thread;

private:
    void pass(int channel, const QByteArray& bytes, bool all) {
        QByteArray& unfinished = pending[channel];
        unfinished += bytes;
        const QByteArray prefix = '[' + device.toLocal8Bit() + "] ";
        QByteArray lines;
        qsizetype start = 0;
        for (qsizetype end; (end = unfinished.indexOf('\n', start)) >= 0; start = end + 1)
            lines += prefix + unfinished.mid(start, end + 1 - start);
        unfinished.remove(0, start);
        if (all && !unfinished.isEmpty()) {
            lines += prefix + unfinished + '\n';
            unfinished.clear();
        }
        if (lines.isEmpty())
            return;
        const std::lock_guard<std::mutex> lock(m_writing);
        if (channel == 0)
            WriteOut(lines);
        else
            writeError(lines);
    }

    const bool m_json;
    std::mutex& m_writing;
};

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

// The run's own word for its result; a run that ended without a record (it cannot, but) by its exit status.
QString resultOf(const Printer& printer) {
    return printer.record.result.isEmpty() ? ResultText(printer.status) : printer.record.result;
}

void printSummary(const std::vector<std::unique_ptr<Printer>>& printers) {
    qsizetype width = 6;
    for (const auto& printer : printers)
        width = std::max(width, printer->device.size());
    QString table = QStringLiteral("DEVICE").leftJustified(width + 2) + QStringLiteral("RESULT       SECONDS\n");
    for (const auto& printer : printers)
        table += printer->device.leftJustified(width + 2) + resultOf(*printer).leftJustified(11) +
                 QString::number(printer->seconds, 'f', 1).rightJustified(9) + QLatin1Char('\n');
    WriteOut(table.toLocal8Bit());
}

// One array for a script: per printer the document of its run's record, with its device and seconds.
void printJson(const std::vector<std::unique_ptr<Printer>>& printers) {
    QJsonArray documents;
    for (const auto& printer : printers) {
        QJsonObject document = printer->record.document;
        if (!document.contains(QStringLiteral("result"))) {
            const QString result = resultOf(*printer);
            document = QJsonObject{{QStringLiteral("result"), result}};
            document.insert(QStringLiteral("error"), QStringLiteral("the run gave no result (%1)").arg(result));
        }
        document.insert(QStringLiteral("device"), printer->device);
        document.insert(QStringLiteral("seconds"), std::round(printer->seconds * 10) / 10);
        documents.append(document);
    }
    WriteOut(QJsonDocument(documents).toJson(QJsonDocument::Indented));
}

} // namespace

int RunFleet(const CtlOptions& options, const QStringList& devices, const RunPrinter& runPrinter) {
    std::mutex writing;
    std::vector<std::unique_ptr<Printer>> printers;
    for (const QString& device : devices)
        printers.push_back(std::make_unique<Printer>(device, options.json, writing));
    // Each run says it has ended through the main thread's loop, which waits for them all, serving the stop
    // signals meanwhile; the runs' threads are joined after.
    QEventLoop loop;
    std::size_t running = printers.size();
    const auto ended = [&] {
        if (--running == 0)
            loop.quit();
    };
    for (const auto& printer : printers) {
        Printer& p = *printer;
        const QStringList arguments = options.passThrough + *DeviceArguments(p.device);
        p.clock.start();
        p.thread = std::thread([&p, &runPrinter, arguments, &loop, &ended] {
            // Gives the thread its event dispatcher before its run makes the port's notifiers and timers.
            const QEventLoop dispatcher;
            TakeThreadOutput(&p);
            p.status = runPrinter(arguments);
            p.flush();
            TakeThreadOutput(nullptr);
            p.seconds = double(p.clock.elapsed()) / 1000.0;
            QMetaObject::invokeMethod(&loop, ended, Qt::QueuedConnection);
        });
    }
    if (running > 0)
        loop.exec();
    for (const auto& printer : printers)
        printer->thread.join();
    if (options.json)
        printJson(printers);
    else
        printSummary(printers);
    int status = Completed;
    for (const auto& printer : printers)
        if (statusRank(printer->status) > statusRank(status))
            status = printer->status;
    return status;
}
