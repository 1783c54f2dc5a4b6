/*
 * Builds the server's tables on a PostgreSQL database and opens them to the role that client SQL
 * runs as. CreatePostgresSchema sends the check, the schema statements, the role and the grants
 * over one connection of its own between BEGIN and COMMIT, so a throw at any of these steps ends
 * in the same ROLLBACK. The order matters: a GRANT names a table and the role, and both must exist
 * by then.
 */
#include "server/PostgresSchema.h"

#include "platform/rtl/Exceptions.h"
#include "server/ClientSqlRules.h"
#include "server/PostgresConnection.h"
#include "server/Schema.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

namespace znmresce {

namespace {

void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw EDatabaseError(QStringLiteral("Error en la base de datos: %1").arg(query.lastError().text()));
}

// ALTER ROLE takes no bound parameters, so the password has to stand in the statement as a
// literal; the driver escapes it for this connection.
QString quotedText(QSqlDatabase& db, const QString& text)
{
    QSqlField field(QStringLiteral("value"), QMetaType(QMetaType::QString));
    field.setValue(text);
    return db.driver()->formatValue(field);
}

// Creating a role that another session creates at the same moment is no error.
void ensureReaderRole(QSqlDatabase& db)
{
    const QString role = QString::fromLatin1(kPostgresReaderRole);
    // The exception block undoes just the failed CREATE ROLE. Raised outside such a block, the
    // error would abort the whole transaction and the grants after it would be refused.
    exec(db, QStringLiteral("DO $$ BEGIN CREATE ROLE %1 LOGIN;"
                            " EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$")
                 .arg(role));
    const QString password = PostgresReaderPassword();
    if (!password.isEmpty())
        exec(db, QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(role, quotedText(db, password)));
}

void grantReads(QSqlDatabase& db)
{
    const QString role = QString::fromLatin1(kPostgresReaderRole);
    for (const SchemaTable& table : SchemaTables()) {
        QStringList readable;
        for (const QString& column : table.columns)
            if (!IsHiddenColumn(table.name, column))
                readable.append(column);
        // A table without hidden columns gets a table-wide grant. Otherwise the grant names the
        // readable columns, and PostgreSQL then refuses the role a SELECT * on that table.
        if (readable.size() == table.columns.size())
            exec(db, QStringLiteral("GRANT SELECT ON %1 TO %2").arg(table.name, role));
        else
            exec(db, QStringLiteral("GRANT SELECT (%1) ON %2 TO %3")
                         .arg(readable.join(QStringLiteral(", ")), table.name, role));
    }
}

} // namespace

QString PostgresReaderPassword() { return qEnvironmentVariable("ZELVAR_PG_READER_PASSWORD"); }

bool PostgresHasSchema(QSqlDatabase& db)
{
    QSqlQuery query(db);
    // to_regclass answers NULL for a missing table instead of raising an error, so this test can
    // run inside an open transaction without aborting it.
    if (!query.exec(QStringLiteral("SELECT to_regclass('nm_resce') IS NOT NULL")) || !query.next())
        throw EDatabaseError(QStringLiteral("Error en la base de datos: %1").arg(query.lastError().text()));
    return query.value(0).toBool();
}

void CreatePostgresSchema(const QString& uri)
{
    SqlConnection connection = OpenPostgres(uri);
    QSqlDatabase& db = connection.db();
    exec(db, QStringLiteral("BEGIN"));
    try {
        if (PostgresHasSchema(db))
            throw Exception(QStringLiteral("La base de datos ya tiene el esquema del servidor; no se cambió nada."));
        for (const QString& statement : SchemaStatements(SqlDialect::Postgres))
            exec(db, statement);
        ensureReaderRole(db);
        grantReads(db);
        exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        // The result is ignored so that the caller gets the first error, not one from the
        // rollback.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

} // namespace znmresce
