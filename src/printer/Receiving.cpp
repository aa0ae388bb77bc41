#include "printer/Receiving.h"

#include "base/AppState.h"
#include "base/Log.h"
#include "base/OperationView.h"
#include "base/Prompts.h"
#include "base/Waits.h"
#include "customization/CustomizationItem.h"
#include "link/HexText.h"
#include "link/IFCommon.h"
#include "link/PortOperation.h"
#include "printer/Commands.h"
#include "printer/PrinterId.h"

#include <QCoreApplication>
#include <algorithm>

namespace {

QString threeDigits(int code) {
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

// A reply cut at the bound is no item's, whatever its last bytes are.
bool isFramedReply(const QByteArray& reply) {
    return reply.startsWith('\x5F') && reply.endsWith('\x00') && reply.size() > 2 && reply.size() < MaxReplyBytes;
}

// More than one reply, or bytes that begin none: a frame among them may be the reply to the request before.
bool crowded(const QByteArray& received) {
    qsizetype frames = 0;
    for (QByteArrayView rest(received); !rest.isEmpty(); ++frames) {
        const qsizetype length = Commands::ItemReplyFrame(rest);
        if (length <= 0)
            return length < 0 || frames > 0;
        rest = rest.sliced(length);
    }
    return frames > 1;
}

// An item whose reply was taken and then came into doubt: bytes came after it that no request asked for, so
// the reply taken may have been a stray block and its own reply among those bytes.
void doubtItem(PortOperation& op, int code, OperationResult& result) {
    op.log().WriteLog(QStringLiteral("Code:%1 failed: bytes came after its reply unasked").arg(threeDigits(code)));
    result.items.removeOne(code);
    result.failedItems.append(code);
    op.state().customization[code] = code == ItemCode::CutPosition || code == ItemCode::TwoWayPrint ? 65536 : 255;
}

// Requests every item, noting which got a proper reply and which not; false when the run stopped on the way.
bool requestItems(PortOperation& op, OperationResult& result, bool& beginWithoutEnd) {
    AppState& state = op.state();
    const int firstCode = state.options.CheckPrinterID ? 1 : 5;
    int lastReceived = 0; // the item whose reply came last, while nothing came after it
    for (int code = firstCode; code <= 43; ++code) {
        op.view().setProgressValue(code);
        if (code == 1)
            VerifyPrinterID(op, PrinterOperation::Receiving);
        if (IsTransferable(code)) {
            if (code == 5 && !op.send(Commands::BeginCustomization))
                return false;
            beginWithoutEnd = true;
            const PortResult answer = op.request(Commands::ReadItem(code), Commands::ItemReplyFrame);
            if (lastReceived != 0 &&
                (!answer.unasked.isEmpty() || (answer.reply.isEmpty() && crowded(answer.received))))
                doubtItem(op, lastReceived, result);
            lastReceived = 0;
            const QByteArray& reply = answer.reply;
            if (isFramedReply(reply)) {
                state.customization[code] = HexDigitsToNumber(BytesToHex(reply.mid(1, reply.size() - 2)));
                result.items.append(code);
                lastReceived = code;
            } else if (!op.isStopRequested()) { // a stop or a failing port cut the request off: no fault of the item
                result.failedItems.append(code);
            }
            if (state.SpecialMode)
                op.log().WriteLog(QStringLiteral("Code:%1 > %2  %3")
                                      .arg(threeDigits(code))
                                      .arg(state.customization[code])
                                      .arg(answer.received.isEmpty() ? QStringLiteral("No Receive Data")
                                                                     : BytesToHex(answer.received)));
        }
        if (op.isStopRequested())
            return false;
    }
    // The last reply is in doubt like any other when something came after it.
    if (lastReceived != 0 && !op.discardUnasked().isEmpty())
        doubtItem(op, lastReceived, result);
    std::sort(result.failedItems.begin(), result.failedItems.end());
    return true;
}

// Range-checks the received values. A value the tool cannot hold fails its item: the fallback the range
// check gives it is not what the printer holds. A failed item then takes back its value from before, so
// neither a fallback nor a preset passes for what the printer holds.
void convertReceived(PortOperation& op, const CustomizationData& before, OperationResult& result) {
    CustomizationData& data = op.state().customization;
    const CustomizationData raw = data;
    ConvertReceivedData(data, op.log());
    for (int code : TransferableItems) {
        if (result.failedItems.contains(code)) {
            data[code] = before[code];
        } else if (data[code] != raw[code]) {
            result.outOfRange.append(code);
            result.items.removeOne(code);
            result.failedItems.append(code);
            data[code] = before[code];
        }
    }
    std::sort(result.failedItems.begin(), result.failedItems.end());
}

// A receive that ended early: the log says what the printer was left with. Where the port or the printer
// and not the user stopped it, returns the message that says so, with no item to blame.
QString stoppedText(PortOperation& op, bool beginWithoutEnd) {
    if (beginWithoutEnd)
        op.log().WriteLog(QStringLiteral("Begin customization was sent without End customization."));
    const PortResult::Status ending = op.ending();
    if (ending != PortResult::Status::PortFailed && ending != PortResult::Status::BusyDeclined)
        return {};
    QString text =
        ending == PortResult::Status::PortFailed
            ? QCoreApplication::translate("Receiving", "Stopped receiving the data: the port failed or hung up.")
            : QCoreApplication::translate("Receiving", "Stopped receiving the data: the printer stayed busy.");
    if (beginWithoutEnd)
        text += QStringLiteral("\r\n") +
                QCoreApplication::translate("Receiving", "Begin customization was sent without End customization.");
    return text;
}

// One message for what went wrong: the items without a proper reply, then why the receive stopped.
void reportFailedItems(PortOperation& op, const OperationResult& result, const QString& stopped) {
    QString list;
    for (int code : result.failedItems)
        list += threeDigits(code) + QLatin1Char(',');
    QString text = QCoreApplication::translate("Receiving", "Failed to receiving the part of data.");
    // Before the item list: a list too long for the box's width can lose its last line there.
    if (result.items.isEmpty())
        text += QStringLiteral("\r\n") +
                QCoreApplication::translate("Receiving",
                                            "The printer did not answer. Check its power, the cable and the interface "
                                            "settings.");
    text += QStringLiteral("\r\nItem=") + list;
    if (!stopped.isEmpty())
        text += QStringLiteral("\r\n") + stopped;
    op.prompts().message(QStringLiteral("Data Receive"), text);
    op.log().WriteLog(QStringLiteral("Failed to receiving the part of data."));
    op.log().WriteLog(QStringLiteral("Item=") + list);
}

QString ItemNames(const QList<int>& codes) {
    QStringList names;
    for (int code : codes)
        names << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(FindItem(code)->key)).arg(code);
    return names.join(QStringLiteral(", "));
}

QString NoProperReplyText(const QList<int>& failedItems) {
    return QStringLiteral("no proper reply for %1 item(s): ").arg(failedItems.size()) + ItemNames(failedItems);
}

} // namespace

QString FailedItemsText(const OperationResult& result) {
    QList<int> unanswered;
    for (int code : result.failedItems)
        if (!result.outOfRange.contains(code))
            unanswered.append(code);
    QStringList parts;
    if (!unanswered.isEmpty())
        parts << NoProperReplyText(unanswered);
    if (!result.outOfRange.isEmpty())
        parts << QStringLiteral("%1 received value(s) out of range, not what the tool can hold: ")
                         .arg(result.outOfRange.size()) +
                     ItemNames(result.outOfRange);
    return parts.join(QStringLiteral("; "));
}

OperationResult Receive(IFCommon& port, OperationView& view) {
    if (port.operationRunning())
        return OperationResult::cancelled(QStringLiteral("another operation holds the port"));
    view.setTestMenuEnabled(false);
    PortOperation op(port, view);
    AppState& state = op.state();
    Log& log = op.log();

    OperationResult received; // the items with and without a proper reply
    bool ranToEnd = false;
    bool beginWithoutEnd = false; // Begin customization went out, End customization did not (or not surely)
    const bool opened = op.open(Waits::PortSettle);
    view.showProgressLabel(QStringLiteral("Now Receiving"));
    view.setProgressValue(0);
    view.setProgressVisible(true);
    // A stop while the port settled: nothing was asked, and the items shown stay as they are.
    if (opened && !op.isStopRequested()) {
        op.receive(); // drains anything pending
        op.wait(Waits::DrainSettle);
        const CustomizationData before = state.customization;
        state.customization.fill(255);
        state.customization[ItemCode::CutPosition] = 65536;
        state.customization[ItemCode::TwoWayPrint] = 65536;

        if (requestItems(op, received, beginWithoutEnd) && op.send(Commands::EndCustomization)) {
            op.wait(Waits::CustomizationEnd);
            // A stop asked for meanwhile only cut the wait short; a port that failed while End customization
            // drained leaves the printer in doubt: stopped, and End counts as not sent.
            ranToEnd = !op.failed();
            beginWithoutEnd = !ranToEnd;
        }
        if (ranToEnd) {
            view.setProgressValue(view.progressMaximum());
            convertReceived(op, before, received);
            view.showCustomizationData();
        }
        const QString stopped = ranToEnd ? QString() : stoppedText(op, beginWithoutEnd);
        if (!received.failedItems.isEmpty()) {
            reportFailedItems(op, received, stopped);
        } else {
            view.setTestMenuEnabled(true);
            if (!stopped.isEmpty())
                op.prompts().message(QStringLiteral("Data Receive"), stopped);
        }
    }

    log.WriteLog(QStringLiteral("Ended Receive data"));
    op.close();
    view.hideProgressLabel();
    op.wait(Waits::ResultShown);
    view.setProgressVisible(false);

    OperationResult result = op.result(ranToEnd, QStringLiteral("receive"), QStringLiteral("nothing was received"));
    result.items = received.items;
    result.failedItems = received.failedItems;
    result.outOfRange = received.outOfRange;
    if (ranToEnd && !result.failedItems.isEmpty()) {
        result.status = OperationResult::Status::Failed;
        result.reason = FailedItemsText(result);
    } else if (beginWithoutEnd) {
        result.reason += QStringLiteral("; Begin customization was sent without End customization");
    }
    return result;
}
