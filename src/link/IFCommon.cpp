#include "link/IFCommon.h"

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/HexText.h"
#include "link/LPTCont.h"
#include "link/SerialPacing.h"
#include "link/SystemPorts.h"
#include "link/Transport.h"

#include <QElapsedTimer>
#include <utility>

IFCommon::IFCommon(AppState& state, Log& log, Prompts& prompts, Clock& clock, QObject* parent)
    : QObject(parent), m_state(state), m_log(log), m_prompts(prompts), m_clock(clock),
      m_context(state.interface, log, prompts, clock), m_online(this) {
    // Named so that one can see from outside whether the lamp still refreshes.
    m_online.setObjectName(QStringLiteral("TmrOnline"));
    m_online.setInterval(Waits::OnlineLampMs);
    connect(&m_online, &QTimer::timeout, this, &IFCommon::onlineTick);
    connect(&m_context, &PortContext::stopRequested, this, &IFCommon::stopRequested);
    connect(&m_context, &PortContext::openFailed, this, &IFCommon::openFailed);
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
        return MakeSerialPort(m_context);
    case Parallel:
        return std::make_unique<LPTCont>(m_context, m_registerIoFactory ? m_registerIoFactory(s.LptPort)
                                                                        : MakeRegisterIo(s.LptPort));
    case VirtualParallel:
        return MakeVirtualParallelPort(m_context);
    case USB:
        return MakeUsbPort(m_context);
    case LAN:
        return MakeLanPort(m_context);
    default:
        return nullptr;
    }
}

PortResult IFCommon::OpenPort() {
    // Outside an operation (the port layer used on its own) a stop or a failure of the last port is forgotten.
    if (!m_held)
        m_context.clearStop();
    m_transport.reset();
    m_inDoubt = false;
    m_missedInRow = 0;
    m_unparsed.clear();
    m_transport = makeTransport();
    const PortResult result =
        m_transport ? m_transport->open()
                    : PortResult::failed(PortResult::Status::OpenFailed, QStringLiteral("no port for this interface"));
    // The lamp comes on whatever the outcome; ClosePort switches it off again.
    setLamp(Lamp::Red);
    m_online.start();
    return result;
}

bool IFCommon::repliesCanCome() const {
    return m_transport && m_transport->replyCanStillCome();
}

bool IFCommon::beginOperation() {
    if (m_held)
        return false;
    m_held = true;
    m_wholeCutOff = false;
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
    if (!m_wholeCommand.isEmpty() && !m_context.isStopRequested() && !m_stopDeferred) {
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
    m_stoppedBefore = m_context.isStopRequested();
    m_wholeCut = false;
    m_stopDeferred = false;
}

void IFCommon::endWholeCommand() {
    m_wholeCutOff = !m_stoppedBefore && (m_wholeCut || m_context.isStopRequested());
    if (m_wholeCutOff)
        m_log.WriteLog(QStringLiteral("Cut off in the middle of ") + m_wholeCommand +
                       QStringLiteral(": switch the printer off and on before its next job"));
    m_wholeCommand.clear();
    if (std::exchange(m_stopDeferred, false) && !m_context.isStopRequested())
        m_context.requestStop();
}

PortResult IFCommon::SendHex(const QByteArray& command) {
    PortResult result = m_context.stopCause();
    if (result.ok() && m_transport)
        result = m_transport->send(command);
    // A port that failed on the last byte has sent it all the same, but the operation stops.
    if (result.ok())
        result = m_context.stopCause();
    if (!result.ok() && !m_wholeCommand.isEmpty())
        m_wholeCut = true;
    return result;
}

PortResult IFCommon::ReceiveHex() {
    wait(Waits::Reply);
    if (m_context.isStopRequested())
        return m_context.stopCause();
    PortResult result = m_transport ? m_transport->receive() : PortResult();
    if (m_context.isStopRequested()) {
        result.status = m_context.stopCause().status;
        result.reason = m_context.stopCause().reason;
    }
    return result;
}

IFCommon::Taken IFCommon::takeReplies(const ReplyFrame& frame) {
    if (m_transport)
        m_unparsed += m_transport->receive().received;
    Taken taken;
    while (!m_unparsed.isEmpty()) {
        qsizetype length = frame(m_unparsed);
        // A reply that reaches the bound without its end is longer than any: it is cut there, and what
        // follows it begins no reply.
        if (length == 0 && m_unparsed.size() >= MaxReplyBytes)
            length = MaxReplyBytes;
        if (length == 0)
            break;
        if (length > 0)
            taken.replies << m_unparsed.left(length);
        else
            taken.stray += m_unparsed.left(length = 1);
        m_unparsed.remove(0, length);
    }
    return taken;
}

QByteArray IFCommon::DiscardUnasked() {
    // The parallel port's reverse channel costs a negotiation to look: it is asked only for what it is known
    // to hold already, and not while it refuses to open. Anything else it holds waits there for the request's
    // own collection, where it fails the request.
    if (m_transport && m_transport->lookingCostsTime() && (m_unparsed.isEmpty() || !m_transport->replyCanStillCome()))
        return {};
    if (m_transport)
        m_unparsed += m_transport->receive().received;
    const QByteArray discarded = std::exchange(m_unparsed, {});
    if (!discarded.isEmpty())
        m_log.WriteLog(QStringLiteral("Discarded %1 byte(s) received before the request: %2")
                           .arg(discarded.size())
                           .arg(BytesToHex(discarded)));
    return discarded;
}

void IFCommon::settle() {
    QByteArray discarded = std::exchange(m_unparsed, {});
    // A printer that misses its time-out item after item answers later still: each miss in a row asks for a
    // longer quiet, until its late replies have all come and gone.
    const int quietMs = m_state.interface.ReplyTimeoutMs * qMin(m_missedInRow, Waits::SettleGrowsTo);
    // A line that never goes quiet is not waited on for ever: the next request is confirmed in any case.
    QElapsedTimer settling;
    settling.start();
    const bool costly = m_transport && m_transport->lookingCostsTime();
    bool looking = false;
    while (m_transport && !m_context.isStopRequested() && m_transport->replyCanStillCome()) {
        QByteArray came;
        const auto arrived = [&] {
            // A look that waits inside (the parallel port's negotiation) is not begun again meanwhile.
            if (looking)
                return false;
            looking = true;
            came += m_transport->receive().received;
            looking = false;
            return !came.isEmpty();
        };
        const Looks looks =
            costly ? Looks{std::chrono::milliseconds(quietMs), std::chrono::milliseconds(quietMs)} : Looks{};
        const bool noisy = m_context.waitUntil(arrived, quietMs, looks);
        discarded += came;
        if (!noisy || settling.elapsed() >= Waits::SettleQuietTimes * qint64(quietMs))
            break;
    }
    if (!discarded.isEmpty())
        m_log.WriteLog(QStringLiteral("Discarded a late reply to an earlier request: ") + BytesToHex(discarded));
}

int IFCommon::replyQuietMs() const {
    const InterfaceSettings& s = m_state.interface;
    if (s.InterfaceKind != Serial)
        return Waits::ReplyQuietMinMs;
    const auto quiet = std::chrono::ceil<std::chrono::milliseconds>(Waits::ReplyQuietCharacters * CharacterTime(s));
    return qMax(int(quiet.count()), Waits::ReplyQuietMinMs);
}

PortResult IFCommon::exchange(const QByteArray& command, const ReplyFrame& frame,
                              const std::function<void(bool waiting)>& waiting) {
    const QByteArray unasked = DiscardUnasked();
    PortResult result = SendHex(command);
    result.unasked = unasked;
    if (!result.ok())
        return result;
    QElapsedTimer sent;
    sent.start();
    wait(Waits::Reply);

    bool answered = false;
    bool more = false; // another reply or stray bytes beside the answer
    bool looking = false;
    const auto collect = [&] {
        // A look that waits inside (the parallel port's negotiation) is not begun again meanwhile.
        if (looking)
            return false;
        looking = true;
        const Taken taken = takeReplies(frame);
        looking = false;
        for (const QByteArray& reply : taken.replies) {
            if (answered)
                more = true;
            else
                result.reply = reply;
            answered = true;
            result.received += reply;
        }
        if (!taken.stray.isEmpty()) {
            more = true;
            result.received += taken.stray;
        }
        return answered || more || m_context.isStopRequested() || (m_transport && !m_transport->replyCanStillCome());
    };
    if (!m_context.isStopRequested() && !collect()) {
        const int left = m_state.interface.ReplyTimeoutMs - int(sent.elapsed());
        if (left > 0) {
            if (waiting)
                waiting(true);
            m_context.waitUntil(collect, left);
            if (waiting)
                waiting(false);
        }
    }
    // Whole: the line must stay quiet a little longer, or a second frame or stray bytes were on their way. The
    // parallel port's reverse channel has given all the printer held already: its look reads to the end.
    if (answered && !more && m_unparsed.isEmpty() && !m_context.isStopRequested() && m_transport &&
        !m_transport->lookingCostsTime()) {
        const int quietMs = replyQuietMs();
        m_context.waitUntil([&] { return collect() && (more || !m_unparsed.isEmpty()); }, quietMs,
                            Looks{std::chrono::milliseconds(quietMs), std::chrono::milliseconds(quietMs)});
    }
    // A part of a reply after the answer is more than one reply; before it, the answer is not whole yet.
    if (answered && !m_unparsed.isEmpty())
        more = true;
    result.received += m_unparsed;
    if (more || !answered)
        result.reply.clear();
    if (m_context.isStopRequested()) {
        result.status = m_context.stopCause().status;
        result.reason = m_context.stopCause().reason;
    }
    return result;
}

PortResult IFCommon::Request(const QByteArray& command, const ReplyFrame& frame,
                             const std::function<void(bool waiting)>& waiting) {
    const bool doubt = std::exchange(m_inDoubt, true);
    if (doubt)
        settle();
    PortResult result = exchange(command, frame, waiting);
    if (result.ok() && !result.reply.isEmpty() && (doubt || !result.unasked.isEmpty())) {
        const PortResult again = exchange(command, frame, waiting);
        result.status = again.status;
        result.reason = again.reason;
        if (again.reply != result.reply || !again.unasked.isEmpty()) {
            m_log.WriteLog(QStringLiteral("The request was repeated to confirm its reply, and the replies differ: ") +
                           BytesToHex(result.received) + QStringLiteral(", ") +
                           BytesToHex(again.unasked + again.received));
            result.reply.clear();
        }
        result.received += again.unasked + again.received;
    }
    m_inDoubt = result.reply.isEmpty();
    m_missedInRow = m_inDoubt ? m_missedInRow + 1 : 0;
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
