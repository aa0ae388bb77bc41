#pragma once

class Report;
class UnixSignals;
struct AppState;
struct CtlOptions;
struct DeviceFolders;

// vrk740ctl find: looks for printers on the devices named (or on every serial line and USB printer device of
// the system when none is named) and on the network addresses given with --lan; prints each printer found
// with its device, line settings and model, and why the others were passed by. Ctrl-C stops it; every port
// is still given back as it was, also after a stop that came before the search began. Completed when a
// printer was found.
int RunFind(const CtlOptions& options, const AppState& state, UnixSignals& unixSignals, Report& report);

// vrk740ctl find --list: the devices a search would try in these folders, then each one plugged in or out,
// until stopped.
int RunDeviceList(const CtlOptions& options, const DeviceFolders& folders, UnixSignals& unixSignals);
