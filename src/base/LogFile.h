#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class Log;

// The log kept beyond the window: every line of the window and of vrk740ctl, appended to a per-user file,
// one a month: $XDG_STATE_HOME/vrk740-customizer/log-YYYY-MM.txt (~/.local/state/... by default). Each
// line carries the date and the program with its process number (a thread's for each printer of several), as
// several runs may write at once.
// A file that would grow past MaxBytes is renamed log-YYYY-MM.1.txt (replacing the one before) and
// begun anew, so a month keeps at most twice that, always the newest lines; runs writing at once rotate
// one at a time (flock on the file). A link at the file's place is not followed. A line that cannot be
// written (no such folder can be made, a full disk) is dropped: the log never stops an operation. The
// first such line of a run gives one warning, "Log file not written (reason): path", into the log it
// follows and on stderr through printWarning: as it is by default; none where the log is printed there
// already; the run's own printer where its stderr lines carry more (a printer of several names its device).
class LogFile {
public:
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;
    using WarningPrinter = std::function<void(const QString& warning)>;

    explicit LogFile(const QString& program, WarningPrinter printWarning = printOnStderr);

    static QString folder();
    static QString path(const QDate& month = QDate::currentDate());

    // Appends every line the log writes from now on; the file must outlive the log.
    void follow(Log& log);
    void append(const QString& message, const QDateTime& now = QDateTime::currentDateTime());

private:
    static void printOnStderr(const QString& warning);
    void warn(const QString& reason, const QString& file);

    QString m_tag; // program[pid]
    WarningPrinter m_printWarning;
    Log* m_log = nullptr;
    bool m_warned = false;
};
