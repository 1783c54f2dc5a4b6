#pragma once

// The host's side of the master form's tests: a fixture database, the host's
// parameters in the package's globals and the form made as the module makes
// it (owned by the application object, creation event after construction).

#include "tests/suite/frm/BaseDePrueba.h"
#include "tests/suite/frm/FrmPrueba.h"

#include <gtest/gtest.h>
#include <memory>

class FormaMaestroFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The host's login: the fixture's database, user and `clave`, company `empresa`.
    void ParametrosDelHost(const QString& clave, const QString& empresa);
    // Creates the form through the application object; it is freed after the test.
    TFrmPrueba* CrearForma();

    std::unique_ptr<BaseDePrueba> base_;
    std::unique_ptr<TFrmPrueba> forma_;
};
