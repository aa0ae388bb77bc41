#include "link/USBCont.h"

#include "base/InterfaceSettings.h"
#include "base/Log.h"
#include "link/DeviceFailure.h"
#include "link/PortContext.h"

#include <QCoreApplication>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {
// Linux usblp: /dev/usb/lp0..15.
constexpr unsigned UsbPrinterMajor = 180;

// Empty when the open device can stand for a USB printer: the printer class's own device, or a terminal
// (a pseudo-terminal in raw mode plays one for the simulated printer). Anything else, such as /dev/null or
// a plain file, would swallow the data and report success.
UserText notAPrinter(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return UserText::same(SystemErrorText(errno));
    if (S_ISCHR(status.st_mode) && (major(status.st_rdev) == UsbPrinterMajor || ::isatty(fd)))
        return {};
    if (S_ISCHR(status.st_mode))
        return UserText::translated("USBCont",
                                    QT_TRANSLATE_NOOP("USBCont", "character device %1:%2, not a USB printer"))
            .arg(QString::number(major(status.st_rdev)), QString::number(minor(status.st_rdev)));
    if (S_ISREG(status.st_mode))
        return UserText::translated("USBCont", QT_TRANSLATE_NOOP("USBCont", "a regular file, not a USB printer"));
    return UserText::translated("USBCont", QT_TRANSLATE_NOOP("USBCont", "no character device, not a USB printer"));
}
} // namespace

USBCont::USBCont(PortContext& context) : StreamTransport(context) {}

PortResult USBCont::open() {
    const InterfaceSettings& s = context().settings();
    const QString device = s.usbDevice(s.UsbPort);
    // Never create a file, never take the device as a controlling terminal (a stand-in may be one).
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    const UserText refused = fd < 0 ? UserText::same(SystemErrorText(errno)) : notAPrinter(fd);
    if (!refused.isEmpty()) {
        if (fd >= 0)
            ::close(fd);
        DeviceFailure failure = DescribeDeviceFailure(device, refused, DeviceKind::Printer);
        if (fd >= 0) {
            failure.hint =
                UserText::translated("USBCont", QT_TRANSLATE_NOOP("USBCont", "a USB printer is /dev/usb/lp0, "
                                                                             "lp1, ... (character device "
                                                                             "%1:n)"))
                    .arg(QString::number(UsbPrinterMajor));
            failure.optionsHint = failure.hint.english + QStringLiteral("; a serial line takes --interface serial");
        }
        return context().refuseOpen(
            QStringLiteral("USB"),
            QCoreApplication::translate("USBCont",
                                        "Can not open the USB printer device.\r\nPlease check the USB port."),
            failure);
    }
    adopt(fd, false);
    context().log().WriteLog(QStringLiteral("Opened USB Port"));
    return {};
}

// usblp takes a write and returns at once, and closing the device cancels a write still on its way to the
// printer: until the device is writable again, the last write has not reached the printer.
int USBCont::bytesNotTaken() {
    pollfd entry{fd(), POLLOUT, 0};
    return ::poll(&entry, 1, 0) == 0 ? 1 : 0;
}
