#include "link/LPTCont.h"

#include "base/InterfaceSettings.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/PortContext.h"
#include "link/RegisterIo.h"
#include "link/SystemPorts.h"

#include <QCoreApplication>
#include <QElapsedTimer>

// Timing. The printer's timing settings and the handshake bounds are counts; they are turned into
// fixed times so that they mean the same on every machine:
// - a delay of n counts is n microseconds of busy waiting (0: none). LptStrobeLength 0..200 gives a
//   strobe of 0..200 us on top of the register write itself, LptNibbleTiming 0..9500 a pause of
//   0..9.5 ms before each reply byte; the negotiation's fixed delays of 100 and 999 counts are 0.1 and 1 ms.
// - a poll bound of n reads is a time-out of 4n microseconds: 99,999 gives 0.4 s, 9,999 and 10,000 give
//   40 ms, just above the 35 ms within which an IEEE 1284 peripheral must answer. The status is read as
//   often as the port allows until the line state comes or the time is up.
// The delays spin: they are microseconds long and set the wire timing. A poll watches the lines
// closely for its first millisecond, within which a peripheral that is there answers; after that it
// waits on the clock, reading once a millisecond and serving window events, so that a bound that runs
// out (0.4 s after every reply's last byte) neither freezes the window nor burns the CPU. A stopped
// operation ends the poll at once.
namespace {
constexpr qint64 DelayCountNs = 1000;
constexpr qint64 PollCountNs = 4000;
constexpr qint64 PollSpinNs = 1000000;
constexpr Looks PollLooks{std::chrono::milliseconds(1), std::chrono::milliseconds(1)};

constexpr int DataOffset = 0;
constexpr int StatusOffset = 1;
constexpr int ControlOffset = 2;

// Control values: bits 6 and 7 always written as 1, bits 4 and 5 as 0.
constexpr quint8 CtlIdle = 0xCC;          // nSelectIn low: compatibility idle, termination request
constexpr quint8 CtlStrobe = 0xCD;        // nStrobe low
constexpr quint8 CtlRequest = 0xC6;       // nSelectIn high, nAutoFd low: negotiation request, host ready
constexpr quint8 CtlRequestStrobe = 0xC7; // latches the extensibility request
constexpr quint8 CtlRequestDone = 0xC4;   // nAutoFd high: end of the request, nibble taken
constexpr quint8 CtlTerminateHandshake = 0xCE;

constexpr quint8 ExtensibilityNibbleMode = 0x00;

constexpr quint8 ReadyMask = 0xF8;
constexpr quint8 ReadyStatus = 0xD8; // Busy low, nAck high, PError low, Select high, nFault high
constexpr quint8 NegotiationMask = 0x78;
constexpr quint8 NegotiationAnswered = 0x38; // nAck low, PError high, Select high, nFault high
constexpr quint8 NibbleModeWithData = 0x40;  // nAck high, PError low, Select low, nFault low
constexpr quint8 NibbleModeNoData = 0x68;    // nAck high, PError high, nFault high
constexpr quint8 Ack = 0x40;
constexpr quint8 MoreDataMask = 0x48;
constexpr quint8 MoreData = 0x40; // nAck high, nFault low

constexpr int NegotiationReplyPolls = 99999;
constexpr int NegotiationAcceptPolls = 9999;
constexpr int NibblePolls = 99999;
constexpr int TerminationPolls = 10000;
constexpr int MaxReplyCount = 200; // the byte that makes the count exceed this is the last one taken

// The four data bits a nibble carries on Busy (inverted in the register), PError, Select and nFault.
quint8 nibbleOf(quint8 status) {
    return quint8(((status & 0x80) ? 0 : 0x08) | ((status >> 3) & 0x07));
}

QString hexByte(quint8 value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

LPTCont::LPTCont(PortContext& context, std::unique_ptr<RegisterIo> io) : m_context(context), m_io(std::move(io)) {}

LPTCont::~LPTCont() {
    m_io->release();
}

quint8 LPTCont::readPort(int offset) {
    return m_io->read(quint16(m_base + offset));
}

void LPTCont::writePort(int offset, quint8 value) {
    m_io->write(quint16(m_base + offset), value);
}

void LPTCont::delay(int counts) {
    if (counts <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() < counts * DelayCountNs) {
    }
}

bool LPTCont::pollStatus(int bound, quint8 mask, quint8 value) {
    const auto answered = [&] {
        m_lastStatus = readPort(StatusOffset);
        return (m_lastStatus & mask) == value;
    };
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = bound * PollCountNs;
    // The read comes before the clock test, so a thread held up by the system still looks once more.
    while (!answered()) {
        const qint64 elapsed = clock.nsecsElapsed();
        if (elapsed >= limit || m_context.isStopRequested())
            return false;
        if (elapsed >= PollSpinNs)
            return m_context.waitUntil(answered, int((limit - elapsed + 999999) / 1000000), PollLooks);
    }
    return true;
}

PortResult LPTCont::open() {
    const int lptPort = m_context.settings().LptPort;
    m_base = LptBaseAddressOf(lptPort, m_base);
    // A port that is not there says so, rather than reading as a printer that stays busy.
    if (!m_io->available()) {
        const UserText failure = m_io->takeFailure();
        m_context.log().WriteLog(QStringLiteral("LPT%1 Port Error: ").arg(lptPort) + failure.english);
        m_context.prompts().message(
            QStringLiteral("LPT Port"),
            QCoreApplication::translate("LPTCont",
                                        "Can not open the parallel port.\r\nPlease check the parallel port.") +
                QStringLiteral("\r\n\r\n") + failure.shown,
            Prompts::Icon::Information);
        return PortResult::failed(PortResult::Status::OpenFailed, failure.english);
    }
    return {};
}

void LPTCont::checkAccess() {
    if (const UserText failure = m_io->takeFailure(); !failure.isEmpty())
        m_context.portFailed(failure.english);
}

bool LPTCont::busy() {
    return (readPort(StatusOffset) & ReadyMask) != ReadyStatus;
}

PortResult LPTCont::send(const QByteArray& bytes) {
    for (const char b : bytes) {
        const PortResult ready = m_context.waitWhileBusy([this] { return busy(); });
        if (ready.ok())
            strobe(quint8(b));
        checkAccess();
        if (!ready.ok())
            return ready;
    }
    return m_context.stopCause();
}

void LPTCont::strobe(quint8 b) {
    writePort(ControlOffset, CtlIdle);
    writePort(DataOffset, b);
    writePort(ControlOffset, CtlStrobe);
    delay(m_context.settings().LptStrobeLength);
    writePort(ControlOffset, CtlIdle);
    // The acknowledge pulse is not awaited: the next byte's busy test sees the printer's state.
}

PortResult LPTCont::receive() {
    PortResult result;
    result.received = negotiate() ? readNibbleBytes() : QByteArray();
    terminate();
    checkAccess();
    return result;
}

bool LPTCont::negotiate() {
    writePort(ControlOffset, CtlIdle);
    writePort(DataOffset, ExtensibilityNibbleMode);
    delay(100);
    writePort(ControlOffset, CtlRequest);
    m_reverseChannel = pollStatus(NegotiationReplyPolls, NegotiationMask, NegotiationAnswered);
    if (!m_reverseChannel) {
        m_context.log().WriteLog(QStringLiteral("Failed to the negotiation."));
        return false;
    }
    delay(999);
    writePort(ControlOffset, CtlRequestStrobe);
    delay(m_context.settings().LptStrobeLength + 200);
    writePort(ControlOffset, CtlRequestDone);
    if (pollStatus(NegotiationAcceptPolls, NegotiationMask, NibbleModeWithData))
        return true;
    const quint8 answer = m_lastStatus & NegotiationMask;
    // "No data yet" is a printer that may still answer; anything else is no reverse channel to wait on.
    m_reverseChannel = answer == NibbleModeNoData;
    if (!m_reverseChannel)
        m_context.log().WriteLog(QStringLiteral("Negotiation Data:%1h").arg(hexByte(answer)));
    return false;
}

QByteArray LPTCont::readNibbleBytes() {
    const int nibbleTiming = m_context.settings().LptNibbleTiming;
    QByteArray reply;
    int count = 0;
    Outcome outcome;
    do {
        quint8 value = 0;
        delay(nibbleTiming);
        outcome = readNibbleByte(value);
        if (outcome != Outcome::Failed)
            reply.append(char(value));
        if (++count > MaxReplyCount)
            outcome = Outcome::Failed;
    } while (outcome == Outcome::More);
    return reply;
}

// A handshake that times out fails the byte in progress.
LPTCont::Outcome LPTCont::readNibbleByte(quint8& value) {
    writePort(ControlOffset, CtlRequest);
    if (!pollStatus(NibblePolls, Ack, 0))
        return Outcome::Failed;
    value = nibbleOf(readPort(StatusOffset));
    writePort(ControlOffset, CtlRequestDone);
    if (!pollStatus(NibblePolls, Ack, Ack))
        return Outcome::Failed;
    writePort(ControlOffset, CtlRequest);
    if (!pollStatus(NibblePolls, Ack, 0))
        return Outcome::Failed;
    value |= quint8(nibbleOf(readPort(StatusOffset)) << 4);
    writePort(ControlOffset, CtlRequestDone);
    // After the last byte this poll runs to its bound.
    return pollStatus(NibblePolls, MoreDataMask, MoreData) ? Outcome::More : Outcome::Last;
}

void LPTCont::terminate() {
    m_context.wait(Waits::TerminateStep);
    writePort(ControlOffset, CtlIdle);
    m_context.wait(Waits::TerminateStep);
    if (pollStatus(TerminationPolls, Ack, 0)) {
        writePort(DataOffset, 0x00);
        writePort(ControlOffset, CtlTerminateHandshake);
        pollStatus(TerminationPolls, Ack, Ack);
    }
    m_context.wait(Waits::TerminateStep);
    writePort(ControlOffset, CtlIdle);
}

PortResult LPTCont::close() {
    m_io->release();
    return {};
}

bool StartPortIo(Log& log) {
    const bool available = RegisterIoOnSystem();
    log.WriteLog(QStringLiteral("WinIO Initialization  Result=") +
                 (available ? QStringLiteral("True") : QStringLiteral("False")));
    return available;
}
