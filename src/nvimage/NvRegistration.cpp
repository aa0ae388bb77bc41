#include "nvimage/NvRegistration.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "link/HexText.h"
#include "link/IFCommon.h"
#include "link/PortOperation.h"
#include "nvimage/NvbFile.h"
#include "nvimage/NvbNames.h"

namespace {
const QString CompletedText = QStringLiteral("Completed NV Bit Image Registration.");
const QString StoppedText = QStringLiteral("Stopped NV Bit Image Registration.");
} // namespace

QByteArray NvCommands::DefineImages(int count) {
    return QByteArrayLiteral("\x1C\x71") + char(count);
}

QByteArray NvCommands::Ending(int count, bool print, bool slip) {
    if (!print && !slip)
        return {};
    QByteArray bytes;
    if (print) {
        // Each image under its label: FS p n 0, then a line feed.
        for (int i = 1; i <= count; ++i)
            bytes += QStringLiteral("===== NVBI No.%1 =====").arg(i).toLatin1() + '\x0A' +
                     QByteArrayLiteral("\x1C\x70") + char(i) + '\x00' + '\x0A';
    } else {
        bytes = QByteArrayLiteral("Completed Reg. NVBI Data");
    }
    return bytes + QByteArray(7, '\x0A');
}

OperationResult RegisterNVImages(IFCommon& port, OperationView& view, const QStringList& names, bool print, bool slip) {
    const int n = int(names.size());
    if (n < 1 || n > MaxNvImages)
        return OperationResult::cancelled(
            QStringLiteral("1 to %1 NV bit images are registered at once").arg(MaxNvImages));
    PortOperation op(port, view);
    if (!op.held())
        return OperationResult::cancelled(QStringLiteral("another operation holds the port"));
    const QString what = QStringLiteral("NV bit image registration");
    view.setProgressValue(0);
    view.setProgressVisible(true);

    // Every file is checked before the printer hears FS q: one that failed half-way would leave the
    // printer taking whatever comes next as image data into its NV memory.
    QList<QByteArray> images;
    for (const QString& name : names) {
        const NvbDataResult data = ReadNvbForRegistration(NvbFilePath(op.state().AppPath, name));
        if (data.hex.isEmpty()) {
            op.prompts().message(QStringLiteral("File Error!"), data.error);
            op.prompts().message(QStringLiteral("File Error!"), QStringLiteral("Faild to read the data file."));
            view.setProgressVisible(false);
            op.log().WriteLog(StoppedText);
            OperationResult result = op.result(false, what, {});
            result.status = OperationResult::Status::Failed;
            result.reason = data.error + QStringLiteral(": nothing was sent");
            return result;
        }
        images << HexToBytes(data.hex);
    }

    QStringList imagesSent;
    if (!op.open(Waits::PortSettle)) {
        op.log().WriteLog(QStringLiteral("Failed to open the port."));
        op.requestStop();
    } else if (op.proveAnswer(AnswerProof::First)) {
        // A printer left in the middle of FS q would take the next job's bytes as image data: a stop
        // waits until the last image is out.
        WholeCommand whole(port, QStringLiteral("the NV bit images (FS q)"));
        bool sent = op.send(NvCommands::DefineImages(n));
        view.setProgressMaximum(n + 2);
        for (int i = 1; i <= n && sent; ++i) {
            view.setProgressValue(i);
            sent = op.send(images[i - 1]);
            if (sent) {
                op.log().WriteLog(QStringLiteral("NV bit image %1 of %2 sent: %3").arg(i).arg(n).arg(names[i - 1]));
                imagesSent << names[i - 1];
            }
        }
    }
    bool endingSent = false;
    if (!op.isStopRequested()) {
        op.wait(Waits::NvImagesStored);
        view.setProgressValue(view.progressMaximum() - 1);
        if (print)
            op.wait(Waits::NvBeforePrint);
        const QByteArray ending = NvCommands::Ending(n, print, slip);
        endingSent = ending.isEmpty() || op.send(ending);
        if (endingSent) {
            view.setProgressValue(view.progressMaximum());
            if (!ending.isEmpty())
                op.wait(Waits::NvEnding);
            // Stored by a printer still there: it answers once it is done.
            endingSent = op.proveAnswer(AnswerProof::Last);
        }
    }
    op.wait(Waits::NvBeforeClose);
    op.close();
    view.setProgressVisible(false);
    // A stop that came once the ending had gone out only cut the waits short: the printer has it all, unless
    // the port failed before the last byte was taken.
    const bool completed = endingSent && !op.failed();
    op.log().WriteLog(completed ? CompletedText : StoppedText);
    OperationResult result = op.result(completed, what, QStringLiteral("nothing was sent"));
    result.images = imagesSent;
    return result;
}
