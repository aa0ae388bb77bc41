#include "link/DeviceFailure.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isOneOf(const QString& reason, std::initializer_list<int> errors) {
    for (const int error : errors)
        if (reason == SystemErrorText(error))
            return true;
    return false;
}

QString userName() {
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("$USER");
}

// The group that may read and write the device, where its owner gave the group that right; else the
// group such devices usually belong to.
QString accessGroup(const QString& device, DeviceKind kind) {
    struct stat status {};
    if (::stat(device.toLocal8Bit().constData(), &status) == 0 && status.st_gid != 0 &&
        (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
        if (const group* owner = ::getgrgid(status.st_gid))
            return QString::fromLocal8Bit(owner->gr_name);
    return kind == DeviceKind::Serial ? QStringLiteral("dialout") : QStringLiteral("lp");
}

} // namespace

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString DeviceFailure::line() const {
    return device + QStringLiteral(": ") + reason + (hint.isEmpty() ? QString() : QStringLiteral(" (") + hint + ')');
}

QString DeviceFailure::boxText() const {
    QString text = device + QStringLiteral(": ") + reason;
    if (!hint.isEmpty())
        text += QStringLiteral("\r\n") + hint.left(1).toUpper() + hint.mid(1) +
                (hint.endsWith(QLatin1Char('?')) ? QString() : QStringLiteral("."));
    return text;
}

DeviceFailure DescribeDeviceFailure(const QString& device, const QString& reason, DeviceKind kind) {
    DeviceFailure failure{device, reason, {}};
    if (isOneOf(reason, {EACCES, EPERM})) {
        const QString group = accessGroup(device, kind);
        failure.hint = QStringLiteral("the user %1 is not in the group %2, which may use the device: "
                                      "sudo adduser %1 %2, then log in again")
                           .arg(userName(), group);
    } else if (isOneOf(reason, {ENOENT, ENODEV, ENXIO})) {
        failure.hint =
            QStringLiteral("the device is not there: is the printer or its adapter plugged in and "
                           "switched on, and is the port bound to the right device (Set > Interface, or --device)?");
    } else if (kind == DeviceKind::Serial && isOneOf(reason, {ENOTTY})) {
        failure.hint = QStringLiteral("the device is no serial line");
    }
    return failure;
}

QString TransferFailureText(const QString& reason) {
    // An unplugged adapter or printer: its descriptor stays open, but every request on it fails.
    if (isOneOf(reason, {ENOTTY, EIO, ENODEV, ENXIO}))
        return reason + QStringLiteral(" (the device went away: unplugged or switched off?)");
    return reason;
}
