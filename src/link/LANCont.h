#pragma once

#include "link/StreamTransport.h"

// The network printer: raw TCP to LANHost:LANPort, both ways. The connection is made without blocking
// the window and given up after five seconds.
class LANCont : public StreamTransport {
public:
    explicit LANCont(PortContext& context);

    PortResult open() override;

    static constexpr int ConnectTimeoutMs = 5000;

protected:
    int bytesNotTaken() override;
};
