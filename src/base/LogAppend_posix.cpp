#include "base/LogAppend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openForAppend(const QByteArray& path) {
    // Never blocks (a FIFO put there), never becomes a controlling terminal, never follows a link into
    // another of the user's files; private to the user.
    return ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW,
                  0600);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The month's file opened and locked, so that no other run rotates it meanwhile; -1 with errno set when it
// cannot be opened. A run that waited for the lock while another rotated holds the renamed file: it opens
// the new one at the path instead.
int openLocked(const QByteArray& path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = openForAppend(path);
        if (fd < 0)
            return -1;
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && sameFile(opened, named))
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

} // namespace

QString DefaultStateFolder() {
    return QDir::homePath() + QStringLiteral("/.local/state");
}

qint64 CurrentThreadNumber() {
    return ::gettid();
}

QString AppendLogLine(const QString& path, const QString& rotated, const QByteArray& line, qint64 maxBytes) {
    const QByteArray file = QFile::encodeName(path);
    int fd = openLocked(file);
    if (fd < 0 && errno == ENOENT && QDir().mkpath(QFileInfo(path).path()))
        fd = openLocked(file);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return QStringLiteral("not a regular file");
    }
    // Renamed while the lock is held: a run waiting for it then finds a new file at the path.
    if (status.st_size + line.size() > maxBytes && ::rename(file.constData(), QFile::encodeName(rotated)) == 0) {
        ::close(fd);
        fd = openLocked(file);
        if (fd < 0)
            return QString::fromLocal8Bit(std::strerror(errno));
    }
    // One write per line, so that lines of runs writing at once never mix.
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    const int writeError = errno;
    ::close(fd);
    if (written != line.size())
        return written < 0 ? QString::fromLocal8Bit(std::strerror(writeError))
                           : QStringLiteral("the write stopped short");
    return {};
}
