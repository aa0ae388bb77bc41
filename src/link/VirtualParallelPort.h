#pragma once

#include "link/Transport.h"

class IFCommon;

// The system's printer device for LPT1..LPT3 (/dev/lp0..2 unless bound to another path), written
// as a file, raw bytes, send only. A failed write stops the operation with the system's reason.
class VirtualParallelPort : public Transport {
public:
    explicit VirtualParallelPort(IFCommon& port);
    ~VirtualParallelPort() override;
    VirtualParallelPort(const VirtualParallelPort&) = delete;
    VirtualParallelPort& operator=(const VirtualParallelPort&) = delete;

    void open() override;
    void send(const QByteArray& bytes) override;
    void receive() override {}
    bool busy() override { return false; }
    QString close() override;

private:
    // The device cannot take a byte now.
    bool stalled() const;

    IFCommon& m_port;
    int m_fd = -1;
};
