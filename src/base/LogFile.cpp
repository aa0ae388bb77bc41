#include "base/LogFile.h"

#include "base/Log.h"
#include "base/LogAppend.h"

#include <QDir>
#include <cstdio>

// The thread's number is the process's on its main thread; each printer of several runs on a thread of its own.
LogFile::LogFile(const QString& program, WarningPrinter printWarning)
    : m_tag(program + QStringLiteral("[%1]").arg(CurrentThreadNumber())), m_printWarning(std::move(printWarning)) {}

void LogFile::printOnStderr(const QString& warning) {
    std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
}

QString LogFile::folder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = DefaultStateFolder();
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
    const QByteArray line = (now.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss  ")) + m_tag + QStringLiteral("  ") +
                             message + QLatin1Char('\n'))
                                .toUtf8();
    const QString failure = AppendLogLine(name, name.chopped(4) + QStringLiteral(".1.txt"), line, MaxBytes);
    if (!failure.isEmpty())
        warn(failure, name);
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
