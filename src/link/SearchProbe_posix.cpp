#include "link/SearchProbe.h"

#include "link/DeviceFailure.h"
#include "link/SystemConsole.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Linux usblp: /dev/usb/lp0..15.
constexpr unsigned UsbPrinterMajor = 180;
// The longest single wait, so a stop is seen at once.
constexpr int SliceMs = 20;

const QString HeldText = QStringLiteral("in use by another program");

// Opens without waiting for a carrier and without becoming anyone's controlling terminal.
int openDevice(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// Why the open terminal is not to be used: another program marked it as its own.
QString heldExclusively(int fd) {
    int held = 0;
    return ::ioctl(fd, TIOCGEXCL, &held) == 0 && held != 0 ? HeldText + QStringLiteral(" (held exclusively)")
                                                           : QString();
}

// Writes all bytes within waitMs.
bool writeAll(int fd, const QByteArray& bytes, int waitMs, const std::atomic_bool& stop) {
    const QDeadlineTimer deadline(waitMs);
    qsizetype done = 0;
    while (done < bytes.size() && !stop && !deadline.hasExpired()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd entry{fd, POLLOUT, 0};
        ::poll(&entry, 1, int(qBound(qint64(1), deadline.remainingTime(), qint64(SliceMs))));
    }
    return done == bytes.size();
}

// How long bytes take on the line at this setting: start, data, parity and stop bits each.
int lineTimeMs(const SerialLine& line, qsizetype bytes) {
    const int bitsPerByte = 1 + line.ComBitLength + (line.ComParity != 0 ? 1 : 0) + line.ComStopBit;
    return int((bytes * bitsPerByte * 1000 + line.ComBaud * 100 - 1) / (line.ComBaud * 100));
}

// Sets the line up directly: a pseudo-terminal keeps only part of a frame's settings, which Qt's serial
// port would take for a refusal. The speed must hold; it is what a UART cannot do without.
bool configure(int fd, const SerialLine& line) {
    static const std::map<int, speed_t> speeds = {{12, B1200}, {24, B2400}, {48, B4800}, {96, B9600}, {192, B19200}};
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0 || !speeds.contains(line.ComBaud))
        return false;
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, speeds.at(line.ComBaud));
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= CLOCAL | CREAD | (line.ComBitLength == 7 ? CS7 : CS8) | (line.ComStopBit == 2 ? CSTOPB : 0) |
                   (line.ComParity != 0 ? PARENB : 0) | (line.ComParity == 1 ? PARODD : 0);
    tio.c_iflag &= ~tcflag_t(INPCK | IGNPAR | PARMRK | IXON | IXOFF | IXANY);
    // With parity the input is checked; only the printer's XON restarts the output, not any byte.
    tio.c_iflag |= (line.ComParity != 0 ? INPCK : IGNPAR) | (line.ComFlow == 1 ? IXON | IXOFF : 0);
    termios set{};
    return ::tcsetattr(fd, TCSANOW, &tio) == 0 && ::tcgetattr(fd, &set) == 0 &&
           ::cfgetospeed(&set) == speeds.at(line.ComBaud);
}

} // namespace

bool IsUsbPrinterDevice(const QString& device) {
    struct stat status {};
    return ::stat(QFile::encodeName(device).constData(), &status) == 0 && S_ISCHR(status.st_mode) &&
           major(status.st_rdev) == UsbPrinterMajor;
}

QByteArray CollectReply(int fd, qsizetype expected, int waitMs, int extraMs, const std::atomic_bool& stop) {
    QDeadlineTimer deadline(waitMs);
    QByteArray received;
    bool whole = false;
    while (!stop && !deadline.hasExpired()) {
        pollfd entry{fd, POLLIN, 0};
        if (::poll(&entry, 1, int(qBound(qint64(0), deadline.remainingTime(), qint64(SliceMs)))) <= 0)
            continue;
        char buffer[64];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // Bounded: a device that floods the line is cut off; its answer is wrong anyway.
            received.append(buffer, qMin<qsizetype>(n, 64 - received.size()));
            if (!whole && received.size() >= expected) {
                whole = true;
                deadline = QDeadlineTimer(extraMs);
            }
            if (received.size() >= 64)
                break;
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            break; // hung up, or a device that cannot be read
        }
    }
    return received;
}

ProbeOutcome ProbeSerialDevice(const QString& device, const QList<SerialLine>& order, const SearchProbe& probe,
                               int replyMs, const SystemConsole& console, const std::atomic_bool& stop) {
    ProbeOutcome outcome;
    if (console.contains(device)) {
        outcome.reason = QStringLiteral("the system console");
        return outcome;
    }
    // The device itself, so that Qt's lock file is the one any program using it by another name takes.
    const QString path = QFileInfo(device).canonicalFilePath();
    if (path.isEmpty()) {
        outcome.reason = QStringLiteral("not there");
        return outcome;
    }
    const int fd = openDevice(path);
    if (fd < 0) {
        outcome.reason = errno == EBUSY ? HeldText : SystemErrorText(errno);
        return outcome;
    }
    outcome.reason = !::isatty(fd) ? QStringLiteral("not a serial line") : heldExclusively(fd);
    if (!outcome.reason.isEmpty()) {
        ::close(fd);
        return outcome;
    }
    // Qt's serial port takes the lock file and marks the line exclusive, and puts the settings back on
    // closing. The descriptor opened above stays open meanwhile, so the line is not hung up in between.
    QSerialPort port;
    port.setPortName(path);
    const bool opened = port.open(QIODevice::ReadWrite);
    ::close(fd);
    if (!opened) {
        outcome.reason =
            port.error() == QSerialPort::PermissionError ? HeldText + QStringLiteral(" (locked)") : port.errorString();
        return outcome;
    }
    const int line = int(port.handle());
    int lines = 0;
    const bool modemLines = ::ioctl(line, TIOCMGET, &lines) == 0;
    QString last;
    for (const SerialLine& setting : order) {
        if (stop)
            break;
        if (!configure(line, setting)) {
            last = QStringLiteral("the line refused ") + SerialLineText(setting);
            continue;
        }
        // A printer using DTR/DSR sends only while the host's DTR is up.
        if (modemLines) {
            port.setDataTerminalReady(true);
            port.setRequestToSend(true);
        }
        ::tcflush(line, TCIOFLUSH);
        const int onLine = lineTimeMs(setting, probe.request.size() + probe.reply.size());
        if (!writeAll(line, probe.request, onLine + replyMs, stop)) {
            last = QStringLiteral("the request did not go out");
            continue;
        }
        // A byte that should not follow the reply would come within a few characters' time.
        const int extraMs = lineTimeMs(setting, 3) + 5;
        const QByteArray received = CollectReply(line, probe.reply.size(), onLine + replyMs, extraMs, stop);
        if (received == probe.reply) {
            outcome.found = true;
            outcome.line = setting;
            break;
        }
        if (!received.isEmpty())
            last = JudgeReply(received, probe) + QStringLiteral(" at ") + SerialLineText(setting);
    }
    ::tcflush(line, TCIOFLUSH);
    port.close();
    if (!outcome.found)
        outcome.reason = stop             ? QStringLiteral("stopped")
                         : last.isEmpty() ? QStringLiteral("no answer at any of %1 line settings").arg(order.size())
                                          : last;
    return outcome;
}

ProbeOutcome ProbeUsbDevice(const QString& device, const SearchProbe& probe, int replyMs, const SystemConsole& console,
                            const std::atomic_bool& stop) {
    ProbeOutcome outcome;
    if (console.contains(device)) {
        outcome.reason = QStringLiteral("the system console");
        return outcome;
    }
    const int fd = openDevice(device);
    if (fd < 0) {
        // usblp lets one program at a time open the printer.
        outcome.reason = errno == EBUSY ? HeldText : SystemErrorText(errno);
        return outcome;
    }
    // A terminal stands in for the printer in a simulation: it is taken raw, and given back as it was.
    termios saved{};
    const bool terminal = ::isatty(fd) && ::tcgetattr(fd, &saved) == 0;
    if (terminal)
        outcome.reason = heldExclusively(fd);
    else if (!IsUsbPrinterDevice(device))
        outcome.reason = QStringLiteral("not a USB printer");
    if (outcome.reason.isEmpty()) {
        if (terminal) {
            termios raw = saved;
            ::cfmakeraw(&raw);
            ::tcsetattr(fd, TCSANOW, &raw);
            ::tcflush(fd, TCIOFLUSH);
        }
        const QByteArray received = writeAll(fd, probe.request, replyMs, stop)
                                        ? CollectReply(fd, probe.reply.size(), replyMs, 5, stop)
                                        : QByteArray();
        outcome.found = received == probe.reply;
        if (!outcome.found)
            outcome.reason = stop ? QStringLiteral("stopped") : JudgeReply(received, probe);
        if (terminal) {
            ::tcflush(fd, TCIOFLUSH);
            ::tcsetattr(fd, TCSANOW, &saved);
        }
    }
    ::close(fd);
    return outcome;
}
