#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes`, whole or not at all: the bytes go to a temporary file
// beside it, which takes the old file's place only when every byte was written. Returns the
// system's reason for a failure (such as "No space left on device"), or nothing.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);
