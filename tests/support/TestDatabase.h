#pragma once

// A fresh database of the server's schema for a test or a benchmark: an
// SQLite file in a folder of its own, or a database of its own in the
// PostgreSQL cluster of ZELVAR_PG_URI. Everything goes when it is destroyed.
// Free of GoogleTest: failures throw Exception.

#include "server/SqlConnection.h"
#include "tests/support/ScratchPostgres.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <span>

namespace zelvartest {

enum class Backend { Sqlite, Postgres };

// "Sqlite" or "Postgres": the name of a parameterised case.
const char* BackendName(Backend backend);

class TestDatabase {
public:
    // Creates the schema; `fileName` names the SQLite file inside the folder.
    explicit TestDatabase(Backend backend, const QString& fileName = QStringLiteral("znmresce.db"));
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend backend() const { return backend_; }
    bool onPostgres() const { return backend_ == Backend::Postgres; }
    // Where the database is, as the server and the tool take it: the file's
    // path or the database's URI.
    const QString& location() const { return location_; }
    // A path in the database's temporary folder, for a test's other files.
    QString FilePath(const QString& name) const;

    // A read-write connection of its own, opened at the first use.
    znmresce::SqlConnection& connection();
    // Closes it (a later use opens it again).
    void CloseConnection() { connection_.reset(); }

    // Runs one statement with positional values.
    void Exec(const QString& sql, const QVariantList& values = {});
    void ExecAll(std::span<const char* const> statements);
    // The first row a query answers (empty without a row), its first value.
    QVariantList FirstRow(const QString& sql, const QVariantList& values = {});
    QVariant Value(const QString& sql, const QVariantList& values = {});

    // The user's password hash, as the server's login checks it.
    void SetPassword(const QString& user, const QString& password);

private:
    Backend backend_;
    QTemporaryDir dir_;
    std::unique_ptr<ScratchPostgresDatabase> scratch_;
    QString location_;
    std::optional<znmresce::SqlConnection> connection_;
};

} // namespace zelvartest
