#pragma once

#include "base/Waits.h"
#include "link/OperationResult.h"
#include "link/PortResult.h"
#include "link/ReplyFrame.h"

class IFCommon;

enum class AnswerProof { First, Last };
class Log;
class OperationView;
class Prompts;
struct AppState;

// The road every printer operation takes: hold the port (no second operation can start, the
// window is busy), open it and let it settle, send and receive while not stopped, always close.
// Each operation (Register, Receive, a test print, an NV image registration) fills in its steps:
//
//     PortOperation op(port, view);
//     if (!op.held()) return;             // another operation holds the port
//     if (op.open(Waits::PortSettle)) { // false: the port could not be opened
//         if (op.send(command)) ...       // false: stopped (busy question, printer ID, shut-down, port failure)
//     }
//     op.close();
//
// The operation keeps the first thing that stopped it, from the results of the calls it makes.
// A stop from outside (the window closing) or a failing port makes every later send refuse and
// every wait end at once, so the operation reaches its close without delay.
class PortOperation {
public:
    PortOperation(IFCommon& port, OperationView& view);
    ~PortOperation();
    PortOperation(const PortOperation&) = delete;
    PortOperation& operator=(const PortOperation&) = delete;

    bool held() const { return m_held; }
    // Opens the port and lets it settle; false when the port could not be opened.
    bool open(const Wait& settle);
    // Opens the port for a command that goes out at once.
    bool open();
    // Sends one command; false when the operation is to stop.
    bool send(const QByteArray& command);
    // What the printer sent.
    QByteArray receive();
    // Sends the command and collects its one reply (see IFCommon::Request); the view shows when the
    // printer is slow to answer.
    PortResult request(const QByteArray& command, const ReplyFrame& frame);
    // What came unasked since the last reply (see IFCommon::DiscardUnasked).
    QByteArray discardUnasked();
    void wait(const Wait& wait);
    // The operation decided to stop.
    void requestStop();
    // The printer is not the one the operation is for: it stops, and its result is a failure for this reason
    // (followed by what an unopened port meant, unless `whole` says the reason tells it all).
    void refuse(const QString& reason, bool whole = false);
    // Where the port has an answer request (see IFCommon::setAnswerRequest) and the interface can answer:
    // sends it before the first command or after the last one; its whole reply (whatever it says) proves that
    // the printer is there at these settings. No reply stops the operation as a failure that names the
    // settings and what to do. False when the operation is to stop.
    bool proveAnswer(AnswerProof when);
    // The operation is to stop: it decided so, a call it made stopped, or a stop came from outside.
    bool isStopRequested() const;
    // Something went wrong beyond a stop that was asked for: the port could not be opened, failed or hung up,
    // or the printer stayed busy and nobody waited.
    bool failed() const;
    // Why the operation stopped, a failing port first (also when it failed after a stop); Done while it goes on.
    PortResult::Status ending() const;
    void close();
    // The operation's result as far as the port tells it: the device, and unless it ran to its end, why not.
    // `what` names the operation in the reason ("receive"), `nothingDone` says what an unopened port meant
    // ("nothing was received").
    OperationResult result(bool ranToEnd, const QString& what, const QString& nothingDone) const;

    AppState& state();
    Log& log();
    Prompts& prompts();
    OperationView& view() { return m_view; }

private:
    // Keeps the first result that stopped the operation.
    const PortResult& note(const PortResult& result);

    IFCommon& m_port;
    OperationView& m_view;
    bool m_held = false;
    bool m_open = false;
    PortResult::Status m_status = PortResult::Status::Done;
    QString m_reason; // the port's own words for that first result
    QString m_refusal;
    bool m_refusalWhole = false;
};
