#pragma once

// Opening SQLite files through Qt SQL, and the engine handle behind a
// connection.

#include "server/SqlConnection.h"

#include <QString>

struct sqlite3;

namespace znmresce {

enum class SqliteOpen { ReadWrite, ReadOnly, Create };

// Opens the file with a busy timeout; read-write connections switch the file
// to WAL mode. Only SqliteOpen::Create may bring a new file into being; the
// other modes throw EDatabaseError when the file is missing.
SqlConnection OpenSqliteFile(const QString& path, SqliteOpen mode);

// The sqlite3 handle of an open QSQLITE connection.
sqlite3* SqliteHandle(const QSqlDatabase& db);

} // namespace znmresce
