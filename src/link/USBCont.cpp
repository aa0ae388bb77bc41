/*
 * Opens the configured USB printer device and hands the descriptor to the stream base class, which
 * does the further work. The result is left in the shared port state: PortOpenFailed is set on
 * both paths, and the earlier reply text is cleared before the attempt.
 */
#include "link/USBCont.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "link/IFCommon.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

USBCont::USBCont(IFCommon& port) : StreamTransport(port) {}

void USBCont::open() {
    AppState& state = port().state();
    const InterfaceSettings& s = state.interface;
    const QString device = s.usbDevice(s.UsbPort);
    state.port.ReceivedHex.clear();
    // Never create a file, never take the device as a controlling terminal (a stand-in may be one).
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    // The first failure wins: open, then fstat, then the type check. A plain file opens without
    // error but ends as ENODEV.
    const int error = fd < 0 ? errno : ::fstat(fd, &status) != 0 ? errno : S_ISCHR(status.st_mode) ? 0 : ENODEV;
    if (error != 0) {
        // The descriptor has not been adopted yet, so it must be closed here.
        if (fd >= 0)
            ::close(fd);
        port().log().WriteLog(QStringLiteral("USB Port Error! ") + device + QStringLiteral(": ") +
                              QString::fromLocal8Bit(std::strerror(error)));
        state.port.PortOpenFailed = true;
        return;
    }
    adopt(fd, false);
    port().log().WriteLog(QStringLiteral("Opened USB Port"));
    state.port.PortOpenFailed = false;
}
