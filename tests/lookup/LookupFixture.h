#pragma once

// The lookup dialog against the real application server on a fresh database
// per test: a few withdrawal codes, employees and contracts, the dialog
// created as the module's start-up creates it, a lookup button and a target
// dataset (a client dataset on the request table with persistent fields,
// put into insert so the dialog may write it).

#include "lookup/DLLUFORM.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZPField.h"
#include "platform/vcl/Interaction.h"
#include "tests/support/CountingProvider.h"
#include "tests/support/DatabaseFixture.h"

#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace lookuptest {

class LookupFixture : public ::testing::Test {
protected:
    void SetUpOn(zelvartest::Backend backend);
    void TearDown() override;

    void Exec(const QString& sql, const QVariantList& values = {});

    // The withdrawal codes of company 1, with the lines the module's button has.
    void UseWithdrawalReasons();
    // Contracts joined to their employees (columns in lower case).
    void UseEmployees();
    // Employees only, no WHERE in the query.
    void UseEmployeesWithoutWhere();

    // The lookup provider "DtsPTemporal" as the dialog's connection reaches it.
    zdbtest::CountingProvider& Lookups();

    // Queues `script` for the dialog and returns what AbrirCaptura answers.
    bool Run(TModalScript script);

    // The row number (1-based) of the first row of CdsTmp whose `column`
    // satisfies `matches`, in the dataset's order; 0 when none does.
    int FirstRow(const QString& column, const std::function<bool(const QVariant&)>& matches) const;

    // Message texts recorded by the seam, in order.
    QStringList Messages() const;

    std::unique_ptr<zelvartest::TestDatabase> database_;
    QString path_;  // the database's location
    TScriptedInteraction seam_;
    std::unique_ptr<TComponent> owner_;   // the connection, the target, its fields, the button
    TDispatchConnection* connection_ = nullptr;
    XClientDataSet* target_ = nullptr;
    TStringField* nroCont_ = nullptr;
    TFloatField* codEmpl_ = nullptr;
    TStringField* codReti_ = nullptr;
    TStringField* obsErva_ = nullptr;
    TZPField* button_ = nullptr;
};

// The cases that run on both backends, and a table of cases on both.
class LookupTest : public zelvartest::OnBackend<LookupFixture> {};
template <class Case>
class LookupCaseTest : public zelvartest::OnBackendWithCase<LookupFixture, Case> {};

// Runs `step` on the form whose window is the top modal one once `ready`
// holds for it, re-posting itself until then. Used with the seam turned off,
// for the query-by-example prompt that the dialog opens while it is showing.
void WhenTopModal(std::function<bool(TForm&)> ready, std::function<void(TForm&)> step);

} // namespace lookuptest
