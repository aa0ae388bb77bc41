/*
 * Asks a POSIX system why a device refuses the user and whether an open one has hung up.
 * AccessHint reads the owner, group and mode of the device file to name the group to join, or to
 * say that none may use it. HangUpReason polls a descriptor and answers in SystemErrorText's
 * wording, the form TransferFailureText recognises.
 */
#include "link/DeviceFailure.h"

#include <QCoreApplication>

#include <cerrno>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString userName() {
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("$USER");
}

} // namespace

// Its group, where the owner gave the group read and write; that no group may, where the device shows who
// owns it; else the group such devices usually belong to.
UserText AccessHint(const QString& device, DeviceKind kind) {
    // Copied out before the device's owner is looked up below, as getpwuid may reuse its one
    // record for the next call.
    const QString user = userName();
    QString usual = kind == DeviceKind::Serial ? QStringLiteral("dialout") : QStringLiteral("lp");
    struct stat status {};
    if (::stat(device.toLocal8Bit().constData(), &status) == 0) {
        const struct group* owner = ::getgrgid(status.st_gid);
        const bool groupMay = (status.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
        // Mode 0660 passes the test and 0640 fails it, as the group needs both read and write.
        // Group 0 counts as no group, so nobody is told to join it.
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

QString HangUpReason(int fd) {
    // No event is asked for, as poll reports these three regardless; the time-out of 0 makes this
    // a look that does not wait.
    pollfd entry{fd, 0, 0};
    if (::poll(&entry, 1, 0) <= 0 || !(entry.revents & (POLLHUP | POLLERR | POLLNVAL)))
        return {};
    int error = 0;
    socklen_t length = sizeof error;
    // A socket tells its own error (the connection reset); another device what its next write would say.
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0)
        return SystemErrorText(error != 0 ? error : EPIPE);
    // A hang-up gets EIO's text, to which TransferFailureText adds that the device went away;
    // EPIPE's text it passes on unchanged.
    return SystemErrorText(entry.revents & POLLHUP ? EIO : EPIPE);
}
