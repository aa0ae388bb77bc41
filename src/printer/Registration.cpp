#include "printer/Registration.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/IFCommon.h"
#include "link/PortOperation.h"
#include "printer/Commands.h"
#include "printer/PrinterId.h"

#include <QCoreApplication>

namespace {

bool confirmed(IFCommon& port) {
    const AppOptions& options = port.state().options;
    if (!options.BeforeRegMsg)
        return true;
    return port.prompts().askOkCancel(QCoreApplication::translate("Registration", "Registration"),
                                      QCoreApplication::translate("Registration", "Start the registration."));
}

// Sends everything from Begin to End customization, noting the items sent; true when End customization went
// out whole.
bool transfer(PortOperation& op, QList<int>& sent) {
    const AppState& state = op.state();
    OperationView& view = op.view();
    if (!op.send(Commands::BeginCustomization))
        return false;
    for (int code = 5; code <= 43; ++code) {
        view.setProgressValue(code);
        if (IsTransferable(code)) {
            const qint32 value = state.customization[code];
            if (!op.send(Commands::SetItem(code, value)))
                return false;
            sent.append(code);
            if (state.SpecialMode)
                op.log().WriteLog(QStringLiteral("Code:%1  Set Data to %2").arg(code).arg(value));
        }
    }
    view.setProgressValue(60);
    const bool endSent = op.send(Commands::EndCustomization);
    op.wait(Waits::CustomizationEnd);
    return endSent;
}

} // namespace

OperationResult Register(IFCommon& port, OperationView& view) {
    const QString held = QStringLiteral("another operation holds the port");
    if (port.operationRunning())
        return OperationResult::cancelled(held);
    if (!confirmed(port))
        return OperationResult::cancelled(QStringLiteral("the registration was not confirmed"));
    PortOperation op(port, view);
    if (!op.held())
        return OperationResult::cancelled(held);
    const AppState& state = op.state();
    Log& log = op.log();

    bool endSent = false;
    QList<int> sent;
    if (!op.open(Waits::PortSettle)) {
        log.WriteLog(QStringLiteral("Failed to open the port."));
        op.requestStop();
    } else if (!op.isStopRequested()) { // a stop while the port settled: the registration never began
        view.showProgressLabel(QStringLiteral("Now Registering"));
        if (state.options.CheckPrinterID ? (op.receive(), VerifyPrinterID(op, PrinterOperation::Registering))
                                         : op.proveAnswer(AnswerProof::First)) {
            log.WriteLog(QStringLiteral("Registering Data"));
            view.setProgressValue(0);
            view.setProgressMaximum(60);
            view.setProgressVisible(true);
            // Taken by a printer still there once it has stored the items.
            endSent = transfer(op, sent) && op.proveAnswer(AnswerProof::Last);
        }
    }
    op.close();

    view.hideProgressLabel();
    // A stop that came once End customization had gone out only cut the wait short: the printer has it all,
    // unless the port failed before the last byte was taken.
    const bool stopped = !endSent || op.failed();
    if (stopped) {
        log.WriteLog(QStringLiteral("Stopped Registration."));
    } else {
        log.WriteLog(QStringLiteral("Completed Registration."));
        view.setProgressValue(view.progressMaximum());
    }
    op.wait(Waits::ResultShown);
    view.setProgressVisible(false);
    view.setProgressValue(0);
    log.WriteLog(QStringLiteral("Ended Data Registeration"));
    OperationResult result = op.result(!stopped, QStringLiteral("registration"), QStringLiteral("nothing was sent"));
    result.items = sent;
    return result;
}
