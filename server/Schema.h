#pragma once

// The server's schema, written once (sql/schema.sql) for both engines: the
// few types PostgreSQL has a better fit for are mapped when the statements
// are read.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace znmresce {

enum class SqlDialect { Sqlite, Postgres };

// The statements of the schema in the engine's types, in order. On
// PostgreSQL BLOB becomes BYTEA and TIMESTAMP TIMESTAMP(3) (milliseconds, as
// the stored text form on SQLite).
QStringList SchemaStatements(SqlDialect dialect = SqlDialect::Sqlite);

struct SchemaTable {
    QString name;
    QStringList columns;  // as declared, in order
};

// The tables of the schema with their columns.
QList<SchemaTable> SchemaTables();

} // namespace znmresce
