#pragma once

#include "link/Transport.h"

#include <QString>
#include <memory>

class Log;
class PortContext;
class RegisterIo;

// The parallel transport: bytes go out in IEEE 1284 compatibility mode (data, strobe pulse),
// replies come back through the nibble-mode reverse channel, register by register.
class LPTCont : public Transport {
public:
    LPTCont(PortContext& context, std::unique_ptr<RegisterIo> io);
    ~LPTCont() override;

    PortResult open() override;
    PortResult send(const QByteArray& bytes) override;
    PortResult receive() override;
    bool lookingCostsTime() const override { return true; }
    bool replyCanStillCome() const override { return m_reverseChannel; }
    bool busy() override;
    PortResult close() override;

    // LptBaseAddress: chosen by open() from LptPort; 0x378 until then.
    quint16 baseAddress() const { return m_base; }

private:
    enum class Outcome { Failed, More, Last };

    quint8 readPort(int offset);
    void writePort(int offset, quint8 value);
    void strobe(quint8 b);
    // A failed register access stops the operation with its reason.
    void checkAccess();
    bool negotiate();
    QByteArray readNibbleBytes();
    Outcome readNibbleByte(quint8& value);
    void terminate();
    bool pollStatus(int bound, quint8 mask, quint8 value);
    static void delay(int counts);

    PortContext& m_context;
    std::unique_ptr<RegisterIo> m_io;
    quint16 m_base = 0x378;
    quint8 m_lastStatus = 0;
    bool m_reverseChannel = true; // the last negotiation was answered: a reply not there yet may still come
};

// Starts register access for the parallel ports once at program start and logs whether it is available.
bool StartPortIo(Log& log);
