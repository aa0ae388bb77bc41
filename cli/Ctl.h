#pragma once

#include <QString>

#include <functional>
#include <memory>

class Clock;
class IFCommon;
class OperationView;
class Report;
struct CtlOptions;

// Makes the clock of one run: each printer of several takes its fixed waits on a clock of its own.
using MakeClock = std::function<std::unique_ptr<Clock>()>;
// The nvb commands: convert a picture, list, show and register stored NV bit images. Returns the exit status.
using NvbRunner = int (*)(const CtlOptions& options, IFCommon& port, OperationView& view, Report& report);

// What a program built on the tool brings to its run.
struct CtlProgram {
    MakeClock makeClock; // the fixed waits
    // The picture commands, when the program carries the picture code (and with it Qt Gui). Without them
    // nvb runs as the picture program, so that every other command starts without loading Qt Gui.
    NvbRunner nvb = nullptr;
    // The tool's private files, the picture program and the simulated parallel printer's module, relative
    // to the program's own folder.
    QString privateFolder;
};

// The whole run of vrk740ctl on its command line; returns the exit status.
int RunCtl(int argc, char* argv[], const CtlProgram& program);
