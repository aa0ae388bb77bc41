#include "link/COMCont.h"

#include "base/InterfaceSettings.h"
#include "base/Log.h"
#include "link/DeviceFailure.h"
#include "link/PortContext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Qt's XON/XOFF lets any received byte restart the output (IXANY); only the printer's XON may.
bool onlyXonRestarts(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    tio.c_iflag &= ~tcflag_t(IXANY);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}
} // namespace

COMCont::COMCont(PortContext& context) : m_context(context) {
    // Replies are small; a peer that floods the line cannot make the buffer grow beyond this.
    m_serial.setReadBufferSize(MaxReplyBytes);
    QObject::connect(&m_serial, &QSerialPort::errorOccurred, &m_serial,
                     [this](QSerialPort::SerialPortError error) { onError(error); });
}

void COMCont::onError(QSerialPort::SerialPortError error) {
    if (!m_opened ||
        !(error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError))
        return;
    // Qt reports a held line (EAGAIN) as a write error; the byte stays queued and the busy test waits for it.
    if (m_serial.errorString() == QString::fromLocal8Bit(std::strerror(EAGAIN)))
        return;
    // A hung-up or failed port: the operation stops with the system's reason, and the port is no
    // longer watched (its read notifier would fire without end). Closed outside Qt's own handler.
    m_opened = false;
    m_context.portFailed(m_serial.errorString());
    QMetaObject::invokeMethod(
        &m_serial, [this] { m_serial.close(); }, Qt::QueuedConnection);
}

PortResult COMCont::open() {
    const InterfaceSettings& s = m_context.settings();
    m_serial.setPortName(s.comDevice(s.ComPort));

    const bool opened = m_serial.open(QIODevice::ReadWrite) && configure(s);
    if (opened) {
        m_opened = true;
        m_context.log().WriteLog(QStringLiteral("Opened COM Port"));
        return {};
    }
    // The system's reason, kept before closing clears it; a setting the device refused was logged by name.
    const DeviceFailure failure =
        DescribeDeviceFailure(s.comDevice(s.ComPort), UserText::same(m_serial.errorString()), DeviceKind::Serial);
    m_serial.close();
    return m_context.refuseOpen(
        QStringLiteral("COM"),
        QStringLiteral("Can not open the serial port or port is already used.\r\nPlease check the serial port."),
        failure);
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
        taken(m_serial.setBaudRate(s.ComBaud * 100), QStringLiteral("%1 bit/s").arg(s.ComBaud * 100)) &&
        taken(m_serial.setParity(parities[s.ComParity < 3 ? s.ComParity : 0]),
              QStringLiteral("parity ") + QStringLiteral("NOE").mid(s.ComParity, 1)) &&
        taken(m_serial.setDataBits(s.ComBitLength == 7 ? QSerialPort::Data7 : QSerialPort::Data8),
              QStringLiteral("%1 data bits").arg(s.ComBitLength)) &&
        taken(m_serial.setStopBits(s.ComStopBit == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop),
              QStringLiteral("%1 stop bits").arg(s.ComStopBit)) &&
        taken(m_serial.setFlowControl(s.ComFlow == 1 ? QSerialPort::SoftwareControl : QSerialPort::NoFlowControl),
              s.ComFlow == 1 ? QStringLiteral("XON/XOFF") : QStringLiteral("no flow control"));
    if (!settingsTaken)
        return false;
    if (s.ComFlow == 1 && !taken(onlyXonRestarts(m_serial.handle()), QStringLiteral("XON/XOFF without IXANY")))
        return false;
    if (m_modemLines && !(taken(m_serial.setDataTerminalReady(true), QStringLiteral("DTR")) &&
                          taken(m_serial.setRequestToSend(true), QStringLiteral("RTS"))))
        return false;
    m_serial.clear(QSerialPort::AllDirections);
    m_serial.clearError();
    return true;
}

// A setting the device would not take is named in the log; the user sees the usual open failure.
bool COMCont::taken(bool ok, const QString& setting) {
    if (!ok)
        m_context.log().WriteLog(QStringLiteral("COM Port refused ") + setting + QStringLiteral(": ") +
                                 m_serial.errorString());
    return ok;
}

PortResult COMCont::send(const QByteArray& bytes) {
    m_cut = true;
    const char* next = bytes.constData();
    const char* const end = next + bytes.size();
    while (next != end) {
        const PortResult ready =
            m_context.waitWhileBusy([this] { return busy(); }, SerialQueueLooks(m_context.settings()));
        if (!ready.ok())
            return ready;
        next += m_driverQueue ? sendByte(*next) : sendRun(next, end - next);
    }
    m_cut = false;
    return m_context.stopCause();
}

qsizetype COMCont::sendByte(char b) {
    // Hand the byte to the driver now rather than at the next turn of the event loop, so the
    // next busy test sees the driver's queue and the line is not left idle. A failed write or
    // flush stops the operation through onError.
    if (m_serial.write(&b, 1) == 1)
        m_serial.flush();
    else if (m_opened)
        m_context.portFailed(m_serial.errorString());
    return 1;
}

// A pseudo-terminal passes what it takes straight to the other side, so the bytes one write hands it
// leave exactly as they would one at a time with an empty queue between them, at a fraction of the cost.
qsizetype COMCont::sendRun(const char* bytes, qsizetype count) {
    const ssize_t taken = ::write(m_serial.handle(), bytes, std::size_t(count));
    if (taken > 0)
        return taken;
    // Full or failed: one byte the usual way, which queues it for the busy test or reports the failure.
    return sendByte(*bytes);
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
    if (m_context.settings().ComFlow == 0 && m_modemLines &&
        !(m_serial.pinoutSignals() & QSerialPort::DataSetReadySignal))
        return true;
    return bytesNotTransmitted() != 0;
}

PortResult COMCont::receive() {
    PortResult result;
    if (m_serial.isOpen()) {
        result.received = m_serial.readAll();
        // A reply that filled the buffer is cut there; what follows it is dropped.
        if (result.received.size() >= MaxReplyBytes)
            m_serial.clear(QSerialPort::Input);
    }
    return result;
}

PortResult COMCont::close() {
    if (!m_serial.isOpen())
        return {};
    // Closing restores the line settings at once: what is still queued goes out first, paced like
    // any byte (the busy question if the printer holds it), then the UART's own buffer is drained.
    // What a cut-off send left queued is not waited for.
    PortResult result = m_context.stopCause();
    if (result.ok() && !m_cut)
        result = m_context.waitWhileBusy([this] { return bytesNotTransmitted() != 0; },
                                         SerialQueueLooks(m_context.settings()));
    // Sent means taken by a line that is still there: what a stop asked for after a whole send left queued is
    // lost, and so is what was on its way to an adapter unplugged or a printer gone (the other end of a
    // pseudo-terminal closed) after the last write.
    if (m_opened) {
        QString failure;
        if (!m_cut && bytesNotTransmitted() != 0)
            failure = QStringLiteral("The printer did not take all data.");
        else if (!m_cut && ::tcdrain(m_serial.handle()) != 0 && errno != EINTR)
            failure = SystemErrorText(errno);
        if (failure.isEmpty())
            failure = HangUpReason(int(m_serial.handle()));
        if (!failure.isEmpty()) {
            m_context.portFailed(failure);
            result = m_context.stopCause();
        }
    }
    m_serial.clearError();
    m_serial.close();
    result.reason = m_serial.error() != QSerialPort::NoError ? m_serial.errorString() : QString();
    return result;
}
