// vrk740ctl as the tests run it against the simulated printer: the same program, with only the waits for
// the printer's replies taken in real time.
#include "Ctl.h"
#include "NvbCommands.h"

#include "support/RecordingClock.h"

int main(int argc, char* argv[]) {
    return RunCtl(argc, argv,
                  {[] { return std::make_unique<RecordingClock>(RealTime::Replies); }, RunNvb,
                   QStringLiteral(VRK_PRIVATE_FOLDER)});
}
