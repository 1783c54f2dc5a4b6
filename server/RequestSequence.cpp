/*
 * Keeps one counter row per company in step with the numbers its requests hold. Both functions
 * that touch a counter create its row first and then only raise it, so a number once reached does
 * not come round again. EnsureRequestSequences opens its own transaction, because it creates and
 * fills the table.
 */
#include "server/RequestSequence.h"

#include "platform/rtl/Exceptions.h"
#include "server/Database.h"
#include "server/EngineErrors.h"
#include "server/WriteTransaction.h"


namespace znmresce {

namespace {

const QString kTable = QStringLiteral("REQUEST_SEQUENCE");

const QString kAssign = QStringLiteral("No se pudo asignar el secuencial");

QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    // PostgreSQL prepares no DDL: a statement without values runs as it is.
    if (values.isEmpty())
        return ExecOrThrow(db, sql, kAssign);
    QSqlQuery query = PrepareOrThrow(db, sql, kAssign);
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    ExecOrThrow(query, kAssign);
    return query;
}

void ensureCounterRow(QSqlDatabase& db, const QVariant& company)
{
    run(db, QStringLiteral("INSERT INTO REQUEST_SEQUENCE (COD_EMPR, LAST_RMT_COCE) VALUES (?, 0)"
                           " ON CONFLICT (COD_EMPR) DO NOTHING"),
        {company});
}

// The last condition makes this a maximum: passing 5 while the counter stands at 9 matches no row
// and changes nothing.
void raiseCounterTo(QSqlDatabase& db, const QVariant& company, int sequence)
{
    run(db, QStringLiteral("UPDATE REQUEST_SEQUENCE SET LAST_RMT_COCE = ? WHERE COD_EMPR = ? AND LAST_RMT_COCE < ?"),
        {sequence, company, sequence});
}

} // namespace

int TakeNextSequence(QSqlDatabase& db, const QVariant& company)
{
    // The row has to exist first: an UPDATE that matches no row succeeds silently, and the SELECT
    // below would find nothing.
    ensureCounterRow(db, company);
    run(db, QStringLiteral("UPDATE REQUEST_SEQUENCE SET LAST_RMT_COCE = LAST_RMT_COCE + 1 WHERE COD_EMPR = ?"),
        {company});
    QSqlQuery current = run(db, QStringLiteral(
        "SELECT s.LAST_RMT_COCE, (SELECT MAX(r.RMT_COCE) FROM NM_RESCE r WHERE r.COD_EMPR = s.COD_EMPR)"
        " FROM REQUEST_SEQUENCE s WHERE s.COD_EMPR = ?"), {company});
    if (!current.next())
        throw EDatabaseError(QStringLiteral("No se pudo asignar el secuencial de la empresa %1").arg(company.toString()));
    // With the counter raised from 7 to 8 and a stored maximum of 12, this gives max(8, 13) = 13.
    // Without requests MAX is NULL, read as 0, so a new company starts at 1.
    const int next = qMax(current.value(0).toInt(), current.value(1).toInt() + 1);
    raiseCounterTo(db, company, next);
    return next;
}

void NoteSequenceHeld(QSqlDatabase& db, const QVariant& company, const QVariant& sequence)
{
    ensureCounterRow(db, company);
    raiseCounterTo(db, company, sequence.toInt());
}

void SeedRequestSequences(QSqlDatabase& db)
{
    run(db, QStringLiteral("INSERT INTO REQUEST_SEQUENCE (COD_EMPR, LAST_RMT_COCE)"
                           " SELECT COD_EMPR, MAX(RMT_COCE) FROM NM_RESCE GROUP BY COD_EMPR"
                           " ON CONFLICT (COD_EMPR) DO NOTHING"));
}

void EnsureRequestSequences(ISqlBackend& backend)
{
    QSqlDatabase& db = backend.writer();
    // Names are compared without case because PostgreSQL folds unquoted names to lower case.
    for (const QString& table : db.tables())
        if (table.compare(kTable, Qt::CaseInsensitive) == 0)
            return;
    const QString prefix = QStringLiteral("CREATE TABLE ") + kTable;
    // Creation and seeding share one transaction: the check above looks only for the table, so one
    // committed without its seed would not be seeded here later.
    WriteTransaction transaction(backend, QStringLiteral("No se pudo actualizar la base de datos"));
    for (const QString& statement : SchemaStatements())
        if (statement.startsWith(prefix, Qt::CaseInsensitive))
            run(db, statement);
    SeedRequestSequences(db);
    transaction.commit();
}

} // namespace znmresce
