#pragma once

#include "link/RegisterIo.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <functional>
#include <memory>
#include <optional>

namespace sim {

// An IEEE 1284 printer on the far end of a PC parallel port, seen through the port's registers.
// It drives the status lines from what the host writes to the data and control registers, the way a
// printer does: in compatibility mode it takes a byte on each nStrobe pulse and is busy for a few status
// reads afterwards; it answers a nibble-mode negotiation (extensibility byte 0x00), sends its reply
// queue four bits at a time with nAck handshakes, tells through nFault whether more bytes follow, and
// goes back to compatibility mode on termination. It records every register access, and it can be
// told to misbehave.
class ParallelPeripheral : public RegisterIo {
public:
    struct Access {
        enum class Kind { Read, Write };
        Kind kind;
        quint16 address;
        quint8 value;
        int count; // identical reads in a row are kept as one entry
    };

    enum class Phase { Compatibility, NegotiationAnswered, Reverse, Terminating, TerminationAnswered };

    // Where the printer stops answering in nibble mode.
    enum class Stall {
        NoAck,   // that nibble's request is never answered
        AckHeld, // that nibble is put on the lines with nAck low, and nAck never goes high again
    };

    explicit ParallelPeripheral(quint16 baseAddress = 0x378);

    bool available() override { return m_available; }
    quint8 read(quint16 address) override;
    void write(quint16 address, quint8 value) override;
    void release() override { ++m_releases; }

    // A register interface that forwards to this printer, for an owner that destroys its own at close.
    // The printer must outlive it.
    std::unique_ptr<RegisterIo> connection();

    // Bytes the printer sends back in nibble mode, after those still waiting.
    void queueReply(const QByteArray& bytes) { m_reply += bytes; }
    QByteArray pendingReply() const { return m_reply; }
    // Every byte taken in compatibility mode, in order.
    QByteArray received() const { return m_received; }
    // Called with each byte taken; a printer model can queue its answer from here.
    void setByteHandler(std::function<void(quint8)> handler) { m_byteHandler = std::move(handler); }

    // Misbehaviour.
    void setAvailable(bool available) { m_available = available; }
    void setIgnoreNegotiation(bool ignore) { m_ignoreNegotiation = ignore; }
    // Answers the negotiation with these lines (the status bits under 0x78) instead of the true ones.
    void setNegotiationAnswer(std::optional<quint8> lines) { m_negotiationAnswer = lines; }
    // Stops at the nibble with this 0-based number, counted over the whole reply; from then on the
    // lines never change again, termination included.
    void setStall(int nibble, Stall how);
    void setStayBusy(bool busy) { m_stayBusy = busy; }
    void setBusyReadsPerByte(int reads) { m_busyReadsPerByte = reads; }

    // What happened.
    const QList<Access>& accesses() const { return m_accesses; }
    QList<QPair<quint16, quint8>> writes() const;
    void clearRecord() { m_accesses.clear(); }
    int releases() const { return m_releases; }
    int nibblesSent() const { return m_nibblesSent; }
    Phase phase() const { return m_phase; }
    bool stalled() const { return m_stalled; }
    // The data byte latched with the last negotiation request.
    quint8 extensibilityRequest() const { return m_extensibility; }
    // The status register as the host would read it now, without touching the busy count.
    quint8 status() const;

private:
    void record(Access::Kind kind, quint16 address, quint8 value);
    void controlWritten(quint8 previous, quint8 control);
    void answerNegotiation();
    void putNibble();
    void nibbleTaken();
    void takeByte();

    quint16 m_base;
    quint8 m_data = 0;
    quint8 m_control = 0xCC;
    quint8 m_lines = 0xD8; // status bits 7..3 as the host reads them
    Phase m_phase = Phase::Compatibility;
    QByteArray m_reply;
    QByteArray m_received;
    std::function<void(quint8)> m_byteHandler;
    QList<Access> m_accesses;

    bool m_available = true;
    bool m_ignoreNegotiation = false;
    std::optional<quint8> m_negotiationAnswer;
    std::optional<int> m_stallAt;
    Stall m_stallHow = Stall::NoAck;
    bool m_stalled = false;
    bool m_stayBusy = false;
    int m_busyReadsPerByte = 2;

    int m_busyReadsLeft = 0;
    bool m_highNibble = false; // the next nibble is the upper half of the byte
    bool m_ackLow = false;
    int m_nibblesSent = 0;
    int m_releases = 0;
    quint8 m_extensibility = 0xFF;
};

} // namespace sim
