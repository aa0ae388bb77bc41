#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A working folder as an installation leaves it: the data folders NVBI and CmdData, each with its
// marker file, and room for the settings file.
class WorkFolder : public QTemporaryDir {
public:
    explicit WorkFolder(bool markers = true) { prepare(markers); }

    // Makes the data folders and, with markers, their marker files; false when one could not be made.
    bool prepare(bool markers = true) const {
        for (const QString& folder : {QStringLiteral("NVBI"), QStringLiteral("CmdData")}) {
            if (!QDir(path()).mkpath(folder))
                return false;
            if (markers && !QFile(filePath(folder + QStringLiteral("/Dummy"))).open(QIODevice::WriteOnly))
                return false;
        }
        return true;
    }
    QString settings() const { return filePath(QStringLiteral("VRK740TL.ini")); }
    bool writeSettings(const QByteArray& text) const {
        QFile file(settings());
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
};
