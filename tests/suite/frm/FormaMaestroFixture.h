#pragma once

// The host's side of the master form's tests: a fixture database, the host's
// parameters in the package's globals and the form made as the module makes
// it (owned by the application object, creation event after construction).

#include "tests/suite/frm/MasterFormDatabase.h"
#include "tests/suite/frm/FrmSample.h"

#include <gtest/gtest.h>
#include <memory>

class FormaMaestroFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The host's login: the fixture's database, user and `password`, company `company`.
    void HostParameters(const QString& password, const QString& company);
    // Creates the form through the application object; it is freed after the test.
    TFrmSample* MakeForm();

    std::unique_ptr<MasterFormDatabase> database_;
    std::unique_ptr<TFrmSample> form_;
};
