#pragma once

// Databases of the server, for the tool and for test fixtures. A location is
// a libpq URI ("postgresql://…", "postgres://…") naming a PostgreSQL
// database, or else the path of an SQLite file.

#include "server/Schema.h"
#include "server/SqlConnection.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace znmresce {

// Creates the schema: a new SQLite file (throws EDatabaseError when the file
// already exists or cannot be made) or the schema and its reader role in an
// existing PostgreSQL database (throws Exception, changing nothing, when it
// already has the schema).
void CreateDatabase(const QString& location);

// Runs `work` on an existing database in one write transaction, rolled back
// when `work` throws.
void WriteInOneTransaction(const QString& location, const std::function<void(QSqlDatabase&)>& work);

// Replaces a user's password; throws Exception when the user does not exist.
void SetUserPassword(const QString& location, const QString& userCode, const QString& password);

// A read-write connection on an existing database.
SqlConnection OpenDatabase(const QString& location);

} // namespace znmresce
