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
QStringList Handlers(const QStringList& bitacora)
{
    QStringList handlers;
    for (const QString& entry : bitacora)
        if (entry != QLatin1String("dtsFrmDataChange"))
            handlers.append(entry);
    return handlers;
}

QString Campo(const TDataSet* dataSet, const char* name)
{
    return dataSet->FieldByName(QString::fromLatin1(name))->AsString();
}

} // namespace

class FormaMaestroTest : public FormaMaestroFixture {};

TEST_F(FormaMaestroTest, CreationOpensTheFixtureForTheLoginCompanyThroughTheOverrides)
{
    TFrmPrueba* forma = CrearForma();

    // The derived handlers run in place of the master's and call it: the
    // company change comes once, from inside the master's creation.
    EXPECT_EQ(Handlers(forma->Bitacora),
              (QStringList{"FormCreate", "cmbEmpresaChange", "Tag 2", "FormCreate fin"}));
    EXPECT_TRUE(forma->Bitacora.contains(QStringLiteral("dtsFrmDataChange")));

    EXPECT_TRUE(forma->DCOMCnction->Connected());
    ASSERT_TRUE(forma->QryNmResce->Active());
    EXPECT_EQ(forma->QryNmResce->RecordCount(), 3);
    EXPECT_EQ(forma->DBQbe1->BaseQuery(), QStringLiteral(" SELECT * FROM NM_RESCE "));
    EXPECT_EQ(forma->QryNmResce->CommandText(), QStringLiteral(" SELECT * FROM NM_RESCE "));

    // The edit the derived form put into the record view and the audit edit
    // show the current record.
    EXPECT_EQ(forma->DBEdit1->Text(), Campo(forma->QryNmResce, "COD_EMPL"));
    EXPECT_FALSE(forma->DBEdit1->Text().isEmpty());
    EXPECT_EQ(forma->DBEUsuario->Text(), Campo(forma->QryNmResce, "ACT_USUA"));
    EXPECT_FALSE(forma->DBEUsuario->Text().isEmpty());
    EXPECT_EQ(forma->PosicionRegistro(), QStringLiteral("Registro 1 de 3"));
    EXPECT_EQ(forma->PnlRegistro->Caption(), QStringLiteral("Registro 1 de 3"));

    // Companies by code, whatever order the table holds them in.
    EXPECT_EQ(forma->cmbEmpresa->Items().ToQStringList(),
              (QStringList{"Industrias Andinas S.A.", "Comercializadora del Valle Ltda."}));
    EXPECT_EQ(forma->cmbEmpresa->Codigos().ToQStringList(), (QStringList{"1", "2"}));
    EXPECT_EQ(forma->cmbEmpresa->ItemIndex(), 1);
    EXPECT_EQ(Application()->Tag(), 2);

    EXPECT_EQ(gStCodiEmpr, QStringLiteral("2"));
    EXPECT_EQ(gStCodiUsua, base_->Usuario());
    EXPECT_EQ(gStPassUsua, base_->Clave());
    EXPECT_TRUE(gStTipoUsuario.isEmpty());
}

TEST_F(FormaMaestroTest, RefusedOrUnreachableLoginFailsClearlyAndOpensNothing)
{
    struct Caso {
        const char* nombre;
        QString clave;
        QString servidor;
        QString empresa;
        QString mensaje;
    };
    const QString ausente = QDir(QFileInfo(base_->Ruta()).absolutePath()).filePath(QStringLiteral("no-existe.sqlite"));
    const QList<Caso> casos = {
        {"wrong password", base_->Clave() + QStringLiteral("x"), base_->Ruta(), QStringLiteral("2"),
         QStringLiteral("No fue posible conectar con el servidor de aplicaciones \"ZNmResce.ZNmResceDmr\": "
                        "Usuario o contraseña no válidos")},
        {"unreachable database", base_->Clave(), ausente, QStringLiteral("2"),
         QStringLiteral("No fue posible conectar con el servidor de aplicaciones \"ZNmResce.ZNmResceDmr\"")},
        {"unknown company", base_->Clave(), base_->Ruta(), QStringLiteral("7"),
         QStringLiteral("La empresa \"7\" no está registrada en el servidor")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ParametrosDelHost(caso.clave, caso.empresa);
        gStParSrv = caso.servidor;
        Application()->SetTag(5);

        // As the module makes it: the creator gets the error and no form.
        const int componentes = Application()->ComponentCount();
        TFrmPrueba* creada = nullptr;
        EXPECT_THROW(Application()->CreateForm(creada), Exception);
        EXPECT_EQ(creada, nullptr);
        EXPECT_EQ(Application()->ComponentCount(), componentes);

        // The same creation on a form kept for a look at what it left.
        auto forma = std::make_unique<TFrmPrueba>();
        QString mensaje;
        try {
            forma->AfterConstruction();
        } catch (const Exception& error) {
            mensaje = error.Message();
        }
        EXPECT_TRUE(mensaje.startsWith(caso.mensaje)) << mensaje.toStdString();
        EXPECT_FALSE(mensaje.contains(base_->Clave()));
        EXPECT_FALSE(forma->Bitacora.contains(QStringLiteral("FormCreate fin")));
        EXPECT_FALSE(forma->DCOMCnction->Connected());
        EXPECT_FALSE(forma->QryNmResce->Active());
        EXPECT_EQ(forma->cmbEmpresa->Items().Count(), 0);
        EXPECT_TRUE(gStCodiUsua.isEmpty());
        EXPECT_TRUE(gStPassUsua.isEmpty());
        EXPECT_TRUE(gStCodiEmpr.isEmpty());
        EXPECT_EQ(Application()->Tag(), 5);
    }
}

TEST_F(FormaMaestroTest, CompanyChangeMakesTheChoiceCurrentAndReopensWithTheUsersCondition)
{
    TFrmPrueba* forma = CrearForma();
    base_->InsertarSolicitud(1, 3, QStringLiteral("R01"), 1030, QStringLiteral("PEDRO"));
    forma->Bitacora.clear();

    forma->cmbEmpresa->PickItem(0);

    EXPECT_EQ(Handlers(forma->Bitacora), (QStringList{"cmbEmpresaChange", "Tag 1"}));
    EXPECT_EQ(Application()->Tag(), 1);
    EXPECT_EQ(gStCodiEmpr, QStringLiteral("1"));
    EXPECT_EQ(forma->QryNmResce->RecordCount(), 4);   // re-read from the server
    EXPECT_EQ(forma->PosicionRegistro(), QStringLiteral("Registro 1 de 4"));

    // A condition the user chose survives the change of company.
    const QString condicion = QStringLiteral(" WHERE COD_EMPR = 2");
    forma->DBQbe1->Zquery(condicion);
    ASSERT_EQ(forma->QryNmResce->RecordCount(), 1);
    base_->InsertarSolicitud(2, 2, QStringLiteral("R02"), 2020, QStringLiteral("SOFIA"));

    forma->cmbEmpresa->PickItem(1);

    EXPECT_EQ(Application()->Tag(), 2);
    EXPECT_EQ(gStCodiEmpr, QStringLiteral("2"));
    EXPECT_EQ(forma->QryNmResce->CommandText(), QStringLiteral(" SELECT * FROM NM_RESCE ") + condicion);
    EXPECT_EQ(forma->QryNmResce->RecordCount(), 2);
}

TEST_F(FormaMaestroTest, DataChangeFollowsTheRecordPositionAndAuditColumns)
{
    TFrmPrueba* forma = CrearForma();
    TDataSet* datos = forma->QryNmResce;
    forma->Bitacora.clear();

    datos->Next();
    EXPECT_EQ(forma->PnlRegistro->Caption(), QStringLiteral("Registro 2 de 3"));
    EXPECT_EQ(forma->DBEUsuario->Text(), Campo(datos, "ACT_USUA"));
    EXPECT_EQ(forma->DBEEstado->Text(), QStringLiteral("A"));
    EXPECT_TRUE(forma->Bitacora.contains(QStringLiteral("dtsFrmDataChange")));

    datos->Last();
    EXPECT_EQ(forma->PnlRegistro->Caption(), QStringLiteral("Registro 3 de 3"));
    EXPECT_EQ(forma->DBEUsuario->Text(), Campo(datos, "ACT_USUA"));
}

TEST_F(FormaMaestroTest, RowRefusedByTheServerIsNoticedUntilTheNextMove)
{
    TFrmPrueba* forma = CrearForma();
    TDataSet* datos = forma->QryNmResce;
    const QString empleado = Campo(datos, "COD_EMPL");

    // The key of the first request again: the server refuses the row.
    datos->Append();
    datos->FieldByName(QStringLiteral("COD_EMPR"))->SetAsInteger(1);
    datos->FieldByName(QStringLiteral("RMT_COCE"))->SetAsInteger(1);
    datos->FieldByName(QStringLiteral("COD_RETI"))->SetAsString(QStringLiteral("R01"));
    datos->FieldByName(QStringLiteral("COD_EMPL"))->SetAsString(empleado);
    EXPECT_THROW(datos->Post(), EDatabaseError);

    EXPECT_TRUE(forma->Aviso().startsWith(QStringLiteral("Registro no grabado: "))) << forma->Aviso().toStdString();
    EXPECT_EQ(datos->State(), TDataSetState::Insert);

    datos->Cancel();
    datos->First();
    EXPECT_TRUE(forma->Aviso().isEmpty());
}

TEST_F(FormaMaestroTest, HostResizesWidthThenHeightAndPreviewKeepsLiveDataModules)
{
    TFrmPrueba* forma = CrearForma();

    forma->CambiarTamano(640, 480);
    EXPECT_EQ(forma->Width(), 640);
    EXPECT_EQ(forma->Height(), 480);
    forma->CambiarAltura(400);
    EXPECT_EQ(forma->Width(), 640);
    EXPECT_EQ(forma->Height(), 400);

    auto* modulo = new TComponent(Application());
    modulo->SetName(QStringLiteral("DtmPrueba"));
    forma->BxAsignarRptPreview({modulo, modulo});
    EXPECT_EQ(forma->RptPreview(), (QList<TComponent*>{modulo}));
    delete modulo;
    EXPECT_TRUE(forma->RptPreview().isEmpty());
}

TEST_F(FormaMaestroTest, ToolBarButtonsCarryTheirPictures)
{
    TFrmPrueba* forma = CrearForma();
    for (TSpeedButton* button : std::initializer_list<TSpeedButton*>{forma->DBQbe1, forma->NotasZelvar,
                                                                     forma->spbReporte, forma->spbPreview}) {
        SCOPED_TRACE(button->Name().toStdString());
        EXPECT_EQ(button->Glyph().pixmap(16, 16).size(), QSize(16, 16));
    }
}
