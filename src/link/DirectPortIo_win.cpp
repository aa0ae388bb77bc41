#include "link/SystemPorts.h"

#include "link/LPTCont.h"

#include <QCoreApplication>

#include <windows.h>

namespace {

// A function of the library by its name; the untyped pointer goes through void (*)(), which any function type
// may be cast from.
template <typename Function>
Function resolve(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The direct port I/O driver's library, loaded at run time: a system without it has no register access,
// and says so when a parallel port is opened.
struct DirectPortIo {
    using Initialize = BOOL(__stdcall*)();
    using GetValue = BOOL(__stdcall*)(WORD port, PDWORD value, BYTE size);
    using SetValue = BOOL(__stdcall*)(WORD port, DWORD value, BYTE size);

    GetValue get = nullptr;
    SetValue set = nullptr;
    bool started = false;

    // Loaded and started once for the process; the driver stays in use until the process ends.
    static const DirectPortIo& instance() {
        static const DirectPortIo io = [] {
            DirectPortIo loaded;
            HMODULE library = LoadLibraryW(L"WinIo64.dll");
            if (!library)
                return loaded;
            const auto initialize = resolve<Initialize>(library, "InitializeWinIo");
            loaded.get = resolve<GetValue>(library, "GetPortVal");
            loaded.set = resolve<SetValue>(library, "SetPortVal");
            loaded.started = initialize && loaded.get && loaded.set && initialize();
            return loaded;
        }();
        return io;
    }
};

UserText notOnThisSystem() {
    return UserText::translated("DirectPortIo",
                                QT_TRANSLATE_NOOP("DirectPortIo", "no direct port I/O on this system (the port I/O "
                                                                  "driver WinIo64.dll is not installed or did not "
                                                                  "start)"));
}

// The registers of LPT1..LPT3 at their I/O addresses through the driver. Without it nothing is read or
// written: the port refuses to open, and an access that slipped through reads as a port that is not there.
class DirectRegisterIo final : public RegisterIo {
public:
    bool available() override {
        if (!DirectPortIo::instance().started)
            m_failure = notOnThisSystem();
        return DirectPortIo::instance().started;
    }
    quint8 read(quint16 address) override {
        DWORD value = 0xFF;
        if (!DirectPortIo::instance().started || !DirectPortIo::instance().get(address, &value, 1))
            return failed();
        return quint8(value);
    }
    void write(quint16 address, quint8 value) override {
        if (!DirectPortIo::instance().started || !DirectPortIo::instance().set(address, value, 1))
            failed();
    }
    void release() override {}
    UserText takeFailure() override { return std::exchange(m_failure, UserText()); }

private:
    quint8 failed() {
        if (m_failure.isEmpty())
            m_failure = notOnThisSystem();
        return 0xFF;
    }

    UserText m_failure;
};

} // namespace

std::unique_ptr<RegisterIo> MakeRegisterIo(int) {
    return std::make_unique<DirectRegisterIo>();
}

bool RegisterIoOnSystem() {
    return DirectPortIo::instance().started;
}
