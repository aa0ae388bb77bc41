#pragma once

#include "base/UserText.h"

// Byte access to the registers of a PC parallel port, addressed like I/O ports: data at the base
// address, status at base + 1, control at base + 2. The bit meanings are the PC registers': status
// bit 7 reads 1 while the Busy line is low, control bits 0, 1 and 3 set drive nStrobe, nAutoFd and
// nSelectIn low, control bit 2 is the level of nInit.
class RegisterIo {
public:
    virtual ~RegisterIo() = default;
    // Whether the registers can be reached; the accesses below are made either way.
    virtual bool available() = 0;
    // An unreachable register reads as whatever the backend gives (0xFF for a missing port).
    virtual quint8 read(quint16 address) = 0;
    virtual void write(quint16 address, quint8 value) = 0;
    // The operation is over: gives the port back to other users. The next access takes it again.
    virtual void release() = 0;
    // Why the registers could not be reached or the last access failed, with the system's reason: English for
    // the log, in the interface language for a message box; empty when all went well. Taking it clears it.
    virtual UserText takeFailure() { return {}; }
};
