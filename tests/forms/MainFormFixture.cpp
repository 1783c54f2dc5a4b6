/*
 * Builds and takes down the surroundings a main form test runs in. SetUpOn makes a database, loads
 * the rows below, writes the login into the package globals and then creates the data module and
 * the lookup dialog, so that these find the parameters in place; the test itself calls MakeForm.
 * ChooseCompany and GoTo work through the global form and data module pointers and need them to be
 * set. TearDown clears up after each test, because globals, pointers and the recording outlive the
 * fixture object.
 */
#include "tests/forms/MainFormFixture.h"
#include "tests/support/LookupDialog.h"

#include "data/DNmResce.h"
#include "lookup/DLLUFORM.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"

#include <QUuid>

namespace formtest {

namespace {

// Request 1 exists for company 12 and for company 3, so a sequence alone does not identify a
// request. The states differ by case too: 'A' and 'a' stand in separate rows. Two literals with no
// comma between them are one statement, as in the longer inserts.
const char* kFixture[] = {
    "INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR, NIT_EMPR) VALUES (12, 'Manufacturas del Pacífico S.A.', 890300123)",
    "INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR, NIT_EMPR) VALUES (3, 'Servicios Andinos Ltda.', 800100200)",
    "INSERT INTO GN_EMPRE (COD_EMPR, NOM_EMPR, NIT_EMPR) VALUES (0, 'Consolidado del grupo', 0)",
    "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA, COD_EMPL) VALUES ('PRUEBA', 'Usuario de prueba', 'A', 1201)",
    "INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA, COD_EMPL) VALUES ('VACIO', 'Sin clave', 'B', 1202)",
    "INSERT INTO GN_DIGIF VALUES ('Z0000030', 'Numeración de solicitudes', 'S')",
    "INSERT INTO GN_PROGR VALUES ('ZNmContr', 'C:\\Zelvar\\nm\\ZNmContr.odzl')",
    "INSERT INTO GN_PROGR VALUES ('ZNmMreti', 'C:\\Zelvar\\nm\\ZNmMreti.odzl')",
    "INSERT INTO GN_PROGR VALUES ('ZBiEmple', 'C:\\Archivos de Zelvar\\bi\\ZBiEmple.odzl')",
    "INSERT INTO BI_EMPLE VALUES (12, 1201, 'Gómez Ruiz', 'Ana Lucía', 'E1201')",
    "INSERT INTO BI_EMPLE VALUES (12, 1202, 'Pérez', 'Luis', 'E1202')",
    "INSERT INTO BI_EMPLE VALUES (3, 301, 'Torres', 'Marta', 'E0301')",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-1201', 'A', 1201, 12)",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-1202', 'I', 1202, 12)",
    "INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES ('C-301', 'A', 301, 3)",
    "INSERT INTO NM_MRETI VALUES (12, 'R01', 'Renuncia voluntaria')",
    "INSERT INTO NM_MRETI VALUES (12, 'R02', 'Terminación de contrato')",
    "INSERT INTO NM_MRETI VALUES (3, 'R09', 'Otra empresa')",
    "INSERT INTO WF_NHTAR VALUES (88, 1201, 1)",
    "INSERT INTO NM_RESCE VALUES ('ANA', '2024-03-01 09:30:00.000', 'A', 12, 1201, 'C-1201', '2024-02-29 00:00:00.000',"
    " 1, 2500000.5, 'R01', '2024-09-30 00:00:00.000', 'C', NULL, 'Cancelada por el empleado', 88)",
    "INSERT INTO NM_RESCE VALUES ('ANA', '2024-03-02 09:30:00.000', 'A', 12, 1201, 'C-1201', '2024-03-01 00:00:00.000',"
    " 2, 1800000, 'R01', '2024-10-31 00:00:00.000', 'A', '2024-03-05 00:00:00.000', 'Aprobada', NULL)",
    "INSERT INTO NM_RESCE VALUES ('LUIS', '2024-03-03 09:30:00.000', 'A', 12, 1202, 'C-1202', '2024-03-02 00:00:00.000',"
    " 3, 3200000, 'R02', '2024-11-30 00:00:00.000', 'S', NULL, 'Pendiente de aprobación', NULL)",
    "INSERT INTO NM_RESCE (ACT_USUA, ACT_ESTA, COD_EMPR, COD_EMPL, RMT_COCE, COD_RETI, EST_SOLI)"
    " VALUES ('LUIS', 'A', 12, 1202, 4, 'R01', 'T')",
    "INSERT INTO NM_RESCE (ACT_USUA, ACT_ESTA, COD_EMPR, COD_EMPL, RMT_COCE, COD_RETI, EST_SOLI)"
    " VALUES ('LUIS', 'A', 12, 1202, 5, 'R02', 'V')",
    "INSERT INTO NM_RESCE (ACT_USUA, ACT_ESTA, COD_EMPR, COD_EMPL, RMT_COCE, COD_RETI, EST_SOLI)"
    " VALUES ('LUIS', 'A', 12, 1202, 6, 'R02', 'a')",
    "INSERT INTO NM_RESCE (ACT_USUA, ACT_ESTA, COD_EMPR, COD_EMPL, RMT_COCE, COD_RETI, EST_SOLI)"
    " VALUES ('MARTA', 'A', 3, 301, 1, 'R09', 'S')",
};

// gStBusqueda is not in this list; SetUpOn clears it on its own.
void ClearGlobals()
{
    for (QString* global : {&gStProtocolo, &gStAliasCnx, &gStParSrv, &gStParUsu, &gStParPas, &gStParEmp, &gStCodiUsua,
                            &gStCodiEmpr, &gStPassUsua, &gStTipoUsuario, &gStNombProg, &gStCampoLlave})
        global->clear();
    gByParametro = 0;
}

} // namespace

void MainFormFixture::SetUpTestSuite()
{
    RegisterRecordingServer();
}

void MainFormFixture::SetUpOn(zelvartest::Backend backend)
{
    zelvartest::MakeTestDatabase(backend, database_, QStringLiteral("znmresce.sqlite"));
    // Without a database there is nothing to prepare. TearDown still runs then, and its deletes
    // accept null pointers.
    if (!database_)
        return;
    path_ = database_->location();
    database_->ExecAll(kFixture);
    password_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    database_->SetPassword(kUser, password_);
    database_->SetPassword(kUserWithoutPassword, QString());

    Recording().Reset();
    ClearGlobals();
    // No company of the fixture has the code -1, so a later 0, 3 or 12 must have been set after
    // this point.
    Application()->SetTag(-1);
    LogIn(kUser, password_);
    gStBusqueda.clear();
    Application()->CreateForm(DtmNmResce);
    Application()->CreateForm(Captura);
}

void MainFormFixture::TearDown()
{
    zelvartest::FreeLookupDialog();
    // The form goes before the data module whose queries it works on. Both pointers are nulled so
    // that the next test does not meet stale ones. The database is a member of the fixture and
    // outlives both.
    delete FrmNmResce;
    FrmNmResce = nullptr;
    delete DtmNmResce;
    DtmNmResce = nullptr;
    ClearGlobals();
    Recording().Reset();
    Application()->SetTag(0);
}

// Fills globals and nothing more, so a second login has to come before MakeForm to count for the
// calls made during the form's creation.
void MainFormFixture::LogIn(const QString& userCode, const QString& password, const QString& company)
{
    gStProtocolo = QStringLiteral("SQLITE");
    gStAliasCnx = QStringLiteral("ZELVAR");
    gStParSrv = path_;
    gStParUsu = userCode;
    gStParPas = password;
    gStParEmp = company;
}

TFrmNmResce* MainFormFixture::MakeForm()
{
    Application()->CreateForm(FrmNmResce);
    // The global pointer stays in charge: TearDown deletes the form through it, so a caller must
    // not.
    return FrmNmResce;
}

void MainFormFixture::ChooseCompany(int code)
{
    TZxCmbCodigo* companies = FrmNmResce->cmbEmpresa;
    // A code missing from the chooser throws, instead of letting the test go on with the old
    // company.
    if (!companies->SeleccionarCodigo(QString::number(code)))
        throw Exception(QStringLiteral("no company %1 in the chooser").arg(code));
    companies->OnChange(companies);
}

void MainFormFixture::GoTo(int sequence)
{
    // The ASSERT ends this helper but not the calling test, which goes on marked as failed.
    ASSERT_TRUE(DtmNmResce->QryNmResce->Locate(QStringLiteral("COD_EMPR;RMT_COCE"), QVariantList{12, sequence}))
        << "request 12/" << sequence;
}

void MainFormFixture::Exec(const QString& sql, const QVariantList& values)
{
    database_->Exec(sql, values);
}

QVariantList MainFormFixture::Row(const QString& sql, const QVariantList& values)
{
    return database_->FirstRow(sql, values);
}

QStringList MainFormFixture::Messages() const
{
    QStringList texts;
    // Shown dialogs pile up until Interaction().Reset(), so a test that expects one exact message
    // after earlier ones resets first. Dialogs of other kinds are left out.
    for (const TShownDialog& shown : Interaction().Shown())
        if (shown.Kind == TShownKind::Message)
            texts.append(shown.Text);
    return texts;
}

} // namespace formtest
