#include "printer/Registration.h"

#include "base/AppState.h"
#include "base/Header.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/Prompts.h"
#include "link/IFCommon.h"
#include "printer/Commands.h"
#include "printer/PrinterId.h"

namespace {

// Sends everything from Begin to End customization; AbortRequested tells whether it stopped on the way.
void transfer(IFCommon& port, OperationView& view) {
    AppState& state = port.state();
    PortFlags& flags = state.port;
    port.SendHex(Commands::BeginCustomization);
    if (flags.AbortRequested)
        return;
    for (int code = 5; code <= 43; ++code) {
        view.setProgressValue(code);
        if (IsTransferable(code)) {
            const qint32 value = state.customization[code];
            port.SendHex(Commands::SetItem(code, value));
            if (flags.AbortRequested)
                return;
            if (state.SpecialMode)
                port.log().WriteLog(QStringLiteral("Code:%1  Set Data to %2").arg(code).arg(value));
        }
    }
    view.setProgressValue(60);
    port.SendHex(Commands::EndCustomization);
    WaitMs(3000);
}

} // namespace

RegistrationResult Register(IFCommon& port, OperationView& view) {
    AppState& state = port.state();
    PortFlags& flags = state.port;
    Log& log = port.log();

    if (state.options.BeforeRegMsg) {
        const bool japanese = state.options.Japanese;
        if (!port.prompts().askOkCancel(japanese ? QStringLiteral("登録") : QStringLiteral("Registration"),
                                        japanese ? QStringLiteral("データの登録を行ないます。")
                                                 : QStringLiteral("Start the registration.")))
            return RegistrationResult::Cancelled;
    }

    flags.AbortRequested = false;
    port.OpenPort();
    WaitMs(500);
    if (flags.PortOpenFailed) {
        log.WriteLog(QStringLiteral("Failed to open the port."));
        flags.AbortRequested = true;
    } else {
        view.showProgressLabel(QStringLiteral("Now Registering"));
        bool idPassed = true;
        if (state.options.CheckPrinterID) {
            port.ReceiveHex();
            idPassed = VerifyPrinterID(port, PrinterOperation::Registering);
        }
        if (idPassed) {
            view.SetBusy(true);
            log.WriteLog(QStringLiteral("Registering Data"));
            view.setProgressValue(0);
            view.setProgressMaximum(60);
            view.setProgressVisible(true);
            transfer(port, view);
        }
    }

    port.ClosePort();
    view.hideProgressLabel();
    const bool stopped = flags.AbortRequested;
    if (stopped) {
        log.WriteLog(QStringLiteral("Stopped Registration."));
    } else {
        log.WriteLog(QStringLiteral("Completed Registration."));
        view.setProgressValue(view.progressMaximum());
    }
    WaitMs(1000);
    view.setProgressVisible(false);
    view.setProgressValue(0);
    view.SetBusy(false);
    log.WriteLog(QStringLiteral("Ended Data Registeration"));
    return stopped ? RegistrationResult::Stopped : RegistrationResult::Completed;
}
