/*
 * Turns the text of a network search into a list of addresses to connect to, or into an error text
 * with an empty list. Text with a slash or dash past its first character and at most one colon is
 * expanded as an IPv4 range. Other text is split into host and port, tried as a literal address
 * and then, if allowed, looked up by name. Failures return before a target is appended.
 */
#include "link/LanSweep.h"

#include <QHostInfo>

namespace {

// The digit test refuses a sign or a leading blank, which toInt accepts: "+9100" is no port. It
// follows the ok test, so at(0) is not reached on empty text.
std::optional<quint16> portOf(const QString& text) {
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port >= 1 && port <= 65535 && text.at(0).isDigit() ? std::optional<quint16>(quint16(port))
                                                                    : std::nullopt;
}

} // namespace

QString LanTarget::text() const {
    const QString host = address.toString();
    return (address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + host + QLatin1Char(']') : host) +
           QLatin1Char(':') + QString::number(port);
}

LanTargets ParseLanTargets(const QString& text, bool lookUpNames) {
    LanTargets result;
    const QString target = text.trimmed();
    const QString usage =
        QStringLiteral("a network search takes ADDRESS/PREFIX, ADDRESS-LAST, HOST or HOST:PORT, not ");
    // A range of IPv4 addresses: a.b.c.d/n or a.b.c.d-e.
    const qsizetype slash = target.indexOf(QLatin1Char('/'));
    const qsizetype dash = target.indexOf(QLatin1Char('-'));
    if ((slash > 0 || dash > 0) && target.count(QLatin1Char(':')) <= 1) {
        // ADDRESS/PREFIX or ADDRESS-LAST, then an optional :PORT for every address of the range.
        quint16 port = 9100;
        QString range = target;
        if (target.contains(QLatin1Char(':'))) {
            const std::optional<quint16> given = portOf(target.section(QLatin1Char(':'), 1));
            if (!given) {
                result.error = usage + target;
                return result;
            }
            port = *given;
            range = target.section(QLatin1Char(':'), 0, 0);
        }
        QHostAddress first;
        quint32 from = 0;
        quint32 to = 0;
        const QString base = range.left(slash > 0 ? slash : dash);
        bool ok = first.setAddress(base) && first.protocol() == QAbstractSocket::IPv4Protocol;
        if (ok && slash > 0) {
            const int prefix = range.mid(slash + 1).toInt(&ok);
            ok = ok && prefix >= 0 && prefix <= 32;
            const quint32 mask = !ok || prefix == 0 ? 0 : ~quint32(0) << (32 - prefix);
            from = first.toIPv4Address() & mask;
            to = from | ~mask;
            // The network's own address and its broadcast address are no printer's.
            if (ok && prefix < 31) {
                ++from;
                --to;
            }
        } else if (ok) {
            const int last = range.mid(dash + 1).toInt(&ok);
            from = first.toIPv4Address();
            to = (from & 0xFFFFFF00U) | quint32(last);
            ok = ok && last >= 0 && last <= 255 && to >= from;
        }
        if (!ok) {
            result.error = usage + target;
            return result;
        }
        // Tested before the list is built: a /20 holds 4094 addresses and passes, a /19 holds 8190
        // and is refused.
        if (quint64(to) - from + 1 > quint64(MaxLanTargets)) {
            result.error = QStringLiteral("%1 holds more than %2 addresses").arg(target).arg(MaxLanTargets);
            return result;
        }
        for (quint64 a = from; a <= to; ++a)
            result.targets.append({QHostAddress(quint32(a)), port, false});
        return result;
    }
    // HOST, HOST:PORT, [IPv6]:PORT or a bare IPv6 address.
    QString host = target;
    quint16 port = 9100;
    QHostAddress literal;
    if (target.startsWith(QLatin1Char('['))) {
        const qsizetype end = target.indexOf(QLatin1Char(']'));
        host = target.mid(1, end - 1);
        const QString rest = target.mid(end + 1);
        // "[::1]" alone keeps port 9100; whatever follows the bracket must be a colon and a valid
        // port.
        const std::optional<quint16> given = rest.startsWith(QLatin1Char(':')) ? portOf(rest.mid(1)) : std::nullopt;
        if (end < 0 || (!rest.isEmpty() && !given)) {
            result.error = usage + target;
            return result;
        }
        port = given.value_or(9100);
    } else if (target.count(QLatin1Char(':')) == 1) {
        host = target.section(QLatin1Char(':'), 0, 0);
        const std::optional<quint16> given = portOf(target.section(QLatin1Char(':'), 1));
        if (!given) {
            result.error = usage + target;
            return result;
        }
        port = *given;
    }
    if (host.isEmpty() || host.contains(QLatin1Char(' '))) {
        result.error = usage + target;
        return result;
    }
    if (literal.setAddress(host)) {
        result.targets.append({literal, port, true});
        return result;
    }
    if (!lookUpNames) {
        result.error = QStringLiteral("%1: not an address").arg(host);
        return result;
    }
    // Blocks until the look-up ends; a name with several addresses yields one target, the first.
    const QHostInfo info = QHostInfo::fromName(host);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        result.error = QStringLiteral("%1: host not found").arg(host);
        return result;
    }
    result.targets.append({info.addresses().first(), port, true});
    return result;
}
