/*
 * Translates between libpq URI text and a PostgresTarget. ParsePostgresUri cuts off the scheme,
 * then the query at the first "?", then the database at the first "/", and leaves the rest to
 * parseAuthority. parseQuery runs last, so a parameter such as host or port overrides what the
 * authority or path gave. User, database and parameters are percent-decoded after the cuts, so an
 * encoded separator stays part of its value. ToPostgresUri puts the pieces together again.
 */
#include "server/PostgresUri.h"

#include "platform/rtl/Exceptions.h"

#include <QUrl>

namespace znmresce {

namespace {

const QString kSchemes[] = {QStringLiteral("postgresql://"), QStringLiteral("postgres://")};

[[noreturn]] void refuse(const QString& why)
{
    throw EDatabaseError(QStringLiteral("URI de PostgreSQL no válida: %1").arg(why));
}

// This is percent decoding, not form decoding: a "+" stays a plus sign.
QString decoded(const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); }

QString encoded(const QString& part, const QByteArray& keep = {})
{
    return QString::fromUtf8(QUrl::toPercentEncoding(part, keep));
}

// Accepts 1 to 65535. Empty text fails the conversion, so a host followed by a bare colon is
// refused.
int parsePort(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        refuse(QStringLiteral("el puerto «%1» no es un número de puerto").arg(text));
    return port;
}

void parseAuthority(const QString& authority, PostgresTarget& target)
{
    QString hostPart = authority;
    // The last "@" separates, so one left unencoded in the user name still works: "ana@corp@db1"
    // gives user "ana@corp" and host "db1".
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString userInfo = authority.left(at);
        // Tested before decoding: a raw colon would start a password, while a user name holding
        // one can still be written with %3A.
        if (userInfo.contains(QLatin1Char(':')))
            refuse(QStringLiteral("la contraseña no va en la URI; use PGPASSWORD, PGPASSFILE o ~/.pgpass"));
        target.user = decoded(userInfo);
        hostPart = authority.mid(at + 1);
    }
    if (hostPart.contains(QLatin1Char(',')))
        refuse(QStringLiteral("se admite un solo servidor"));
    qsizetype colon = hostPart.lastIndexOf(QLatin1Char(':'));
    // A bracketed IPv6 address has colons of its own, so the port's colon is looked for after the
    // "]". In "[::1]:5433" the bracket closes at index 4, the host is "::1" and the colon at 5
    // starts the port; "[::1]" alone finds none and keeps the default port.
    if (hostPart.startsWith(QLatin1Char('['))) {
        const qsizetype close = hostPart.indexOf(QLatin1Char(']'));
        if (close < 0)
            refuse(QStringLiteral("falta «]» en la dirección"));
        target.host = hostPart.mid(1, close - 1);
        colon = hostPart.indexOf(QLatin1Char(':'), close);
    } else {
        target.host = decoded(colon >= 0 ? hostPart.left(colon) : hostPart);
    }
    if (colon >= 0)
        target.port = parsePort(hostPart.mid(colon + 1));
}

void parseQuery(const QString& query, PostgresTarget& target)
{
    for (const QString& pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // The first "=" splits, so a value may contain more of them. A pair without "=" or without
        // a name is refused, while "user=" passes with an empty value.
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0)
            refuse(QStringLiteral("el parámetro «%1» no tiene valor").arg(pair));
        const QString key = decoded(pair.left(equals));
        const QString value = decoded(pair.mid(equals + 1));
        if (key == QLatin1String("password"))
            refuse(QStringLiteral("la contraseña no va en la URI; use PGPASSWORD, PGPASSFILE o ~/.pgpass"));
        // Names are matched with their case. When one of these four repeats, the last value wins;
        // other parameters are kept in order, repeats included.
        if (key == QLatin1String("host"))
            target.host = value;
        else if (key == QLatin1String("port"))
            target.port = parsePort(value);
        else if (key == QLatin1String("dbname"))
            target.database = value;
        else if (key == QLatin1String("user"))
            target.user = value;
        else
            target.options.append({key, value});
    }
}

} // namespace

bool IsPostgresUri(const QString& location)
{
    for (const QString& scheme : kSchemes)
        if (location.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    return false;
}

PostgresTarget ParsePostgresUri(const QString& uri)
{
    QString rest;
    // No break is needed: the two schemes differ at the ninth character, so at most one matches.
    for (const QString& scheme : kSchemes)
        if (uri.startsWith(scheme, Qt::CaseInsensitive))
            rest = uri.mid(scheme.size());
    if (!IsPostgresUri(uri))
        refuse(QStringLiteral("debe empezar por postgresql:// o postgres://"));
    PostgresTarget target;
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    const QString query = question >= 0 ? rest.mid(question + 1) : QString();
    rest = question >= 0 ? rest.left(question) : rest;
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    parseAuthority(slash >= 0 ? rest.left(slash) : rest, target);
    if (slash >= 0)
        target.database = decoded(rest.mid(slash + 1));
    parseQuery(query, target);
    return target;
}

QString ToPostgresUri(const PostgresTarget& target)
{
    QString uri = QStringLiteral("postgresql://");
    if (!target.user.isEmpty())
        uri += encoded(target.user) + QLatin1Char('@');
    const bool socketDirectory = target.host.startsWith(QLatin1Char('/'));
    if (!socketDirectory)
        uri += target.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + target.host + QLatin1Char(']')
                                                      : encoded(target.host);
    if (target.port > 0)
        uri += QLatin1Char(':') + QString::number(target.port);
    uri += QLatin1Char('/') + encoded(target.database);
    QStringList query;
    if (socketDirectory)
        query.append(QStringLiteral("host=") + encoded(target.host, "/"));
    for (const auto& [key, value] : target.options)
        query.append(encoded(key) + QLatin1Char('=') + encoded(value));
    if (!query.isEmpty())
        uri += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return uri;
}

} // namespace znmresce
