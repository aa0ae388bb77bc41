#include "link/PortOperation.h"

#include "base/AppState.h"
#include "base/OperationView.h"
#include "link/IFCommon.h"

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

bool PortOperation::open(int settleMs) {
    state().port.AbortRequested = false;
    m_port.OpenPort();
    m_open = true;
    m_port.waitMs(settleMs);
    return !state().port.PortOpenFailed;
}

bool PortOperation::send(const QString& hexCommand) {
    m_port.SendHex(hexCommand);
    return !stopped();
}

QString PortOperation::receive() {
    m_port.ReceiveHex();
    return state().port.ReceivedHex;
}

QString PortOperation::request(const QString& hexCommand) {
    state().port.ReceivedHex.clear();
    m_port.SendHex(hexCommand);
    return receive();
}

void PortOperation::wait(int ms) {
    m_port.waitMs(ms);
}

void PortOperation::stop() {
    state().port.AbortRequested = true;
}

bool PortOperation::stopped() const {
    return m_port.state().port.AbortRequested;
}

void PortOperation::close() {
    if (!m_open)
        return;
    m_open = false;
    m_port.ClosePort();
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
