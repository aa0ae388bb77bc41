#include "printer/TestPrinting.h"

#include "base/Log.h"
#include "base/Waits.h"
#include "link/PortOperation.h"
#include "printer/Commands.h"

bool TestPrint(IFCommon& port, OperationView& view, int entry, int commandType) {
    PortOperation op(port, view);
    if (!op.held())
        return false;
    const QByteArray command = Commands::TestPrint(entry, commandType);
    bool sent = false;
    if (!command.isEmpty()) {
        // No settle time and no reply: the command goes out as soon as the port is open.
        const bool opened = op.open();
        if (opened) {
            op.log().WriteLog(Commands::TestPrintLogText(entry) + QStringLiteral("  (") +
                              Commands::CommandTypeName(commandType) + QStringLiteral(")"));
            op.send(command);
        }
        op.close();
        // Also a port that failed while the last bytes drained counts as not sent.
        sent = opened && !op.stopped();
    }
    op.wait(Waits::TestPrintEnd);
    return sent;
}
