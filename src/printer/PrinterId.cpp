#include "printer/PrinterId.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "link/HexText.h"
#include "link/PortOperation.h"
#include "printer/Commands.h"

bool VerifyPrinterID(PortOperation& op, PrinterOperation operation) {
    const PortResult answer = op.request(Commands::PrinterIdRequest, Commands::PrinterIdReplyFrame);
    if (answer.reply == Commands::PrinterIdReply) {
        op.log().WriteLog(QStringLiteral("Got correct Printer ID."));
        return true;
    }
    op.stop();
    const AppState& state = op.state();
    const QString received = BytesToHex(answer.received);

    const bool japanese = state.options.Japanese;
    const bool registering = operation == PrinterOperation::Registering;
    QString text = japanese ? QStringLiteral("プリンターはＶＲ－Ｋ７４０でない、もしくは不明です。")
                            : QStringLiteral("Printer is not VR-K740 or unclear.");
    text += QStringLiteral("\r\n");
    if (registering)
        text += japanese ? QStringLiteral("データの設定をキャンセルします。")
                         : QStringLiteral("Canceling the data registering.");
    else
        text += japanese ? QStringLiteral("データの受信をキャンセルします。")
                         : QStringLiteral("Canceling the data receiving.");
    text += QStringLiteral("   Code=") + (received.isEmpty() ? QStringLiteral("00") : received);

    op.log().WriteLog((registering ? QStringLiteral("Failed to get printer ID.  Code=")
                                   : QStringLiteral("Faild to get printer ID.  Code=")) +
                      received);
    op.prompts().message(QStringLiteral("Printer Error"), text);
    return false;
}

SearchProbe PrinterIdProbe() {
    return {Commands::PrinterIdRequest, Commands::PrinterIdReply, QStringLiteral("VR-K740")};
}
