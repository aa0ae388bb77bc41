#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes`, whole or not at all: the bytes go to a temporary file
// beside it, which takes the old file's place only when every byte was written. Returns the
// system's reason for a failure (such as "No space left on device"), or nothing. Only a regular file is
// replaced, itself or through symbolic links; a FIFO, a device or a folder there (or a link to one, or to
// nothing) is refused with "not a regular file", as writing would put a regular file in its place.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// Why WriteWholeFile could not write there, found out without touching the file: empty when it could. For a
// command that would otherwise learn it only after its work.
QString WholeFileWriteProblem(const QString& path);
