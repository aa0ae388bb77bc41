#pragma once

#include "link/Transport.h"

class PortContext;

// The system's printer device for LPT1..LPT3 (/dev/lp0..2 unless bound to another path), written
// as a file, raw bytes, send only. A failed write stops the operation with the system's reason.
class VirtualParallelPort : public Transport {
public:
    explicit VirtualParallelPort(PortContext& context);
    ~VirtualParallelPort() override;
    VirtualParallelPort(const VirtualParallelPort&) = delete;
    VirtualParallelPort& operator=(const VirtualParallelPort&) = delete;

    PortResult open() override;
    PortResult send(const QByteArray& bytes) override;
    PortResult receive() override { return {}; }
    bool replyCanStillCome() const override { return false; } // a printer device written as a file: send only
    bool busy() override { return false; }
    PortResult close() override;

private:
    // The device cannot take a byte now.
    bool stalled() const;

    PortContext& m_context;
    int m_fd = -1;
};
