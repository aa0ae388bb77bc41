/*
 * Searches for the printer on a Windows serial port by sending the same request under one line
 * setting after another until the reply matches byte for byte. The port is opened once, its
 * settings are saved, and each round then configures the line, clears the queues, writes the
 * request and collects the answer before the saved settings go back. Reads return at once and
 * writes give up after SliceMs, so the loops can check the stop flag and their deadlines often.
 * Settings that bring silence leave the failure text alone, so the last telling failure is
 * reported.
 */
#include "link/SearchProbe.h"

#include "link/WindowsPortError.h"

#include <QDeadlineTimer>

#include <windows.h>

namespace {

// The longest single wait, so a stop is seen at once.
constexpr int SliceMs = 20;

const QString HeldText = QStringLiteral("in use by another program");

// How long bytes take on the line at this setting: start, data, parity and stop bits each.
int lineTimeMs(const SerialLine& line, qsizetype bytes) {
    const int bitsPerByte = 1 + line.ComBitLength + (line.ComParity != 0 ? 1 : 0) + line.ComStopBit;
    // Rounds up, so a wait is never shorter than the line needs: 20 bytes at 9600 bit/s 8N1 are
    // 200000 / 9600 = 20.8, giving 21 ms.
    return int((bytes * bitsPerByte * 1000 + line.ComBaud * 100 - 1) / (line.ComBaud * 100));
}

// Starts from the port's current DCB and overwrites the fields that matter here, so the driver's
// other values stay as they are. False means this setting cannot be used; the caller goes on to
// the next one.
bool configure(HANDLE port, const SerialLine& line) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(port, &dcb))
        return false;
    dcb.BaudRate = DWORD(line.ComBaud) * 100;
    dcb.ByteSize = line.ComBitLength == 7 ? 7 : 8;
    dcb.Parity = line.ComParity == 1 ? ODDPARITY : line.ComParity == 2 ? EVENPARITY : NOPARITY;
    dcb.StopBits = line.ComStopBit == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = line.ComParity != 0;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE; // a printer using DTR/DSR sends only while the host's DTR is up
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.fOutX = line.ComFlow == 1;
    dcb.fInX = line.ComFlow == 1;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    COMMTIMEOUTS timeouts{};
    timeouts.ReadIntervalTimeout = MAXDWORD; // reads return at once with what has come
    // A write that cannot finish, for instance while the printer holds the line, comes back after
    // this time with a partial count instead of blocking.
    timeouts.WriteTotalTimeoutConstant = SliceMs;
    return SetCommState(port, &dcb) && SetCommTimeouts(port, &timeouts);
}

// True only when every byte was accepted before the deadline. A timed-out WriteFile still
// succeeds, so the count in written, which may be 0, decides where the next attempt starts.
bool writeAll(HANDLE port, const QByteArray& bytes, int waitMs, const std::atomic_bool& stop) {
    const QDeadlineTimer deadline(waitMs);
    qsizetype done = 0;
    while (done < bytes.size() && !stop && !deadline.hasExpired()) {
        DWORD written = 0;
        if (!WriteFile(port, bytes.constData() + done, DWORD(bytes.size() - done), &written, nullptr))
            return false;
        done += qsizetype(written);
    }
    return done == bytes.size();
}

// Returns whatever has come when the deadline passes, stop is set, a read fails or 64 bytes are
// in. The caller compares it with the reply, so a partial or overlong answer is simply a mismatch.
QByteArray collectReply(HANDLE port, qsizetype expected, int waitMs, int extraMs, const std::atomic_bool& stop) {
    QDeadlineTimer deadline(waitMs);
    QByteArray received;
    bool whole = false;
    while (!stop && !deadline.hasExpired() && received.size() < 64) {
        char buffer[64];
        DWORD read = 0;
        if (!ReadFile(port, buffer, DWORD(64 - received.size()), &read, nullptr))
            break; // a device that went away, or one that cannot be read
        if (read == 0) {
            // An empty read returns immediately, so without this pause the loop would spin. The
            // lower bound of 1 keeps the sleep from being zero or negative as the deadline runs
            // out.
            Sleep(DWORD(qBound(qint64(1), deadline.remainingTime(), qint64(SliceMs))));
            continue;
        }
        received.append(buffer, qsizetype(read));
        // The long wait is swapped once for the short one; whole keeps later bytes from extending
        // it again.
        if (!whole && received.size() >= expected) {
            whole = true;
            deadline = QDeadlineTimer(extraMs);
        }
    }
    return received;
}

} // namespace

// Windows has no printer-class device among the ports a search is given.
bool IsUsbPrinterDevice(const QString&) {
    return false;
}

ProbeOutcome ProbeSerialDevice(const QString& device, const QList<SerialLine>& order, const SearchProbe& probe,
                               int replyMs, const SystemConsole&, const std::atomic_bool& stop) {
    ProbeOutcome outcome;
    // Opened for this program alone: a port another program holds refuses the open and is left to it.
    const HANDLE port = CreateFileW(reinterpret_cast<const wchar_t*>(DeviceNamespacePath(device).utf16()),
                                    GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        // Read before any other call can overwrite the thread's last error.
        const DWORD error = GetLastError();
        outcome.reason = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? HeldText
                         : error == ERROR_FILE_NOT_FOUND                                  ? QStringLiteral("not there")
                                                                                          : PortErrorText(error);
        return outcome;
    }
    // Must be read before the first configure, because it is what gets restored at the end. A
    // handle that has no comm state is not a serial line.
    DCB saved{};
    saved.DCBlength = sizeof saved;
    if (GetFileType(port) != FILE_TYPE_CHAR || !GetCommState(port, &saved)) {
        CloseHandle(port);
        outcome.reason = QStringLiteral("not a serial line");
        return outcome;
    }
    QString last;
    for (const SerialLine& setting : order) {
        if (stop)
            break;
        if (!configure(port, setting)) {
            last = QStringLiteral("the line refused ") + SerialLineText(setting);
            continue;
        }
        // Drops bytes left from the previous setting, which would otherwise be taken for the start
        // of this answer.
        PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);
        // Request and reply both travel within the wait, so slow settings get more time on top of
        // replyMs.
        const int onLine = lineTimeMs(setting, probe.request.size() + probe.reply.size());
        if (!writeAll(port, probe.request, onLine + replyMs, stop)) {
            last = QStringLiteral("the request did not go out");
            continue;
        }
        // A byte that should not follow the reply would come within a few characters' time.
        const int extraMs = lineTimeMs(setting, 3) + 5;
        const QByteArray received = collectReply(port, probe.reply.size(), onLine + replyMs, extraMs, stop);
        if (received == probe.reply) {
            outcome.found = true;
            outcome.line = setting;
            break;
        }
        // Silence leaves last as it was, so garbage seen at an earlier setting is still reported.
        if (!received.isEmpty())
            last = JudgeReply(received, probe) + QStringLiteral(" at ") + SerialLineText(setting);
    }
    PurgeComm(port, PURGE_RXCLEAR | PURGE_TXCLEAR);
    SetCommState(port, &saved);
    CloseHandle(port);
    // A match found before the stop still counts; otherwise a stop outranks the failure texts.
    if (!outcome.found)
        outcome.reason = stop             ? QStringLiteral("stopped")
                         : last.isEmpty() ? QStringLiteral("no answer at any of %1 line settings").arg(order.size())
                                          : last;
    return outcome;
}

ProbeOutcome ProbeUsbDevice(const QString&, const SearchProbe&, int, const SystemConsole&, const std::atomic_bool&) {
    ProbeOutcome outcome;
    outcome.reason = QStringLiteral("USB printer devices are not available on this system");
    return outcome;
}
