#pragma once

// The main form against the real application server on a fresh database
// per test: three companies (12, 3 and 0), a user with a password made for
// the run and one with an empty password, the program paths, employees,
// contracts, withdrawal codes and requests of company 12 in every state the
// form distinguishes. The host's parameters go into the package globals;
// the data module and the lookup dialog are created as the module's start-up
// creates them, the main form when a test asks for it.

#include "forms/UNmResce.h"
#include "tests/forms/ServidorDePrueba.h"

#include "platform/vcl/Interaction.h"
#include "tests/support/DatabaseFixture.h"

#include <QStringList>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

namespace formtest {

inline const QString kUsuario = QStringLiteral("PRUEBA");
inline const QString kUsuarioSinClave = QStringLiteral("VACIO");
inline const QString kProgramas = QStringLiteral("\"ZNmContr\", \"ZNmMreti\", \"ZBiEmple\"");

class FormaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The host's login; the company as the host passes it.
    void Ingresar(const QString& usuario, const QString& clave, const QString& empresa = QStringLiteral("12"));
    const QString& Clave() const { return clave_; }

    // Application()->CreateForm(FrmNmResce), as the module's start-up does.
    TFrmNmResce* CrearForma();
    TFrmNmResce* forma() const { return FrmNmResce; }

    // Chooses a company on the master form as the user does.
    void ElegirEmpresa(int codigo);
    // Moves QryNmResce to the request of company 12 with that sequence.
    void IrA(int secuencia);

    void Ejecutar(const QString& sql, const QVariantList& valores = {});
    QVariantList Fila(const QString& sql, const QVariantList& valores = {});
    QStringList Mensajes() const;

    std::unique_ptr<zelvartest::TestDatabase> database_;
    QString ruta_;  // the database's location
    QString clave_;
    TScriptedInteraction seam_;
};

} // namespace formtest
