#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

// A device path the test may not open: a file with no permissions. Permissions do not stop root, so a
// test run as root opens it through asNobody(), which makes the thread's file accesses those of the
// user nobody while the call runs: the open fails with EACCES as it would for a user outside the group.
class DeniedDevice {
public:
    DeniedDevice() {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        QFile device(path());
        if (device.open(QIODevice::WriteOnly))
            device.close();
        QFile::setPermissions(path(), {});
    }
    QString path() const { return m_dir.filePath(QStringLiteral("ttyDenied")); }
    // The device as a group may use it (read and write for the group gid), a group the user is not in.
    bool grantGroup(gid_t gid) const {
        const QByteArray file = QFile::encodeName(path());
        return ::chown(file.constData(), uid_t(-1), gid) == 0 && ::chmod(file.constData(), 0660) == 0;
    }

    template <typename Call>
    static void asNobody(Call call) {
        const bool root = ::geteuid() == 0;
        if (root) {
            ::setfsgid(65534);
            ::setfsuid(65534);
        }
        call();
        if (root) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }

private:
    QTemporaryDir m_dir;
};
