#pragma once

// The data module against the real application server on a fresh database
// per test. The server's providers are wrapped so that a test can count
// what reaches them and make them fail; the main form is stood in for by a
// root component "FrmNmResce" owning the connection "DCOMCnction".

#include "data/DNmResce.h"
#include "tests/support/CountingProvider.h"
#include "tests/support/DatabaseFixture.h"

#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

class TDispatchConnection;

namespace datatest {

inline const QString kUser = QStringLiteral("PRUEBA");
inline const int16_t kCompany = 7;

class DataModuleFixture : public ::testing::Test {
protected:
    void SetUpOn(zelvartest::Backend backend);
    void TearDown() override;
    bool OnPostgres() const { return database_ && database_->onPostgres(); }

    // The wrapper of the named provider of the server the connection made.
    zdbtest::CountingProvider& Provider(const char* name);
    void ResetCounts();
    int Fetches(const char* provider) { return Provider(provider).FetchCount(); }
    // The value the last request of `provider` sent for `param`.
    QVariant SentParam(const char* provider, const char* param);

    void Exec(const QString& sql, const QVariantList& values = {});
    // The single value a query gives; invalid when there is no row.
    QVariant QueryValue(const QString& sql, const QVariantList& values = {});

    // Opens QryNmResce and moves to the request with that key.
    void OpenRequests();
    void GoTo(int company, int sequence, const char* withdrawalCode);

    TDtmNmResce* dm() const { return DtmNmResce; }

    std::unique_ptr<zelvartest::TestDatabase> database_;
    QString path_;  // the database's location
    TComponent* mainForm_ = nullptr;
    TDispatchConnection* connection_ = nullptr;
};

// The cases that run on both backends.
class DataModuleTest : public zelvartest::OnBackend<DataModuleFixture> {};

} // namespace datatest
