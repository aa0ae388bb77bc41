/*
 * Collects the consoles' names and device numbers once, in the constructor, and answers contains()
 * from those two lists. Names come from the kernel's two listings, with a fixed pair when both
 * give nothing, and each name is then looked up under /dev for its number. A device is compared by
 * name first and by number second, so another node for the same terminal is still recognised.
 */
#include "link/SystemConsole.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// A file that cannot be opened reads as empty text, so the constructor sees no entries rather than
// an error.
QString readSmall(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.read(64 * 1024)) : QString();
}

// stat() follows links, so a link yields the number of the device it points to. Anything but a
// character device has no number to compare.
std::optional<quint64> deviceNumber(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISCHR(status.st_mode))
        return std::nullopt;
    return quint64(status.st_rdev);
}

} // namespace

SystemConsole::SystemConsole(const QString& activePath, const QString& consolesPath) {
    // "tty0 ttyS0"
    for (const QString& name : readSmall(activePath).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        m_names << name.trimmed();
    // "ttyS0                -W- (EC p  )    4:64", one console a line
    for (const QString& line : readSmall(consolesPath).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.isEmpty())
            continue;
        m_names << fields.first();
        // "4:64" gives major 4 and minor 64. value() returns an empty string for a missing part,
        // so a line without the pair fails the conversion and adds its name only.
        const QStringList numbers = fields.last().split(QLatin1Char(':'));
        bool majorOk = false;
        bool minorOk = false;
        const unsigned major = numbers.value(0).toUInt(&majorOk);
        const unsigned minor = numbers.value(1).toUInt(&minorOk);
        if (numbers.size() == 2 && majorOk && minorOk)
            m_deviceNumbers << quint64(makedev(major, minor));
    }
    // Nothing to read (another system, or /proc and /sys not mounted): the usual console stands for it.
    if (m_names.isEmpty())
        m_names << QStringLiteral("ttyS0") << QStringLiteral("tty0");
    // The console device itself and the calling process's own terminal are never a printer either.
    m_names << QStringLiteral("console") << QStringLiteral("tty");
    m_names.removeDuplicates();
    m_names.removeAll(QString());
    for (const QString& name : std::as_const(m_names))
        if (const std::optional<quint64> number = deviceNumber(QStringLiteral("/dev/") + name))
            m_deviceNumbers << *number;
}

bool SystemConsole::contains(const QString& device) const {
    // The canonical path is empty when the device does not exist; then only the name as given can
    // match.
    const QString canonical = QFileInfo(device).canonicalFilePath();
    for (const QString& name : m_names)
        if (device == QStringLiteral("/dev/") + name || canonical == QStringLiteral("/dev/") + name)
            return true;
    const std::optional<quint64> number = deviceNumber(device);
    return number && m_deviceNumbers.contains(*number);
}
