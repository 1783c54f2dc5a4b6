/*
 * Turns engine errors into a small set of failure kinds and raises them as exceptions with a
 * Spanish message. The prepare and run helpers hand a failed statement to ThrowEngineError, which
 * picks the classifier by the driver's engine, and EEngineError builds the message from the kind.
 * Callers can then decide by failure() without knowing either engine's codes.
 */
#include "server/EngineErrors.h"

namespace znmresce {

namespace {

// SQLite result codes (sqlite3.h): the primary code is the low byte.
constexpr int kSqliteError = 1;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteTooBig = 18;
constexpr int kSqliteConstraint = 19;
// An extended code keeps the primary code in its low byte and the detail above it: 19 | (5 << 8)
// is 1299, and 1299 & 0xff is 19 again.
constexpr int kSqliteConstraintNotNull = kSqliteConstraint | (5 << 8);
constexpr int kSqliteConstraintPrimaryKey = kSqliteConstraint | (6 << 8);
constexpr int kSqliteConstraintUnique = kSqliteConstraint | (8 << 8);

EngineFailure classifySqlite(int code)
{
    // The extended constraint codes must be compared whole and first; the mask below would turn
    // all three into the plain constraint code.
    switch (code) {
    case kSqliteConstraintPrimaryKey:
    case kSqliteConstraintUnique: return EngineFailure::DuplicateKey;
    case kSqliteConstraintNotNull: return EngineFailure::MissingValue;
    default: break;
    }
    // Masking lets the remaining extended codes count as their primary one: 517, a busy variant,
    // gives 5.
    switch (code & 0xff) {
    case kSqliteError: return EngineFailure::Statement;
    case kSqliteBusy:
    case kSqliteLocked: return EngineFailure::Busy;
    case kSqliteReadOnly: return EngineFailure::ReadOnly;
    case kSqliteTooBig: return EngineFailure::TooBig;
    case kSqliteConstraint: return EngineFailure::Constraint;
    default: return EngineFailure::Other;
    }
}

EngineFailure classifySqlState(const QString& state)
{
    if (state == QLatin1String("23505"))
        return EngineFailure::DuplicateKey;
    if (state == QLatin1String("23502"))
        return EngineFailure::MissingValue;
    // Class 23 holds the integrity violations, such as 23503 for a foreign key. The two codes with
    // a kind of their own must be tested above, or this prefix would take them.
    if (state.startsWith(QLatin1String("23")))
        return EngineFailure::Constraint;
    // Lock not available, deadlock detected and serialization failure: the same statements may
    // succeed when run again later.
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return EngineFailure::Busy;
    if (state == QLatin1String("25006"))
        return EngineFailure::ReadOnly;
    if (state.startsWith(QLatin1String("54")))
        return EngineFailure::TooBig;
    // Class 42 is wider than syntax and unknown names: a missing privilege, 42501, also lands
    // here.
    if (state.startsWith(QLatin1String("42")))
        return EngineFailure::Statement;
    return EngineFailure::Other;
}

QString causeOf(EngineFailure failure)
{
    switch (failure) {
    case EngineFailure::Statement: return QStringLiteral("La instrucción no corresponde a la base de datos.");
    case EngineFailure::DuplicateKey: return QStringLiteral("Ya existe un registro con la misma llave.");
    case EngineFailure::MissingValue: return QStringLiteral("Falta un valor obligatorio.");
    case EngineFailure::Constraint: return QStringLiteral("Un valor no cumple las reglas de la base de datos.");
    case EngineFailure::Busy:
        return QStringLiteral("La base de datos está ocupada por otro usuario; vuelva a intentarlo en unos momentos.");
    case EngineFailure::ReadOnly: return QStringLiteral("La base de datos es de solo lectura: no admite cambios.");
    case EngineFailure::TooBig: return QStringLiteral("Un valor supera el tamaño admitido.");
    case EngineFailure::Other: break;
    }
    return QStringLiteral("La base de datos no pudo completar la operación.");
}

QString engineTextOf(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    // Falls back on the full error text when the driver gives no text from the database.
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

EngineFailure ClassifyEngineError(QSqlDriver::DbmsType engine, const QString& nativeCode)
{
    if (engine == QSqlDriver::PostgreSQL)
        return classifySqlState(nativeCode);
    // SQLite's code arrives as text too. One that is not a number, or comes from an engine other
    // than these two, is classified as Other.
    bool isNumber = false;
    const int code = nativeCode.toInt(&isNumber);
    return engine == QSqlDriver::SQLite && isNumber ? classifySqlite(code) : EngineFailure::Other;
}

// All three parts go into one arg() call, which replaces the markers in a single pass; a "%1"
// inside the engine's text therefore stays as it is. An empty cause selects the general account of
// the failure.
EEngineError::EEngineError(const QString& action, EngineFailure failure, const QString& engineText, const QString& cause)
    : EDatabaseError(QStringLiteral("%1. %2 Detalle: %3").arg(action, cause.isEmpty() ? causeOf(failure) : cause, engineText)),
      failure_(failure), engineText_(engineText)
{
}

void ThrowEngineError(const QString& action, const QSqlError& error, const QSqlDriver* driver)
{
    const QSqlDriver::DbmsType engine = driver ? driver->dbmsType() : QSqlDriver::UnknownDbms;
    throw EEngineError(action, ClassifyEngineError(engine, error.nativeErrorCode()), engineTextOf(error));
}

QSqlQuery PrepareOrThrow(QSqlDatabase& db, const QString& sql, const QString& action)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        ThrowEngineError(action, query.lastError(), db.driver());
    return query;
}

void ExecOrThrow(QSqlQuery& query, const QString& action)
{
    if (!query.exec())
        ThrowEngineError(action, query.lastError(), query.driver());
}

QSqlQuery ExecOrThrow(QSqlDatabase& db, const QString& sql, const QString& action)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        ThrowEngineError(action, query.lastError(), db.driver());
    return query;
}

} // namespace znmresce
