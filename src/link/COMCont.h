#pragma once

#include "link/Transport.h"

#include <QSerialPort>

class IFCommon;
struct InterfaceSettings;

// The serial transport: one byte at a time, each only when the printer is ready (a pseudo-terminal,
// which holds nothing back, takes runs of bytes).
class COMCont : public Transport {
public:
    explicit COMCont(IFCommon& port);

    void open() override;
    void send(const QByteArray& bytes) override;
    void receive() override;
    bool busy() override;
    QString close() override;

private:
    bool configure(const InterfaceSettings& s);
    bool taken(bool ok, const QString& setting);
    void onError(QSerialPort::SerialPortError error);
    qsizetype sendByte(char b);
    qsizetype sendRun(const char* bytes, qsizetype count);
    int bytesNotTransmitted();

    IFCommon& m_port;
    QSerialPort m_serial;
    bool m_modemLines = true;  // false on devices that have none, such as a pseudo-terminal
    bool m_driverQueue = true; // false on a pseudo-terminal, whose driver never holds a byte back
    bool m_opened = false;     // configured and in use; failures from here on stop the operation
};

// "19200,N,8,1": speed, parity letter, data bits and stop bits.
QString SerialSettingsText(const InterfaceSettings& s);
