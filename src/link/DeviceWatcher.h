#pragma once

#include "link/DeviceCandidates.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

// Tells when a device may have been plugged in or out: watches the device folder, the stable names of
// serial adapters and the USB printer devices, each from the moment it exists. The system makes a new
// device's files one after another, so one change is told once they have settled.
class DeviceWatcher : public QObject {
    Q_OBJECT
public:
    explicit DeviceWatcher(DeviceFolders folders, QObject* parent = nullptr);

signals:
    void changed();

private:
    void watchWhatExists();

    DeviceFolders m_folders;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
