#pragma once

#include "Printers.h"

#include "support/ScriptedPrompts.h"

#include "base/AppState.h"
#include "base/EventLoopClock.h"
#include "base/Log.h"
#include "link/IFCommon.h"

// The tool's side of a serial line to one simulated printer, timed as the program times itself: on its
// own clock, so every fixed wait takes its full time (the tests' clock skips them).
struct ProgramRig {
    ProgramRig() : port(state, log, prompts, clock) {}

    // False, with the reason on stderr, when the printer did not start.
    bool start(const QStringList& switches = {}) {
        if (!StartPrinter(printer, switches))
            return false;
        printer.bind(state.interface);
        return true;
    }

    AppState state;
    Log log;
    ScriptedPrompts prompts;
    EventLoopClock clock;
    SimulatedPrinter printer; // before the port, so the port lets go of the line first
    IFCommon port;
};
