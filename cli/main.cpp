// vrk740ctl: the printer operations of the window for scripts and batch provisioning.
#include "Ctl.h"

#include "base/EventLoopClock.h"

int main(int argc, char* argv[]) {
    // Nobody watches a progress bar here: only the printer's waits are kept.
    return RunCtl(
        argc, argv,
        {[] { return std::make_unique<EventLoopClock>(false); }, nullptr, QStringLiteral(VRK_PRIVATE_FOLDER)});
}
