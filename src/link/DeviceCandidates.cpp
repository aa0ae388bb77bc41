/*
 * Builds the lists of serial devices and USB printers to offer by scanning the given folders,
 * adding the system's own serial ports when asked.
 */
#include "link/DeviceCandidates.h"

#include <QDir>
#include <QFileInfo>

namespace {
QList<DeviceCandidate> entries(const QString& folder, const QStringList& patterns) {
    QList<DeviceCandidate> found;
    const QDir dir(folder);
    // Device nodes are not regular files: without QDir::System, entries such as lp0 would be left
    // out.
    for (const QString& name : dir.entryList(patterns, QDir::System | QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        const QString target = info.isSymLink() ? info.symLinkTarget() : QString();
        found.append({path, target.isEmpty() ? path : path + QStringLiteral("  \u2192 ") + target});
    }
    return found;
}
} // namespace

QList<DeviceCandidate> SerialDevicesFound(const DeviceFolders& folders) {
    QList<DeviceCandidate> found = entries(folders.serialById, {});
    QStringList ports = folders.systemSerialPorts ? SystemSerialPorts() : QStringList();
    ports.sort();
    // Nothing is merged: an adapter already found by its stable name can appear again under its
    // tty path.
    for (const QString& port : ports)
        found.append({port, port});
    return found;
}

QList<DeviceCandidate> UsbPrintersFound(const DeviceFolders& folders) {
    return entries(folders.usbPrinters, {QStringLiteral("lp*")});
}
