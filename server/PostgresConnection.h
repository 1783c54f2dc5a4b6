#pragma once

// Opening PostgreSQL databases through Qt's QPSQL driver, and the libpq
// handle behind a connection.

#include "server/PostgresUri.h"
#include "server/SqlConnection.h"

typedef struct pg_conn PGconn;

namespace znmresce {

// Opens a connection to the URI's database, as `role` when one is given (its
// password then comes from `password` or libpq's own files), else as the
// URI's user with libpq's own password settings. Sessions use ISO dates.
// Throws EDatabaseError with a Spanish message when the server is down or
// refuses the role.
SqlConnection OpenPostgres(const QString& uri, const QString& role = {}, const QString& password = {});

// The libpq handle of an open QPSQL connection.
PGconn* PostgresHandle(const QSqlDatabase& db);

} // namespace znmresce
