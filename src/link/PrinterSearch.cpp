/*
 * Probes serial lines, USB printers and network addresses in the background and reports them
 * through signals. start() filters the plan on the calling thread and hands it to run() on a new
 * thread, which starts the device workers and sweeps the network itself. The threads share an
 * atomic stop flag and counter, and report() queues its signals to the thread the search lives in.
 * The end is announced once run() has waited for its workers.
 */
#include "link/PrinterSearch.h"

#include "link/DeviceCandidates.h"

#include <QFileInfo>
#include <QThread>
#include <vector>

namespace {

// The same device under another name (a link) counts as the same.
bool sameDevice(const QString& a, const QString& b) {
    // The canonical path is empty for a device that does not exist; without the check, two
    // different missing devices would count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return a == b || (!ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath());
}

bool excludedDevice(const QStringList& excluded, const QString& device) {
    return std::any_of(excluded.begin(), excluded.end(), [&](const QString& e) { return sameDevice(e, device); });
}

bool excludedAddress(const QStringList& excluded, const LanTarget& target) {
    for (const QString& e : excluded) {
        const LanTargets parsed = ParseLanTargets(e, false);
        // An exclusion without a colon covers the address at every port: "HOST" keeps out
        // HOST:9100 and HOST:9101, "HOST:9100" just the first.
        for (const LanTarget& t : parsed.targets)
            if (t.address.isEqual(target.address) && (!e.contains(QLatin1Char(':')) || t.port == target.port))
                return true;
    }
    return false;
}

} // namespace

PrinterSearch::PrinterSearch(QObject* parent) : QObject(parent) {}

PrinterSearch::~PrinterSearch() {
    // The thread uses this object's members, so it must have ended before they go; the stop comes
    // first to keep the wait short.
    stop();
    join();
}

void PrinterSearch::join() {
    if (m_thread) {
        m_thread->wait();
        m_thread.reset();
    }
}

bool PrinterSearch::start(SearchPlan plan) {
    if (m_running)
        return false;
    // The previous thread object is still kept after its search finished; it is disposed of before
    // the flags it read are reset.
    join();
    m_stop = false;
    m_done = 0;
    m_running = true;
    m_clock.start();
    // Each device once: a stable name and the tty it stands for are one line.
    QStringList serial;
    QStringList usb;
    QList<SearchFinding> excluded;
    for (auto [from, into, kind] : {std::tuple{&plan.serialDevices, &serial, SearchFinding::Kind::Serial},
                                    std::tuple{&plan.usbDevices, &usb, SearchFinding::Kind::Usb}}) {
        for (const QString& device : std::as_const(*from)) {
            // Both lists are checked and serial devices go first, so a device given as both kinds
            // is probed as serial.
            if (std::any_of(serial.begin(), serial.end(), [&](const QString& d) { return sameDevice(d, device); }) ||
                std::any_of(usb.begin(), usb.end(), [&](const QString& d) { return sameDevice(d, device); }))
                continue;
            if (excludedDevice(plan.excluded, device))
                excluded.append({kind, device, false, {}, {}, QStringLiteral("excluded"), 0});
            else
                *into << device;
        }
    }
    plan.serialDevices = serial;
    plan.usbDevices = usb;
    QList<LanTarget> lan;
    for (const LanTarget& target : std::as_const(plan.lanTargets)) {
        if (excludedAddress(plan.excluded, target)) {
            // An excluded address that was not named itself is dropped without a finding.
            if (target.named)
                excluded.append(
                    {SearchFinding::Kind::Lan, target.text(), false, {}, {}, QStringLiteral("excluded"), 0});
        } else {
            lan << target;
        }
    }
    plan.lanTargets = lan;
    // Excluded entries are not counted: 3 serial lines, 1 USB printer and 20 addresses left make
    // 24.
    m_total = int(serial.size() + usb.size() + lan.size());
    // These signals go out inside start(), so receivers must be connected before it is called.
    for (const SearchFinding& finding : std::as_const(excluded))
        emit this->finding(finding);
    // The thread's function owns the plan, so the reference run() gets stays valid until it
    // returns.
    m_thread.reset(QThread::create([this, plan = std::move(plan)] { run(plan); }));
    connect(m_thread.get(), &QThread::finished, this, [this] {
        // Runs on the search's own thread after the queued reports. Clearing the flag before the
        // signal lets a receiver of finished start the next search.
        m_running = false;
        emit finished(m_clock.elapsed(), m_stop);
    });
    m_thread->start();
    return true;
}

void PrinterSearch::stop() {
    m_stop = true;
}

// Called on the worker threads: the finding travels to the thread the search lives in.
void PrinterSearch::report(SearchFinding finding, bool tell) {
    finding.ms = m_clock.elapsed();
    // The count is taken on the worker, so two workers may take 4 and 5 and deliver 5 first.
    const int done = ++m_done;
    QMetaObject::invokeMethod(
        this,
        [this, finding, done, tell] {
            emit progress(done, m_total, finding.device);
            if (tell)
                emit this->finding(finding);
        },
        Qt::QueuedConnection);
}

void PrinterSearch::run(const SearchPlan& plan) {
    // Serial lines and USB printers side by side, each on a thread of its own; the network meanwhile here.
    const qsizetype devices = plan.serialDevices.size() + plan.usbDevices.size();
    std::atomic<qsizetype> next = 0;
    const auto probeDevices = [&] {
        // The atomic counter gives each index to one worker. Serial devices come first: with 3 of
        // them, index 4 is the second USB device. After a stop, the remaining devices are neither
        // probed nor reported.
        for (qsizetype i = next++; i < devices && !m_stop; i = next++) {
            SearchFinding finding;
            ProbeOutcome outcome;
            if (i < plan.serialDevices.size()) {
                finding.device = plan.serialDevices[i];
                outcome =
                    ProbeSerialDevice(finding.device, plan.lineOrder, plan.probe, plan.replyMs, plan.console, m_stop);
            } else {
                finding.kind = SearchFinding::Kind::Usb;
                finding.device = plan.usbDevices[i - plan.serialDevices.size()];
                outcome = ProbeUsbDevice(finding.device, plan.probe, plan.replyMs, plan.console, m_stop);
            }
            finding.found = outcome.found;
            finding.line = outcome.line;
            finding.reason = outcome.reason;
            finding.model = outcome.found ? plan.probe.model : QString();
            report(finding);
        }
    };
    std::vector<std::unique_ptr<QThread>> workers;
    // With 20 devices, 8 workers start and each takes another device when it is done; with none,
    // no worker starts.
    for (qsizetype i = 0; i < qMin<qsizetype>(devices, MaxParallelDevices); ++i) {
        workers.emplace_back(QThread::create(probeDevices));
        workers.back()->start();
    }
    SweepLan(plan.lanTargets, plan.probe, plan.connectMs, plan.replyMs, m_stop, [&](const LanAnswer& answer) {
        SearchFinding finding{SearchFinding::Kind::Lan, answer.target.text(), answer.found, {}, {}, answer.reason, 0};
        finding.model = answer.found ? plan.probe.model : QString();
        // Of a range, only the addresses where something took the connection are worth a line.
        report(finding, answer.found || answer.target.named || answer.reason.startsWith(QLatin1String("answered")) ||
                            answer.reason == QLatin1String("no answer"));
    });
    // The workers use this method's locals by reference, so it must not return before they end.
    for (const auto& worker : workers)
        worker->wait();
}

SearchPlan DevicesToSearch(const DeviceFolders& folders, SearchPlan plan) {
    // Devices are added behind those already in the plan, so a name the caller gave wins when
    // start() drops duplicates.
    for (const DeviceCandidate& device : SerialDevicesFound(folders))
        plan.serialDevices << device.path;
    for (const DeviceCandidate& device : UsbPrintersFound(folders))
        plan.usbDevices << device.path;
    return plan;
}
