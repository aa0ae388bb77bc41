#include "link/IFCommon.h"

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/COMCont.h"
#include "link/LANCont.h"
#include "link/LPTCont.h"
#include "link/PpdevRegisterIo.h"
#include "link/Transport.h"
#include "link/USBCont.h"
#include "link/VirtualParallelPort.h"

#include <utility>

IFCommon::IFCommon(AppState& state, Log& log, Prompts& prompts, Clock& clock, QObject* parent)
    : QObject(parent), m_state(state), m_log(log), m_prompts(prompts), m_clock(clock),
      m_context(state.interface, log, prompts, clock), m_online(this) {
    // Named so that one can see from outside whether the lamp still refreshes.
    m_online.setObjectName(QStringLiteral("TmrOnline"));
    m_online.setInterval(Waits::OnlineLampMs);
    connect(&m_online, &QTimer::timeout, this, &IFCommon::onlineTick);
    connect(&m_context, &PortContext::stopped, this, &IFCommon::stopRequested);
}

IFCommon::~IFCommon() = default;

void IFCommon::setLamp(Lamp lamp) {
    if (lamp == m_lamp)
        return;
    m_lamp = lamp;
    emit lampChanged(lamp);
}

std::unique_ptr<Transport> IFCommon::makeTransport() {
    const InterfaceSettings& s = m_state.interface;
    switch (s.InterfaceKind) {
    case Serial:
        return std::make_unique<COMCont>(m_context);
    case Parallel:
        return std::make_unique<LPTCont>(m_context, m_registerIoFactory ? m_registerIoFactory(s.LptPort)
                                                                        : std::make_unique<PpdevRegisterIo>(s.LptPort));
    case VirtualParallel:
        return std::make_unique<VirtualParallelPort>(m_context);
    case USB:
        return std::make_unique<USBCont>(m_context);
    case LAN:
        return std::make_unique<LANCont>(m_context);
    default:
        return nullptr;
    }
}

PortResult IFCommon::OpenPort() {
    // Outside an operation (the port layer used on its own) a stop or a failure of the last port is forgotten.
    if (!m_held)
        m_context.clearStop();
    m_transport.reset();
    m_transport = makeTransport();
    const PortResult result =
        m_transport ? m_transport->open()
                    : PortResult::failed(PortResult::Status::OpenFailed, QStringLiteral("no port for this interface"));
    // The lamp comes on whatever the outcome; ClosePort switches it off again.
    setLamp(Lamp::Red);
    m_online.start();
    return result;
}

bool IFCommon::beginOperation() {
    if (m_held)
        return false;
    m_held = true;
    m_context.clearStop();
    return true;
}

void IFCommon::endOperation() {
    m_held = false;
    m_wholeCommand.clear();
    m_stopDeferred = false;
    emit operationEnded();
}

bool IFCommon::requestStop(const QString& cause) {
    if (!m_held)
        return false;
    const QString stop = QStringLiteral("Stop requested (") + cause + QLatin1Char(')');
    if (!m_wholeCommand.isEmpty() && !m_context.stopping() && !m_stopDeferred) {
        m_stopDeferred = true;
        m_log.WriteLog(stop + QStringLiteral(": finishing ") + m_wholeCommand +
                       QStringLiteral(" first (stop again to abandon)"));
        return true;
    }
    m_log.WriteLog(stop);
    m_context.requestStop();
    return true;
}

void IFCommon::beginWholeCommand(const QString& what) {
    m_wholeCommand = what;
    m_stoppedBefore = m_context.stopping();
    m_wholeCut = false;
    m_stopDeferred = false;
}

void IFCommon::endWholeCommand() {
    if (!m_stoppedBefore && (m_wholeCut || m_context.stopping()))
        m_log.WriteLog(QStringLiteral("Cut off in the middle of ") + m_wholeCommand +
                       QStringLiteral(": switch the printer off and on before its next job"));
    m_wholeCommand.clear();
    if (std::exchange(m_stopDeferred, false) && !m_context.stopping())
        m_context.requestStop();
}

PortResult IFCommon::SendHex(const QByteArray& command) {
    PortResult result = m_context.stop();
    if (result.ok() && m_transport)
        result = m_transport->send(command);
    // A port that failed on the last byte has sent it all the same, but the operation stops.
    if (result.ok())
        result = m_context.stop();
    if (!result.ok() && !m_wholeCommand.isEmpty())
        m_wholeCut = true;
    return result;
}

PortResult IFCommon::ReceiveHex() {
    waitMs(Waits::ReplyMs);
    if (m_context.stopping())
        return m_context.stop();
    PortResult result = m_transport ? m_transport->receive() : PortResult();
    if (m_context.stopping()) {
        result.status = m_context.stop().status;
        result.reason = m_context.stop().reason;
    }
    return result;
}

PortResult IFCommon::ClosePort() {
    m_online.stop();
    setLamp(Lamp::Hidden);
    PortResult result;
    if (m_transport) {
        result = m_transport->close();
        m_transport.reset();
    }
    if (!result.reason.isEmpty()) {
        m_log.WriteLog(result.reason);
        m_prompts.message(QStringLiteral("Port Error"), result.reason);
    } else {
        m_log.WriteLog(QStringLiteral("Port Closed"));
    }
    return result;
}

void IFCommon::onlineTick() {
    if (!m_transport) {
        setLamp(Lamp::Green);
        return;
    }
    setLamp(m_transport->busy() ? Lamp::Red : Lamp::Green);
}
