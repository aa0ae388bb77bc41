#pragma once

#include "ScriptedPrompts.h"
#include "SimulatedPrinter.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "link/IFCommon.h"

// The tool's side of a serial line to one simulated printer: state, log, scripted prompts and port
// layer, with COM1 bound to the printer's line once it runs.
struct SerialRig {
    SerialRig() : port(state, log, prompts) {}

    bool start(const QStringList& switches = {}) {
        if (!printer.start(switches))
            return false;
        printer.bind(state.interface);
        return true;
    }

    AppState state;
    Log log;
    ScriptedPrompts prompts;
    SimulatedPrinter printer; // before the port, so the port lets go of the line first
    IFCommon port;
};
