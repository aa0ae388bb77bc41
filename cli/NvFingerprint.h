#pragma once

#include <QString>
#include <QStringList>

// Logos cannot be read back from a printer, so the tool remembers what it registered last on each
// printer: a SHA-256 of the images' bytes as sent, one small file per printer in the working folder's
// NVRegistered folder. A logo changed by another tool is not seen.
QString NvFingerprint(const QStringList& imagesHex);
// The fingerprint last stored for the printer, or an empty text.
QString StoredNvFingerprint(const QString& appPath, const QString& printer);
// Stores it; an empty fingerprint removes the printer's entry (its memory is no longer known).
bool StoreNvFingerprint(const QString& appPath, const QString& printer, const QString& fingerprint);
