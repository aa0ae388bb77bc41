#pragma once

#include "base/UserText.h"

#include <QString>

// Who usually may use a kind of device: serial lines belong to the group dialout, printer devices
// (/dev/usb/lp*, /dev/lp*, /dev/parport*) to the group lp.
enum class DeviceKind { Serial, Printer };

// Why a device could not be used: its path, the system's reason and, for the usual causes, what to do.
struct DeviceFailure {
    QString device;
    UserText reason;
    UserText hint;       // empty when there is nothing to add
    QString optionsHint; // the hint for vrk740ctl, naming its options where the window names Set > Interface

    // "device: reason (hint)" in English, for the log.
    QString line() const;
    // The device with its reason, then the hint on a line of its own, in the interface language, for a message box.
    QString boxText() const;
};

// The hint follows from the reason: the system's text of EACCES or EPERM (the group that may use the device,
// or that none may), of ENOENT, ENODEV or ENXIO (not plugged in, or bound to the wrong device), of ENOTTY
// (no serial line).
DeviceFailure DescribeDeviceFailure(const QString& device, const UserText& reason, DeviceKind kind);
QString SystemErrorText(int error);
// Who may open the device: the hint for a refused open.
UserText AccessHint(const QString& device, DeviceKind kind);

// A transfer that failed: the system's reason, and where the device is no longer there, that it went away.
UserText TransferFailureText(const QString& reason);

// Why the device open on `fd` can take nothing more: it hung up (unplugged, switched off, the other end of a
// pseudo-terminal gone), a FIFO lost its reader or a connection was reset. Empty while it can.
QString HangUpReason(int fd);
