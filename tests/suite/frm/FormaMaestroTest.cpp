/*
 * Tests the master form through its sample descendant, from login and creation to company change,
 * record display, refused rows and resizing. The fixture sets the host's globals, creation
 * connects and opens the dataset, and the form then publishes the user and company in globals and
 * the company code in the application's tag. The sample's log shows the order of the handlers.
 * Rows added straight to the database tell a real read from the server apart from data the form
 * already holds.
 */
#include "tests/suite/frm/FormaMaestroFixture.h"

#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/ctl/ZNotas.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/suite/frm/XDCOMConnection.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/SpeedButton.h"

#include <QDir>
#include <initializer_list>

namespace {

// The handler runs without the data-change entries, which depend on how
// often the dataset notifies.
QStringList Handlers(const QStringList& log)
{
    QStringList handlers;
    for (const QString& entry : log)
        if (entry != QLatin1String("dtsFrmDataChange"))
            handlers.append(entry);
    return handlers;
}

QString Campo(const TDataSet* dataSet, const char* name)
{
    // Reads from the current record, so the result changes as the dataset moves; take the value
    // before a move if the old one is needed.
    return dataSet->FieldByName(QString::fromLatin1(name))->AsString();
}

} // namespace

class FormaMaestroTest : public FormaMaestroFixture {};

TEST_F(FormaMaestroTest, CreationOpensTheFixtureForTheLoginCompanyThroughTheOverrides)
{
    TFrmSample* form = MakeForm();

    // The derived handlers run in place of the master's and call it: the
    // company change comes once, from inside the master's creation.
    EXPECT_EQ(Handlers(form->Log),
              (QStringList{"FormCreate", "cmbEmpresaChange", "Tag 2", "FormCreate fin"}));
    EXPECT_TRUE(form->Log.contains(QStringLiteral("dtsFrmDataChange")));

    EXPECT_TRUE(form->DCOMCnction->Connected());
    ASSERT_TRUE(form->QryNmResce->Active());
    EXPECT_EQ(form->QryNmResce->RecordCount(), 3);
    EXPECT_EQ(form->DBQbe1->BaseQuery(), QStringLiteral(" SELECT * FROM NM_RESCE "));
    EXPECT_EQ(form->QryNmResce->CommandText(), QStringLiteral(" SELECT * FROM NM_RESCE "));

    // The edit the derived form put into the record view and the audit edit
    // show the current record.
    EXPECT_EQ(form->DBEdit1->Text(), Campo(form->QryNmResce, "COD_EMPL"));
    // Two empty texts would also be equal, so this check is needed to show that the edit really
    // displays a value.
    EXPECT_FALSE(form->DBEdit1->Text().isEmpty());
    EXPECT_EQ(form->DBEUsuario->Text(), Campo(form->QryNmResce, "ACT_USUA"));
    EXPECT_FALSE(form->DBEUsuario->Text().isEmpty());
    EXPECT_EQ(form->RecordPosition(), QStringLiteral("Registro 1 de 3"));
    EXPECT_EQ(form->PnlRegistro->Caption(), QStringLiteral("Registro 1 de 3"));

    // Companies by code, whatever order the table holds them in.
    EXPECT_EQ(form->cmbEmpresa->Items().ToQStringList(),
              (QStringList{"Industrias Andinas S.A.", "Comercializadora del Valle Ltda."}));
    // The codes run parallel to the names, so login company 2 is found at index 1 and not at index
    // 2.
    EXPECT_EQ(form->cmbEmpresa->Codigos().ToQStringList(), (QStringList{"1", "2"}));
    EXPECT_EQ(form->cmbEmpresa->ItemIndex(), 1);
    EXPECT_EQ(Application()->Tag(), 2);

    EXPECT_EQ(gStCodiEmpr, QStringLiteral("2"));
    EXPECT_EQ(gStCodiUsua, database_->Usuario());
    EXPECT_EQ(gStPassUsua, database_->Password());
    EXPECT_TRUE(gStTipoUsuario.isEmpty());
}

TEST_F(FormaMaestroTest, RefusedOrUnreachableLoginFailsClearlyAndOpensNothing)
{
    struct Caso {
        const char* name;
        QString password;
        QString server;
        QString company;
        QString message;
    };
    // A path beside the real database, in a directory that exists, so that the missing file alone
    // is the cause of the failure.
    const QString absent = QDir(QFileInfo(database_->Path()).absolutePath()).filePath(QStringLiteral("no-existe.sqlite"));
    const QList<Caso> cases = {
        {"wrong password", database_->Password() + QStringLiteral("x"), database_->Path(), QStringLiteral("2"),
         QStringLiteral("No fue posible conectar con el servidor de aplicaciones \"ZNmResce.ZNmResceDmr\": "
                        "Usuario o contraseña no válidos")},
        {"unreachable database", database_->Password(), absent, QStringLiteral("2"),
         QStringLiteral("No fue posible conectar con el servidor de aplicaciones \"ZNmResce.ZNmResceDmr\"")},
        {"unknown company", database_->Password(), database_->Path(), QStringLiteral("7"),
         QStringLiteral("La empresa \"7\" no está registrada en el servidor")},
    };
    for (const Caso& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        HostParameters(testCase.password, testCase.company);
        // HostParameters points the server at the fixture's database, so the path of the case has
        // to be set after it.
        gStParSrv = testCase.server;
        // The value 5 is neither the login company nor the unknown one, so finding it again proves
        // that the failed creation left the tag alone.
        Application()->SetTag(5);

        // As the module makes it: the creator gets the error and no form.
        const int components = Application()->ComponentCount();
        TFrmSample* created = nullptr;
        EXPECT_THROW(Application()->CreateForm(created), Exception);
        EXPECT_EQ(created, nullptr);
        // An equal count shows that the half-made form was removed from the application object and
        // not left behind as an orphan.
        EXPECT_EQ(Application()->ComponentCount(), components);

        // The same creation on a form kept for a look at what it left.
        auto form = std::make_unique<TFrmSample>();
        QString message;
        try {
            // AfterConstruction runs the creation event. Calling it directly keeps the object
            // alive after the exception, which CreateForm would not.
            form->AfterConstruction();
        } catch (const Exception& error) {
            message = error.Message();
        }
        // The start of the text is compared because the server may add details of its own, as with
        // the unreachable database.
        EXPECT_TRUE(message.startsWith(testCase.message)) << message.toStdString();
        EXPECT_FALSE(message.contains(database_->Password()));
        EXPECT_FALSE(form->Log.contains(QStringLiteral("FormCreate fin")));
        // This matters most for the unknown company: login and path are right there, so a
        // connection already made has to be closed again.
        EXPECT_FALSE(form->DCOMCnction->Connected());
        EXPECT_FALSE(form->QryNmResce->Active());
        EXPECT_EQ(form->cmbEmpresa->Items().Count(), 0);
        // The login's values are still in the parameter globals; these are the ones that are
        // filled after success, and a failed login must not announce a user or company.
        EXPECT_TRUE(gStCodiUsua.isEmpty());
        EXPECT_TRUE(gStPassUsua.isEmpty());
        EXPECT_TRUE(gStCodiEmpr.isEmpty());
        EXPECT_EQ(Application()->Tag(), 5);
    }
}

TEST_F(FormaMaestroTest, CompanyChangeMakesTheChoiceCurrentAndReopensWithTheUsersCondition)
{
    TFrmSample* form = MakeForm();
    // Added past the open form, which still holds three rows. The count can reach 4 only if the
    // company change reads from the server again.
    database_->InsertRequest(1, 3, QStringLiteral("R01"), 1030, QStringLiteral("PEDRO"));
    form->Log.clear();

    // Index 0 holds code 1. PickItem is needed because setting the index from code does not fire
    // the change handler.
    form->cmbEmpresa->PickItem(0);

    EXPECT_EQ(Handlers(form->Log), (QStringList{"cmbEmpresaChange", "Tag 1"}));
    EXPECT_EQ(Application()->Tag(), 1);
    EXPECT_EQ(gStCodiEmpr, QStringLiteral("1"));
    // The base query has no condition on the company, so the count covers the rows of both: three
    // at the start and one added.
    EXPECT_EQ(form->QryNmResce->RecordCount(), 4);   // re-read from the server
    EXPECT_EQ(form->RecordPosition(), QStringLiteral("Registro 1 de 4"));

    // A condition the user chose survives the change of company.
    const QString condition = QStringLiteral(" WHERE COD_EMPR = 2");
    form->DBQbe1->Zquery(condition);
    ASSERT_EQ(form->QryNmResce->RecordCount(), 1);
    // One row matched the condition before this insert. Finding 2 afterwards shows that the
    // condition was kept and the data read again; losing the condition would give 5.
    database_->InsertRequest(2, 2, QStringLiteral("R02"), 2020, QStringLiteral("SOFIA"));

    form->cmbEmpresa->PickItem(1);

    EXPECT_EQ(Application()->Tag(), 2);
    EXPECT_EQ(gStCodiEmpr, QStringLiteral("2"));
    EXPECT_EQ(form->QryNmResce->CommandText(), QStringLiteral(" SELECT * FROM NM_RESCE ") + condition);
    EXPECT_EQ(form->QryNmResce->RecordCount(), 2);
}

TEST_F(FormaMaestroTest, DataChangeFollowsTheRecordPositionAndAuditColumns)
{
    TFrmSample* form = MakeForm();
    TDataSet* data = form->QryNmResce;
    form->Log.clear();

    data->Next();
    EXPECT_EQ(form->PnlRegistro->Caption(), QStringLiteral("Registro 2 de 3"));
    EXPECT_EQ(form->DBEUsuario->Text(), Campo(data, "ACT_USUA"));
    EXPECT_EQ(form->DBEEstado->Text(), QStringLiteral("A"));
    EXPECT_TRUE(form->Log.contains(QStringLiteral("dtsFrmDataChange")));

    data->Last();
    EXPECT_EQ(form->PnlRegistro->Caption(), QStringLiteral("Registro 3 de 3"));
    EXPECT_EQ(form->DBEUsuario->Text(), Campo(data, "ACT_USUA"));
}

TEST_F(FormaMaestroTest, RowRefusedByTheServerIsNoticedUntilTheNextMove)
{
    TFrmSample* form = MakeForm();
    TDataSet* data = form->QryNmResce;
    // Taken before Append, which moves to a new and empty record.
    const QString employee = Campo(data, "COD_EMPL");

    // The key of the first request again: the server refuses the row.
    data->Append();
    data->FieldByName(QStringLiteral("COD_EMPR"))->SetAsInteger(1);
    data->FieldByName(QStringLiteral("RMT_COCE"))->SetAsInteger(1);
    data->FieldByName(QStringLiteral("COD_RETI"))->SetAsString(QStringLiteral("R01"));
    data->FieldByName(QStringLiteral("COD_EMPL"))->SetAsString(employee);
    EXPECT_THROW(data->Post(), EDatabaseError);

    EXPECT_TRUE(form->Notice().startsWith(QStringLiteral("Registro no grabado: "))) << form->Notice().toStdString();
    // A refused Post leaves the row in insert state with its values, so the user could correct it
    // and post again.
    EXPECT_EQ(data->State(), TDataSetState::Insert);

    // The refused row is dropped first, so that First starts from a browsing dataset. The notice
    // then has to clear with the move.
    data->Cancel();
    data->First();
    EXPECT_TRUE(form->Notice().isEmpty());
}

TEST_F(FormaMaestroTest, HostResizesWidthThenHeightAndPreviewKeepsLiveDataModules)
{
    TFrmSample* form = MakeForm();

    form->CambiarTamano(640, 480);
    EXPECT_EQ(form->Width(), 640);
    EXPECT_EQ(form->Height(), 480);
    // Changes the height alone; the width from the earlier call has to remain.
    form->CambiarAltura(400);
    EXPECT_EQ(form->Width(), 640);
    EXPECT_EQ(form->Height(), 400);

    auto* unit = new TComponent(Application());
    unit->SetName(QStringLiteral("DtmPrueba"));
    // The same component is passed twice and must be listed once. Deleting it below has to remove
    // it from the list, or the form would keep a pointer to a freed module.
    form->BxAsignarRptPreview({unit, unit});
    EXPECT_EQ(form->RptPreview(), (QList<TComponent*>{unit}));
    delete unit;
    EXPECT_TRUE(form->RptPreview().isEmpty());
}

TEST_F(FormaMaestroTest, ToolBarButtonsCarryTheirPictures)
{
    TFrmSample* form = MakeForm();
    // The element type is spelled out because the buttons belong to different classes, from which
    // no common type could be deduced.
    for (TSpeedButton* button : std::initializer_list<TSpeedButton*>{form->DBQbe1, form->NotasZelvar,
                                                                     form->spbReporte, form->spbPreview}) {
        SCOPED_TRACE(button->Name().toStdString());
        // A button without a picture gives an empty pixmap, so comparing the size is enough to
        // notice one that is missing.
        EXPECT_EQ(button->Glyph().pixmap(16, 16).size(), QSize(16, 16));
    }
}
