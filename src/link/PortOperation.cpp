#include "link/PortOperation.h"

#include "base/AppState.h"
#include "base/OperationView.h"
#include "link/IFCommon.h"
#include "link/InterfaceInfo.h"

PortOperation::PortOperation(IFCommon& port, OperationView& view) : m_port(port), m_view(view) {
    m_held = m_port.beginOperation();
    if (m_held)
        m_view.SetBusy(true);
}

PortOperation::~PortOperation() {
    if (!m_held)
        return;
    close();
    m_view.SetBusy(false);
    m_port.endOperation();
}

const PortResult& PortOperation::note(const PortResult& result) {
    if (!result.ok() && m_status == PortResult::Status::Done)
        m_status = result.status;
    return result;
}

bool PortOperation::open(const Wait& settle) {
    const bool opened = open();
    m_port.wait(settle);
    return opened;
}

bool PortOperation::open() {
    const PortResult opened = m_port.OpenPort();
    m_open = true;
    return note(opened).ok();
}

bool PortOperation::send(const QByteArray& command) {
    note(m_port.SendHex(command));
    return !isStopRequested();
}

QByteArray PortOperation::receive() {
    return note(m_port.ReceiveHex()).received;
}

PortResult PortOperation::request(const QByteArray& command, const ReplyFrame& frame) {
    return note(m_port.Request(command, frame, [this](bool waiting) { m_view.showWaitingForReply(waiting); }));
}

void PortOperation::wait(const Wait& wait) {
    m_port.wait(wait);
}

void PortOperation::requestStop() {
    note(PortResult::failed(PortResult::Status::Stopped));
}

void PortOperation::refuse(const QString& reason) {
    requestStop();
    if (m_refusal.isEmpty())
        m_refusal = reason;
}

bool PortOperation::isStopRequested() const {
    return m_status != PortResult::Status::Done || m_port.isStopRequested();
}

bool PortOperation::failed() const {
    return (m_status != PortResult::Status::Done && m_status != PortResult::Status::Stopped) || m_port.portFailed();
}

PortResult::Status PortOperation::ending() const {
    if (m_port.portFailed())
        return PortResult::Status::PortFailed;
    if (m_status != PortResult::Status::Done)
        return m_status;
    return m_port.isStopRequested() ? PortResult::Status::Stopped : PortResult::Status::Done;
}

OperationResult PortOperation::result(bool ranToEnd, const QString& what, const QString& nothingDone) const {
    OperationResult result;
    result.device = PortDeviceName(m_port.state().interface);
    result.ranToEnd = ranToEnd;
    if (ranToEnd)
        return result;
    result.status = OperationResult::Status::Failed;
    const QString cutShort = QStringLiteral(": the ") + what + QStringLiteral(" stopped before its end");
    switch (ending()) {
    case PortResult::Status::PortFailed:
        result.reason = QStringLiteral("the port failed or hung up") + cutShort;
        break;
    case PortResult::Status::BusyDeclined:
        result.reason = QStringLiteral("the printer stayed busy past the time-out") + cutShort;
        break;
    case PortResult::Status::OpenFailed:
        result.reason = QStringLiteral("the port could not be opened: ") + nothingDone;
        break;
    case PortResult::Status::Stopped:
        if (!m_refusal.isEmpty()) {
            result.reason = m_refusal + QStringLiteral(": ") + nothingDone;
            break;
        }
        result.status = OperationResult::Status::Stopped;
        result.reason = QStringLiteral("the ") + what + QStringLiteral(" was stopped before its end");
        break;
    case PortResult::Status::Done:
        result.reason = QStringLiteral("the ") + what + QStringLiteral(" did not run to its end");
        break;
    }
    return result;
}

void PortOperation::close() {
    if (!m_open)
        return;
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
