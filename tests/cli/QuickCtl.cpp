// vrk740ctl as the tests run it against the simulated printer: the same program without its fixed waits. The
// printer's replies are awaited in real time all the same, as every clock awaits what comes from outside.
#include "Ctl.h"
#include "NvbCommands.h"

#include "support/RecordingClock.h"

int main(int argc, char* argv[]) {
    return RunCtl(
        argc, argv,
        {[] { return std::make_unique<RecordingClock>(RealTime::None); }, RunNvb, QStringLiteral(VRK_PRIVATE_FOLDER)});
}
