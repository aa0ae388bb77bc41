// vrk740ctl-nvb: vrk740ctl with its picture commands, which vrk740ctl runs in its place for nvb.
#include "Ctl.h"
#include "NvbCommands.h"

#include "base/EventLoopClock.h"

int main(int argc, char* argv[]) {
    // As in vrk740ctl: nobody watches a progress bar here. This program lies among the tool's private files.
    return RunCtl(argc, argv, {[] { return std::make_unique<EventLoopClock>(false); }, RunNvb, QStringLiteral(".")});
}
