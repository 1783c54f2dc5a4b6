#pragma once

// The server's schema on a PostgreSQL database, and the role the client's
// SQL runs as: it logs in, holds SELECT on the schema's tables and nothing
// on their secret columns.

#include <QSqlDatabase>
#include <QString>

namespace znmresce {

inline constexpr const char* kPostgresReaderRole = "znmresce_consulta";

// The reader role's password, when the setting ZELVAR_PG_READER_PASSWORD
// gives one; empty: libpq's own password files.
QString PostgresReaderPassword();

bool PostgresHasSchema(QSqlDatabase& db);

// Creates the schema, the reader role (when the cluster lacks it) and its
// grants in one transaction. Throws Exception, changing nothing, when the
// database already has the schema.
void CreatePostgresSchema(const QString& uri);

} // namespace znmresce
