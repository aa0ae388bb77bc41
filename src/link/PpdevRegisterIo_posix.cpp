#include "link/PpdevRegisterIo.h"

#include "base/InterfaceSettings.h"
#include "link/DeviceFailure.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

// How ppdev's view of the registers compares with the PC's (checked against <linux/parport.h>
// and the kernel's parport_pc driver):
// - PPRSTATUS returns the status register as the PC reads it, including the inverted Busy bit:
//   PARPORT_STATUS_BUSY (0x80) is set while the Busy line is low. PARPORT_STATUS_ACK 0x40,
//   PAPEROUT 0x20, SELECT 0x10 and ERROR (nFault) 0x08 are the line levels. Port drivers for
//   other hardware convert their status to this layout, so the bits mean the same on every port.
// - PPWCONTROL takes the PC control byte: PARPORT_CONTROL_STROBE 0x01, AUTOFD 0x02 and SELECT 0x08
//   set drive those lines low (the port inverts them), INIT 0x04 is the nInit level. Unlike a
//   direct register write, parport_pc's write_control only changes these four bits; bits 4 and 5
//   (interrupt enable, data direction) keep the kernel's copy, and bits 6 and 7 are dropped. A set
//   bit 5 would turn the data lines around, so the control values used here keep it clear, and
//   the claim sets the data lines forward in case an earlier user left them reversed.
// - PPWDATA writes the data register unchanged.
static_assert(PARPORT_STATUS_BUSY == 0x80 && PARPORT_STATUS_ACK == 0x40 && PARPORT_STATUS_PAPEROUT == 0x20 &&
              PARPORT_STATUS_SELECT == 0x10 && PARPORT_STATUS_ERROR == 0x08);
static_assert(PARPORT_CONTROL_STROBE == 0x01 && PARPORT_CONTROL_AUTOFD == 0x02 && PARPORT_CONTROL_INIT == 0x04 &&
              PARPORT_CONTROL_SELECT == 0x08);

namespace {
constexpr int DataOffset = 0;
constexpr int StatusOffset = 1;
constexpr int ControlOffset = 2;
constexpr quint8 MissingPort = 0xFF; // what a read from an absent port gives on a PC bus
} // namespace

PpdevRegisterIo::PpdevRegisterIo(int lptPort)
    : m_path(QStringLiteral("/dev/parport%1").arg(lptPort - 1)), m_base(LptBaseAddressOf(lptPort, 0x378)) {}

PpdevRegisterIo::~PpdevRegisterIo() {
    release();
}

// Keeps the first failure until it is taken, with the system's reason: for the claim with what to do about
// it, for a register access with whether the port went away.
void PpdevRegisterIo::failed(const char* what) {
    if (!m_failure.isEmpty())
        return;
    const QString reason = SystemErrorText(errno);
    if (m_fd < 0) {
        DeviceFailure failure = DescribeDeviceFailure(m_path, UserText::same(reason), DeviceKind::Printer);
        failure.reason = UserText::same(QString::fromLatin1(what) + QStringLiteral(": ") + reason);
        m_failure = {failure.line(), failure.boxText()};
    } else {
        m_failure = UserText::same(m_path + QStringLiteral(": ") + QString::fromLatin1(what) + QStringLiteral(": ")) +
                    TransferFailureText(reason);
    }
}

UserText PpdevRegisterIo::takeFailure() {
    return std::exchange(m_failure, UserText());
}

bool PpdevRegisterIo::claim() {
    if (m_fd >= 0)
        return true;
    if (m_failed)
        return false;
    const int fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        failed("open");
        m_failed = true;
        return false;
    }
    if (::ioctl(fd, PPCLAIM) != 0) {
        failed("PPCLAIM");
        ::close(fd);
        m_failed = true;
        return false;
    }
    int reverse = 0;
    ::ioctl(fd, PPDATADIR, &reverse); // a port that cannot turn around is forward already: no failure
    m_fd = fd;
    return true;
}

void PpdevRegisterIo::release() {
    if (m_fd >= 0) {
        ::ioctl(m_fd, PPRELEASE);
        ::close(m_fd);
        m_fd = -1;
    }
    m_failed = false;
}

bool PpdevRegisterIo::available() {
    return claim();
}

quint8 PpdevRegisterIo::read(quint16 address) {
    unsigned char value = MissingPort;
    if (!claim())
        return value;
    switch (address - m_base) {
    case DataOffset:
        if (::ioctl(m_fd, PPRDATA, &value) != 0)
            failed("PPRDATA");
        break;
    case StatusOffset:
        if (::ioctl(m_fd, PPRSTATUS, &value) != 0)
            failed("PPRSTATUS");
        break;
    case ControlOffset:
        if (::ioctl(m_fd, PPRCONTROL, &value) != 0) // the kernel's copy of the four line bits
            failed("PPRCONTROL");
        break;
    default:
        break;
    }
    return value;
}

void PpdevRegisterIo::write(quint16 address, quint8 value) {
    if (!claim())
        return;
    unsigned char byte = value;
    switch (address - m_base) {
    case DataOffset:
        if (::ioctl(m_fd, PPWDATA, &byte) != 0)
            failed("PPWDATA");
        break;
    case ControlOffset:
        if (::ioctl(m_fd, PPWCONTROL, &byte) != 0)
            failed("PPWCONTROL");
        break;
    default:
        break; // the status register cannot be written
    }
}

bool PpdevRegisterIo::systemAvailable() {
    for (int n = 0; n < 3; ++n) {
        const int fd = ::open(QStringLiteral("/dev/parport%1").arg(n).toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return false;
}
