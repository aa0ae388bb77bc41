#pragma once

#include "base/InterfaceSettings.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

struct AppState;
class Clock;
class Log;
class Prompts;
class RegisterIo;
class Transport;

// The one doorway to the printer: opens, sends to, receives from and closes the configured
// interface, with the busy wait and its question, and drives the online lamp while a port is open.
class IFCommon : public QObject {
    Q_OBJECT
public:
    enum class Lamp { Hidden, Red, Green };
    using RegisterIoFactory = std::function<std::unique_ptr<RegisterIo>(int lptPort)>;

    IFCommon(AppState& state, Log& log, Prompts& prompts, Clock& clock, QObject* parent = nullptr);
    ~IFCommon() override;

    void OpenPort();
    void SendHex(const QString& hexCommand);
    void ReceiveHex();
    void ClosePort();

    // Returns whether the byte may be sent: waits while busy, asking every busy-timeout whether to go on.
    bool WaitWhileBusy(const std::function<bool()>& busy);

    // One operation at a time holds the port (see PortOperation): false when another holds it already.
    bool beginOperation();
    void endOperation();
    bool operationRunning() const { return m_held; }
    // Stops the running operation at its next step: nothing more is sent and every wait ends at
    // once, so the operation closes the port and ends. The log names the stop and its cause (a signal,
    // the window closing). While a command that must arrive whole is being sent, the first stop waits
    // for its end and a second one cuts it off. False when no operation runs.
    bool requestStop(const QString& cause);
    // The port hung up or failed: the operation stops with the system's reason in the log.
    void portFailed(const QString& reason);
    bool stopping() const { return m_stopping; }
    // Between these, a stop waits until the command is sent: a printer left in the middle of it would
    // take the next job's bytes as its data. `what` names the command in the log. A command cut off all
    // the same (a second stop, the busy question answered No, a failing line) is logged with the advice
    // to switch the printer off and on.
    void beginWholeCommand(const QString& what);
    void endWholeCommand();
    // Waits on the clock; ends early when the operation is stopped, and not at all once it is.
    void waitMs(int ms);

    // How long one byte may be held before the busy question comes (5 s in the window).
    void setBusyTimeoutMs(int ms) { m_timeOut.setInterval(ms); }
    // Where the parallel port's registers come from (ppdev unless a test or a simulation says otherwise).
    void setRegisterIoFactory(RegisterIoFactory factory) { m_registerIoFactory = std::move(factory); }

    AppState& state() { return m_state; }
    Log& log() { return m_log; }
    Prompts& prompts() { return m_prompts; }
    Clock& clock() { return m_clock; }
    Lamp lamp() const { return m_lamp; }

signals:
    void lampChanged(IFCommon::Lamp lamp);
    void stopRequested();
    void operationEnded();

private:
    void setLamp(Lamp lamp);
    void onlineTick();

    AppState& m_state;
    Log& m_log;
    Prompts& m_prompts;
    Clock& m_clock;
    QTimer m_online;  // TmrOnline
    QTimer m_timeOut; // TmrTimeOut
    Lamp m_lamp = Lamp::Hidden;
    std::unique_ptr<Transport> m_transport;
    RegisterIoFactory m_registerIoFactory;
    bool m_held = false;          // an operation holds the port
    bool m_stopping = false;      // the running operation was stopped from outside, or its port failed
    QString m_wholeCommand;       // the command that must arrive whole, while it is being sent
    bool m_stoppedBefore = false; // the operation had stopped before that command began: nothing of it went out
    bool m_stopDeferred = false;  // a stop waits for the end of that command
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

// A reply is cut at this many bytes; one that reaches it is longer than any item's and counts as failed.
constexpr int MaxReplyBytes = 64;

// The bytes of a command held as hexadecimal text: pairs from the start, an odd last character ignored.
QByteArray HexToBytes(const QString& hexCommand);
QString BytesToHex(const QByteArray& bytes);
// Each character's single-byte code as two upper-case hexadecimal digits.
QString TextToHex(const QString& text);
// Hexadecimal pairs of ASCII decimal digits to their number; 255 when a pair is no digit or when there
// are more digits than a value of an item can have.
int HexDigitsToNumber(const QString& hexText);

// The interface summary of the main window, lines separated by CR LF.
QString InterfaceInfoText(const InterfaceSettings& settings);
// The device (or the network address) the configured interface reaches the printer through.
QString PortDeviceName(const InterfaceSettings& settings);
// Whether replies come back over the kind (the Receive Data button).
bool CanReceive(int interfaceKind);
// The value of the Interface item for the kind; nothing for the kinds that leave it unchanged.
std::optional<int> InterfaceItemValue(int interfaceKind);
