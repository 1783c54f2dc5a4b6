#pragma once

// Statements that test fixtures run directly on a database.

#include "platform/rtl/Exceptions.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

namespace zelvartest {

inline QSqlQuery RunStatement(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db);
    if (values.isEmpty()) {  // PostgreSQL prepares no DDL
        if (!query.exec(sql))
            throw Exception(QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
        return query;
    }
    bool ok = query.prepare(sql);
    for (int i = 0; ok && i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!ok || !query.exec())
        throw Exception(QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
    return query;
}

// Runs one statement with positional values; an error throws with the database's message.
inline void ExecSql(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    RunStatement(db, sql, values);
}

// The first row a query answers, or an empty list.
inline QVariantList FirstRow(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery query = RunStatement(db, sql, values);
    QVariantList row;
    if (query.next())
        for (int i = 0; i < query.record().count(); ++i)
            row.append(query.value(i));
    return row;
}

} // namespace zelvartest
