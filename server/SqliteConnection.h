#pragma once

// Opening SQLite files through Qt SQL, and the engine handle behind a
// connection.

#include "server/SqlBackend.h"
#include "server/SqlConnection.h"

#include <QString>

struct sqlite3;

namespace znmresce {

enum class SqliteOpen { ReadWrite, ReadOnly, Create };

// Opens the file with a busy timeout and SQL's upper() folding every Unicode
// letter (not only a to z). Only SqliteOpen::Create may bring a
// new file into being, and switches it to WAL mode. The other modes write
// nothing: they throw EDatabaseError when the file is missing or is not a
// database of this server (not SQLite, or without the server's tables).
SqlConnection OpenSqliteFile(const QString& path, SqliteOpen mode,
                             std::chrono::milliseconds busyTimeout = SqliteSettings().busyTimeout);

// Switches the file of a read-write connection to WAL mode, so that readers
// and the writer do not block one another.
void UseWriteAheadLog(QSqlDatabase& db);

// The sqlite3 handle of an open QSQLITE connection.
sqlite3* SqliteHandle(const QSqlDatabase& db);

} // namespace znmresce
