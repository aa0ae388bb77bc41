// vrk740ctl as the tests run it against the simulated printer: the same program, with only the waits for
// the printer's replies taken in real time.
#include "Ctl.h"

#include "support/RecordingClock.h"

int main(int argc, char* argv[]) {
    RecordingClock clock(RealTime::Replies);
    return RunCtl(argc, argv, clock);
}
