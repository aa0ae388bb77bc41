#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// The time-stamped log of every step. The window shows the lines, the command-line tool prints them.
class Log : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the log anew with the program start line.
    void start(const QDateTime& now = QDateTime::currentDateTime());
    void WriteLog(const QString& message);

    // Every message written since the start, without time stamps.
    const QStringList& messages() const { return m_messages; }

    static QString programStartLine(const QDateTime& now);
    static QString line(const QTime& time, const QString& message);

signals:
    void started(const QString& firstLine);
    void appended(const QString& line);

private:
    QStringList m_messages;
};
