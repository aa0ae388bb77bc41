#include "link/DeviceFailure.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isOneOf(const UserText& reason, std::initializer_list<int> errors) {
    for (const int error : errors)
        if (reason.english == SystemErrorText(error))
            return true;
    return false;
}

QString userName() {
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("$USER");
}

// Who may open the device: the hint for a refused open. Its group, where the owner gave the group read
// and write; that no group may, where the device shows who owns it; else the group such devices usually
// belong to.
UserText accessHint(const QString& device, DeviceKind kind) {
    const QString user = userName();
    QString usual = kind == DeviceKind::Serial ? QStringLiteral("dialout") : QStringLiteral("lp");
    struct stat status {};
    if (::stat(device.toLocal8Bit().constData(), &status) == 0) {
        const struct group* owner = ::getgrgid(status.st_gid);
        const bool groupMay = (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
        if (!groupMay || status.st_gid == 0 || !owner) {
            const passwd* ownerUser = ::getpwuid(status.st_uid);
            return UserText::translated("DeviceFailure",
                                        QT_TRANSLATE_NOOP("DeviceFailure",
                                                          "no group may use the device (owner %1, group %2, mode "
                                                          "%3): a udev rule must give it a group such as %4, or run "
                                                          "as %1"))
                .arg(ownerUser ? QString::fromLocal8Bit(ownerUser->pw_name) : QString::number(status.st_uid),
                     owner ? QString::fromLocal8Bit(owner->gr_name) : QString::number(status.st_gid),
                     QStringLiteral("%1").arg(status.st_mode & 07777, 4, 8, QLatin1Char('0')), usual);
        }
        usual = QString::fromLocal8Bit(owner->gr_name);
    }
    return UserText::translated("DeviceFailure",
                                QT_TRANSLATE_NOOP("DeviceFailure", "the user %1 is not in the group %2, which may use "
                                                                   "the device: sudo adduser %1 %2, then log in again"))
        .arg(user, usual);
}

} // namespace

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString DeviceFailure::line() const {
    return device + QStringLiteral(": ") + reason.english +
           (hint.isEmpty() ? QString() : QStringLiteral(" (") + hint.english + ')');
}

QString DeviceFailure::boxText() const {
    QString text = device + QStringLiteral(": ") + reason.shown;
    if (!hint.isEmpty()) {
        // The hint is a clause in the log's brackets and a sentence of its own here; a translation ends as its
        // language ends a sentence.
        const QChar last = hint.shown.back();
        text += QStringLiteral("\r\n") + hint.shown.left(1).toUpper() + hint.shown.mid(1) +
                (last.unicode() < 0x80 && last != QLatin1Char('?') ? QStringLiteral(".") : QString());
    }
    return text;
}

DeviceFailure DescribeDeviceFailure(const QString& device, const UserText& reason, DeviceKind kind) {
    DeviceFailure failure{device, reason, {}, {}};
    if (isOneOf(reason, {EACCES, EPERM})) {
        failure.hint = accessHint(device, kind);
        failure.optionsHint = failure.hint.english;
    } else if (isOneOf(reason, {ENOENT, ENODEV, ENXIO})) {
        failure.hint = UserText::translated(
            "DeviceFailure",
            QT_TRANSLATE_NOOP("DeviceFailure", "the device is not there: is the printer or its adapter plugged in and "
                                               "switched on, and is the port bound to the right device (Set > "
                                               "Interface)?"));
        failure.optionsHint = QStringLiteral("the device is not there: is the printer or its adapter plugged in and "
                                             "switched on, and is it the right device (--device PATH; vrk740ctl info "
                                             "names the one used)?");
    } else if (kind == DeviceKind::Serial && isOneOf(reason, {ENOTTY})) {
        failure.hint =
            UserText::translated("DeviceFailure", QT_TRANSLATE_NOOP("DeviceFailure", "the device is no serial line"));
        failure.optionsHint = failure.hint.english + QStringLiteral(": a USB printer device takes --interface usb");
    }
    return failure;
}

UserText TransferFailureText(const QString& reason) {
    // An unplugged adapter or printer: its descriptor stays open, but every request on it fails.
    if (isOneOf(UserText::same(reason), {ENOTTY, EIO, ENODEV, ENXIO}))
        return UserText::translated("DeviceFailure", QT_TRANSLATE_NOOP("DeviceFailure", "%1 (the device went away: "
                                                                                        "unplugged or switched off?)"))
            .arg(reason);
    return UserText::same(reason);
}

QString HangUpReason(int fd) {
    pollfd entry{fd, 0, 0};
    if (::poll(&entry, 1, 0) <= 0 || !(entry.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return {};
    int error = 0;
    socklen_t length = sizeof error;
    // A socket tells its own error (the connection reset); another device what its next write would say.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0)
        return SystemErrorText(error != 0 ? error : EPIPE);
    return SystemErrorText(entry.revents & POLLHUP ? EIO : EPIPE);
}
