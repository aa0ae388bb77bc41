#include "printer/TestPrinting.h"

#include "base/Log.h"
#include "base/Waits.h"
#include "link/PortOperation.h"
#include "printer/Commands.h"

OperationResult TestPrint(IFCommon& port, OperationView& view, int entry, int commandType) {
    PortOperation op(port, view);
    if (!op.held())
        return OperationResult::cancelled(QStringLiteral("another operation holds the port"));
    const QString what = QStringLiteral("test print");
    const QByteArray command = Commands::TestPrint(entry, commandType);
    if (command.isEmpty()) {
        op.wait(Waits::TestPrintEnd);
        return op.result(false, what, {});
    }
    // No settle time and no reply: the command goes out as soon as the port is open.
    const bool opened = op.open();
    if (opened && op.proveAnswer(AnswerProof::First)) {
        op.log().WriteLog(Commands::TestPrintLogText(entry) + QStringLiteral("  (") +
                          Commands::CommandTypeName(commandType) + QStringLiteral(")"));
        op.send(command);
    }
    // The printer takes the command while the port is still open, so one that went away meanwhile shows
    // when the port closes.
    op.wait(Waits::TestPrintEnd);
    if (opened && !op.isStopRequested())
        op.proveAnswer(AnswerProof::Last);
    op.close();
    // Also a port that failed while the last bytes drained, or hung up, counts as not sent.
    return op.result(opened && !op.isStopRequested(), what, QStringLiteral("nothing was sent"));
}
