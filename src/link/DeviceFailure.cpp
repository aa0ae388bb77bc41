/*
 * Turns the reason a device could not be used, or a transfer failed, into text for the log and for
 * a message box. The reason arrives as text without its error number, so isOneOf recognises a
 * cause by comparing it with what SystemErrorText gives for each candidate. DescribeDeviceFailure
 * picks the hints that way, and line() and boxText() put the same failure together for their two
 * readers.
 */
#include "link/DeviceFailure.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

namespace {

// Only whole English texts are compared, so the reason must be the system's own wording: with a
// word added it matches no error and gets no hint.
bool isOneOf(const UserText& reason, std::initializer_list<int> errors) {
    for (const int error : errors)
        if (reason.english == SystemErrorText(error))
            return true;
    return false;
}

} // namespace

QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString DeviceFailure::line() const {
    return device + QStringLiteral(": ") + reason.english +
           (hint.isEmpty() ? QString() : QStringLiteral(" (") + hint.english + ')');
}

QString DeviceFailure::boxText() const {
    QString text = device + QStringLiteral(": ") + reason.shown;
    if (!hint.isEmpty()) {
        // The hint is a clause in the log's brackets and a sentence of its own here; a translation ends as its
        // language ends a sentence.
        const QChar last = hint.shown.back();
        // The hint "close it" becomes "Close it."; one that ends in a question mark or in a
        // character beyond ASCII, such as an ideographic full stop, gets nothing added.
        text += QStringLiteral("\r\n") + hint.shown.left(1).toUpper() + hint.shown.mid(1) +
                (last.unicode() < 0x80 && last != QLatin1Char('?') ? QStringLiteral(".") : QString());
    }
    return text;
}

DeviceFailure DescribeDeviceFailure(const QString& device, const UserText& reason, DeviceKind kind) {
    // A reason outside the groups below leaves both hints empty, and line() and boxText() then
    // show the device and its reason alone.
    DeviceFailure failure{device, reason, {}, {}};
    if (isOneOf(reason, {EACCES, EPERM})) {
        failure.hint = AccessHint(device, kind);
        failure.optionsHint = failure.hint.english;
    } else if (isOneOf(reason, {ENOENT, ENODEV, ENXIO})) {
        failure.hint = UserText::translated(
            "DeviceFailure",
            QT_TRANSLATE_NOOP("DeviceFailure", "the device is not there: is the printer or its adapter plugged in and "
                                               "switched on, and is the port bound to the right device (Set > "
                                               "Interface)?"));
        failure.optionsHint = QStringLiteral("the device is not there: is the printer or its adapter plugged in and "
                                             "switched on, and is it the right device (--device PATH; vrk740ctl info "
                                             "names the one used)?");
    } else if (kind == DeviceKind::Serial && isOneOf(reason, {ENOTTY})) {
        failure.hint =
            UserText::translated("DeviceFailure", QT_TRANSLATE_NOOP("DeviceFailure", "the device is no serial line"));
        failure.optionsHint = failure.hint.english + QStringLiteral(": a USB printer device takes --interface usb");
    }
    return failure;
}

UserText TransferFailureText(const QString& reason) {
    // An unplugged adapter or printer: its descriptor stays open, but every request on it fails.
    if (isOneOf(UserText::same(reason), {ENOTTY, EIO, ENODEV, ENXIO}))
        return UserText::translated("DeviceFailure", QT_TRANSLATE_NOOP("DeviceFailure", "%1 (the device went away: "
                                                                                        "unplugged or switched off?)"))
            .arg(reason);
    return UserText::same(reason);
}
