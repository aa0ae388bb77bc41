#include "ParallelPeripheral.h"

namespace sim {

namespace {
// Status bits as the host reads them.
constexpr quint8 NotBusy = 0x80; // the register bit is set while the Busy line is low
constexpr quint8 NAck = 0x40;
constexpr quint8 PError = 0x20;
constexpr quint8 Select = 0x10;
constexpr quint8 NFault = 0x08;
constexpr quint8 UnusedBits = 0x07; // read as 1 on the usual PC port

constexpr quint8 Ready = NotBusy | NAck | Select | NFault;

// Control bits as the host writes them.
constexpr quint8 StrobeLow = 0x01;
constexpr quint8 AutoFdLow = 0x02;
constexpr quint8 SelectInLow = 0x08;

class Connection : public RegisterIo {
public:
    explicit Connection(ParallelPeripheral& printer) : m_printer(printer) {}
    bool available() override { return m_printer.available(); }
    quint8 read(quint16 address) override { return m_printer.read(address); }
    void write(quint16 address, quint8 value) override { m_printer.write(address, value); }
    void release() override { m_printer.release(); }

private:
    ParallelPeripheral& m_printer;
};
} // namespace

ParallelPeripheral::ParallelPeripheral(quint16 baseAddress) : m_base(baseAddress) {}

std::unique_ptr<RegisterIo> ParallelPeripheral::connection() {
    return std::make_unique<Connection>(*this);
}

void ParallelPeripheral::setStall(int nibble, Stall how) {
    m_stallAt = nibble >= 0 ? std::optional<int>(nibble) : std::nullopt;
    m_stallHow = how;
    m_stalled = false;
}

QList<QPair<quint16, quint8>> ParallelPeripheral::writes() const {
    QList<QPair<quint16, quint8>> result;
    for (const Access& a : m_accesses)
        if (a.kind == Access::Kind::Write)
            result.append({a.address, a.value});
    return result;
}

void ParallelPeripheral::record(Access::Kind kind, quint16 address, quint8 value) {
    // A poll reads the same thing thousands of times; one entry with a count keeps the record small.
    if (kind == Access::Kind::Read && !m_accesses.isEmpty()) {
        Access& last = m_accesses.last();
        if (last.kind == kind && last.address == address && last.value == value) {
            ++last.count;
            return;
        }
    }
    m_accesses.append({kind, address, value, 1});
}

quint8 ParallelPeripheral::status() const {
    quint8 lines = m_lines;
    if (m_phase == Phase::Compatibility && (m_stayBusy || m_busyReadsLeft > 0))
        lines &= quint8(~NotBusy);
    return lines | UnusedBits;
}

quint8 ParallelPeripheral::read(quint16 address) {
    quint8 value = 0xFF;
    switch (address - m_base) {
    case 0:
        value = m_data;
        break;
    case 1:
        value = status();
        if (m_phase == Phase::Compatibility && m_busyReadsLeft > 0)
            --m_busyReadsLeft;
        break;
    case 2:
        value = m_control;
        break;
    default:
        break;
    }
    record(Access::Kind::Read, address, value);
    return value;
}

void ParallelPeripheral::write(quint16 address, quint8 value) {
    record(Access::Kind::Write, address, value);
    switch (address - m_base) {
    case 0:
        m_data = value;
        break;
    case 2: {
        const quint8 previous = m_control;
        m_control = value;
        if (!m_stalled)
            controlWritten(previous, value);
        break;
    }
    default:
        break;
    }
}

void ParallelPeripheral::controlWritten(quint8 previous, quint8 control) {
    const bool strobeLow = control & StrobeLow;
    const bool autoFdLow = control & AutoFdLow;
    const bool selectInLow = control & SelectInLow;
    const bool terminationRequest = selectInLow && !autoFdLow;
    switch (m_phase) {
    case Phase::Compatibility:
        if (!selectInLow && autoFdLow) {
            // Negotiation request: the data lines hold the extensibility byte.
            m_extensibility = m_data;
            if (m_ignoreNegotiation)
                return;
            m_lines = NotBusy | PError | Select | NFault; // nAck low
            m_phase = Phase::NegotiationAnswered;
        } else if (selectInLow && strobeLow && !(previous & StrobeLow)) {
            takeByte();
        }
        return;
    case Phase::NegotiationAnswered:
        if (terminationRequest)
            break;
        // The strobe that latched the request goes high together with nAutoFd.
        if ((previous & StrobeLow) && !strobeLow && !autoFdLow)
            answerNegotiation();
        return;
    case Phase::Reverse:
        if (terminationRequest)
            break;
        if (autoFdLow && !m_ackLow)
            putNibble();
        else if (!autoFdLow && m_ackLow)
            nibbleTaken();
        return;
    case Phase::Terminating:
        if (autoFdLow) {
            m_lines = Ready;
            m_ackLow = false;
            m_phase = Phase::TerminationAnswered;
        }
        return;
    case Phase::TerminationAnswered:
        if (!autoFdLow)
            m_phase = Phase::Compatibility;
        return;
    }
    // Termination: nAck low answers it; a byte cut in half is sent again from its start next time.
    m_lines &= quint8(~NAck);
    m_ackLow = true;
    m_highNibble = false;
    m_phase = Phase::Terminating;
}

void ParallelPeripheral::answerNegotiation() {
    if (m_negotiationAnswer)
        m_lines = NotBusy | (*m_negotiationAnswer & (NAck | PError | Select | NFault));
    else if (!m_reply.isEmpty())
        m_lines = NotBusy | NAck; // nibble mode accepted (Select low), data available (nFault, PError low)
    else
        m_lines = NotBusy | NAck | PError | NFault; // accepted, nothing to send
    m_ackLow = !(m_lines & NAck);
    m_highNibble = false;
    m_phase = Phase::Reverse;
}

void ParallelPeripheral::putNibble() {
    if (m_stallAt == m_nibblesSent && m_stallHow == Stall::NoAck) {
        m_stalled = true;
        return;
    }
    if (m_reply.isEmpty())
        return; // nothing to send: the request goes unanswered
    const quint8 byte = quint8(m_reply.at(0));
    const quint8 nibble = m_highNibble ? quint8(byte >> 4) : quint8(byte & 0x0F);
    // Bit 3 on Busy (so the register bit is its inverse), bits 2..0 on PError, Select and nFault; nAck low.
    m_lines = quint8(((nibble & 0x08) ? 0 : NotBusy) | ((nibble & 0x07) << 3));
    m_ackLow = true;
    if (m_stallAt == m_nibblesSent && m_stallHow == Stall::AckHeld)
        m_stalled = true;
    ++m_nibblesSent;
}

void ParallelPeripheral::nibbleTaken() {
    m_ackLow = false;
    if (!m_highNibble) {
        m_highNibble = true;
        m_lines |= NAck;
        return;
    }
    m_highNibble = false;
    m_reply.remove(0, 1);
    // nFault (and PError) low: another byte follows.
    m_lines = m_reply.isEmpty() ? quint8(NotBusy | NAck | PError | NFault) : quint8(NotBusy | NAck);
}

void ParallelPeripheral::takeByte() {
    m_received.append(char(m_data));
    m_busyReadsLeft = m_busyReadsPerByte;
    if (m_byteHandler)
        m_byteHandler(m_data);
}

} // namespace sim
