#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The time-stamped log of every step. The window shows the lines, the command-line tool prints them,
// and both keep them in the user's log file (LogFile).
class Log : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The newest messages kept in memory (and in the window's box); the log file keeps them all.
    static constexpr int KeptLines = 2000;

    // Starts the log anew with the program start line.
    void start(const QDateTime& now = QDateTime::currentDateTime());
    void WriteLog(const QString& message);

    // The messages written since the start, without time stamps: the newest KeptLines of them.
    const QStringList& messages() const { return m_messages; }

    static QString programStartLine(const QDateTime& now);
    static QString line(const QTime& time, const QString& message);

signals:
    void started(const QString& firstLine);
    void appended(const QString& line);
    // The message of the line just appended, without its time stamp.
    void written(const QString& message);

private:
    QStringList m_messages;
};
