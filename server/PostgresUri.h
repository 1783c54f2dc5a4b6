#pragma once

// libpq connection URIs ("postgresql://…" or "postgres://…") naming a
// PostgreSQL database. A password inside the URI is refused: it would travel
// on command lines and in settings; libpq finds it in PGPASSWORD, PGPASSFILE
// or ~/.pgpass instead.

#include <QList>
#include <QPair>
#include <QString>

namespace znmresce {

struct PostgresTarget {
    QString host;      // a name, an address or a socket directory; empty: libpq's default
    int port = -1;     // -1: libpq's default
    QString database;  // empty: libpq's default
    QString user;      // empty: libpq's default
    QList<QPair<QString, QString>> options;  // the URI's other parameters, in order
};

// True when the text is a libpq URI; anything else names an SQLite file.
bool IsPostgresUri(const QString& location);

// Throws EDatabaseError when the URI is malformed or carries a password.
PostgresTarget ParsePostgresUri(const QString& uri);

// The URI of the target, percent-encoded where needed.
QString ToPostgresUri(const PostgresTarget& target);

} // namespace znmresce
