#include "link/COMCont.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "link/IFCommon.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>

QString SerialSettingsText(const InterfaceSettings& s) {
    return QString::number(s.ComBaud) + QStringLiteral("00,") + QStringLiteral("NOE").mid(s.ComParity, 1) +
           QLatin1Char(',') + QString::number(s.ComBitLength) + QLatin1Char(',') + QString::number(s.ComStopBit);
}

COMCont::COMCont(IFCommon& port) : m_port(port) {}

void COMCont::open() {
    AppState& state = m_port.state();
    const InterfaceSettings& s = state.interface;
    m_serial.setPortName(s.comDevice(s.ComPort));
    state.port.ReceivedHex.clear();

    const bool opened = m_serial.open(QIODevice::ReadWrite) && configure(s);
    if (opened) {
        m_port.log().WriteLog(QStringLiteral("Opened COM Port"));
        state.port.PortOpenFailed = false;
        return;
    }
    m_serial.close();
    m_port.log().WriteLog(QStringLiteral("COM Port Error!"));
    m_port.prompts().message(
        QStringLiteral("COM Port"),
        QStringLiteral("Can not open the serial port or port is already used.\r\nPlease check the serial port."),
        Prompts::Icon::Information);
    state.port.PortOpenFailed = true;
}

bool COMCont::configure(const InterfaceSettings& s) {
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                   QSerialPort::EvenParity};
    // A device without modem lines answers the modem-line requests with "not supported"; it cannot
    // drop DSR, so it counts as always ready, and DTR and RTS are simply not there to raise.
    int lines = 0;
    m_modemLines = ::ioctl(m_serial.handle(), TIOCMGET, &lines) == 0;
    // The slave of a pseudo-terminal (Linux majors 136..143) hands every byte straight to the other side:
    // its driver queue is always empty, so the per-byte queue request, as dear as the write, is left out.
    struct stat device {};
    m_driverQueue = !(::fstat(m_serial.handle(), &device) == 0 && S_ISCHR(device.st_mode) &&
                      major(device.st_rdev) >= 136 && major(device.st_rdev) <= 143);
    const bool settingsTaken =
        m_serial.setBaudRate(s.ComBaud * 100) && m_serial.setParity(parities[s.ComParity < 3 ? s.ComParity : 0]) &&
        m_serial.setDataBits(s.ComBitLength == 7 ? QSerialPort::Data7 : QSerialPort::Data8) &&
        m_serial.setStopBits(s.ComStopBit == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
        m_serial.setFlowControl(s.ComFlow == 1 ? QSerialPort::SoftwareControl : QSerialPort::NoFlowControl);
    if (!settingsTaken)
        return false;
    if (m_modemLines && !(m_serial.setDataTerminalReady(true) && m_serial.setRequestToSend(true)))
        return false;
    m_serial.clear(QSerialPort::AllDirections);
    m_serial.clearError();
    return true;
}

void COMCont::send(const QByteArray& bytes) {
    PortFlags& flags = m_port.state().port;
    flags.AbortRequested = false;
    for (char b : bytes) {
        if (flags.AbortRequested)
            break;
        sendByte(b);
    }
}

void COMCont::sendByte(char b) {
    if (!m_port.WaitWhileBusy([this] { return busy(); }))
        return;
    m_serial.write(&b, 1);
    // Hand the byte to the driver now rather than at the next turn of the event loop, so the
    // next busy test sees the driver's queue and the line is not left idle.
    m_serial.flush();
}

int COMCont::bytesNotTransmitted() {
    int queued = 0;
    if (m_driverQueue && ::ioctl(m_serial.handle(), TIOCOUTQ, &queued) != 0)
        queued = 0;
    return int(m_serial.bytesToWrite()) + queued;
}

bool COMCont::busy() {
    // A port that went away (a printer unplugged) cannot take a byte: busy until the user stops.
    if (!m_serial.isOpen())
        return true;
    if (m_port.state().interface.ComFlow == 0 && m_modemLines &&
        !(m_serial.pinoutSignals() & QSerialPort::DataSetReadySignal))
        return true;
    return bytesNotTransmitted() != 0;
}

void COMCont::receive() {
    QByteArray received;
    if (m_serial.isOpen())
        received = m_serial.readAll();
    m_port.state().port.ReceivedHex = BytesToHex(received);
}

QString COMCont::close() {
    if (!m_serial.isOpen())
        return {};
    m_serial.clearError();
    m_serial.close();
    if (m_serial.error() != QSerialPort::NoError)
        return m_serial.errorString();
    return {};
}
