#pragma once

// Failures of the database engine as the user sees them: what the server was
// doing, a clear Spanish account of the cause, and the engine's own text
// kept apart as detail. The helpers below prepare and run Qt SQL statements
// and raise these errors, so a statement that does not prepare reports the
// engine's cause, never a later binding complaint.

#include "platform/rtl/Exceptions.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace znmresce {

enum class EngineFailure {
    Other,
    Statement,     // the statement does not fit the database (syntax, unknown table or column)
    DuplicateKey,  // a unique key or primary key already held by another row
    MissingValue,  // NULL into a required column
    Constraint,    // any other rule of the schema
    Busy,          // a lock held by another connection beyond the wait allowed
    ReadOnly,      // the file or connection takes no writes
    TooBig,        // a value beyond the size the connection allows
};

// Reads an engine's native error code: SQLite's (extended) result code or
// PostgreSQL's SQLSTATE.
EngineFailure ClassifyEngineError(QSqlDriver::DbmsType engine, const QString& nativeCode);

class EEngineError : public EDatabaseError {
public:
    // `cause` replaces the general account of the failure when the caller
    // knows a more precise one.
    EEngineError(const QString& action, EngineFailure failure, const QString& engineText, const QString& cause = {});

    EngineFailure failure() const { return failure_; }
    const QString& engineText() const { return engineText_; }

private:
    EngineFailure failure_;
    QString engineText_;
};

[[noreturn]] void ThrowEngineError(const QString& action, const QSqlError& error, const QSqlDriver* driver);

QSqlQuery PrepareOrThrow(QSqlDatabase& db, const QString& sql, const QString& action);
void ExecOrThrow(QSqlQuery& query, const QString& action);
// Runs one statement without parameters.
QSqlQuery ExecOrThrow(QSqlDatabase& db, const QString& sql, const QString& action);

} // namespace znmresce
