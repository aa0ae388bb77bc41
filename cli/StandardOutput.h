#pragma once

#include <QByteArray>
#include <QString>

// Standard output of the command-line tool: everything meant for it goes through WriteOut, which hands
// it on at once. A write that fails (a full disk, /dev/full, a reader that has gone) is kept with the
// system's error number, so the run can fail with it instead of reporting success for output nobody got.
void WriteOut(const QByteArray& bytes);
// Whether a write has failed: a command that goes on printing until stopped (find --list) stops there.
bool OutputFailed();
// Why the first write failed, for a run's record; empty while none has.
QString OutputFailure();
// Closes standard output: the error number of the first write that failed, or of the close, or 0.
int CloseOut();
