#include "tests/suite/frm/FormaMaestroFixture.h"

#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "server/Registration.h"

void FormaMaestroFixture::SetUpTestSuite()
{
    znmresce::RegisterServerClass();
}

void FormaMaestroFixture::SetUp()
{
    base_ = std::make_unique<BaseDePrueba>();
    ParametrosDelHost(base_->Clave(), QStringLiteral("2"));
    Application()->SetTag(-1);
}

void FormaMaestroFixture::TearDown()
{
    forma_.reset();
    for (QString* global : {&gStProtocolo, &gStAliasCnx, &gStParSrv, &gStParUsu, &gStParPas, &gStParEmp,
                            &gStCodiUsua, &gStCodiEmpr, &gStPassUsua, &gStTipoUsuario})
        global->clear();
    Application()->SetTag(0);
}

void FormaMaestroFixture::ParametrosDelHost(const QString& clave, const QString& empresa)
{
    gStProtocolo = QStringLiteral("SQLITE");
    gStAliasCnx = QStringLiteral("ZELVAR");
    gStParSrv = base_->Ruta();
    gStParUsu = base_->Usuario();
    gStParPas = clave;
    gStParEmp = empresa;
}

TFrmPrueba* FormaMaestroFixture::CrearForma()
{
    TFrmPrueba* forma = nullptr;
    Application()->CreateForm(forma);
    forma_.reset(forma);
    return forma;
}
