#include "printer/PrinterId.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/Prompts.h"
#include "link/IFCommon.h"
#include "printer/Commands.h"

bool VerifyPrinterID(IFCommon& port, PrinterOperation operation) {
    AppState& state = port.state();
    state.port.ReceivedHex.clear();
    port.SendHex(Commands::PrinterIdRequest);
    port.ReceiveHex();
    const QString received = state.port.ReceivedHex;
    if (received == QLatin1String("59")) {
        port.log().WriteLog(QStringLiteral("Got correct Printer ID."));
        return true;
    }
    state.port.AbortRequested = true;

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

    port.log().WriteLog((registering ? QStringLiteral("Failed to get printer ID.  Code=")
                                     : QStringLiteral("Faild to get printer ID.  Code=")) +
                        received);
    port.prompts().message(QStringLiteral("Printer Error"), text);
    return false;
}
