#pragma once

#include <QByteArray>
#include <QString>

// Appends one line to the log file at `path` in one write, under an exclusive lock on the file, so that runs
// writing at once neither mix their lines nor rotate the file twice. A file the line would take past
// `maxBytes` is first renamed `rotated` (replacing the one before) and begun anew. A link at the file's place
// is not followed. The folder is made when it is missing. Empty when the line was written, else why not.
QString AppendLogLine(const QString& path, const QString& rotated, const QByteArray& line, qint64 maxBytes);

// The calling thread's number as the system counts it: the process's on its main thread.
qint64 CurrentThreadNumber();

// Where per-user state lives when XDG_STATE_HOME does not say: ~/.local/state; on Windows the user's local
// application data (%LOCALAPPDATA%).
QString DefaultStateFolder();
