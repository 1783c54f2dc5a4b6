#pragma once

// The main form against the real application server on a fresh database
// per test: three companies (12, 3 and 0), a user with a password made for
// the run and one with an empty password, the program paths, employees,
// contracts, withdrawal codes and requests of company 12 in every state the
// form distinguishes. The host's parameters go into the package globals;
// the data module and the lookup dialog are created as the module's start-up
// creates them, the main form when a test asks for it.

#include "forms/UNmResce.h"
#include "tests/forms/RecordingServer.h"

#include "platform/vcl/Interaction.h"
#include "tests/support/DatabaseFixture.h"

#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

namespace formtest {

inline const QString kUser = QStringLiteral("PRUEBA");
inline const QString kUserWithoutPassword = QStringLiteral("VACIO");
inline const QString kProgramCodes = QStringLiteral("\"ZNmContr\", \"ZNmMreti\", \"ZBiEmple\"");

class MainFormFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUpOn(zelvartest::Backend backend);
    void TearDown() override;
    bool OnPostgres() const { return database_ && database_->onPostgres(); }

    // The host's login; the company as the host passes it.
    void LogIn(const QString& userCode, const QString& password, const QString& company = QStringLiteral("12"));
    const QString& Password() const { return password_; }

    // Application()->CreateForm(FrmNmResce), as the module's start-up does.
    TFrmNmResce* MakeForm();
    TFrmNmResce* form() const { return FrmNmResce; }

    // Chooses a company on the master form as the user does.
    void ChooseCompany(int code);
    // Moves QryNmResce to the request of company 12 with that sequence.
    void GoTo(int sequence);

    void Exec(const QString& sql, const QVariantList& values = {});
    QVariantList Row(const QString& sql, const QVariantList& values = {});
    QStringList Messages() const;

    std::unique_ptr<zelvartest::TestDatabase> database_;
    QString path_;  // the database's location
    QString password_;
    TScriptedInteraction seam_;
};

// The cases that run on both backends, and a table of cases on both.
class MainFormTest : public zelvartest::OnBackend<MainFormFixture> {};
template <class Case>
class MainFormCaseTest : public zelvartest::OnBackendWithCase<MainFormFixture, Case> {};

} // namespace formtest
