/*
 * Maps Windows port errors to the errno texts used on POSIX, and port names to paths that
 * CreateFile accepts. Several codes share one errno: a sharing violation reads the same as denied
 * access.
 */
#include "link/WindowsPortError.h"

#include "base/WindowsError.h"
#include "link/DeviceFailure.h"

#include <QRegularExpression>

#include <cerrno>
#include <windows.h>

QString PortErrorText(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return SystemErrorText(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return SystemErrorText(EACCES);
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_BAD_COMMAND:
    case ERROR_OPERATION_ABORTED:
        return SystemErrorText(EIO);
    default:
        return WindowsErrorText(code);
    }
}

// COM1 to COM999 match in either case, so COM10 becomes \\.\COM10; LPT1 or an already prefixed
// path is returned unchanged.
QString DeviceNamespacePath(const QString& device) {
    static const QRegularExpression comPort(QStringLiteral("^COM[1-9][0-9]{0,2}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return comPort.match(device).hasMatch() ? QStringLiteral("\\\\.\\") + device : device;
}
