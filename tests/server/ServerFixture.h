#pragma once

// A fresh database per test, with a small fixture, and a server logged in
// on it: an SQLite file, or a PostgreSQL database of the test cluster. The
// cases of ServerTest run on both backends.

#include "platform/protocol/AppServer.h"
#include "server/SqlConnection.h"
#include "tests/support/DatabaseFixture.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace servertest {

inline const QString kAdminPassword = QStringLiteral("clave de prueba");
inline const QString kViewerPassword = QStringLiteral("otra-clave");

using Backend = zelvartest::Backend;

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

class ServerFixture : public ::testing::Test {
protected:
    void setUpOn(Backend backend);
    bool onPostgres() const { return backend_ == Backend::Postgres; }
    // Closes the fixture's own connection, for cases that need the database left alone.
    void closeConnection();

    // Runs a statement on the database with positional values.
    void exec(const QString& sql, const QVariantList& values = {});
    // The first value the query answers on the database.
    QVariant storedValue(const QString& sql, const QVariantList& values = {});
    // The tables and every row of every table, as text, to compare before and after.
    QString snapshot();
    std::unique_ptr<zdb::IAppServer> login(const QString& user = QStringLiteral("ADMIN"),
                                           const QString& password = kAdminPassword);
    static zdb::RowSet fetch(zdb::IAppServer& server, const QString& provider, const QList<zdb::Param>& params,
                             const QString& commandText = {});

    Backend backend_ = Backend::Sqlite;
    QTemporaryDir dir_;  // for a case's other files
    std::unique_ptr<zelvartest::TestDatabase> database_;
    QString path_;  // where the database is: a file path or a PostgreSQL URI
    znmresce::SqlConnection* connection_ = nullptr;  // the database's own; null once closed
};

// The cases that run on both backends.
class ServerTest : public ServerFixture, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override { setUpOn(GetParam()); }
};

// The cases about SQLite files.
class SqliteServerTest : public ServerFixture {
protected:
    void SetUp() override { setUpOn(Backend::Sqlite); }
};

QString FieldTypeName(zdb::FieldType type);
// The file's bytes and every name beside it, to show that nothing was written.
std::string Fingerprint(const QString& path);
// The message of the Exception the call throws, or "<no error>".
QString RefusalOf(const std::function<void()>& call);
// Fails the test when a non-NULL value does not carry its column's type.
void ExpectValuesTyped(const zdb::RowSet& rows);

} // namespace servertest
