/*
 * Holds what a running port operation shares: its settings, log, prompts and clock, and the cause
 * that stopped it. A stop or a port failure records its cause and emits a signal, which ends a
 * wait in progress early. Waits begun after that return without waiting, so an operation unwinds
 * quickly and hands back the recorded cause.
 */
#include "link/PortContext.h"

#include "base/InterfaceSettings.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/DeviceFailure.h"
#include "link/InterfaceInfo.h"

namespace {
// What ends a wait of the running operation early: its stop.
Clock::EndEarly endOnStop(PortContext& context) {
    // Hands the clock a way to hook its end callback to the stop signal; the returned connection
    // lets the hook be removed again.
    return [&context](std::function<void()> end) {
        return QObject::connect(&context, &PortContext::stopRequested, &context, std::move(end));
    };
}
} // namespace

PortContext::PortContext(const InterfaceSettings& settings, Log& log, Prompts& prompts, Clock& clock, QObject* parent)
    : QObject(parent), m_settings(settings), m_log(log), m_prompts(prompts), m_clock(clock),
      m_busyTimeoutMs(Waits::BusyTimeoutMs) {}

// The first cause stands: a stop after a port failure does not replace it, though the signal is
// emitted again.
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
    // Kept apart from the stop cause: if the user stopped first, that remains the cause, yet the
    // failure and its first reason are still recorded.
    if (!m_failed)
        m_failureReason = reason;
    m_failed = true;
    if (!isStopRequested())
        m_stop = PortResult::failed(PortResult::Status::PortFailed, reason);
    emit stopRequested();
}

PortResult PortContext::refuseOpen(const QString& port, const QString& text, const DeviceFailure& failure) {
    m_log.WriteLog(port + QStringLiteral(" Port Error! ") + failure.line());
    emit openFailed(failure);
    if (m_openFailureBox && !text.isEmpty())
        m_prompts.message(port + QStringLiteral(" Port"), text + QStringLiteral("\r\n\r\n") + failure.boxText(),
                          Prompts::Icon::Information);
    return PortResult::failed(PortResult::Status::OpenFailed, failure.line());
}

void PortContext::wait(const Wait& wait) {
    if (isStopRequested())
        return;
    m_clock.wait(wait, endOnStop(*this));
}

bool PortContext::waitUntil(const std::function<bool()>& done, int timeoutMs, Looks looks) {
    // After a stop the condition is still tested once, so a state already reached counts as
    // success.
    if (isStopRequested())
        return done();
    return m_clock.waitUntil(done, timeoutMs, endOnStop(*this), looks);
}

PortResult PortContext::waitWhileBusy(const std::function<bool()>& busy, BusyLooks looks) {
    // Looks up to atOnce times without pause, so a printer that is ready again quickly costs no
    // timed wait.
    for (int look = 0; look < looks.atOnce && busy(); ++look) {
    }
    while (busy()) {
        if (isStopRequested())
            return m_stop;
        // Ends as soon as the printer is ready, or at the time-out; the CPU stays idle meanwhile.
        const bool ready = m_clock.waitUntil([&] { return !busy(); }, m_busyTimeoutMs, endOnStop(*this), looks.looks);
        // Tested before the question, so a stopped operation does not ask it. Answering Yes starts
        // another full time-out.
        if (isStopRequested())
            return m_stop;
        if (!ready && !m_prompts.askYesNo(QStringLiteral("Communication Error"),
                                          QStringLiteral("Printer is busy. Continue the printing?")))
            return PortResult::failed(PortResult::Status::BusyDeclined);
    }
    // Not a plain success: a stop that came while the printer was ready is passed on here.
    return m_stop;
}
