#pragma once

#include "base/Clock.h"
#include "link/DeviceFailure.h"
#include "link/PortResult.h"

#include <QObject>
#include <chrono>
#include <functional>

struct InterfaceSettings;
class Log;
class Prompts;

// How a busy printer is looked at: a number of looks at once (a parallel printer is ready again within
// microseconds of taking a byte), then the looks of a wait that sleeps meanwhile.
struct BusyLooks {
    int atOnce = 100;
    Looks looks{std::chrono::milliseconds(1), std::chrono::milliseconds(1)};
};

// What a transport needs of the port layer: the settings, the log and the user, the one stop of the
// running operation, and the waits, the busy wait with its question among them.
class PortContext : public QObject {
    Q_OBJECT
public:
    PortContext(const InterfaceSettings& settings, Log& log, Prompts& prompts, Clock& clock, QObject* parent = nullptr);

    const InterfaceSettings& settings() const { return m_settings; }
    Log& log() { return m_log; }
    Prompts& prompts() { return m_prompts; }

    // Why the running operation stops: Stopped once a stop was requested, PortFailed (with the reason)
    // once its port failed; Done while it goes on. The first cause is kept.
    const PortResult& stopCause() const { return m_stop; }
    // The running operation is to stop: a stop was requested, or its port failed.
    bool isStopRequested() const { return !m_stop.ok(); }
    void requestStop();
    // The port hung up or failed: the operation stops with the system's reason in the log.
    void portFailed(const QString& reason);
    // A port could not be opened: logs "<port> Port Error! " with the failure and tells the user in the box
    // titled "<port> Port" (the transport's text, then the device with its reason and hint), unless the
    // caller takes open failures as the signal openFailed alone (the command line), or there is no text (the
    // interface has no box of its own). Returns OpenFailed.
    PortResult refuseOpen(const QString& port, const QString& text, const DeviceFailure& failure);
    void setOpenFailureBox(bool shown) { m_openFailureBox = shown; }
    // The port failed in this operation, also after a stop was requested.
    bool failed() const { return m_failed; }
    // Why it failed, in the system's words; empty while it has not.
    const QString& failureReason() const { return m_failureReason; }
    // A new operation, or the port used again on its own, starts without a stop.
    void clearStop() {
        m_stop = {};
        m_failed = false;
        m_failureReason.clear();
    }

    // Returns once the printer can take a byte (Done), asking every busy time-out whether to go on;
    // BusyDeclined when the user did not, the stop when the operation stops meanwhile or had stopped.
    PortResult waitWhileBusy(const std::function<bool()>& busy, BusyLooks looks = {});
    // Waits on the clock; ends early when the operation stops, and does not begin once it has.
    void wait(const Wait& wait);
    // Waits until `done` holds or timeoutMs have passed, the window served meanwhile; ends early when the
    // operation stops, and does not begin once it has. True when `done` held.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs, Looks looks = {});
    // How long one byte may be held before the busy question comes (5 s in the window).
    void setBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }

signals:
    // Every wait ends: a stop was requested or the port failed.
    void stopRequested();
    void openFailed(const DeviceFailure& failure);

private:
    const InterfaceSettings& m_settings;
    Log& m_log;
    Prompts& m_prompts;
    Clock& m_clock;
    int m_busyTimeoutMs; // TmrTimeOut
    PortResult m_stop;
    bool m_openFailureBox = true;
    bool m_failed = false;
    QString m_failureReason;
};
