#include "Fleet.h"

#include "CtlOptions.h"
#include "DeviceList.h"
#include "Report.h"
#include "RunOutput.h"
#include "StandardOutput.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Far more than any run prints (a shown image is about 300 KB); a run that says more is cut there.
constexpr qsizetype MaxJsonBytes = 4 * 1024 * 1024;

void writeError(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// One printer's run on a thread of its own. Its output is cut into lines with the device in front, which the
// main thread alone writes, so lines of different printers never mix; with --json its stdout is kept as one
// document instead. Only the run's thread touches the unfinished lines until the thread has ended.
class Printer : public RunOutput {
public:
    Printer(const QString& device, bool json, QObject* writer) : device(device), m_json(json), m_writer(writer) {}

    void out(const QByteArray& bytes) override {
        if (m_json)
            pending[0] += bytes.left(MaxJsonBytes - pending[0].size());
        else
            pass(0, bytes, false);
    }
    void err(const QByteArray& bytes) override { pass(1, bytes, false); }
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
    std::unique_ptr<QThread> thread;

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
        if (!lines.isEmpty())
            QMetaObject::invokeMethod(
                m_writer, [channel, lines] { channel == 0 ? WriteOut(lines) : writeError(lines); },
                Qt::QueuedConnection);
    }

    const bool m_json;
    QObject* m_writer;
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

void printSummary(const std::vector<std::unique_ptr<Printer>>& printers) {
    qsizetype width = 6;
    for (const auto& printer : printers)
        width = std::max(width, printer->device.size());
    QString table = QStringLiteral("DEVICE").leftJustified(width + 2) + QStringLiteral("RESULT       SECONDS\n");
    for (const auto& printer : printers)
        table += printer->device.leftJustified(width + 2) + ResultText(printer->status).leftJustified(11) +
                 QString::number(printer->seconds, 'f', 1).rightJustified(9) + QLatin1Char('\n');
    WriteOut(table.toLocal8Bit());
}

// One array for a script: per printer the document its run printed, with its device and seconds. A run whose
// document was cut off still gets an object with its result and error.
void printJson(const std::vector<std::unique_ptr<Printer>>& printers) {
    QJsonArray documents;
    for (const auto& printer : printers) {
        QJsonObject document = QJsonDocument::fromJson(printer->pending[0]).object();
        if (!document.contains(QStringLiteral("result"))) {
            const QString result = ResultText(printer->status);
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
    // The main thread's loop writes the printers' lines as they come and learns when each run has ended.
    QEventLoop loop;
    std::vector<std::unique_ptr<Printer>> printers;
    for (const QString& device : devices) {
        auto printer = std::make_unique<Printer>(device, options.json, &loop);
        Printer& p = *printer;
        const QStringList arguments = options.passThrough + *DeviceArguments(device);
        p.thread.reset(QThread::create([&p, &runPrinter, arguments] {
            TakeThreadOutput(&p);
            p.status = runPrinter(arguments);
            p.flush();
            TakeThreadOutput(nullptr);
            p.seconds = double(p.clock.elapsed()) / 1000.0;
        }));
        printers.push_back(std::move(printer));
    }
    int running = int(printers.size());
    for (const auto& printer : printers) {
        QObject::connect(printer->thread.get(), &QThread::finished, &loop, [&loop, &running] {
            if (--running == 0)
                loop.quit();
        });
        printer->clock.start();
        printer->thread->start();
    }
    if (running > 0)
        loop.exec();
    // Each run handed over its last lines before its end was known here; its results are read once it is over.
    for (const auto& printer : printers)
        printer->thread->wait();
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
