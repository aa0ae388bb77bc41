/*
 * Turns a probe's collected bytes into a verdict; only an exact match counts, so extra bytes spoil
 * it.
 */
#include "link/SearchProbe.h"

QString JudgeReply(const QByteArray& received, const SearchProbe& probe) {
    if (received == probe.reply)
        return QStringLiteral("found");
    if (received.isEmpty())
        return QStringLiteral("no answer");
    return QStringLiteral("answered %1, not the printer ID").arg(QString::fromLatin1(received.toHex(' ').toUpper()));
}
