#include "link/DeviceCandidates.h"

#include <QSettings>

// The serial ports the drivers have registered, by the names programs open them with (COM1, COM7, ...).
QStringList SystemSerialPorts() {
    const QSettings registry(QStringLiteral("HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM"),
                             QSettings::NativeFormat);
    QStringList ports;
    for (const QString& key : registry.allKeys())
        if (const QString port = registry.value(key).toString(); !port.isEmpty())
            ports << port;
    ports.removeDuplicates();
    return ports;
}
