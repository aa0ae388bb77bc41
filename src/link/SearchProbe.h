#pragma once

#include "link/SerialLine.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <optional>

class SystemConsole;

// What a search sends to each port and what tells the printer by its answer: the printer-ID request only.
struct SearchProbe {
    QByteArray request;
    QByteArray reply;
    QString model; // what the reply says the printer is
};

// What probing one device gave.
struct ProbeOutcome {
    bool found = false;
    std::optional<SerialLine> line; // a serial device: the setting that answered
    QString reason;                 // not found: why
};

// A serial line: every setting of `order` in turn until the printer answers; the line's own settings are
// restored and it is closed afterwards. A device that is the system console, or that another program
// holds (Qt's lock file, or marked exclusive), is not opened or not used. Runs on a worker thread; ends
// between two steps once `stop` is set.
ProbeOutcome ProbeSerialDevice(const QString& device, const QList<SerialLine>& order, const SearchProbe& probe,
                               int replyMs, const SystemConsole& console, const std::atomic_bool& stop);
// A USB printer-class device (or a terminal standing in for one): one request.
ProbeOutcome ProbeUsbDevice(const QString& device, const SearchProbe& probe, int replyMs, const SystemConsole& console,
                            const std::atomic_bool& stop);

// Whether the device is a USB printer-class device (/dev/usb/lp*).
bool IsUsbPrinterDevice(const QString& device);

// Collects a reply on a non-blocking descriptor: waits up to waitMs for it to begin, and once `expected`
// bytes have come, a short while more for any that should not be there.
QByteArray CollectReply(int fd, qsizetype expected, int waitMs, int extraMs, const std::atomic_bool& stop);
// "found", or why the answer does not identify the printer.
QString JudgeReply(const QByteArray& received, const SearchProbe& probe);
