/*
 * Announces each message twice by signal: stamped with the time for display, and bare for
 * listeners that add their own stamp.
 */
#include "base/Log.h"

QString Log::programStartLine(const QDateTime& now) {
    return QStringLiteral("=== Program Start >> ") + now.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss")) +
           QStringLiteral(" ===\r\n");
}

QString Log::line(const QTime& time, const QString& message) {
    return time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + message + QStringLiteral("\r\n");
}

void Log::start(const QDateTime& now) {
    m_messages.clear();
    emit started(programStartLine(now));
}

void Log::WriteLog(const QString& message) {
    m_messages.append(message);
    // One message comes in per call, so dropping one holds the list at KeptLines.
    if (m_messages.size() > KeptLines)
        m_messages.removeFirst();
    emit appended(line(QTime::currentTime(), message));
    emit written(message);
}
