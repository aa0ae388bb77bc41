#pragma once

#include "link/StreamTransport.h"

// The USB printer-class device of USB<n> (/dev/usb/lp<n-1> unless bound to another path), opened
// read-write so that replies can be read back where the printer answers.
class USBCont : public StreamTransport {
public:
    explicit USBCont(PortContext& context);

    PortResult open() override;

protected:
    int bytesNotTaken() override;
};
