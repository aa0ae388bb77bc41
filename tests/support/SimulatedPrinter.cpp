/*
 * Runs the simulator as a child process and reaches it in three ways. Its standard output brings
 * the address first and status lines later, signals ask it to act, and the transcript file tells
 * what it received. start() has to succeed before a bind function is called, because these copy
 * the address it read. Reading the transcript first makes the simulator catch up, then takes the
 * file as it stands.
 */
#include "SimulatedPrinter.h"

#include "base/InterfaceSettings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <csignal>

SimulatedPrinter::SimulatedPrinter() = default;

SimulatedPrinter::~SimulatedPrinter() {
    // stop() is also false after a crash, when nothing is left to kill; the state check limits the
    // kill to a process that outlived the termination request.
    if (!stop() && m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QString SimulatedPrinter::executable() {
    return QStringLiteral(VRK_SIM_PATH);
}

QStringList WithPatientReplies(const QStringList& arguments) {
    if (arguments.contains(QLatin1String("--reply-timeout")))
        return arguments;
    return QStringList{QStringLiteral("--reply-timeout"), QString::number(PatientReplyTimeoutMs)} + arguments;
}

bool SimulatedPrinter::start(const QStringList& arguments) {
    if (!m_dir.isValid())
        return false;
    // With one of these switches a reply may be late or missing, so bindReplyTimeout() then leaves
    // the settings' own time-out alone.
    m_prompt = std::none_of(arguments.cbegin(), arguments.cend(), [](const QString& argument) {
        return QStringList{"--silent",      "--baud", "--parity",     "--stop-bits",  "--flow",
                           "--reply-delay", "--late", "--long-reply", "--busy-after", "--vanish-after"}
            .contains(argument);
    });
    // Errors go straight to the test's own error output, which keeps standard output for the
    // address and status lines.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(executable(), QStringList{QStringLiteral("--transcript"), transcriptPath()} + arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(5000);
    // One read may bring only part of the line, so this goes on until a newline is in, with a
    // single deadline over all rounds.
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    m_slavePath = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    return m_slavePath.startsWith(QLatin1String("/dev/")) || tcpPort() != 0;
}

bool SimulatedPrinter::startTcp(const QStringList& arguments) {
    return start(QStringList{QStringLiteral("--tcp"), QStringLiteral("127.0.0.1:0")} + arguments) && tcpPort() != 0;
}

quint16 SimulatedPrinter::tcpPort() const {
    if (m_slavePath.startsWith(QLatin1String("/dev/")))
        return 0;
    return m_slavePath.section(QLatin1Char(':'), -1).toUShort();
}

bool SimulatedPrinter::stop() {
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    return m_process.waitForFinished(5000) && m_process.exitStatus() == QProcess::NormalExit;
}

bool SimulatedPrinter::holding() {
    readStatus();
    return m_holding;
}

void SimulatedPrinter::readStatus() const {
    while (m_process.canReadLine()) {
        const QByteArray line = m_process.readLine().trimmed();
        // Stays set from the first "busy" on; release() does not clear it.
        m_holding = m_holding || line == "busy";
        m_settled += line == "settled";
    }
}

void SimulatedPrinter::settle() const {
    if (m_process.state() != QProcess::Running)
        return;
    // Takes in older lines first, so that only a new "settled" ends the wait: with two counted so
    // far, the loop waits for the third.
    readStatus();
    const int answered = m_settled + 1;
    if (::kill(pid_t(m_process.processId()), SIGUSR2) != 0)
        return;
    // A printer that goes away meanwhile has taken in what it ever will.
    const QDeadlineTimer deadline(10000);
    while (m_settled < answered && m_process.state() == QProcess::Running && !deadline.hasExpired()) {
        // Waits in slices of at most 100 ms, so the end of the process or of the deadline is
        // noticed soon.
        m_process.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 100)));
        readStatus();
    }
}

bool SimulatedPrinter::release() {
    // The state check must come first: without a process the id is 0, and kill() with 0 would
    // signal the test's own process group.
    return m_process.state() == QProcess::Running && ::kill(pid_t(m_process.processId()), SIGUSR1) == 0;
}

bool SimulatedPrinter::isRunning() const {
    return m_process.state() != QProcess::NotRunning;
}

QString SimulatedPrinter::transcriptPath() const {
    return m_dir.filePath(QStringLiteral("transcript.txt"));
}

void SimulatedPrinter::bind(InterfaceSettings& settings, int comPort) const {
    bindReplyTimeout(settings);
    settings.InterfaceKind = Serial;
    settings.ComPort = quint8(comPort);
    settings.ComDevices[comPort] = m_slavePath;
}

void SimulatedPrinter::bindLan(InterfaceSettings& settings) const {
    bindReplyTimeout(settings);
    settings.InterfaceKind = LAN;
    settings.LanHost = QStringLiteral("127.0.0.1");
    settings.LanPort = tcpPort();
}

void SimulatedPrinter::bindUsb(InterfaceSettings& settings, int usbPort) const {
    bindReplyTimeout(settings);
    settings.InterfaceKind = USB;
    settings.UsbPort = quint8(usbPort);
    settings.UsbDevices[usbPort] = m_slavePath;
}

void SimulatedPrinter::bindReplyTimeout(InterfaceSettings& settings) const {
    if (m_prompt)
        settings.ReplyTimeoutMs = PatientReplyTimeoutMs;
}

QStringList SimulatedPrinter::transcript() const {
    settle();
    QFile file(transcriptPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A line counts once its newline is there; the simulator may be half-way through the next one.
    QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    // "A\nB\nhal" splits into A, B and "hal", and "A\nB\n" into A, B and an empty string, so the
    // last piece is never a finished line. An empty file still gives one piece to remove.
    lines.removeLast();
    return lines;
}

bool SimulatedPrinter::waitForTranscript(qsizetype count, int timeoutMs) const {
    // Each look calls transcript() and so settles the printer anew, which is how new lines come to
    // be seen.
    return QTest::qWaitFor([&] { return transcript().size() >= count; }, timeoutMs);
}
