#pragma once

// What the server needs from a SQL database engine. Everything that differs
// between engines (opening, read-only enforcement, column metadata, the
// dialect of a write transaction and of row locks) sits behind
// this interface; the rest of the server is plain Qt SQL.

#include "platform/protocol/Provider.h"
#include "platform/rtl/Exceptions.h"
#include "server/ReadLimits.h"

#include <QSqlDatabase>
#include <QString>
#include <chrono>
#include <memory>

namespace znmresce {

// One prepared read-only SELECT, kept prepared between runs.
class IReadStatement {
public:
    virtual ~IReadStatement() = default;
    // Binds every :NAME of the text from the request's parameters (letter case
    // ignored) and answers the typed rows. Throws EDatabaseError when a
    // parameter is missing or the engine fails.
    virtual zdb::RowSet run(const zdb::ProviderRequest& request) = 0;
};

class ISqlBackend {
public:
    virtual ~ISqlBackend() = default;
    // The read-write connection: logins and posted rows.
    virtual QSqlDatabase& writer() = 0;
    // Called once a login was accepted, before the first write. Until then the
    // backend changes nothing in the database, so a refused login leaves it
    // as it was.
    virtual void loginAccepted() {}
    // Prepares one SELECT on the read-only connection. Outside text is welcome
    // here: a write, DDL, a second statement, anything but a read or a call of
    // a function outside ClientSqlRules is refused with EDatabaseError before
    // it runs; hidden columns read as NULL; each run keeps to ReadLimits.
    virtual std::unique_ptr<IReadStatement> prepareRead(const QString& sql) = 0;
    // Prepares one of the server's own fixed provider queries.
    virtual std::unique_ptr<IReadStatement> prepareOwnRead(const QString& sql) { return prepareRead(sql); }
    // The statement that opens a write transaction taking the write lock at once.
    virtual QString beginWriteSql() const = 0;
    // Appended to a SELECT inside a write transaction so that the rows it
    // reads stay as read until the commit: empty where the write transaction
    // already holds the whole database (SQLite), " FOR UPDATE" on PostgreSQL.
    virtual QString lockRowsSuffix() const = 0;

    // Whether a connection is known to be gone: the engine ended it or the
    // network dropped it.
    virtual bool connectionLost() { return false; }
    // Opens every connection found lost again, answering whether one was;
    // throws EDatabaseError when the database cannot be reached. Statements
    // prepared before then went with the old connection: generation() says so.
    virtual bool reopenIfLost() { return false; }
    // Changes each time a connection is opened again.
    virtual unsigned generation() const { return 0; }
};

// Runs a read; when it met a dropped connection, once more on a new one. A
// read changes nothing, so asking it again is safe; a write is never repeated
// this way.
template <class Read>
auto RunRead(ISqlBackend& backend, Read read) -> decltype(read())
{
    backend.reopenIfLost();
    try {
        return read();
    } catch (const EDatabaseError&) {
        if (!backend.reopenIfLost())
            throw;
    }
    return read();
}

struct SqliteSettings {
    // How long a connection waits for a lock another one holds.
    std::chrono::milliseconds busyTimeout{10000};
    // How long one read may run (see ReadLimits.h).
    std::chrono::milliseconds readTimeLimit = kReadTimeLimit;
};

// Opens the SQLite database file at `path`; throws EDatabaseError when the
// file does not exist or cannot be opened.
std::unique_ptr<ISqlBackend> OpenSqliteBackend(const QString& path, const SqliteSettings& settings = {});

// Connects to the PostgreSQL database of a libpq URI, as the URI's role and
// as the reader role; throws EDatabaseError with one Spanish message when the
// server is down, refuses a role or the database lacks the schema.
std::unique_ptr<ISqlBackend> OpenPostgresBackend(const QString& uri);

// PostgreSQL for a libpq URI, else the SQLite file at the path.
std::unique_ptr<ISqlBackend> OpenSqlBackend(const QString& location);

} // namespace znmresce
