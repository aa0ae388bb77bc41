#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct InterfaceSettings;

// A reply time-out that a simulated printer meets however loaded the machine is. It costs nothing while the
// printer answers, so the rigs use it for a printer that answers promptly, and the tests of a silent or slow
// one keep the tool's own.
inline constexpr int PatientReplyTimeoutMs = 5000;

// A vrk740ctl run's arguments with the patient reply time-out, unless they choose one.
QStringList WithPatientReplies(const QStringList& arguments);

// One simulated printer process on a pseudo-terminal, with its transcript in a temporary folder.
// The tool reaches it by binding a COM port number to the pseudo-terminal, never a real serial device.
class SimulatedPrinter {
public:
    SimulatedPrinter();
    ~SimulatedPrinter();
    SimulatedPrinter(const SimulatedPrinter&) = delete;
    SimulatedPrinter& operator=(const SimulatedPrinter&) = delete;

    static QString executable();

    // Starts the simulator with these switches and takes the pseudo-terminal (or, with --tcp, the
    // address it listens on) from its first line of output.
    bool start(const QStringList& arguments = {});
    // Starts it as a network printer on a free loopback port.
    bool startTcp(const QStringList& arguments = {});
    // Ends it cleanly (SIGTERM); false when it did not end by itself.
    bool stop();
    bool isRunning() const;

    QString slavePath() const { return m_slavePath; }
    quint16 tcpPort() const;
    QString dir() const { return m_dir.path(); }
    QString transcriptPath() const;
    QProcess& process() { return m_process; }

    // The bindings below set the patient reply time-out for a printer started to answer every request promptly.
    // Serial interface on COM<comPort>, the port bound to this printer's line.
    void bind(InterfaceSettings& settings, int comPort = 1) const;
    // LAN interface to this printer's loopback address.
    void bindLan(InterfaceSettings& settings) const;
    // USB interface on USB<usbPort>, bound to this printer's line (the stand-in for a printer-class device).
    void bindUsb(InterfaceSettings& settings, int usbPort = 1) const;

    // Whether a busy spell (--busy-after) holds the line by now; serves no events itself, so wait on it with QTRY_*.
    bool holding();
    // Ends the busy spell at once (SIGUSR1).
    bool release();

    // The transcript lines (one per completed command), once the printer has taken in all that is on its
    // line: what the tool sent before is there, though nothing waited for a reply to it. A held line stays
    // held.
    QStringList transcript() const;
    // Serves events until the transcript holds at least `count` lines; false on time-out.
    bool waitForTranscript(qsizetype count, int timeoutMs = 5000) const;

private:
    void bindReplyTimeout(InterfaceSettings& settings) const;
    // Has the printer take in everything on its line (SIGUSR2, answered "settled").
    void settle() const;
    // Takes in the simulator's lines after the first: "busy", "settled".
    void readStatus() const;

    QTemporaryDir m_dir;
    mutable QProcess m_process;
    QString m_slavePath;
    bool m_prompt = false; // started to answer every request at once
    mutable bool m_holding = false;
    mutable int m_settled = 0;
};
