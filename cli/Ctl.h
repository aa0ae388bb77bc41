#pragma once

#include <functional>
#include <memory>

class Clock;

// Makes the clock of one run: each printer of several takes its fixed waits on a clock of its own.
using MakeClock = std::function<std::unique_ptr<Clock>()>;

// The whole run of vrk740ctl on its command line, its fixed waits taken on clocks from `makeClock`; returns the
// exit status.
int RunCtl(int argc, char* argv[], const MakeClock& makeClock);
