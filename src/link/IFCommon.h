#pragma once

#include "link/PortContext.h"
#include "link/PortResult.h"
#include "link/ReplyFrame.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

struct AppState;
class Clock;
struct Wait;
class Log;
class Prompts;
class RegisterIo;
class Transport;

// The one doorway to the printer: opens, sends to, receives from and closes the configured
// interface, with the busy wait and its question, and drives the online lamp while a port is open.
// Each call returns what happened: the bytes received, or why it stopped.
class IFCommon : public QObject {
    Q_OBJECT
public:
    enum class Lamp { Hidden, Red, Green };
    using RegisterIoFactory = std::function<std::unique_ptr<RegisterIo>(int lptPort)>;

    IFCommon(AppState& state, Log& log, Prompts& prompts, Clock& clock, QObject* parent = nullptr);
    ~IFCommon() override;

    // OpenFailed with the reason when the port cannot be opened (the transport has told the user).
    PortResult OpenPort();
    // Sends the command's bytes in order; a stopped operation sends nothing more.
    PortResult SendHex(const QByteArray& command);
    // Waits for the reply, then collects what the printer sent.
    PortResult ReceiveHex();
    // Sends a request and collects its one reply. The reply is attributed to the request beyond doubt or
    // not at all: bytes that came before the request are discarded (and logged, and given as `unasked`:
    // whatever reply came before them is in doubt too); then the reply is collected as soon as it is whole,
    // up to the reply time-out after the request left (`waiting` is told meanwhile), and the line must stay
    // quiet for a few character times after it. The result's `reply` is that whole reply; it is empty when
    // none came in time, only a part of one, or more than one or stray bytes beside it (`received` shows
    // what came). After a request without a proper reply, its reply may still come: the next request waits
    // until the line has been quiet for the reply time-out, longer after several such requests in a row (what
    // comes meanwhile is discarded and logged),
    // and is then sent twice, its two replies having to agree, since a reply even later than that could not
    // be told from its own.
    PortResult Request(const QByteArray& command, const ReplyFrame& frame,
                       const std::function<void(bool waiting)>& waiting = {});
    // Discards and logs what the printer sent unasked since the last reply, and returns it: that reply is in
    // doubt when anything came (it may have been a stray block, and this its own reply).
    QByteArray DiscardUnasked();
    // Done, or how waiting for the last bytes to leave ended (the busy question, a stop, a failure).
    PortResult ClosePort();

    // One operation at a time holds the port (see PortOperation): false when another holds it already.
    bool beginOperation();
    void endOperation();
    bool operationRunning() const { return m_held; }
    // Stops the running operation at its next step: nothing more is sent and every wait ends at
    // once, so the operation closes the port and ends. The log names the stop and its cause (a signal,
    // the window closing). While a command that must arrive whole is being sent, the first stop waits
    // for its end and a second one cuts it off. False when no operation runs.
    bool requestStop(const QString& cause);
    // The running operation is to stop: a stop was requested or its port failed.
    bool isStopRequested() const { return m_context.isStopRequested(); }
    // The port of the running operation failed or hung up, also after a stop was requested.
    bool portFailed() const { return m_context.failed(); }
    // Why it failed, in the system's words.
    const QString& portFailure() const { return m_context.failureReason(); }
    // Replies can come back over the open port (false for a device found to have no reverse channel).
    bool repliesCanCome() const;
    // The request every printer answers, which an operation sends before its first command and after its last
    // one to prove that the printer is there at these settings (see PortOperation::proveAnswer). None is set
    // by default: the window keeps its own sequences.
    void setAnswerRequest(const QByteArray& request, const ReplyFrame& frame) {
        m_answerRequest = request;
        m_answerFrame = frame;
    }
    const QByteArray& answerRequest() const { return m_answerRequest; }
    const ReplyFrame& answerFrame() const { return m_answerFrame; }
    // The last command that had to arrive whole was cut off: the printer must be switched off and on.
    bool wholeCommandCutOff() const { return m_wholeCutOff; }
    // Between these, a stop waits until the command is sent: a printer left in the middle of it would
    // take the next job's bytes as its data. `what` names the command in the log. A command cut off all
    // the same (a second stop, the busy question answered No, a failing line) is logged with the advice
    // to switch the printer off and on.
    void beginWholeCommand(const QString& what);
    void endWholeCommand();
    // Waits on the clock; ends early when the operation is stopped, and not at all once it is.
    void wait(const Wait& wait) { m_context.wait(wait); }

    // How long one byte may be held before the busy question comes (5 s in the window).
    void setBusyTimeoutMs(int ms) { m_context.setBusyTimeoutMs(ms); }
    // Whether a port that cannot be opened is shown in a box as well as given as the signal openFailed.
    void setOpenFailureBox(bool shown) { m_context.setOpenFailureBox(shown); }
    // Where the parallel port's registers come from (ppdev unless a test or a simulation says otherwise).
    void setRegisterIoFactory(RegisterIoFactory factory) { m_registerIoFactory = std::move(factory); }

    AppState& state() { return m_state; }
    Log& log() { return m_log; }
    Prompts& prompts() { return m_prompts; }
    Clock& clock() { return m_clock; }
    Lamp lamp() const { return m_lamp; }

signals:
    void lampChanged(IFCommon::Lamp lamp);
    // A port could not be opened: the device, the system's reason and what to do.
    void openFailed(const DeviceFailure& failure);
    // The running operation is to stop from now on (see isStopRequested).
    void stopRequested();
    void operationEnded();

private:
    struct Taken {
        QList<QByteArray> replies; // whole, in the order they came
        QByteArray stray;          // bytes that begin no reply
    };
    // Moves what the printer sent behind what was kept and takes the whole replies and stray bytes off
    // the front; the beginning of a reply still arriving is kept for the next look.
    Taken takeReplies(const ReplyFrame& frame);
    // Waits until the line has been quiet for the reply time-out, discarding and logging what comes.
    void settle();
    // One request and its reply: discards what came before, sends, collects and keeps the quiet window.
    PortResult exchange(const QByteArray& command, const ReplyFrame& frame,
                        const std::function<void(bool waiting)>& waiting);
    // How long the line must stay quiet after a whole reply: a few character times at the line's speed.
    int replyQuietMs() const;
    void setLamp(Lamp lamp);
    void onlineTick();
    std::unique_ptr<Transport> makeTransport();

    AppState& m_state;
    Log& m_log;
    Prompts& m_prompts;
    Clock& m_clock;
    PortContext m_context;
    QTimer m_online; // TmrOnline
    Lamp m_lamp = Lamp::Hidden;
    std::unique_ptr<Transport> m_transport;
    RegisterIoFactory m_registerIoFactory;
    QByteArray m_answerRequest;
    ReplyFrame m_answerFrame;
    bool m_held = false;          // an operation holds the port
    bool m_inDoubt = false;       // the last request got no proper reply: its reply may still come
    int m_missedInRow = 0;        // requests in a row without a proper reply
    QByteArray m_unparsed;        // received, not yet a whole reply
    QString m_wholeCommand;       // the command that must arrive whole, while it is being sent
    bool m_stoppedBefore = false; // the operation had stopped before that command began: nothing of it went out
    bool m_wholeCut = false;      // a send of that command did not go through
    bool m_stopDeferred = false;  // a stop waits for the end of that command
    bool m_wholeCutOff = false;   // that command was cut off after all
};

// Keeps a stop from cutting off the command sent while it lives (see IFCommon::beginWholeCommand).
class WholeCommand {
public:
    WholeCommand(IFCommon& port, const QString& what) : m_port(port) { m_port.beginWholeCommand(what); }
    ~WholeCommand() { m_port.endWholeCommand(); }
    WholeCommand(const WholeCommand&) = delete;
    WholeCommand& operator=(const WholeCommand&) = delete;

private:
    IFCommon& m_port;
};
