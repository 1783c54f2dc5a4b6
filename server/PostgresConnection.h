#pragma once

// Opening PostgreSQL databases through Qt's QPSQL driver, and the libpq
// handle behind a connection.

#include "server/PostgresUri.h"
#include "server/SqlConnection.h"

#include <memory>

typedef struct pg_conn PGconn;

namespace znmresce {

// Opens a connection to the URI's database, as `role` when one is given (its
// password then comes from `password` or libpq's own files), else as the
// URI's user with libpq's own password settings. Sessions use ISO dates.
// Throws EDatabaseError with a Spanish message when the server is down or
// refuses the role.
SqlConnection OpenPostgres(const QString& uri, const QString& role = {}, const QString& password = {});

// Closes a connection OpenPostgres opened and opens it again with the same
// settings; throws as OpenPostgres does.
void ReopenPostgres(QSqlDatabase& db);

// Whether the connection is known to be gone: a call failed on it, or, while
// it is idle, the server has already ended it (read without waiting).
bool PostgresConnectionLost(const QSqlDatabase& db);

// The libpq handle of a connection its owner may reopen: empty once the
// connection it named is gone.
using PostgresLink = std::shared_ptr<PGconn*>;

// The libpq handle of an open QPSQL connection.
PGconn* PostgresHandle(const QSqlDatabase& db);

} // namespace znmresce
