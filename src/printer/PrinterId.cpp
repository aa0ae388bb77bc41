/*
 * Checks the printer's identity by comparing its framed reply with the one accepted byte. A
 * mismatch is passed to the operation as a refusal, logged, shown to the user and returned as
 * false. The receive loop ignores that return value and looks at isStopRequested instead, so the
 * refusal has to reach the operation too.
 */
#include "printer/PrinterId.h"

#include "base/Log.h"
#include "base/Prompts.h"
#include "link/HexText.h"
#include "link/PortOperation.h"
#include "printer/Commands.h"

#include <QCoreApplication>

bool VerifyPrinterID(PortOperation& op, PrinterOperation operation) {
    const PortResult answer = op.request(Commands::PrinterIdRequest, Commands::PrinterIdReplyFrame);
    if (answer.reply == Commands::PrinterIdReply) {
        op.log().WriteLog(QStringLiteral("Got correct Printer ID."));
        return true;
    }
    const QString received = BytesToHex(answer.received);
    op.refuse(received.isEmpty()
                  ? QStringLiteral("the printer did not answer the printer ID request")
                  : QStringLiteral("the printer is not a VR-K740 (printer ID reply ") + received + QLatin1Char(')'));

    const bool registering = operation == PrinterOperation::Registering;
    QString text = QCoreApplication::translate("PrinterId", "Printer is not VR-K740 or unclear.");
    text += QStringLiteral("\r\n");
    if (registering)
        text += QCoreApplication::translate("PrinterId", "Canceling the data registering.");
    else
        text += QCoreApplication::translate("PrinterId", "Canceling the data receiving.");
    // Without an answer the message shows "Code=00", while the log line ends right after "Code=".
    text += QStringLiteral("   Code=") + (received.isEmpty() ? QStringLiteral("00") : received);

    op.log().WriteLog((registering ? QStringLiteral("Failed to get printer ID.  Code=")
                                   : QStringLiteral("Faild to get printer ID.  Code=")) +
                      received);
    op.prompts().message(QStringLiteral("Printer Error"), text);
    return false;
}

// Shares its request and reply with VerifyPrinterID, so a search and the later check accept the
// same printers.
SearchProbe PrinterIdProbe() {
    return {Commands::PrinterIdRequest, Commands::PrinterIdReply, QStringLiteral("VR-K740")};
}
