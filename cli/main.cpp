// vrk740ctl: the printer operations of the window for scripts and batch provisioning.
#include "Ctl.h"

#include "base/EventLoopClock.h"

int main(int argc, char* argv[]) {
    EventLoopClock clock;
    return RunCtl(argc, argv, clock);
}
