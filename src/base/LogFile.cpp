#include "base/LogFile.h"

#include "base/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
int openForAppend(const QByteArray& path) {
    // Never blocks (a FIFO put there), never becomes a controlling terminal; private to the user.
    return ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
}
} // namespace

LogFile::LogFile(const QString& program)
    : m_tag(program + QStringLiteral("[%1]").arg(QCoreApplication::applicationPid())) {}

QString LogFile::folder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/vrk740-customizer");
}

QString LogFile::path(const QDate& month) {
    return folder() + month.toString(QStringLiteral("'/log-'yyyy-MM'.txt'"));
}

void LogFile::follow(const Log& log) {
    QObject::connect(&log, &Log::started, [this](const QString& firstLine) { append(firstLine.trimmed()); });
    QObject::connect(&log, &Log::written, [this](const QString& message) { append(message); });
}

void LogFile::append(const QString& message, const QDateTime& now) {
    const QByteArray file = QFile::encodeName(path(now.date()));
    const QByteArray line = (now.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss  ")) + m_tag + QStringLiteral("  ") +
                             message + QLatin1Char('\n'))
                                .toUtf8();
    struct stat status {};
    if (::stat(file.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size + line.size() > MaxBytes)
        ::rename(file.constData(), QFile::encodeName(path(now.date()).chopped(4) + QStringLiteral(".1.txt")));
    int fd = openForAppend(file);
    if (fd < 0 && errno == ENOENT && QDir().mkpath(folder()))
        fd = openForAppend(file);
    if (fd < 0)
        return;
    // One write per line, so that lines of runs writing at once never mix; a failed one is dropped.
    [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    ::close(fd);
}
