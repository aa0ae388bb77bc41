#pragma once

class Clock;

// The whole run of vrk740ctl on its command line, its fixed waits taken on `clock`; returns the exit status.
int RunCtl(int argc, char* argv[], Clock& clock);
