/*
 * Reads lists of printers and works out where each entry leads. ReadDeviceList gives the entries,
 * DeviceArguments turns one into command line options, and ResolvePrinter reduces one to a file
 * path or to network addresses with a port. SamePrinter compares two such results, so different
 * names of one printer can be recognised.
 */
#include "DeviceList.h"

#include "base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>

namespace {
// A file of exactly 65536 bytes is still taken. The error text in ReadDeviceList names the limit
// as 64 KiB and has to change with it.
constexpr qint64 MaxListBytes = 64 * 1024;
const QLatin1String LanPrefix("lan:");
} // namespace

DeviceList ReadDeviceList(const QString& path) {
    DeviceList list;
    QFile file(path);
    if (!OpenRegularFile(file).isEmpty()) {
        list.error = QStringLiteral("cannot read the device list ") + path;
        return list;
    }
    // Checked before readAll, so a huge file is never loaded into memory.
    if (file.size() > MaxListBytes) {
        list.error = QStringLiteral("the device list ") + path + QStringLiteral(" is larger than 64 KiB");
        return list;
    }
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        // Trimming also removes the carriage return of files with Windows line ends.
        const QString device = line.trimmed();
        if (!device.isEmpty() && !device.startsWith(QLatin1Char('#')))
            list.devices << device;
    }
    if (list.devices.isEmpty())
        list.error = QStringLiteral("no device in ") + path;
    return list;
}

std::optional<QStringList> DeviceArguments(const QString& device) {
    if (!device.startsWith(LanPrefix))
        return QStringList{QStringLiteral("--device"), device};
    const QString address = device.mid(LanPrefix.size());
    // host, or [IPv6 host], then an optional :port
    qsizetype hostEnd = 0;
    QString host;
    if (address.startsWith(QLatin1Char('['))) {
        // A missing bracket gives -1 + 1 = 0, which is caught below. For [::1]:9100 the bracket is
        // at 4, so hostEnd is 5 and the host is the 3 characters from position 1.
        hostEnd = address.indexOf(QLatin1Char(']')) + 1;
        if (hostEnd == 0)
            return std::nullopt;
        host = address.mid(1, hostEnd - 2);
    } else {
        // The first colon ends the host, so an IPv6 address without brackets is refused: fe80::1
        // leaves ":1" as its port.
        hostEnd = address.indexOf(QLatin1Char(':'));
        if (hostEnd < 0)
            hostEnd = address.size();
        host = address.left(hostEnd);
    }
    if (host.isEmpty() || host.contains(QLatin1Char(' ')))
        return std::nullopt;
    QStringList arguments{QStringLiteral("--interface"), QStringLiteral("lan"), QStringLiteral("--host"), host};
    if (hostEnd == address.size())
        return arguments;
    if (address[hostEnd] != QLatin1Char(':'))
        return std::nullopt;
    const QString port = address.mid(hostEnd + 1);
    bool number = false;
    const int value = port.toInt(&number);
    // toInt would accept "+9100", so the first character must be a digit. An empty port already
    // fails as a number, before port[0] is read.
    if (!number || value < 1 || value > 65535 || !port[0].isDigit())
        return std::nullopt;
    return arguments << QStringLiteral("--port") << QString::number(value);
}

QString DevicePath(const QString& device) {
    if (device.startsWith(LanPrefix) || device.startsWith(QLatin1Char('/')) || device.startsWith(QLatin1String("./")) ||
        device.startsWith(QLatin1String("../")))
        return device;
    const QFileInfo here(device);
    // exists follows links and is false for one whose target is gone; isSymLink keeps such a link
    // from being sought under /dev.
    if (here.exists() || here.isSymLink())
        return here.absoluteFilePath();
    return QStringLiteral("/dev/") + device;
}

PrinterTarget ResolvePrinter(const QString& device) {
    PrinterTarget target;
    const std::optional<QStringList> arguments = DeviceArguments(device);
    // A malformed lan: entry is also treated as a path, so it still gets a target to compare.
    if (!arguments || !device.startsWith(LanPrefix)) {
        const QFileInfo info(DevicePath(device));
        // Empty when the file does not exist; the cleaned absolute path then stands in.
        const QString canonical = info.canonicalFilePath();
        target.path = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
        return target;
    }
    const qsizetype port = arguments->indexOf(QStringLiteral("--port"));
    // Without a port 9100 is filled in, so lan:host and lan:host:9100 compare as equal. The host
    // is at index 3 of the list from DeviceArguments.
    target.port = port < 0 ? 9100 : arguments->at(port + 1).toInt();
    // A name that does not resolve leads nowhere the others lead; its own run reports it.
    target.addresses = QHostInfo::fromName(arguments->at(3)).addresses();
    return target;
}

bool SamePrinter(const PrinterTarget& a, const PrinterTarget& b) {
    // A LAN target has an empty path, so a file and a LAN printer never match.
    if (!a.path.isEmpty() || !b.path.isEmpty())
        return a.path == b.path;
    if (a.port != b.port)
        return false;
    // One shared address is enough. The tolerant comparison also equates an IPv4 address with its
    // IPv6-mapped form. A target without addresses matches no LAN target, not even itself.
    for (const QHostAddress& address : a.addresses)
        for (const QHostAddress& other : b.addresses)
            if (address.isEqual(other, QHostAddress::TolerantConversion))
                return true;
    return false;
}
