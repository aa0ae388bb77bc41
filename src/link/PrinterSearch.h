#pragma once

#include "base/Waits.h"
#include "link/LanSweep.h"
#include "link/SearchProbe.h"
#include "link/SerialLine.h"
#include "link/SystemConsole.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

class QThread;
struct DeviceFolders;

// Where to look and how. The device lists are given in full (DevicesToSearch() gives those of the
// system), so a test hands in pseudo-terminals and nothing else is touched.
struct SearchPlan {
    QStringList serialDevices;   // each tried at every setting of lineOrder
    QStringList usbDevices;      // USB printer-class devices
    QList<LanTarget> lanTargets; // network addresses
    QStringList excluded;        // devices (any name of them) and addresses never to be touched
    QList<SerialLine> lineOrder = SerialSearchOrder(FactorySerialLine);
    SearchProbe probe;
    int replyMs = Waits::SearchReply.ms;
    int connectMs = Waits::SearchConnect.ms;
    SystemConsole console;
};

// One device or address looked at: the printer found there, or why not.
struct SearchFinding {
    enum class Kind { Serial, Usb, Lan };
    Kind kind = Kind::Serial;
    QString device; // a device path, or HOST:PORT
    bool found = false;
    std::optional<SerialLine> line; // a serial printer: the setting that answered
    QString model;
    QString reason; // not found: why
    qint64 ms = 0;  // since the search began
};

// Looks for printers on serial lines, USB printer devices and network addresses, without blocking the
// thread it is started on: the devices are probed side by side on worker threads, and what is found
// comes back as signals. Nothing but the probe's request goes to any device; a device that is the system
// console, that another program holds, or that is excluded is not touched.
class PrinterSearch : public QObject {
    Q_OBJECT
public:
    explicit PrinterSearch(QObject* parent = nullptr);
    ~PrinterSearch() override;

    // False when a search runs already.
    bool start(SearchPlan plan);
    // Ends the search at its next step; every port is still given back as it was. `finished` follows.
    void stop();
    bool running() const { return m_running; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }

    // The most devices probed at once.
    static constexpr int MaxParallelDevices = 8;

signals:
    // `done` of `total` devices and addresses are settled; `device` is the last one.
    void progress(int done, int total, const QString& device);
    void finding(const SearchFinding& finding);
    void finished(qint64 ms, bool stopped);

private:
    void run(const SearchPlan& plan);
    // A device or address is settled; `tell` says whether its finding is worth a line.
    void report(SearchFinding finding, bool tell = true);
    void join();

    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_stop = false;
    std::atomic_int m_done = 0;
    int m_total = 0;
    bool m_running = false;
    QElapsedTimer m_clock;
};

Q_DECLARE_METATYPE(SearchFinding)

// Every serial line of the system (the stable names of USB adapters first) and every USB printer device
// added to the plan; the search takes each device once, by the first name found for it.
SearchPlan DevicesToSearch(const DeviceFolders& folders, SearchPlan plan);
