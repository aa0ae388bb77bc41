#pragma once

#include "RecordingClock.h"
#include "ScriptedPrompts.h"
#include "SimulatedPrinter.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "link/HexText.h"
#include "link/IFCommon.h"

// Everything the printer got, once an ID request sent on a fresh opening of the line has arrived: anything an
// operation left on the line arrives before it, so nothing can still be on its way. The request itself is left
// out; when it never came, the last line says so.
inline QStringList SettledTranscript(IFCommon& port, const SimulatedPrinter& printer) {
    const qsizetype before = printer.transcript().size();
    port.OpenPort();
    port.SendHex(HexToBytes(QStringLiteral("1D4901")));
    const bool marked = printer.waitForTranscript(before + 1, 10000);
    port.ClosePort();
    QStringList lines = printer.transcript();
    if (!marked || lines.last() != QStringLiteral("ID"))
        return lines << QStringLiteral("(no end mark)");
    lines.removeLast();
    return lines;
}

// The tool's side of a serial line to one simulated printer: state, log, scripted prompts and port
// layer, with COM1 bound to the printer's line once it runs.
struct SerialRig {
    SerialRig() : port(state, log, prompts, clock) {}

    bool start(const QStringList& switches = {}) {
        if (!printer.start(switches))
            return false;
        printer.bind(state.interface);
        return true;
    }
    QStringList settledTranscript() { return SettledTranscript(port, printer); }

    AppState state;
    Log log;
    ScriptedPrompts prompts;
    // The printer's replies come in real time, so the waits for them take theirs; a run that only sends may skip them.
    RecordingClock clock{RealTime::Replies};
    SimulatedPrinter printer; // before the port, so the port lets go of the line first
    IFCommon port;
};
