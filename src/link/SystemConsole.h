#pragma once

#include <QString>
#include <QStringList>

// The terminals the system console writes to (the kernel's messages, an emergency login): a search must
// never send to them. Read from the kernel's list of active consoles and the consoles with their device
// numbers; the paths can be changed for a test.
class SystemConsole {
public:
    explicit SystemConsole(const QString& activePath = QStringLiteral("/sys/class/tty/console/active"),
                           const QString& consolesPath = QStringLiteral("/proc/consoles"));

    // The device is a console, by its name in /dev or by its device number (a link or another name for it).
    bool contains(const QString& device) const;
    const QStringList& names() const { return m_names; }

private:
    QStringList m_names;            // "ttyS0"
    QList<quint64> m_deviceNumbers; // major and minor, as the system numbers the devices
};
