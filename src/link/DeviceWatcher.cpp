#include "link/DeviceWatcher.h"

#include <QFileInfo>

namespace {
// How long the system is given to make all files of a device plugged in.
constexpr int SettleMs = 300;
} // namespace

DeviceWatcher::DeviceWatcher(DeviceFolders folders, QObject* parent) : QObject(parent), m_folders(std::move(folders)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        watchWhatExists();
        emit changed();
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, qOverload<>(&QTimer::start));
    watchWhatExists();
}

void DeviceWatcher::watchWhatExists() {
    // The folder of the stable names and its parent appear with the first adapter plugged in.
    const QStringList folders{m_folders.dev, QFileInfo(m_folders.serialById).path(), m_folders.serialById,
                              m_folders.usbPrinters};
    for (const QString& folder : folders)
        if (QFileInfo(folder).isDir() && !m_watcher.directories().contains(folder))
            m_watcher.addPath(folder);
}
