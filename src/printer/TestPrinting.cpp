#include "printer/TestPrinting.h"

#include "base/AppState.h"
#include "base/Header.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "link/IFCommon.h"
#include "printer/Commands.h"

bool TestPrint(IFCommon& port, OperationView& view, int entry, int commandType) {
    PortFlags& flags = port.state().port;
    view.SetBusy(true);
    const QString command = Commands::TestPrint(entry, commandType);
    bool sent = false;
    if (!command.isEmpty()) {
        flags.AbortRequested = false;
        port.OpenPort();
        if (!flags.PortOpenFailed) {
            port.log().WriteLog(Commands::TestPrintLogText(entry) + QStringLiteral("  (") +
                                Commands::CommandTypeName(commandType) + QStringLiteral(")"));
            port.SendHex(command);
            sent = !flags.AbortRequested;
        }
        port.ClosePort();
    }
    WaitMs(500);
    view.SetBusy(false);
    return sent;
}
