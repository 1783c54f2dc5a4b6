/*
 * Sets up what a host would provide before the master form is created: a registered server class,
 * a database and the login in global variables. SetUp has to run before MakeForm, since creating
 * the form reads those globals.
 */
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
    database_ = std::make_unique<MasterFormDatabase>();
    HostParameters(database_->Password(), QStringLiteral("2"));
    // A tag that is no company code lets a test see that creating the form set it.
    Application()->SetTag(-1);
}

void FormaMaestroFixture::TearDown()
{
    // The form goes first, while the database and the globals it works with still exist.
    form_.reset();
    for (QString* global : {&gStProtocolo, &gStAliasCnx, &gStParSrv, &gStParUsu, &gStParPas, &gStParEmp,
                            &gStCodiUsua, &gStCodiEmpr, &gStPassUsua, &gStTipoUsuario})
        global->clear();
    Application()->SetTag(0);
}

void FormaMaestroFixture::HostParameters(const QString& password, const QString& company)
{
    gStProtocolo = QStringLiteral("SQLITE");
    gStAliasCnx = QStringLiteral("ZELVAR");
    gStParSrv = database_->Path();
    gStParUsu = database_->Usuario();
    gStParPas = password;
    gStParEmp = company;
}

TFrmSample* FormaMaestroFixture::MakeForm()
{
    TFrmSample* form = nullptr;
    Application()->CreateForm(form);
    form_.reset(form);
    return form;
}
