#include "nvimage/NvRegistration.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/IFCommon.h"
#include "link/PortOperation.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"

namespace {
const QString CompletedText = QStringLiteral("Completed NV Bit Image Registration.");
const QString StoppedText = QStringLiteral("Stopped NV Bit Image Registration.");
} // namespace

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
    const int n = int(names.size());
    if (n < 1 || n > MaxNvImages)
        return false;
    PortOperation op(port, view);
    if (!op.held())
        return false;
    view.setProgressValue(0);
    view.setProgressVisible(true);

    // Every file is checked before the printer hears FS q: one that failed half-way would leave the
    // printer taking whatever comes next as image data into its NV memory.
    QStringList images;
    for (const QString& name : names) {
        const NvbDataResult data = ReadNvbForRegistration(NvbFilePath(op.state().AppPath, name));
        if (data.hex.isEmpty()) {
            op.prompts().message(QStringLiteral("File Error!"), data.error);
            op.prompts().message(QStringLiteral("File Error!"), QStringLiteral("Faild to read the data file."));
            view.setProgressVisible(false);
            op.log().WriteLog(StoppedText);
            return false;
        }
        images << data.hex;
    }

    if (!op.open(Waits::PortSettleMs)) {
        op.log().WriteLog(QStringLiteral("Failed to open the port."));
        op.stop();
    } else {
        // A printer left in the middle of FS q would take the next job's bytes as image data: a stop
        // waits until the last image is out.
        WholeCommand whole(port, QStringLiteral("the NV bit images (FS q)"));
        bool sent = op.send(NvCommands::DefineImages(n));
        view.setProgressMaximum(n + 2);
        for (int i = 1; i <= n && sent; ++i) {
            view.setProgressValue(i);
            sent = op.send(images[i - 1]);
            if (sent)
                op.log().WriteLog(QStringLiteral("NV bit image %1 of %2 sent: %3").arg(i).arg(n).arg(names[i - 1]));
        }
    }
    if (!op.stopped()) {
        op.wait(Waits::NvImagesStoredMs);
        view.setProgressValue(view.progressMaximum() - 1);
        if (print)
            op.wait(Waits::NvBeforePrintMs);
        if (op.send(NvCommands::Ending(n, print))) {
            view.setProgressValue(view.progressMaximum());
            op.wait(Waits::NvEndingMs);
        }
    }
    op.wait(Waits::NvBeforeCloseMs);
    op.close();
    view.setProgressVisible(false);
    const bool completed = !op.stopped();
    op.log().WriteLog(completed ? CompletedText : StoppedText);
    return completed;
}
