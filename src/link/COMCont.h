#pragma once

#include "link/PortContext.h"
#include "link/SerialPacing.h"
#include "link/Transport.h"

#include <QSerialPort>

struct InterfaceSettings;

// The serial transport: one byte at a time, each only when the printer is ready (a pseudo-terminal,
// which holds nothing back, takes runs of bytes).
class COMCont : public Transport {
public:
    explicit COMCont(PortContext& context);

    PortResult open() override;
    PortResult send(const QByteArray& bytes) override;
    PortResult receive() override;
    bool busy() override;
    PortResult close() override;

private:
    bool configure(const InterfaceSettings& s);
    bool taken(bool ok, const QString& setting);
    void onError(QSerialPort::SerialPortError error);
    qsizetype sendByte(char b);
    qsizetype sendRun(const char* bytes, qsizetype count);
    int bytesNotTransmitted();

    PortContext& m_context;
    QSerialPort m_serial;
    bool m_modemLines = true;  // false on devices that have none, such as a pseudo-terminal
    bool m_driverQueue = true; // false on a pseudo-terminal, whose driver never holds a byte back
    bool m_opened = false;     // configured and in use; failures from here on stop the operation
    bool m_cut = false;        // the last send ended early: what it left queued is not waited for on closing
};
