// libFuzzer target: a command data file and a settings file read, written and read again give the same
// values, so nothing the reader takes is lost or changed by saving it.

#include "FuzzInput.h"

#include "base/AppState.h"
#include "base/Clock.h"
#include "customization/CustomizationItem.h"
#include "customization/ItemControls.h"
#include "files/SettingsFile.h"

#include <QFileInfo>
#include <cstdint>

namespace {

// The file operations' short waits are for people to see; nothing is awaited from outside here.
class NoWait : public Clock {
public:
    void wait(const Wait&, const EndEarly&) override {}
    bool waitUntil(const std::function<bool()>& done, int, const EndEarly&, Looks) override { return done(); }
};

AppState freshState(const QString& appPath) {
    AppState state;
    state.AppPath = appPath;
    state.JapaneseFontKind = 1; // so that a Japanese language setting is taken
    SetDefaultData(state.customization, VRK740);
    return state;
}

bool sameOptions(const AppOptions& a, const AppOptions& b) {
    return a.CheckPrinterID == b.CheckPrinterID && a.BeforeRegMsg == b.BeforeRegMsg && a.Japanese == b.Japanese &&
           a.BaseModel == b.BaseModel;
}

void commandFileRoundTrip(const QByteArray& bytes) {
    NoWait clock;
    const QString path = FuzzInputFile(QStringLiteral("DATA.K74"), bytes);
    CustomizationData first{};
    SetDefaultData(first, VRK740);
    if (path.isEmpty() || !LoadCommandFile(path, first, clock))
        return;
    if (!SaveCommandFile(path, ShowCustomizationData(first), clock).isEmpty())
        return;
    CustomizationData second{};
    SetDefaultData(second, VRK740);
    if (!LoadCommandFile(path, second, clock) || second != first)
        __builtin_trap(); // a saved command data file reads back as it was read
}

void settingsFileRoundTrip(const QByteArray& bytes) {
    const QString path = FuzzInputFile(QStringLiteral("VRK740TL.ini"), bytes);
    if (path.isEmpty())
        return;
    AppState first = freshState(QFileInfo(path).path());
    if (!ReadIniFile(first).isEmpty())
        return;
    if (!WriteIniFile(first, ShowCustomizationData(first.customization), first.options.BaseModel).isEmpty())
        return;
    AppState second = freshState(first.AppPath);
    if (!ReadIniFile(second).isEmpty() || second.customization != first.customization ||
        !(second.interface == first.interface) || !sameOptions(second.options, first.options))
        __builtin_trap(); // a written settings file reads back as it was read
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    commandFileRoundTrip(bytes);
    settingsFileRoundTrip(bytes);
    return 0;
}
