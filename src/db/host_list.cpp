/*
 * Turns a comma-separated host setting into server addresses. Each trimmed entry is checked for
 * emptiness and blanks, then split into host and optional port by its brackets or its single
 * colon. An entry that names no port gets the default port. Failures throw AppError with a message
 * naming the entry's position or text. normalized() only validates through parse() and rejoins the
 * trimmed text.
 */
#include "db/host_list.h"

#include "core/app_error.h"

#include <QRegularExpression>
#include <optional>

namespace {

QStringList entriesOf(const QString &setting) {
    QStringList entries = setting.split(QLatin1Char(','));
    for (QString &entry : entries)
        entry = entry.trimmed();
    return entries;
}

std::optional<int> portOf(const QString &text) {
    // Allowing at most five digits keeps signs, blanks and overflowing strings out of toInt(). The
    // range check then refuses 0 and 65536 to 99999.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int port = text.toInt();
    return port >= 1 && port <= 65535 ? std::optional(port) : std::nullopt;
}

// `entry` is trimmed; `position` counts from 1 among `count` entries.
HostAddress addressOf(const QString &entry, qsizetype position, qsizetype count, int defaultPort) {
    // A lone empty entry is allowed, so a blank setting becomes one host "" with the default port.
    if (entry.isEmpty() && count > 1)
        throw AppError(QStringLiteral("El host %1 de la lista está vacío.").arg(position));
    static const QRegularExpression blank(QStringLiteral("\\s"));
    if (entry.contains(blank))
        throw AppError(count == 1 ? QStringLiteral("El host no puede contener espacios.")
                                  : QStringLiteral("El host %1 de la lista no puede contener "
                                                   "espacios.")
                                        .arg(position));
    const auto malformed = [&entry] {
        return AppError(QStringLiteral("La dirección %1 no es válida.").arg(entry));
    };

    HostAddress address{entry, defaultPort};
    std::optional<QString> portText;
    if (entry.startsWith(QLatin1Char('['))) {
        const qsizetype close = entry.indexOf(QLatin1Char(']'));
        const QString rest = close < 0 ? QString() : entry.mid(close + 1);
        // close < 2 rejects "[]" and a missing "]". After "]" only nothing or ":port" may follow,
        // so "[::1]:3307" gives host ::1 and port 3307, while "[::1]x" is malformed.
        if (close < 2 || !(rest.isEmpty() || rest.startsWith(QLatin1Char(':'))))
            throw malformed();
        address.host = entry.mid(1, close - 1);
        if (!rest.isEmpty())
            portText = rest.mid(1);
    } else if (entry.count(QLatin1Char(':')) == 1) {
        // More colons without brackets are an IPv6 literal without a port.
        const qsizetype colon = entry.indexOf(QLatin1Char(':'));
        // ":3306" has no host before its colon and is rejected. "db:" passes here, but its empty
        // port then fails portOf().
        if (colon == 0)
            throw malformed();
        address.host = entry.left(colon);
        portText = entry.mid(colon + 1);
    }
    if (portText) {
        const std::optional<int> port = portOf(*portText);
        if (!port)
            throw AppError(QStringLiteral("El puerto de %1 no es válido.").arg(entry));
        address.port = *port;
    }
    return address;
}

} // namespace

QString HostAddress::toString() const {
    // A host containing a colon is an IPv6 literal and gets its brackets back: {"::1", 3306} gives
    // "[::1]:3306", which parse() reads again.
    const QString shown =
        host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shown + QLatin1Char(':') + QString::number(port);
}

namespace hostlist {

QList<HostAddress> parse(const QString &setting, int defaultPort) {
    const QStringList entries = entriesOf(setting);
    QList<HostAddress> addresses;
    for (qsizetype i = 0; i < entries.size(); ++i)
        addresses << addressOf(entries[i], i + 1, entries.size(), defaultPort);
    return addresses;
}

QString normalized(const QString &setting) {
    // The result is discarded because the call is there only to throw for an invalid setting; the
    // default port has no effect on whether a setting is valid.
    parse(setting, 3306);
    return entriesOf(setting).join(QStringLiteral(", "));
}

} // namespace hostlist
