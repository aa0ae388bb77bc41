#include "link/PortContext.h"

#include "base/Clock.h"
#include "base/InterfaceSettings.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/DeviceFailure.h"
#include "link/InterfaceInfo.h"

#include <QEventLoop>

namespace {
// What ends a wait of the running operation early: its stop.
Clock::EndEarly endOnStop(PortContext& context) {
    return [&context](std::function<void()> end) {
        return QObject::connect(&context, &PortContext::stopRequested, &context, std::move(end));
    };
}
} // namespace

PortContext::PortContext(const InterfaceSettings& settings, Log& log, Prompts& prompts, Clock& clock, QObject* parent)
    : QObject(parent), m_settings(settings), m_log(log), m_prompts(prompts), m_clock(clock) {
    m_timeOut.setInterval(Waits::BusyTimeoutMs);
    m_timeOut.setSingleShot(true);
    // A coarse timer may fire 5 % early; the busy question must not come before the full time-out.
    m_timeOut.setTimerType(Qt::PreciseTimer);
}

void PortContext::requestStop() {
    if (!isStopRequested())
        m_stop = PortResult::failed(PortResult::Status::Stopped);
    emit stopRequested();
}

void PortContext::portFailed(const QString& reason) {
    const QString device = PortDeviceName(m_settings);
    m_log.WriteLog(QStringLiteral("Port Error: ") +
                   (reason.startsWith(device) ? QString() : device + QStringLiteral(": ")) +
                   TransferFailureText(reason).english);
    m_failed = true;
    if (!isStopRequested())
        m_stop = PortResult::failed(PortResult::Status::PortFailed, reason);
    emit stopRequested();
}

PortResult PortContext::refuseOpen(const QString& port, const QString& text, const DeviceFailure& failure) {
    m_log.WriteLog(port + QStringLiteral(" Port Error! ") + failure.line());
    emit openFailed(failure);
    if (m_openFailureBox)
        m_prompts.message(port + QStringLiteral(" Port"), text + QStringLiteral("\r\n\r\n") + failure.boxText(),
                          Prompts::Icon::Information);
    return PortResult::failed(PortResult::Status::OpenFailed, failure.line());
}

void PortContext::wait(const Wait& wait) {
    if (isStopRequested())
        return;
    m_clock.wait(wait, endOnStop(*this));
}

bool PortContext::waitUntil(const std::function<bool()>& done, int timeoutMs) {
    return waitUntil(done, timeoutMs, Clock::LookAgainMs);
}

bool PortContext::waitUntil(const std::function<bool()>& done, int timeoutMs, int lookMs) {
    if (isStopRequested())
        return done();
    return m_clock.waitUntil(done, timeoutMs, endOnStop(*this), lookMs);
}

PortResult PortContext::waitWhileBusy(const std::function<bool()>& busy, BusyLooks looks) {
    for (int look = 0; look < looks.atOnce && busy(); ++look) {
    }
    while (busy()) {
        if (isStopRequested())
            return m_stop;
        bool timeOutExpired = false;
        // The wait ends on the time-out or as soon as the printer is ready; the look timer wakes the
        // loop to look, so the CPU stays idle meanwhile.
        QEventLoop loop;
        const auto look = connect(&m_look, &FineTimer::timeout, &loop, [&] {
            if (!busy() || isStopRequested())
                loop.quit();
        });
        const auto expired = connect(&m_timeOut, &QTimer::timeout, &loop, [&] {
            timeOutExpired = true;
            loop.quit();
        });
        connect(this, &PortContext::stopRequested, &loop, &QEventLoop::quit);
        m_timeOut.start();
        m_look.start(looks.first, looks.every);
        loop.exec();
        m_look.stop();
        m_timeOut.stop();
        disconnect(look);
        disconnect(expired);
        if (isStopRequested())
            return m_stop;
        if ((busy() || timeOutExpired) &&
            !m_prompts.askYesNo(QStringLiteral("Communication Error"),
                                QStringLiteral("Printer is busy. Continue the printing?")))
            return PortResult::failed(PortResult::Status::BusyDeclined);
    }
    return m_stop;
}
