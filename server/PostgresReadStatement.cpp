/*
 * Prepares one read query on a libpq connection, describes its columns and runs it as often as
 * asked. The constructor numbers the named parameters, has the server prepare the text, then fills
 * in types, table origins, key and hidden marks and column spellings, which each run reuses. A
 * guarded run wraps the query in a read-only transaction with a time limit; an unguarded one
 * executes it directly. Both decode libpq's text results into the same row set. The shared link is
 * emptied when its owner reopens the connection, and is looked at before the raw handle is used
 * again.
 */
#include "server/PostgresReadStatement.h"

#include "platform/rtl/Exceptions.h"
#include "server/ClientSqlRules.h"
#include "server/ColumnTypes.h"
#include "server/DateText.h"
#include "server/PostgresPlaceholders.h"
#include "server/UnreadableValues.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace znmresce {

namespace {

const QString kOnlyOneRead =
    QStringLiteral("Consulta no permitida: solo se admite una única consulta de lectura (SELECT).");

// PostgreSQL's fixed numbers for its built-in types, the same in every database, so they need no
// lookup.
enum TypeOid : unsigned {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
    kBpchar = 1042, kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700,
};
const QString kConnectionGone = QStringLiteral("Se perdió la conexión con la base de datos.");
// The type modifier of char(n) and varchar(n) is n plus these 4 bytes.
constexpr int kVarHeader = 4;

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString engineText(const char* text) { return QString::fromUtf8(text).trimmed(); }

QString sqlState(const PGresult* result)
{
    return QString::fromLatin1(PQresultErrorField(result, PG_DIAG_SQLSTATE));
}

// Picks the message by SQLSTATE: 57014 is a cancelled statement, treated as the time limit running
// out; 25006 is a write tried in a read-only transaction; 42501 is a missing privilege. Anything
// else carries the server's own text.
QString refusalOf(const PGresult* result, int timeoutMs)
{
    const QString state = sqlState(result);
    if (state == QLatin1String("57014"))
        ThrowReadTimeLimit(std::chrono::milliseconds(timeoutMs));
    if (state == QLatin1String("25006"))
        return kOnlyOneRead;
    if (state == QLatin1String("42501"))
        return QStringLiteral("Consulta no permitida: no tiene permiso sobre esos datos (%1).")
            .arg(engineText(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY)));
    return QStringLiteral("Error en la consulta: %1").arg(engineText(PQresultErrorMessage(result)));
}

QByteArray nextStatementName()
{
    // A connection refuses to prepare a name already in use, so names are never reused while the
    // counter runs; it is atomic because statements may be made on several threads.
    static std::atomic<unsigned> counter{0};
    return "znmresce_read_" + QByteArray::number(++counter);
}

zdb::ColumnDef columnOf(const QString& name, unsigned oid, int modifier)
{
    // Types not listed below, text among them, stay String. char(10) arrives with modifier 14 and
    // gets size 10. Without a declared length the modifier is -1, which qMax turns into 1 for char
    // and 0 for varchar.
    zdb::ColumnDef column{name, zdb::FieldType::String};
    switch (oid) {
    case kInt2: column.type = zdb::FieldType::SmallInt; break;
    case kBool:
    case kInt4:
    case kInt8: column.type = zdb::FieldType::Integer; break;
    case kFloat4:
    case kFloat8:
    case kNumeric: column.type = zdb::FieldType::Float; break;
    case kDate:
    case kTimestamp:
    case kTimestampTz: column.type = zdb::FieldType::DateTime; break;
    case kBytea: column.type = zdb::FieldType::Blob; break;
    case kBpchar:
        column.fixedChar = true;
        column.size = qMax(1, modifier - kVarHeader);
        break;
    case kVarchar: column.size = qMax(0, modifier - kVarHeader); break;
    default: break;
    }
    return column;
}

// A result column as the query text spells it (PostgreSQL folds unquoted
// names to lower case): the lower-case form when the text writes it so, else
// its first spelling in the text, else the schema's, else as answered.
QString spelledAsWritten(const QString& answered, const QString& sql, const QString& declared)
{
    // Folding yields lower case, so a name with capitals was quoted somewhere and is already
    // spelled as meant.
    if (answered != answered.toLower())
        return answered;
    // The lookarounds demand a whole word, so a column named code is not found inside code_2. For
    // "SELECT RMT_COCE" the answer rmt_coce takes the capitals of the text; for "SELECT *" the
    // text has no such word and the schema's spelling is used.
    const QString word = QStringLiteral("(?<![A-Za-z0-9_$])%1(?![A-Za-z0-9_$])").arg(QRegularExpression::escape(answered));
    if (QRegularExpression(word).match(sql).hasMatch())
        return answered;
    const QRegularExpressionMatch spelled =
        QRegularExpression(word, QRegularExpression::CaseInsensitiveOption).match(sql);
    if (spelled.hasMatch())
        return spelled.captured(0);
    return declared.isEmpty() ? answered : declared;
}

// PostgreSQL writes fractions of a second without trailing zeros, a zone
// offset after timestamptz values.
QDateTime readTimestamp(const char* text, int length)
{
    QString value = QString::fromLatin1(text, length);
    // The search starts at 19, the length of "2024-03-05 14:07:09"; from the start, the "-05" of a
    // plain date would pass for an offset. The offset is cut off, not applied, so the clock time
    // stays as the session shows it.
    const qsizetype zone = value.indexOf(QRegularExpression(QStringLiteral("[+-]\\d\\d(:\\d\\d)?$")), 19);
    if (zone > 0)
        value.truncate(zone);
    const qsizetype dot = value.indexOf(QLatin1Char('.'));
    // The fraction is brought to exactly three digits: .5 becomes .500 and .123456 becomes .123.
    if (dot > 0)
        value = value.left(dot + 1) + (value.mid(dot + 1) + QStringLiteral("000")).left(3);
    return FromDateText(value);
}

QByteArray parameterText(const QVariant& value)
{
    switch (value.typeId()) {
    // Both boolean and integer parameters accept 1 and 0 as text.
    case QMetaType::Bool: return value.toBool() ? "1" : "0";
    case QMetaType::Float:
    // 17 significant digits are enough for a double to come back unchanged.
    case QMetaType::Double: return QByteArray::number(value.toDouble(), 'g', 17);
    case QMetaType::QDateTime: return ToDateText(value.toDateTime()).toLatin1();
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate).toLatin1();
    default: return value.toString().toUtf8();
    }
}

} // namespace

PostgresReadStatement::PostgresReadStatement(PostgresLink link, const QString& sql,
                                             const PostgresReadSettings& settings)
    : link_(std::move(link)), connection_(*link_), name_(nextStatementName()), guarded_(settings.guarded),
      timeoutMs_(settings.timeoutMs)
{
    if (!connection_)
        throw EDatabaseError(kConnectionGone);
    const NumberedQuery numbered = NumberPlaceholders(sql);
    if (numbered.trailingText)
        throw EDatabaseError(kOnlyOneRead);
    parameterNames_ = numbered.names;
    // No parameter types are given, so the server infers each one from its place in the query.
    const Result prepared(PQprepare(connection_, name_.constData(), numbered.sql.toUtf8().constData(), 0, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        throw EDatabaseError(refusalOf(prepared.get(), timeoutMs_));
    // A constructor that throws gets no destructor call, so the statement already prepared on the
    // server has to be dropped here.
    try {
        describe();
        const QStringList tables = readCatalog();
        for (int i = 0; i < columns_.size(); ++i) {
            // The declared names are keyed in lower case as table.column, for example
            // nm_resce.rmt_coce. A column that comes from an expression has an empty table name.
            // The key must be built before the name is respelled.
            const QString key = tables.at(i) + QLatin1Char('.') + columns_.at(i).name;
            columns_[i].name = spelledAsWritten(columns_.at(i).name, sql, settings.declaredNames.value(key));
        }
    } catch (...) {
        PQclear(PQexec(connection_, ("DEALLOCATE " + name_).constData()));
        throw;
    }
}

PostgresReadStatement::~PostgresReadStatement()
{
    // Once the link is empty the handle has been closed and the server's copy of the statement
    // went with the session, so there is nothing to drop and connection_ must not be touched.
    if (*link_)
        PQclear(PQexec(connection_, ("DEALLOCATE " + name_).constData()));
}

void PostgresReadStatement::describe()
{
    const Result description(PQdescribePrepared(connection_, name_.constData()));
    if (PQresultStatus(description.get()) != PGRES_COMMAND_OK)
        throw EDatabaseError(refusalOf(description.get(), timeoutMs_));
    // A statement that returns no columns, such as a plain UPDATE, is no read.
    if (PQnfields(description.get()) == 0)
        throw EDatabaseError(kOnlyOneRead);
    // A $1 written directly in the text reaches the server as a parameter but has no entry among
    // the names, so the counts differ.
    if (PQnparams(description.get()) != parameterNames_.size())
        throw EDatabaseError(QStringLiteral("La consulta tiene un parámetro sin nombre."));
    for (int i = 0; i < PQnfields(description.get()); ++i) {
        const unsigned oid = PQftype(description.get(), i);
        columns_.append(columnOf(QString::fromUtf8(PQfname(description.get(), i)), oid, PQfmod(description.get(), i)));
        codecs_.append({oid, oid == kBpchar});
        // The three lists grow together and share the column index. A computed column has table 0.
        origins_.append({PQftable(description.get(), i), PQftablecol(description.get(), i)});
    }
}

// One catalog query for the NOT NULL marks and the table names of the
// columns read from tables.
QStringList PostgresReadStatement::readCatalog()
{
    QStringList tableNames(columns_.size());
    QStringList tables, numbers;
    for (const auto& [table, number] : origins_) {
        // Only ordinary table columns have marks to look up; PostgreSQL gives its system columns
        // negative numbers.
        if (table == 0 || number <= 0)
            continue;
        tables.append(QString::number(table));
        numbers.append(QString::number(number));
    }
    if (tables.isEmpty())
        return tableNames;
    // The two arrays run in parallel, for example {16401,16401} and {1,3}, and unnest pairs them
    // again into (table, column) rows.
    const QByteArray tableArray = "{" + tables.join(QLatin1Char(',')).toLatin1() + "}";
    const QByteArray numberArray = "{" + numbers.join(QLatin1Char(',')).toLatin1() + "}";
    const char* values[] = {tableArray.constData(), numberArray.constData()};
    const Result marks(PQexecParams(
        connection_,
        "SELECT a.attrelid, a.attnum, a.attnotnull, c.relname,"
        " EXISTS (SELECT 1 FROM pg_catalog.pg_index i WHERE i.indrelid = a.attrelid AND i.indisprimary"
        " AND a.attnum = ANY(i.indkey)) FROM pg_catalog.pg_attribute a"
        " JOIN pg_catalog.pg_class c ON c.oid = a.attrelid"
        " WHERE (a.attrelid, a.attnum) IN (SELECT * FROM unnest($1::oid[], $2::int2[]))",
        2, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(marks.get()) != PGRES_TUPLES_OK)
        throw EDatabaseError(refusalOf(marks.get(), timeoutMs_));
    for (int row = 0; row < PQntuples(marks.get()); ++row) {
        const QPair<unsigned, int> origin{QByteArray(PQgetvalue(marks.get(), row, 0)).toUInt(),
                                          QByteArray(PQgetvalue(marks.get(), row, 1)).toInt()};
        // The catalog answers once per table column, but a query may select the same column twice,
        // so the loop goes on after a match and marks each copy.
        for (int i = 0; i < origins_.size(); ++i) {
            if (origins_.at(i) != origin)
                continue;
            columns_[i].required = *PQgetvalue(marks.get(), row, 2) == 't';
            tableNames[i] = QString::fromUtf8(PQgetvalue(marks.get(), row, 3));
            codecs_[i].hidden = IsHiddenColumn(tableNames[i], columns_.at(i).name);
            if (*PQgetvalue(marks.get(), row, 4) == 't' && !keyColumns_.contains(i))
                keyColumns_.append(i);
        }
    }
    return tableNames;
}

QVariantList PostgresReadStatement::readRow(const PGresult* result, int row, QList<int>& unreadable) const
{
    unreadable.clear();
    QVariantList values;
    values.reserve(columns_.size());
    for (int i = 0; i < columns_.size(); ++i) {
        // A hidden column is answered as null before its value is looked at, so it appears in the
        // row set but its content does not.
        if (codecs_.at(i).hidden || PQgetisnull(result, row, i)) {
            values.append(QVariant());
            continue;
        }
        const char* text = PQgetvalue(result, row, i);
        const int length = PQgetlength(result, row, i);
        switch (columns_.at(i).type) {
        case zdb::FieldType::SmallInt:
        case zdb::FieldType::Integer:
            values.append(codecs_.at(i).typeOid == kBool ? int(*text == 't') : QByteArray(text, length).toInt());
            break;
        case zdb::FieldType::Float: values.append(QByteArray(text, length).toDouble()); break;
        case zdb::FieldType::DateTime: {
            const QDateTime moment = readTimestamp(text, length);
            if (!moment.isValid())
                unreadable.append(i);
            // A date that cannot be read becomes null, and its index goes into the list so that
            // answer() can tell it from a real null.
            values.append(moment.isValid() ? QVariant(moment) : QVariant());
            break;
        }
        case zdb::FieldType::Blob: {
            size_t size = 0;
            // libpq allocates the decoded bytes; QByteArray makes its own copy, so the buffer is
            // released right after.
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
            values.append(QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size)));
            PQfreemem(bytes);
            break;
        }
        case zdb::FieldType::String: {
            QString value = QString::fromUtf8(text, length);
            if (codecs_.at(i).blankPadded) {
                // PostgreSQL pads char(n) with blanks to its full width: "AB   " from a char(5) is
                // answered as "AB". Only trailing blanks go, and text of other types keeps its
                // own.
                qsizetype end = value.size();
                while (end > 0 && value.at(end - 1) == QLatin1Char(' '))
                    --end;
                value.truncate(end);
            }
            values.append(value);
            break;
        }
        }
    }
    return values;
}

// Parameter values in libpq's form: text, byte arrays in binary.
struct PostgresReadStatement::Bound {
    // Owns the bytes that the pointers in values refer to, so its entries must stay unchanged
    // until the query has been sent.
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
};

zdb::RowSet PostgresReadStatement::run(const zdb::ProviderRequest& request)
{
    if (!*link_)
        throw EDatabaseError(kConnectionGone);
    const std::size_t count = std::size_t(parameterNames_.size());
    Bound bound{std::vector<QByteArray>(count), std::vector<const char*>(count, nullptr), std::vector<int>(count, 0),
                std::vector<int>(count, 0)};
    for (std::size_t i = 0; i < count; ++i) {
        const zdb::Param* param = request.findParam(parameterNames_.at(qsizetype(i)));
        if (!param)
            throw EDatabaseError(QStringLiteral("Falta el parámetro %1").arg(parameterNames_.at(qsizetype(i))));
        // The pointer stays null, which libpq sends as SQL NULL; an empty string has a pointer and
        // remains an empty string.
        if (!param->value.isValid() || param->value.isNull())
            continue;
        // libpq reads a text parameter up to its first zero byte. Byte arrays may contain zeros,
        // so they go in binary form, where the length counts.
        const bool binary = param->value.typeId() == QMetaType::QByteArray;
        bound.texts[i] = binary ? param->value.toByteArray() : parameterText(param->value);
        bound.values[i] = bound.texts[i].constData();
        bound.lengths[i] = int(bound.texts[i].size());
        bound.formats[i] = binary ? 1 : 0;
    }
    if (guarded_)
        return runGuarded(bound);
    const Result rows(PQexecPrepared(connection_, name_.constData(), int(count), bound.values.data(),
                                     bound.lengths.data(), bound.formats.data(), 0));
    if (PQresultStatus(rows.get()) != PGRES_TUPLES_OK)
        throw EDatabaseError(refusalOf(rows.get(), timeoutMs_));
    return answer(rows.get());
}

zdb::RowSet PostgresReadStatement::runGuarded(const Bound& bound)
{
    // SET LOCAL ends with the transaction, so the limit does not leak into later statements on
    // this connection.
    const QByteArray timeout = "SET LOCAL statement_timeout = " + QByteArray::number(timeoutMs_);
    // In pipeline mode the four commands go out together, without a round trip for each. If one
    // fails, the server skips the rest up to the sync point, the COMMIT included.
    if (PQenterPipelineMode(connection_) != 1)
        throw EDatabaseError(QStringLiteral("Error en la consulta: %1").arg(engineText(PQerrorMessage(connection_))));
    PQsendQueryParams(connection_, "START TRANSACTION READ ONLY", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsendQueryParams(connection_, timeout.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQsendQueryPrepared(connection_, name_.constData(), int(bound.values.size()), bound.values.data(),
                        bound.lengths.data(), bound.formats.data(), 0);
    PQsendQueryParams(connection_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0);
    PQpipelineSync(connection_);

    std::vector<Result> results;
    int emptyInARow = 0;
    while (true) {
        Result next(PQgetResult(connection_));
        // A null ends the results of each command, so single nulls are expected between steps. Two
        // in a row mean that nothing more will come, as after a lost connection, and stop the loop
        // without a sync result.
        if (!next) {
            if (++emptyInARow > 1)
                break;
            continue;
        }
        emptyInARow = 0;
        if (PQresultStatus(next.get()) == PGRES_PIPELINE_SYNC)
            break;
        results.push_back(std::move(next));
    }
    PQexitPipelineMode(connection_);
    // After a failed step the COMMIT was skipped and the transaction is still open. PQexec is not
    // allowed in pipeline mode, so the rollback has to wait until that mode has been left.
    if (PQtransactionStatus(connection_) == PQTRANS_INERROR || PQtransactionStatus(connection_) == PQTRANS_INTRANS)
        PQclear(PQexec(connection_, "ROLLBACK"));

    // Steps skipped after a failure have the status PGRES_PIPELINE_ABORTED, so the first fatal
    // error found is the one that caused it.
    for (const Result& step : results)
        if (PQresultStatus(step.get()) == PGRES_FATAL_ERROR)
            throw EDatabaseError(refusalOf(step.get(), timeoutMs_));
    // The results keep the order of sending: 0 begins the transaction, 1 sets the limit, 2 holds
    // the rows and 3 is the commit.
    if (results.size() != 4 || PQresultStatus(results[2].get()) != PGRES_TUPLES_OK)
        throw EDatabaseError(QStringLiteral("Error en la consulta: %1").arg(engineText(PQerrorMessage(connection_))));
    return answer(results[2].get());
}

zdb::RowSet PostgresReadStatement::answer(const PGresult* rows) const
{
    zdb::RowSet result;
    result.columns = columns_;
    result.rows.reserve(PQntuples(rows));
    // The key columns were gathered in the order of the catalog's rows; a sorted copy puts them in
    // the order of the query's columns.
    QList<int> keyColumns = keyColumns_;
    std::sort(keyColumns.begin(), keyColumns.end());
    QList<int> unreadable;
    qsizetype unreadableCount = 0;
    for (int row = 0; row < PQntuples(rows); ++row) {
        AppendWithinRowLimit(result, readRow(rows, row, unreadable));
        // Runs after the row has been added, since the notice refers to it as the last row of the
        // result. Counting goes on past kNamedUnreadable, so the closing notice can give the
        // number left unnamed.
        for (int column : unreadable)
            if (++unreadableCount <= kNamedUnreadable)
                result.notices.append(UnreadableValueNotice(result, result.rows.size() - 1, column, keyColumns));
    }
    if (unreadableCount > kNamedUnreadable)
        result.notices.append(MoreUnreadableNotice(unreadableCount - kNamedUnreadable));
    SizeUndeclaredText(result);
    return result;
}

} // namespace znmresce
