#include "nvimage/NvRegistration.h"

#include "base/AppState.h"
#include "base/Header.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/Prompts.h"
#include "link/IFCommon.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"

QString NvCommands::DefineImages(int count) {
    return QStringLiteral("1C710") + QString::number(count, 16).toUpper();
}

QString NvCommands::Ending(int count, bool print) {
    QString text;
    if (print) {
        for (int i = 1; i <= count; ++i)
            text += TextToHex(QStringLiteral("===== NVBI No.%1 =====").arg(i)) + QStringLiteral("0A") +
                    QStringLiteral("1C700") + QString::number(i, 16).toUpper() + QStringLiteral("000A");
    } else {
        text = TextToHex(QStringLiteral("Completed Reg. NVBI Data"));
    }
    return text + QStringLiteral("0A0A0A0A0A0A0A");
}

bool RegisterNVImages(IFCommon& port, OperationView& view, const QStringList& names, bool print) {
    PortFlags& flags = port.state().port;
    const int n = int(names.size());
    if (n < 1 || n > MaxNvImages)
        return false;

    view.setProgressValue(0);
    view.setProgressVisible(true);
    view.SetBusy(true);

    // Every file is checked before the printer hears FS q: one that failed half-way would leave the
    // printer taking whatever comes next as image data into its NV memory.
    QStringList images;
    for (const QString& name : names) {
        const NvbDataResult data = ReadNvbForRegistration(NvbFilePath(port.state().AppPath, name));
        if (data.hex.isEmpty()) {
            port.prompts().message(QStringLiteral("File Error!"), data.error);
            port.prompts().message(QStringLiteral("File Error!"), QStringLiteral("Faild to read the data file."));
            view.setProgressVisible(false);
            view.SetBusy(false);
            return false;
        }
        images << data.hex;
    }

    flags.AbortRequested = false;
    port.OpenPort();
    WaitMs(500);
    if (flags.PortOpenFailed) {
        port.log().WriteLog(QStringLiteral("Failed to open the port."));
    } else {
        port.SendHex(NvCommands::DefineImages(n));
        view.setProgressMaximum(n + 2);
        for (int i = 1; i <= n && !flags.AbortRequested; ++i) {
            view.setProgressValue(i);
            port.SendHex(images[i - 1]);
        }
        if (!flags.AbortRequested) {
            WaitMs(5000);
            view.setProgressValue(view.progressMaximum() - 1);
            if (print)
                WaitMs(2000);
            port.SendHex(NvCommands::Ending(n, print));
            if (!flags.AbortRequested) {
                view.setProgressValue(view.progressMaximum());
                WaitMs(3000);
            }
        }
    }
    WaitMs(2000);
    port.ClosePort();
    view.setProgressVisible(false);
    view.SetBusy(false);
    return !flags.PortOpenFailed && !flags.AbortRequested;
}
