/*
 * Binds each kind of port to the class that serves it on POSIX systems. Every call makes a new
 * object, owned by the caller, which must keep the context alive as long as the port uses it.
 */
#include "link/SystemPorts.h"

#include "link/COMCont.h"
#include "link/LANCont.h"
#include "link/PpdevRegisterIo.h"
#include "link/USBCont.h"
#include "link/VirtualParallelPort.h"

std::unique_ptr<Transport> MakeSerialPort(PortContext& context) {
    return std::make_unique<COMCont>(context);
}

std::unique_ptr<Transport> MakeVirtualParallelPort(PortContext& context) {
    return std::make_unique<VirtualParallelPort>(context);
}

std::unique_ptr<Transport> MakeUsbPort(PortContext& context) {
    return std::make_unique<USBCont>(context);
}

std::unique_ptr<Transport> MakeLanPort(PortContext& context) {
    return std::make_unique<LANCont>(context);
}

std::unique_ptr<RegisterIo> MakeRegisterIo(int lptPort) {
    return std::make_unique<PpdevRegisterIo>(lptPort);
}

// Asked of the class itself, so no LPT number or object is needed.
bool RegisterIoOnSystem() {
    return PpdevRegisterIo::systemAvailable();
}
