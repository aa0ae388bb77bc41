#pragma once

#include "link/RegisterIo.h"
#include "link/Transport.h"

#include <memory>

class PortContext;

// This system's bindings of the ports the port layer opens: one file per platform makes them.
std::unique_ptr<Transport> MakeSerialPort(PortContext& context);
std::unique_ptr<Transport> MakeVirtualParallelPort(PortContext& context);
std::unique_ptr<Transport> MakeUsbPort(PortContext& context);
std::unique_ptr<Transport> MakeLanPort(PortContext& context);
// The registers of parallel port LPT<lptPort>.
std::unique_ptr<RegisterIo> MakeRegisterIo(int lptPort);
// Whether the registers of a parallel port can be reached on this system at all.
bool RegisterIoOnSystem();
