#include "link/SystemPorts.h"

#include "base/InterfaceSettings.h"
#include "base/Log.h"
#include "link/DeviceFailure.h"
#include "link/PortContext.h"
#include "link/SerialPacing.h"
#include "link/WindowsPortError.h"

#include <windows.h>

namespace {

// The serial transport through the Win32 communications functions: one byte at a time, each only when the
// printer is ready. A write never holds the window: it is given a short time-out, and a byte the line
// would not take in that time is offered again after the busy wait.
class COMCont final : public Transport {
public:
    explicit COMCont(PortContext& context) : m_context(context) {}
    ~COMCont() override {
        if (m_handle != INVALID_HANDLE_VALUE)
            CloseHandle(m_handle);
    }
    COMCont(const COMCont&) = delete;
    COMCont& operator=(const COMCont&) = delete;

    PortResult open() override;
    PortResult send(const QByteArray& bytes) override;
    PortResult receive() override;
    bool busy() override;
    PortResult close() override;

private:
    bool configure(const InterfaceSettings& s);
    bool taken(bool ok, const QString& setting);
    bool sendByte(char b);
    int bytesNotTransmitted();
    void failed(DWORD error);

    PortContext& m_context;
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    bool m_modemLines = true; // false where the modem lines cannot be read, such as a pseudo-terminal under Wine
    bool m_cut = false;       // the last send ended early: what it left queued is not waited for on closing
    bool m_failed = false;
};

PortResult COMCont::open() {
    const InterfaceSettings& s = m_context.settings();
    const QString device = s.comDevice(s.ComPort);
    m_handle = CreateFileW(reinterpret_cast<const wchar_t*>(DeviceNamespacePath(device).utf16()),
                           GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD error = m_handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (m_handle != INVALID_HANDLE_VALUE && !configure(s)) {
        error = GetLastError();
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
    if (m_handle != INVALID_HANDLE_VALUE) {
        m_context.log().WriteLog(QStringLiteral("Opened COM Port"));
        return {};
    }
    return m_context.refuseOpen(
        QStringLiteral("COM"),
        QStringLiteral("Can not open the serial port or port is already used.\r\nPlease check the serial port."),
        DescribeDeviceFailure(device, UserText::same(PortErrorText(error)), DeviceKind::Serial));
}

bool COMCont::configure(const InterfaceSettings& s) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!taken(GetCommState(m_handle, &dcb), QStringLiteral("its settings")))
        return false;
    dcb.BaudRate = DWORD(s.ComBaud) * 100;
    dcb.ByteSize = s.ComBitLength == 7 ? 7 : 8;
    dcb.Parity = s.ComParity == 1 ? ODDPARITY : s.ComParity == 2 ? EVENPARITY : NOPARITY;
    dcb.StopBits = s.ComStopBit == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = s.ComParity == 1 || s.ComParity == 2;
    // DSR is looked at before each byte by the busy test, so that a held printer brings the busy question.
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    // Only the printer's XON restarts the output, not any byte.
    dcb.fTXContinueOnXoff = TRUE;
    dcb.fOutX = s.ComFlow == 1;
    dcb.fInX = s.ComFlow == 1;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.XonLim = 256;
    dcb.XoffLim = 256;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    if (!taken(SetCommState(m_handle, &dcb),
               SerialSettingsText(s) + (s.ComFlow == 1 ? QStringLiteral(" XON/XOFF") : QStringLiteral(" DTR/DSR"))))
        return false;
    // Reads return at once with what has come; a write waits at most a few character times.
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.WriteTotalTimeoutConstant = 50;
    timeouts.WriteTotalTimeoutMultiplier = 2;
    if (!taken(SetCommTimeouts(m_handle, &timeouts), QStringLiteral("time-outs")))
        return false;
    // A device without modem lines (a pseudo-terminal) cannot drop DSR: it counts as always ready, and
    // DTR and RTS are simply not there to raise.
    DWORD status = 0;
    m_modemLines = GetCommModemStatus(m_handle, &status);
    if (m_modemLines && !(taken(EscapeCommFunction(m_handle, SETDTR), QStringLiteral("DTR")) &&
                          taken(EscapeCommFunction(m_handle, SETRTS), QStringLiteral("RTS"))))
        return false;
    PurgeComm(m_handle, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    return true;
}

// A setting the device would not take is named in the log; the user sees the usual open failure.
bool COMCont::taken(bool ok, const QString& setting) {
    if (!ok) {
        const DWORD error = GetLastError();
        m_context.log().WriteLog(QStringLiteral("COM Port refused ") + setting + QStringLiteral(": ") +
                                 PortErrorText(error));
        SetLastError(error);
    }
    return ok;
}

void COMCont::failed(DWORD error) {
    if (m_failed)
        return;
    m_failed = true;
    m_context.portFailed(TransferFailureText(PortErrorText(error)).english);
}

PortResult COMCont::send(const QByteArray& bytes) {
    m_cut = true;
    for (qsizetype next = 0; next < bytes.size();) {
        const PortResult ready =
            m_context.waitWhileBusy([this] { return busy(); }, SerialQueueLooks(m_context.settings()));
        if (!ready.ok())
            return ready;
        if (sendByte(bytes.at(next)))
            ++next;
    }
    m_cut = false;
    return m_context.stopCause();
}

// False when the line did not take the byte within the write's time-out: it is offered again.
bool COMCont::sendByte(char b) {
    DWORD written = 0;
    if (!WriteFile(m_handle, &b, 1, &written, nullptr)) {
        failed(GetLastError());
        return true;
    }
    return written == 1;
}

int COMCont::bytesNotTransmitted() {
    DWORD errors = 0;
    COMSTAT status{};
    if (m_handle == INVALID_HANDLE_VALUE || m_failed)
        return 0;
    if (!ClearCommError(m_handle, &errors, &status)) {
        failed(GetLastError());
        return 0;
    }
    return int(status.cbOutQue);
}

bool COMCont::busy() {
    // A port that went away (an adapter unplugged) cannot take a byte: busy until the user stops.
    if (m_handle == INVALID_HANDLE_VALUE || m_failed)
        return true;
    DWORD lines = 0;
    if (m_context.settings().ComFlow == 0 && m_modemLines && GetCommModemStatus(m_handle, &lines) &&
        !(lines & MS_DSR_ON))
        return true;
    return bytesNotTransmitted() != 0;
}

PortResult COMCont::receive() {
    PortResult result;
    char buffer[MaxReplyBytes];
    while (m_handle != INVALID_HANDLE_VALUE && !m_failed && result.received.size() < MaxReplyBytes) {
        DWORD read = 0;
        if (!ReadFile(m_handle, buffer, DWORD(MaxReplyBytes - result.received.size()), &read, nullptr)) {
            failed(GetLastError());
            break;
        }
        if (read == 0)
            break;
        result.received.append(buffer, qsizetype(read));
    }
    // A reply that filled the buffer is cut there; what follows it is dropped.
    if (result.received.size() >= MaxReplyBytes)
        PurgeComm(m_handle, PURGE_RXCLEAR);
    return result;
}

PortResult COMCont::close() {
    if (m_handle == INVALID_HANDLE_VALUE)
        return {};
    // What is still queued goes out first, paced like any byte (the busy question if the printer holds it).
    // What a cut-off send left queued is not waited for.
    PortResult result = m_context.stopCause();
    if (result.ok() && !m_cut)
        result = m_context.waitWhileBusy([this] { return bytesNotTransmitted() != 0; },
                                         SerialQueueLooks(m_context.settings()));
    if (!m_failed && !m_cut && bytesNotTransmitted() != 0) {
        m_failed = true;
        m_context.portFailed(QStringLiteral("The printer did not take all data."));
        result = m_context.stopCause();
    } else if (m_failed) {
        result = m_context.stopCause();
    }
    const HANDLE handle = m_handle;
    m_handle = INVALID_HANDLE_VALUE;
    result.reason = CloseHandle(handle) ? QString() : PortErrorText(GetLastError());
    return result;
}

} // namespace

std::unique_ptr<Transport> MakeSerialPort(PortContext& context) {
    return std::make_unique<COMCont>(context);
}
