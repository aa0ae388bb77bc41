#pragma once

#include "link/PortResult.h"

// One kind of link to the printer, reached only through the port layer.
class Transport {
public:
    virtual ~Transport() = default;
    // OpenFailed with the reason when the port cannot be opened; the transport tells the user itself.
    virtual PortResult open() = 0;
    // Sends the bytes in order, each only when the printer can take it; ends early when the operation
    // stops, the user declines to wait for a busy printer, or the port fails.
    virtual PortResult send(const QByteArray& bytes) = 0;
    // What the printer has sent; nothing on a send-only link.
    virtual PortResult receive() = 0;
    // Looking for what the printer has sent takes a transfer of its own (the parallel port's reverse channel).
    virtual bool lookingCostsTime() const { return false; }
    // After a look that found nothing: false when no reply can come any more (no reverse channel).
    virtual bool replyCanStillCome() const { return true; }
    // The printer cannot take a byte now (drives the online lamp).
    virtual bool busy() = 0;
    // Lets what is still queued leave, then closes: the status tells how that wait ended, the reason
    // why the system refused to close (empty when closed cleanly).
    virtual PortResult close() = 0;
};
