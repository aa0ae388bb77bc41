/*
 * Builds both texts from the same constants; minor 12 reads alike in either.
 */
#include "base/Header.h"

QString Version::text() {
    return QStringLiteral("%1.%2").arg(Major).arg(Minor, 2, 10, QLatin1Char('0'));
}

QString Version::packageText() {
    return QStringLiteral("%1.%2").arg(Major).arg(Minor);
}
