#pragma once

#include <QString>

class IFCommon;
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
//     if (op.open(Waits::PortSettleMs)) { // false: the port could not be opened
//         if (op.send(command)) ...       // false: stopped (busy question, printer ID, shut-down, port failure)
//     }
//     op.close();
//
// A stop from outside (the window closing) or a failing port makes every later send refuse and
// every wait end at once, so the operation reaches its close without delay.
class PortOperation {
public:
    PortOperation(IFCommon& port, OperationView& view);
    ~PortOperation();
    PortOperation(const PortOperation&) = delete;
    PortOperation& operator=(const PortOperation&) = delete;

    bool held() const { return m_held; }
    // Clears AbortRequested, opens the port, waits settleMs; false when the port could not be opened.
    bool open(int settleMs);
    // Sends one command; false when the operation is to stop (AbortRequested is set).
    bool send(const QString& hexCommand);
    // Collects what the printer sent into ReceivedHex and returns it.
    QString receive();
    // Clears ReceivedHex, sends the command and collects the reply.
    QString request(const QString& hexCommand);
    void wait(int ms);
    // Sets AbortRequested: the operation decided to stop.
    void stop();
    bool stopped() const;
    void close();

    AppState& state();
    Log& log();
    Prompts& prompts();
    OperationView& view() { return m_view; }

private:
    IFCommon& m_port;
    OperationView& m_view;
    bool m_held = false;
    bool m_open = false;
};
