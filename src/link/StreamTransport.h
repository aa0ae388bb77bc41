#pragma once

#include "link/Transport.h"

class PortContext;

// A non-blocking byte stream to the printer: a TCP connection or a printer-class device. Bytes go out
// as fast as the other end takes them; an end that takes nothing holds the send in the busy wait, and
// a hang-up or an I/O error stops the operation with the system's reason in the log.
class StreamTransport : public Transport {
public:
    ~StreamTransport() override;
    StreamTransport(const StreamTransport&) = delete;
    StreamTransport& operator=(const StreamTransport&) = delete;

    PortResult send(const QByteArray& bytes) override;
    PortResult receive() override;
    bool replyCanStillCome() const override { return m_readable; }
    bool busy() override;
    PortResult close() override;

protected:
    explicit StreamTransport(PortContext& context);

    PortContext& context() { return m_context; }
    // Takes a descriptor that is open and non-blocking.
    void adopt(int fd, bool socket);
    // The port failed: the operation stops with the reason in the log, as on the serial line.
    void fail(const QString& reason);
    // Bytes handed over but not yet taken by the other end; 0 where that cannot be known.
    virtual int bytesNotTaken() { return 0; }
    // Why the other end can take nothing more: it hung up, reset the connection or closed it (the end of its
    // data); empty while it can.
    QString goneReason() const;
    int fd() const { return m_fd; }

private:
    PortContext& m_context;
    int m_fd = -1;
    bool m_socket = false;
    bool m_failed = false;
    bool m_cut = false;     // the last send ended early: what it left is not waited for on closing
    bool m_readable = true; // false for a device without a reverse channel
};
