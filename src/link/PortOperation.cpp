/*
 * Carries one printer operation over a shared port, from taking hold of the port to giving it
 * back. The results of opening, sending, receiving, requesting and closing go through note(),
 * which keeps the first that was not Done. That kept status and the port's own stop and failure
 * state together tell the caller whether to go on. result() turns them at the end into a reason
 * the user can read.
 */
#include "link/PortOperation.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "link/DeviceFailure.h"
#include "link/IFCommon.h"
#include "link/InterfaceInfo.h"
#include "link/SerialPacing.h"

// When the port cannot be held, the object stays inert and its destructor leaves port and view
// alone. The other methods do not check the hold, so a caller tests held() first.
PortOperation::PortOperation(IFCommon& port, OperationView& view) : m_port(port), m_view(view) {
    m_held = m_port.beginOperation();
    if (m_held)
        m_view.SetBusy(true);
}

PortOperation::~PortOperation() {
    if (!m_held)
        return;
    // Closing comes before endOperation(), so no other operation can begin while this one still
    // has the port open.
    close();
    m_view.SetBusy(false);
    m_port.endOperation();
}

const PortResult& PortOperation::note(const PortResult& result) {
    // A later result does not replace the first: after a declined busy question, a failing close
    // leaves BusyDeclined and its reason in place.
    if (!result.ok() && m_status == PortResult::Status::Done) {
        m_status = result.status;
        m_reason = result.reason;
    }
    return result;
}

bool PortOperation::open(const Wait& settle) {
    const bool opened = open();
    // The wait is asked for after a failed opening too; the answer was taken before it and does
    // not depend on it.
    m_port.wait(settle);
    return opened;
}

bool PortOperation::open() {
    const PortResult opened = m_port.OpenPort();
    // Set even when the opening failed, so close() still calls ClosePort() after an unsuccessful
    // attempt.
    m_open = true;
    return note(opened).ok();
}

bool PortOperation::send(const QByteArray& command) {
    note(m_port.SendHex(command));
    // False can also come from an earlier step or an outside stop, not just from this command.
    return !isStopRequested();
}

QByteArray PortOperation::receive() {
    return note(m_port.ReceiveHex()).received;
}

PortResult PortOperation::request(const QByteArray& command, const ReplyFrame& frame) {
    return note(m_port.Request(command, frame, [this](bool waiting) { m_view.showWaitingForReply(waiting); }));
}

QByteArray PortOperation::discardUnasked() {
    return m_port.DiscardUnasked();
}

void PortOperation::wait(const Wait& wait) {
    m_port.wait(wait);
}

void PortOperation::requestStop() {
    // The stop is noted here alone and the port is not told, which lets result() tell a refusal
    // from a stop that came from outside.
    note(PortResult::failed(PortResult::Status::Stopped));
}

void PortOperation::refuse(const QString& reason, bool whole) {
    requestStop();
    if (m_refusal.isEmpty()) {
        m_refusal = reason;
        m_refusalWhole = whole;
    }
}

bool PortOperation::proveAnswer(AnswerProof when) {
    const InterfaceSettings& s = m_port.state().interface;
    // Nothing to prove with: the operation goes on as it would have (a stop only cuts its waits short).
    if (m_port.answerRequest().isEmpty() || !CanReceive(s.InterfaceKind))
        return true;
    if (isStopRequested())
        return false;
    const PortResult answer = request(m_port.answerRequest(), m_port.answerFrame());
    // The reply is looked at before the status: a whole reply proves the printer even if the same
    // result reports a stop, which stays noted.
    if (!answer.reply.isEmpty())
        return true;
    if (!answer.ok())
        return false; // stopped, or the port failed: the operation keeps why
    // A printer device without a reverse channel cannot answer: there is nothing to prove it with.
    if (!m_port.repliesCanCome()) {
        log().WriteLog(QStringLiteral("No reply can come over ") + PortDeviceName(s) +
                       QStringLiteral(": the printer's presence is not checked"));
        return true;
    }
    const QString at = s.InterfaceKind == Serial ? SerialSettingsText(s) : PortDeviceName(s);
    const bool first = when == AnswerProof::First;
    log().WriteLog(QStringLiteral("No answer to the printer ID request at ") + at +
                   (first ? QStringLiteral(" before the first command") : QStringLiteral(" after the last command")));
    // The text already says what to do, so it is passed as whole and result() adds nothing to it.
    refuse(QStringLiteral("the printer did not answer at ") + at +
               (first ? QString() : QStringLiteral(" after the last command")) +
               QStringLiteral(" \u2014 check the line settings or run find"),
           true);
    return false;
}

bool PortOperation::isStopRequested() const {
    return m_status != PortResult::Status::Done || m_port.isStopRequested();
}

bool PortOperation::failed() const {
    // A plain stop does not count, and neither does a refusal, since it is noted as Stopped;
    // result() still reports a refusal as Failed.
    return (m_status != PortResult::Status::Done && m_status != PortResult::Status::Stopped) || m_port.portFailed();
}

PortResult::Status PortOperation::ending() const {
    // A failed port outranks the kept status: BusyDeclined followed by a hang-up ends as
    // PortFailed.
    if (m_port.portFailed())
        return PortResult::Status::PortFailed;
    if (m_status != PortResult::Status::Done)
        return m_status;
    return m_port.isStopRequested() ? PortResult::Status::Stopped : PortResult::Status::Done;
}

namespace {
// The port's own words with the device in front, as the log has them: "127.0.0.1:9100: The printer closed the
// connection".
QString portReason(const QString& device, const QString& reason) {
    // Trailing dots go because more text follows the reason. "Closed." from device "LPT1" becomes
    // "LPT1: Closed"; a reason that already begins with the device is not given it twice.
    QString text = reason.trimmed();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.startsWith(device) ? text : device + QStringLiteral(": ") + text;
}
} // namespace

OperationResult PortOperation::result(bool ranToEnd, const QString& what, const QString& nothingDone) const {
    OperationResult result;
    result.device = PortDeviceName(m_port.state().interface);
    result.ranToEnd = ranToEnd;
    if (ranToEnd)
        return result;
    result.status = OperationResult::Status::Failed;
    const QString cutShort = QStringLiteral(": the ") + what + QStringLiteral(" stopped before its end");
    switch (ending()) {
    case PortResult::Status::PortFailed: {
        // The port's own failure text comes first, as m_reason may belong to an earlier, different
        // cause.
        const QString reason = m_port.portFailure().isEmpty() ? m_reason : m_port.portFailure();
        result.reason = reason.isEmpty() ? QStringLiteral("the port failed or hung up") + cutShort
                                         : portReason(result.device, TransferFailureText(reason).english) + cutShort;
        break;
    }
    case PortResult::Status::BusyDeclined:
        result.reason = QStringLiteral("the printer stayed busy past the time-out") + cutShort;
        break;
    case PortResult::Status::OpenFailed:
        result.reason = (m_reason.isEmpty() ? QStringLiteral("the port could not be opened")
                                            : portReason(result.device, m_reason)) +
                        QStringLiteral(": ") + nothingDone;
        break;
    case PortResult::Status::Stopped:
        // A refusal that a stop from outside (a signal, the window closing) brought about is that stop.
        if (!m_refusal.isEmpty() && !m_port.isStopRequested()) {
            result.reason = m_refusalWhole ? m_refusal : m_refusal + QStringLiteral(": ") + nothingDone;
            break;
        }
        result.status = OperationResult::Status::Stopped;
        result.reason = QStringLiteral("the ") + what + QStringLiteral(" was stopped before its end");
        break;
    case PortResult::Status::Done:
        // Nothing stopped the operation, yet the caller says it did not finish: this stays a
        // failure.
        result.reason = QStringLiteral("the ") + what + QStringLiteral(" did not run to its end");
        break;
    }
    return result;
}

void PortOperation::close() {
    if (!m_open)
        return;
    // Cleared first, so an explicit close() followed by the destructor closes the port once.
    m_open = false;
    note(m_port.ClosePort());
}

AppState& PortOperation::state() {
    return m_port.state();
}

Log& PortOperation::log() {
    return m_port.log();
}

Prompts& PortOperation::prompts() {
    return m_port.prompts();
}
