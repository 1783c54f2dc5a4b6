#pragma once

// A fresh database file per test, with a small fixture, and a server logged
// in on it.

#include "platform/protocol/AppServer.h"
#include "server/SqlConnection.h"

#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace servertest {

inline const QString kAdminPassword = QStringLiteral("clave de prueba");
inline const QString kViewerPassword = QStringLiteral("otra-clave");

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs a statement on the file with positional values.
    void exec(const QString& sql, const QVariantList& values = {});
    // The first value the query answers on the file.
    QVariant storedValue(const QString& sql, const QVariantList& values = {});
    // Every row of every table, as text, to compare before and after.
    QString snapshot();
    std::unique_ptr<zdb::IAppServer> login(const QString& user = QStringLiteral("ADMIN"),
                                           const QString& password = kAdminPassword);
    static zdb::RowSet fetch(zdb::IAppServer& server, const QString& provider, const QList<zdb::Param>& params,
                             const QString& commandText = {});

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<znmresce::SqlConnection> connection_;
};

QString FieldTypeName(zdb::FieldType type);
// The file's bytes and every name beside it, to show that nothing was written.
std::string Fingerprint(const QString& path);
// The message of the Exception the call throws, or "<no error>".
QString RefusalOf(const std::function<void()>& call);
// Fails the test when a non-NULL value does not carry its column's type.
void ExpectValuesTyped(const zdb::RowSet& rows);

} // namespace servertest
