/*
 * Turns the embedded schema text into statements to execute and into a list of tables with their
 * columns. The text is read and split once; the PostgreSQL statements and the table list are both
 * derived from that SQLite form.
 */
#include "server/Schema.h"

#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QRegularExpression>

namespace znmresce {

namespace {

QStringList sqliteStatements()
{
    QFile file(QStringLiteral(":/znmresce/sql/schema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("No se encuentra el esquema de la base de datos"));
    QString text = QString::fromUtf8(file.readAll());
    // Comments go before the split, since a semicolon inside one would cut a statement in two.
    // Neither step knows about quotes, so the schema must keep double hyphens and semicolons out
    // of its literals.
    text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
    QStringList statements;
    for (const QString& part : text.split(QLatin1Char(';')))
        if (!part.trimmed().isEmpty())
            statements.append(part.trimmed());
    return statements;
}

} // namespace

QStringList SchemaStatements(SqlDialect dialect)
{
    // If reading throws, the static stays uninitialized and the next call tries again.
    static const QStringList sqlite = sqliteStatements();
    if (dialect == SqlDialect::Sqlite)
        return sqlite;
    static const QRegularExpression blob(QStringLiteral("\\bBLOB\\b"));
    static const QRegularExpression timestamp(QStringLiteral("\\bTIMESTAMP\\b"));
    QStringList postgres;
    // The loop copies each statement because replace() edits in place and the cached list must
    // keep the SQLite types.
    for (QString statement : sqlite)
        postgres.append(statement.replace(blob, QStringLiteral("BYTEA"))
                            .replace(timestamp, QStringLiteral("TIMESTAMP(3)")));
    return postgres;
}

QList<SchemaTable> SchemaTables()
{
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\w+)\\s*\\((.*)\\)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression column(QStringLiteral("^\\s*(\\w+)\\s+\\w"));
    QList<SchemaTable> tables;
    for (const QString& statement : SchemaStatements()) {
        const QRegularExpressionMatch m = table.match(statement);
        if (!m.hasMatch())
            continue;
        SchemaTable entry{m.captured(1), {}};
        // Relies on one column per line: "COD_EMPR INTEGER NOT NULL," yields COD_EMPR, while a
        // "PRIMARY KEY (...)" line matches the pattern and is dropped by name.
        for (const QString& line : m.captured(2).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch c = column.match(line);
            if (c.hasMatch() && c.captured(1).compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) != 0)
                entry.columns.append(c.captured(1));
        }
        tables.append(entry);
    }
    return tables;
}

} // namespace znmresce
