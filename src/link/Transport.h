#pragma once

#include <QByteArray>
#include <QString>

// One kind of link to the printer, reached only through the port layer.
class Transport {
public:
    virtual ~Transport() = default;
    // Sets PortOpenFailed when the port cannot be opened; reports its own failure to the user.
    virtual void open() = 0;
    // Sends the bytes in order; serial and parallel pace them by the busy test and stop on AbortRequested.
    virtual void send(const QByteArray& bytes) = 0;
    // Replaces ReceivedHex with what the printer sent; a send-only link leaves it as it was.
    virtual void receive() = 0;
    // The printer cannot take a byte now (drives the online lamp).
    virtual bool busy() = 0;
    // Empty when closed cleanly, else the failure's text.
    virtual QString close() = 0;
};
