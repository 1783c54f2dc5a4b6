/*
 * Compiles one SELECT under the guard's authorizer and runs it as often as asked, turning SQLite's
 * rows into typed ones. The constructor accepts or refuses the text; run() binds the parameters,
 * starts the clock, steps through the rows and resets the statement however it ends. Column
 * descriptions are kept between runs only when they do not depend on the data. The handle and the
 * guard are borrowed and must outlive the statement.
 */
#include "server/SqliteReadStatement.h"

#include "platform/rtl/Exceptions.h"
#include "server/ClientSqlRules.h"
#include "server/ColumnTypes.h"
#include "server/DateText.h"
#include "server/EngineErrors.h"
#include "server/ReadLimits.h"
#include "server/SqliteReadGuard.h"
#include "server/UnreadableValues.h"

#include <sqlite3.h>

namespace znmresce {

namespace {

const QString kOnlyOneRead =
    QStringLiteral("Consulta no permitida: solo se admite una única consulta de lectura (SELECT).");

// Reads the connection's last error, so it must be called before another call on the handle
// replaces it.
[[noreturn]] void throwQueryError(sqlite3* handle)
{
    throw EEngineError(QStringLiteral("Error en la consulta"),
                       ClassifyEngineError(QSqlDriver::SQLite, QString::number(sqlite3_extended_errcode(handle))),
                       QString::fromUtf8(sqlite3_errmsg(handle)));
}

// Used on what follows the first statement: "SELECT 1;  " passes, but "SELECT 1; -- x" does not,
// since a comment counts as text here.
bool onlyBlanks(const char* text)
{
    for (; text && *text; ++text)
        if (!QChar::isSpace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

// Resets the statement when a run ends, so no read transaction stays open,
// and stops the run's clock.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    SqliteReadGuard& guard;
    ~ResetOnExit()
    {
        // A reset alone keeps the bound values, so they are cleared separately and none carries
        // over into the next run.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        guard.finishRun();
    }
};

void bindValue(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Float:
    case QMetaType::Double:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the local array is
        // gone before the statement steps.
        sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
        // SQLite has no date type, so dates are bound as text; a date without a time becomes the
        // start of its day.
        bindValue(stmt, index, ToDateText(value.toDateTime()));
        return;
    case QMetaType::QDate:
        bindValue(stmt, index, ToDateText(value.toDate().startOfDay()));
        return;
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// Picks a type from the value itself when the column declares none. NULL falls to the default, so
// such a column becomes String if its first row holds NULL.
zdb::FieldType typeOfStoredValue(int storageClass)
{
    switch (storageClass) {
    case SQLITE_INTEGER: return zdb::FieldType::Integer;
    case SQLITE_FLOAT: return zdb::FieldType::Float;
    case SQLITE_BLOB: return zdb::FieldType::Blob;
    default: return zdb::FieldType::String;
    }
}

} // namespace

SqliteReadStatement::SqliteReadStatement(sqlite3* handle, SqliteReadGuard& guard, const QString& sql)
    : handle_(handle), guard_(guard)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    guard_.startPrepare();
    const int rc = sqlite3_prepare_v3(handle_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt_, &tail);
    // Checked before the result code so that the message names the function instead of giving the
    // general refusal.
    if (rc != SQLITE_OK && !guard_.refusedFunction().isEmpty())
        throw EDatabaseError(
            QStringLiteral("Consulta no permitida: la función %1 no está admitida en las consultas.").arg(guard_.refusedFunction()));
    if (rc == SQLITE_AUTH)
        throw EDatabaseError(kOnlyOneRead);
    if (rc != SQLITE_OK)
        throwQueryError(handle_);
    // Blank or comment-only text compiles without error but yields no statement.
    if (!stmt_)
        throw EDatabaseError(QStringLiteral("Consulta no permitida: el texto no contiene ninguna consulta."));
    if (!onlyBlanks(tail) || !sqlite3_stmt_readonly(stmt_) || sqlite3_column_count(stmt_) == 0) {
        // The destructor does not run when a constructor throws, so the statement is released
        // here.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw EDatabaseError(kOnlyOneRead);
    }
    // SQLite numbers parameters from 1 and gives a repeated name one index: ":A, :B, :A" yields A
    // and B. The first character is the prefix and is skipped. A bare "?" has no name and is
    // stored as an empty one, which bindParameters refuses.
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt_); ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt_, i);
        parameterNames_.append(name ? QString::fromUtf8(name + 1) : QString());
    }
}

SqliteReadStatement::~SqliteReadStatement() { sqlite3_finalize(stmt_); }

void SqliteReadStatement::bindParameters(const zdb::ProviderRequest& request)
{
    for (int i = 0; i < parameterNames_.size(); ++i) {
        const QString& name = parameterNames_.at(i);
        if (name.isEmpty())
            throw EDatabaseError(QStringLiteral("La consulta tiene un parámetro sin nombre."));
        const zdb::Param* param = request.findParam(name);
        if (!param)
            throw EDatabaseError(QStringLiteral("Falta el parámetro %1").arg(name));
        bindValue(stmt_, i + 1, param->value);
    }
}

QString SqliteReadStatement::declaredType(int column) const
{
    if (const char* declared = sqlite3_column_decltype(stmt_, column))
        return QString::fromUtf8(declared);
    // An expression has no declared type, and neither has a hidden column, which the authorizer
    // turned into NULL. For the latter the type is looked up in its table by the result's column
    // name, so the column keeps its type although its values are gone.
    const QByteArray name = sqlite3_column_name(stmt_, column);
    const QByteArray table = HiddenColumnTable(QString::fromUtf8(name)).toUtf8();
    const char* declared = nullptr;
    if (table.isEmpty() || sqlite3_table_column_metadata(handle_, nullptr, table.constData(), name.constData(), &declared,
                                                         nullptr, nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};
    return QString::fromUtf8(declared);
}

QList<zdb::ColumnDef> SqliteReadStatement::describeColumns(bool haveRow, bool* complete,
                                                           QList<int>* keyColumns) const
{
    QList<zdb::ColumnDef> columns;
    *complete = true;
    keyColumns->clear();
    for (int i = 0; i < sqlite3_column_count(stmt_); ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt_, i));
        std::optional<zdb::ColumnDef> column = ColumnFromDeclaredType(name, declaredType(i));
        if (!column) {
            *complete = false;
            // A type guessed from the current row holds for this run only, because another run may
            // begin with a different kind of value; clearing the flag keeps it out of the cache.
            column = zdb::ColumnDef{name, haveRow ? typeOfStoredValue(sqlite3_column_type(stmt_, i))
                                                  : zdb::FieldType::String};
        }
        const char* table = sqlite3_column_table_name(stmt_, i);
        const char* origin = sqlite3_column_origin_name(stmt_, i);
        int notNull = 0;
        int primaryKey = 0;
        // Expressions have no origin column and so stay neither required nor part of the key.
        if (table && origin)
            sqlite3_table_column_metadata(handle_, sqlite3_column_database_name(stmt_, i), table, origin, nullptr,
                                          nullptr, &notNull, &primaryKey, nullptr);
        column->required = notNull != 0;
        if (primaryKey)
            keyColumns->append(i);
        columns.append(*column);
    }
    return columns;
}

QVariantList SqliteReadStatement::readRow(const QList<zdb::ColumnDef>& columns, QList<int>& unreadable) const
{
    unreadable.clear();
    QVariantList row;
    row.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        // Tested first because the numeric accessors answer 0 for NULL, which would hide the
        // difference.
        if (sqlite3_column_type(stmt_, i) == SQLITE_NULL) {
            row.append(QVariant());
            continue;
        }
        switch (columns.at(i).type) {
        case zdb::FieldType::SmallInt:
        case zdb::FieldType::Integer:
            row.append(int(sqlite3_column_int64(stmt_, i)));
            break;
        case zdb::FieldType::Float:
            row.append(sqlite3_column_double(stmt_, i));
            break;
        case zdb::FieldType::Blob: {
            const void* data = sqlite3_column_blob(stmt_, i);
            row.append(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt_, i)));
            break;
        }
        case zdb::FieldType::String:
        case zdb::FieldType::DateTime: {
            // The text is fetched before its length: the first call may convert the value, and the
            // length must be that of the UTF-8 form.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
            const QString value = QString::fromUtf8(text, sqlite3_column_bytes(stmt_, i));
            bool unread = false;
            row.append(ToFieldValue(value, columns.at(i).type, columns.at(i).name, &unread));
            if (unread)
                unreadable.append(i);
            break;
        }
        }
    }
    return row;
}

void SqliteReadStatement::describeOnce(zdb::RowSet& result, bool haveRow, QList<int>& keyColumns)
{
    if (!result.columns.isEmpty())
        return;
    bool complete = false;
    result.columns = describeColumns(haveRow, &complete, &keyColumns);
    // Once stored, these let later runs skip the description; otherwise columns_ stays empty and
    // the next run describes them again.
    if (complete) {
        columns_ = result.columns;
        keyColumns_ = keyColumns;
    }
}

zdb::RowSet SqliteReadStatement::run(const zdb::ProviderRequest& request)
{
    // Declared before binding so that a missing parameter, a row limit or an engine error also
    // leaves the statement reset and the clock stopped.
    ResetOnExit reset{stmt_, guard_};
    bindParameters(request);
    guard_.startRun();
    zdb::RowSet result;
    result.columns = columns_;
    QList<int> keyColumns = keyColumns_;
    QList<int> unreadable;
    qsizetype unreadableCount = 0;
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        // Must follow a successful step, since guessing an undeclared type looks at the current
        // row. After the first row it returns at once.
        describeOnce(result, true, keyColumns);
        AppendWithinRowLimit(result, readRow(result.columns, unreadable));
        // All unreadable values are counted, but only the first kNamedUnreadable get a notice of
        // their own; the rest are summed up in one after the loop.
        for (int column : unreadable)
            if (++unreadableCount <= kNamedUnreadable)
                result.notices.append(UnreadableValueNotice(result, result.rows.size() - 1, column, keyColumns));
    }
    if (unreadableCount > kNamedUnreadable)
        result.notices.append(MoreUnreadableNotice(unreadableCount - kNamedUnreadable));
    // Stepping can meet the authorizer too, because SQLite compiles the statement again when the
    // schema has changed.
    if (rc == SQLITE_AUTH)
        throw EDatabaseError(kOnlyOneRead);
    if (rc == SQLITE_INTERRUPT)
        ThrowReadTimeLimit(guard_.timeLimit());
    if (rc != SQLITE_DONE)
        throwQueryError(handle_);
    // Without rows the columns are still described, so an empty result keeps its layout; types
    // that are not declared become String.
    describeOnce(result, false, keyColumns);
    SizeUndeclaredText(result);
    return result;
}

} // namespace znmresce
