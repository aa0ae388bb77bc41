#include "base/LogFile.h"

#include "base/Log.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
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

// The thread's number is the process's on its main thread; each printer of several runs on a thread of its own.
LogFile::LogFile(const QString& program, WarningPrinter printWarning)
    : m_tag(program + QStringLiteral("[%1]").arg(::gettid())), m_printWarning(std::move(printWarning)) {}

void LogFile::printOnStderr(const QString& warning) {
    std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
}

QString LogFile::folder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/vrk740-customizer");
}

QString LogFile::path(const QDate& month) {
    return folder() + month.toString(QStringLiteral("'/log-'yyyy-MM'.txt'"));
}

void LogFile::follow(Log& log) {
    m_log = &log;
    QObject::connect(&log, &Log::started, [this](const QString& firstLine) { append(firstLine.trimmed()); });
    QObject::connect(&log, &Log::written, [this](const QString& message) { append(message); });
}

void LogFile::append(const QString& message, const QDateTime& now) {
    const QString name = path(now.date());
    const QByteArray file = QFile::encodeName(name);
    const QByteArray line = (now.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss  ")) + m_tag + QStringLiteral("  ") +
                             message + QLatin1Char('\n'))
                                .toUtf8();
    int fd = openLocked(file);
    if (fd < 0 && errno == ENOENT && QDir().mkpath(folder()))
        fd = openLocked(file);
    if (fd < 0)
        return warn(QString::fromLocal8Bit(std::strerror(errno)), name);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return warn(QStringLiteral("not a regular file"), name);
    }
    // Renamed while the lock is held: a run waiting for it then finds a new file at the path.
    if (status.st_size + line.size() > MaxBytes &&
        ::rename(file.constData(), QFile::encodeName(name.chopped(4) + QStringLiteral(".1.txt"))) == 0) {
        ::close(fd);
        fd = openLocked(file);
        if (fd < 0)
            return warn(QString::fromLocal8Bit(std::strerror(errno)), name);
    }
    // One write per line, so that lines of runs writing at once never mix.
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    const int writeError = errno;
    ::close(fd);
    if (written != line.size())
        warn(written < 0 ? QString::fromLocal8Bit(std::strerror(writeError))
                         : QStringLiteral("the write stopped short"),
             name);
}

void LogFile::warn(const QString& reason, const QString& file) {
    // Once a run: the log never stops an operation, and a full disk would otherwise warn at every line.
    if (m_warned)
        return;
    m_warned = true;
    const QString warning = QStringLiteral("Log file not written (%1): %2").arg(reason, file);
    if (m_printWarning)
        m_printWarning(warning);
    if (m_log)
        m_log->WriteLog(warning);
}
