#include "printer/Receiving.h"

#include "base/AppState.h"
#include "base/Header.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/Prompts.h"
#include "customization/CustomizationItem.h"
#include "link/IFCommon.h"
#include "printer/Commands.h"
#include "printer/PrinterId.h"

#include <QCoreApplication>

namespace {

QString threeDigits(int code) {
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

bool isFramedReply(const QString& hex) {
    return hex.startsWith(QLatin1String("5F")) && hex.endsWith(QLatin1String("00")) && hex.size() > 5;
}

// Requests every item; false when the run stopped on the way.
bool requestItems(IFCommon& port, OperationView& view, ReceiveResult& result) {
    AppState& state = port.state();
    PortFlags& flags = state.port;
    const int firstCode = state.options.CheckPrinterID ? 1 : 5;
    for (int code = firstCode; code <= 43; ++code) {
        view.setProgressValue(code);
        if (code == 1)
            VerifyPrinterID(port, PrinterOperation::Receiving);
        if (IsTransferable(code)) {
            flags.ReceivedHex.clear();
            if (code == 5) {
                port.SendHex(Commands::BeginCustomization);
                if (flags.AbortRequested)
                    return false;
            }
            port.SendHex(Commands::ReadItem(code));
            port.ReceiveHex();
            const QString reply = flags.ReceivedHex;
            if (isFramedReply(reply))
                state.customization[code] = HexDigitsToNumber(reply.mid(2, reply.size() - 4));
            else
                result.failedItems.append(code);
            if (state.SpecialMode)
                port.log().WriteLog(QStringLiteral("Code:%1 > %2  %3")
                                        .arg(threeDigits(code))
                                        .arg(state.customization[code])
                                        .arg(reply.isEmpty() ? QStringLiteral("No Receive Data") : reply));
        }
        if (flags.AbortRequested)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace

ReceiveResult Receive(IFCommon& port, OperationView& view) {
    AppState& state = port.state();
    PortFlags& flags = state.port;
    Log& log = port.log();
    ReceiveResult result;

    flags.AbortRequested = false;
    view.setTestMenuEnabled(false);
    view.SetBusy(true);
    port.OpenPort();
    WaitMs(500);
    view.showProgressLabel(QStringLiteral("Now Receiving"));
    view.setProgressValue(0);
    view.setProgressVisible(true);

    if (!flags.PortOpenFailed) {
        port.ReceiveHex();
        flags.ReceivedHex.clear();
        WaitMs(500);
        state.customization.fill(255);
        state.customization[ItemCode::CutPosition] = 65536;
        state.customization[ItemCode::TwoWayPrint] = 65536;

        if (requestItems(port, view, result)) {
            result.completed = true;
            port.SendHex(Commands::EndCustomization);
            WaitMs(3000);
            view.setProgressValue(view.progressMaximum());
            ConvertReceivedData(state.customization, log);
            view.showCustomizationData();
        }

        if (!result.failedItems.isEmpty()) {
            QString list;
            for (int code : result.failedItems)
                list += threeDigits(code) + QLatin1Char(',');
            const QString first = state.options.Japanese ? QStringLiteral("一部のデータの受信に失敗しました。")
                                                         : QStringLiteral("Failed to receiving the part of data.");
            port.prompts().message(QStringLiteral("Data Receive"), first + QStringLiteral("\r\nItem=") + list);
            log.WriteLog(QStringLiteral("Failed to receiving the part of data."));
            log.WriteLog(QStringLiteral("Item=") + list);
        } else {
            view.setTestMenuEnabled(true);
        }
    }

    log.WriteLog(QStringLiteral("Ended Receive data"));
    port.ClosePort();
    view.hideProgressLabel();
    WaitMs(1000);
    view.setProgressVisible(false);
    view.SetBusy(false);
    return result;
}
