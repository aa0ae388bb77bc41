// The log kept beyond the window: the per-user month file, its bound, and the window's own bounded box.

#include "app/Main.h"
#include "base/Log.h"
#include "base/LogFile.h"
#include "support/FindChild.h"
#include "support/RecordingClock.h"
#include "support/ScriptedPrompts.h"
#include "support/WorkFolder.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty result as an empty file. The polling test
// relies on this while the log does not exist yet.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test function and each data row gets its own empty state folder, so no test sees log files
// left by another. The tests find the files through LogFile::folder() and LogFile::path(), which
// follow XDG_STATE_HOME.
class TestLogFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oneFileAMonth();
    void followsTheLog();
    void fullFileMakesRoomForTheNewest();
    void rotationWaitsForTheRunRotating();
    void writeFailureIsDropped_data();
    void writeFailureIsDropped();
    void windowRunIsKept();
    void windowBoxKeepsTheNewestLines();

private:
    // Owned by the test object: made by init() and deleted by cleanup(), which Qt Test calls
    // around each test function and data row.
    QTemporaryDir* m_state = nullptr;
};

void TestLogFile::init() {
    m_state = new QTemporaryDir;
    QVERIFY(m_state->isValid());
    // Set in the environment, so that the program started by windowRunIsKept inherits the same
    // folder.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_state->path()));
}

void TestLogFile::cleanup() {
    delete m_state;
}

void TestLogFile::oneFileAMonth() {
    LogFile file(QStringLiteral("tool"));
    const QString tag = QStringLiteral("tool[%1]").arg(QCoreApplication::applicationPid());
    // The time given with a line picks its file: these two lie two seconds apart, yet go to
    // log-2026-12.txt and log-2027-01.txt.
    file.append(QStringLiteral("last of the year"), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    file.append(QStringLiteral("first of the next"), QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1)));
    const QString folder = m_state->path() + QStringLiteral("/vrk740-customizer");
    QCOMPARE(LogFile::folder(), folder);
    QCOMPARE(LogFile::path(QDate(2026, 12, 5)), folder + QStringLiteral("/log-2026-12.txt"));
    QCOMPARE(contents(folder + QStringLiteral("/log-2026-12.txt")),
             ("2026.12.31 23:59:59  " + tag + "  last of the year\n").toUtf8());
    QCOMPARE(contents(folder + QStringLiteral("/log-2027-01.txt")),
             ("2027.01.01 00:00:01  " + tag + "  first of the next\n").toUtf8());
    // Masks out the two read bits and expects none to be left: neither the group nor others may
    // read the log.
    QCOMPARE(QFileInfo(folder + QStringLiteral("/log-2026-12.txt")).permissions() &
                 (QFile::ReadOther | QFile::ReadGroup),
             QFile::Permissions());
}

void TestLogFile::followsTheLog() {
    LogFile file(QStringLiteral("tool"));
    Log log;
    // Comes before start(), so that the start line is among those written.
    file.follow(log);
    log.start(QDateTime(QDate(2026, 12, 16), QTime(1, 2, 3)));
    log.WriteLog(QStringLiteral("Opened COM Port"));
    const QStringList lines = QString::fromUtf8(contents(LogFile::path())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].endsWith(QLatin1String("  === Program Start >> 2026.12.16 01:02:03 ===")), qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(QLatin1String("]  Opened COM Port")), qPrintable(lines[1]));
}

void TestLogFile::fullFileMakesRoomForTheNewest() {
    LogFile file(QStringLiteral("tool"));
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    const QString path = LogFile::path(now.date());
    const QString older = m_state->path() + QStringLiteral("/vrk740-customizer/log-2026-12.1.txt");
    // The first round has no older file yet; the second has to replace the one the first round
    // left.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(QDir().mkpath(LogFile::folder()));
        QFile full(path);
        QVERIFY(full.open(QIODevice::WriteOnly));
        // Leaves room for ten bytes, fewer than the 19 characters of the time that begins a line,
        // so the next line cannot fit.
        QVERIFY(full.resize(LogFile::MaxBytes - 10));
        full.close();
        file.append(QStringLiteral("round %1").arg(round), now);
        // The full file became the older one (replacing the one before), and the newest line begins a new file.
        QCOMPARE(QFileInfo(older).size(), LogFile::MaxBytes - 10);
        QVERIFY(contents(path).endsWith(QStringLiteral("  round %1\n").arg(round).toUtf8()));
        QVERIFY(QFileInfo(path).size() < 100);
    }
    // Lines that fit are only appended.
    file.append(QStringLiteral("next"), now);
    // The line of round 1 and this one: a further rotation would have left a single line.
    QCOMPARE(QString::fromUtf8(contents(path)).count(QLatin1Char('\n')), 2);
}

// Whether another process or thread waits for a lock on the file (Linux lists waiters with "->").
static bool lockAwaited(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // /proc/locks writes a file as major:minor:inode followed by a space. The colon and the space
    // keep inode 123 from matching 5123 or 1234.
    const QByteArray inode = ':' + QByteArray::number(qulonglong(status.st_ino)) + ' ';
    for (const QByteArray& line : locks.readAll().split('\n'))
        if (line.contains("->") && line.contains(inode))
            return true;
    return false;
}

// A run that finds the file full while another run rotates it waits, then appends to the new file: it
// never renames the other's fresh file over the older one, whose lines would be lost.
void TestLogFile::rotationWaitsForTheRunRotating() {
    const QDateTime now(QDate(2026, 12, 16), QTime(12, 0));
    const QString path = LogFile::path(now.date());
    const QString older = LogFile::folder() + QStringLiteral("/log-2026-12.1.txt");
    QVERIFY(QDir().mkpath(LogFile::folder()));
    {
        QFile full(path);
        QVERIFY(full.open(QIODevice::WriteOnly));
        QVERIFY(full.resize(LogFile::MaxBytes - 10));
    }
    // This test plays the run that rotates: it holds the lock while the other run comes.
    const int held = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    // A flock belongs to the opened file, not to its name, so it stays on the full file through
    // the rename below, while the other run waits on that same file.
    QCOMPARE(::flock(held, LOCK_EX), 0);
    LogFile other(QStringLiteral("other"));
    std::thread run([&] { other.append(QStringLiteral("waited"), now); });
    // Polls for the waiting lock instead of sleeping a fixed time: only then is it certain that
    // the other run has opened the full file before it is renamed.
    QTRY_VERIFY_WITH_TIMEOUT(lockAwaited(path), 20000);
    QVERIFY(QFile::rename(path, older));
    QFile fresh(path);
    QVERIFY(fresh.open(QIODevice::WriteOnly));
    QCOMPARE(fresh.write("fresh\n"), qint64(6));
    // Closed, and so written out, before the lock is released: the other run must find these bytes
    // and append after them.
    fresh.close();
    ::close(held);
    run.join();

    // If the other run had renamed again, the older file would now be the six bytes of "fresh" and
    // the full one would be gone.
    QCOMPARE(QFileInfo(older).size(), LogFile::MaxBytes - 10);
    QVERIFY(contents(path).startsWith("fresh\n"));
    QVERIFY(contents(path).endsWith("  waited\n"));
}

// The reasons are the system's texts for ELOOP, which open() gives for a link it is told not to
// follow, and ENOTDIR, for a path that leads through a plain file.
void TestLogFile::writeFailureIsDropped_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    QTest::newRow("link to another file") << "link"
                                          << "Too many levels of symbolic links";
    QTest::newRow("log folder is a file") << "file"
                                          << "Not a directory";
}

// The run goes on with one warning in its log; a link is not followed into the file it names.
void TestLogFile::writeFailureIsDropped() {
    QFETCH(QString, place);
    const QString elsewhere = m_state->filePath(QStringLiteral("elsewhere"));
    if (place == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(LogFile::folder()));
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY(QFile::link(elsewhere, LogFile::path()));
    } else {
        // A plain file takes the log folder's name, so no log file can be made below it.
        QFile file(LogFile::folder());
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    LogFile file(QStringLiteral("tool"));
    Log log;
    file.follow(log);
    log.WriteLog(QStringLiteral("one"));
    // A second line that cannot be written either, to show that the warning is not repeated.
    log.WriteLog(QStringLiteral("two"));
    QFETCH(QString, reason);
    // The warning stands directly behind the line that failed. It goes through the same log that
    // the file follows, and must not bring on another warning.
    QCOMPARE(log.messages(),
             (QStringList{"one", QStringLiteral("Log file not written (%1): %2").arg(reason, LogFile::path()), "two"}));
    QCOMPARE(contents(elsewhere), QByteArray());
}

// The real program: its start-up lines reach the file, tagged with its name and process number.
void TestLogFile::windowRunIsKept() {
    WorkFolder work;
    QProcess tool;
    tool.setWorkingDirectory(work.path());
    tool.start(QStringLiteral(VRK_TOOL_PATH), {});
    QVERIFY(tool.waitForStarted());
    // The tag holds the child's process number, not that of this test.
    const QByteArray tag = QStringLiteral("  vrk740-customizer[%1]  ").arg(tool.processId()).toUtf8();
    // Waits for the last start-up line, so that the program is not terminated halfway through its
    // start.
    QTRY_VERIFY_WITH_TIMEOUT(contents(LogFile::path()).contains(tag + "End of Initialization\n"), 60000);
    tool.terminate();
    QVERIFY(tool.waitForFinished(60000));
    const QByteArray kept = contents(LogFile::path());
    QVERIFY(kept.contains(tag + "=== Program Start >> "));
    QVERIFY(kept.contains(tag + "Initializing Program...\n"));
}

void TestLogFile::windowBoxKeepsTheNewestLines() {
    ScriptedPrompts prompts;
    RecordingClock clock;
    Main window(prompts, clock);
    auto* box = child<QPlainTextEdit>(&window, "TxtLog");
    window.log().start();
    for (int i = 1; i <= Log::KeptLines + 500; ++i)
        window.log().WriteLog(QStringLiteral("line %1").arg(i));
    QCOMPARE(box->blockCount(), Log::KeptLines);
    QCOMPARE(window.log().messages().size(), Log::KeptLines);
    QCOMPARE(window.log().messages().first(), QStringLiteral("line 501"));
    QVERIFY(box->document()->lastBlock().text().endsWith(QStringLiteral("  line %1").arg(Log::KeptLines + 500)));
    QVERIFY(box->document()->firstBlock().text().endsWith(QLatin1String("  line 501")));
}

QTEST_MAIN(TestLogFile)
#include "tst_logfile.moc"
