#include "link/IFCommon.h"

#include "base/AppState.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/COMCont.h"
#include "link/DeviceFailure.h"
#include "link/LANCont.h"
#include "link/LPTCont.h"
#include "link/PpdevRegisterIo.h"
#include "link/Transport.h"
#include "link/USBCont.h"
#include "link/VirtualParallelPort.h"

#include <QEventLoop>
#include <utility>

namespace {
// Busy tests made at once before the wait sleeps; each costs about a microsecond (one status read).
constexpr int QuickLooks = 100;
} // namespace

IFCommon::IFCommon(AppState& state, Log& log, Prompts& prompts, Clock& clock, QObject* parent)
    : QObject(parent), m_state(state), m_log(log), m_prompts(prompts), m_clock(clock), m_online(this) {
    // Named so that one can see from outside whether the lamp still refreshes.
    m_online.setObjectName(QStringLiteral("TmrOnline"));
    m_online.setInterval(Waits::OnlineLampMs);
    m_timeOut.setInterval(Waits::BusyTimeoutMs);
    m_timeOut.setSingleShot(true);
    // A coarse timer may fire 5 % early; the busy question must not come before the full time-out.
    m_timeOut.setTimerType(Qt::PreciseTimer);
    connect(&m_online, &QTimer::timeout, this, &IFCommon::onlineTick);
}

IFCommon::~IFCommon() = default;

void IFCommon::setLamp(Lamp lamp) {
    if (lamp == m_lamp)
        return;
    m_lamp = lamp;
    emit lampChanged(lamp);
}

void IFCommon::OpenPort() {
    m_state.port.PortOpenFailed = false;
    // Outside an operation (the port layer used on its own) a failure of the last port is forgotten.
    if (!m_held)
        m_stopping = false;
    m_transport.reset();
    const InterfaceSettings& s = m_state.interface;
    switch (s.InterfaceKind) {
    case Serial:
        m_transport = std::make_unique<COMCont>(*this);
        break;
    case Parallel:
        m_transport = std::make_unique<LPTCont>(
            *this, m_registerIoFactory ? m_registerIoFactory(s.LptPort) : std::make_unique<PpdevRegisterIo>(s.LptPort));
        break;
    case VirtualParallel:
        m_transport = std::make_unique<VirtualParallelPort>(*this);
        break;
    case USB:
        m_transport = std::make_unique<USBCont>(*this);
        break;
    case LAN:
        m_transport = std::make_unique<LANCont>(*this);
        break;
    default:
        m_state.port.PortOpenFailed = true;
        break;
    }
    if (m_transport)
        m_transport->open();
    // The lamp comes on whatever the outcome; ClosePort switches it off again.
    setLamp(Lamp::Red);
    m_online.start();
}

bool IFCommon::beginOperation() {
    if (m_held)
        return false;
    m_held = true;
    m_stopping = false;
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
    if (!m_wholeCommand.isEmpty() && !m_stopping && !m_stopDeferred) {
        m_stopDeferred = true;
        m_log.WriteLog(stop + QStringLiteral(": finishing ") + m_wholeCommand +
                       QStringLiteral(" first (stop again to abandon)"));
        return true;
    }
    m_log.WriteLog(stop);
    m_stopping = true;
    m_state.port.AbortRequested = true;
    emit stopRequested();
    return true;
}

void IFCommon::beginWholeCommand(const QString& what) {
    m_wholeCommand = what;
    m_stoppedBefore = m_stopping || m_state.port.AbortRequested;
    m_stopDeferred = false;
}

void IFCommon::endWholeCommand() {
    if (!m_stoppedBefore && (m_stopping || m_state.port.AbortRequested))
        m_log.WriteLog(QStringLiteral("Cut off in the middle of ") + m_wholeCommand +
                       QStringLiteral(": switch the printer off and on before its next job"));
    m_wholeCommand.clear();
    if (std::exchange(m_stopDeferred, false) && !m_stopping) {
        m_stopping = true;
        m_state.port.AbortRequested = true;
        emit stopRequested();
    }
}

void IFCommon::portFailed(const QString& reason) {
    const QString device = PortDeviceName(m_state.interface);
    m_log.WriteLog(QStringLiteral("Port Error: ") +
                   (reason.startsWith(device) ? QString() : device + QStringLiteral(": ")) +
                   TransferFailureText(reason));
    m_stopping = true;
    m_state.port.AbortRequested = true;
    emit stopRequested();
}

void IFCommon::waitMs(int ms) {
    if (m_stopping)
        return;
    m_clock.waitMs(ms, [this](std::function<void()> end) {
        return connect(this, &IFCommon::stopRequested, this, std::move(end));
    });
}

void IFCommon::SendHex(const QString& hexCommand) {
    // The senders clear AbortRequested on entry; a stopped operation stays stopped.
    if (m_transport && !m_stopping)
        m_transport->send(HexToBytes(hexCommand));
    if (m_stopping)
        m_state.port.AbortRequested = true;
}

void IFCommon::ReceiveHex() {
    waitMs(Waits::ReplyMs);
    if (m_transport && !m_stopping)
        m_transport->receive();
}

void IFCommon::ClosePort() {
    m_online.stop();
    setLamp(Lamp::Hidden);
    QString failure;
    if (m_transport) {
        failure = m_transport->close();
        m_transport.reset();
    }
    if (failure.isEmpty()) {
        m_log.WriteLog(QStringLiteral("Port Closed"));
    } else {
        m_log.WriteLog(failure);
        m_prompts.message(QStringLiteral("Port Error"), failure);
    }
}

void IFCommon::onlineTick() {
    if (!m_transport) {
        setLamp(Lamp::Green);
        return;
    }
    setLamp(m_transport->busy() ? Lamp::Red : Lamp::Green);
}

bool IFCommon::WaitWhileBusy(const std::function<bool()>& busy) {
    PortFlags& flags = m_state.port;
    // A printer that is busy only while it takes a byte (a parallel printer after the strobe) is ready
    // again within microseconds: look a few times before sleeping a millisecond or more per byte.
    for (int look = 0; look < QuickLooks && busy(); ++look) {
    }
    while (busy()) {
        if (flags.AbortRequested)
            return false;
        flags.TimeOutExpired = false;
        // The wait ends on the time-out or as soon as the printer is ready; a short poll timer
        // wakes the loop to look, so the CPU stays idle meanwhile.
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(1);
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!busy() || flags.AbortRequested)
                loop.quit();
        });
        const auto expired = connect(&m_timeOut, &QTimer::timeout, &loop, [&] {
            flags.TimeOutExpired = true;
            loop.quit();
        });
        connect(this, &IFCommon::stopRequested, &loop, &QEventLoop::quit);
        m_timeOut.start();
        poll.start();
        loop.exec();
        poll.stop();
        m_timeOut.stop();
        disconnect(expired);
        if (m_stopping)
            return false;
        if (busy() || flags.TimeOutExpired) {
            const bool goOn = m_prompts.askYesNo(QStringLiteral("Communication Error"),
                                                 QStringLiteral("Printer is busy. Continue the printing?"));
            flags.TimeOutExpired = false;
            if (!goOn)
                flags.AbortRequested = true;
        }
    }
    return !flags.AbortRequested;
}

QByteArray HexToBytes(const QString& hexCommand) {
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < hexCommand.size(); i += 2)
        bytes.append(char(hexCommand.mid(i, 2).toUInt(nullptr, 16)));
    return bytes;
}

QString BytesToHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString TextToHex(const QString& text) {
    return BytesToHex(text.toLatin1());
}

int HexDigitsToNumber(const QString& hexText) {
    // Nine digits always fit a signed 32-bit value; more are no item's.
    constexpr qsizetype MaxDigits = 9;
    if (hexText.size() / 2 > MaxDigits)
        return 255;
    int value = 0;
    bool bad = false;
    for (qsizetype i = 0; i + 1 < hexText.size(); i += 2) {
        const QString pair = hexText.mid(i, 2);
        value *= 10;
        if (pair.size() == 2 && pair[0] == QLatin1Char('3') && pair[1] >= QLatin1Char('0') &&
            pair[1] <= QLatin1Char('9'))
            value += pair[1].unicode() - '0';
        else
            bad = true;
    }
    return bad ? 255 : value;
}

QString InterfaceInfoText(const InterfaceSettings& s) {
    const QString crlf = QStringLiteral("\r\n");
    switch (s.InterfaceKind) {
    case Serial:
        return QStringLiteral("COM%1:").arg(s.ComPort) + crlf + QString::number(s.ComBaud) + QStringLiteral("00bps") +
               crlf + QStringLiteral("NOE").mid(s.ComParity, 1) + QString::number(s.ComBitLength) +
               QString::number(s.ComStopBit) + QStringLiteral("NX").mid(s.ComFlow, 1) + crlf +
               (s.ComFlow == 0 ? QStringLiteral("DTR/DSR") : QStringLiteral("XON/XOFF"));
    case Parallel:
        return QStringLiteral("LPT%1:").arg(s.LptPort) + crlf +
               QStringLiteral("(%1h)").arg(QString::number(LptBaseAddressOf(s.LptPort, 0x378), 16).toUpper()) + crlf;
    case USB:
        return QStringLiteral("USB") + crlf + QStringLiteral("USB%1:").arg(s.UsbPort);
    case LAN:
        return QStringLiteral("LAN") + crlf + LanAddressText(s);
    case WindowsDriver:
        return QStringLiteral("Windows Driver");
    case VirtualParallel:
        return QStringLiteral("Virtual Port") + crlf + QStringLiteral("LPT%1:").arg(s.LptPort);
    }
    return {};
}

QString PortDeviceName(const InterfaceSettings& s) {
    switch (s.InterfaceKind) {
    case Serial:
        return s.comDevice(s.ComPort);
    case Parallel:
        return QStringLiteral("/dev/parport%1").arg(s.LptPort - 1);
    case USB:
        return s.usbDevice(s.UsbPort);
    case LAN:
        return LanAddressText(s);
    case VirtualParallel:
        return s.lptDevice(s.LptPort);
    }
    return {};
}

bool CanReceive(int interfaceKind) {
    return interfaceKind == Serial || interfaceKind == Parallel || interfaceKind == USB || interfaceKind == LAN;
}

std::optional<int> InterfaceItemValue(int interfaceKind) {
    switch (interfaceKind) {
    case Serial:
    case Parallel:
    case USB:
    case LAN:
        return interfaceKind;
    case VirtualParallel:
        return 1;
    default:
        return std::nullopt;
    }
}
