// The main form's creation: the settings made before the master form's own
// creation, the two records it opens, the window and the component tree of
// its form resource.

#include "tests/forms/FormaFixture.h"

#include "data/DNmResce.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/Exceptions.h"
#include "platform/suite/ctl/ZInfoAyuda.h"
#include "platform/suite/ctl/ZNavegador.h"
#include "platform/suite/ctl/ZNotas.h"
#include "platform/suite/ctl/ZPField.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/suite/ctl/ZxFecha.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/suite/frm/XDCOMConnection.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBMemo.h"
#include "platform/vcl/DBRadioGroup.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/RadioButton.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/SpeedButton.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace formtest {
namespace {

TEST_F(FormaTest, SettingsAreMadeBeforeTheMasterFormConnectsAndBothRecordsOpenAfterIt)
{
    TFrmNmResce* f = CrearForma();
    ASSERT_NE(f, nullptr);

    // The snapshot was taken at the moment the master form connected, so these values show what
    // had been set by then. Reading the form now would not tell whether a setting came too late.
    const AlConectar& nota = Servidor().alConectar;
    ASSERT_TRUE(nota.conectado);
    EXPECT_EQ(nota.nombProg, QStringLiteral("ZNmResce"));
    EXPECT_EQ(nota.parametro, 3);
    EXPECT_EQ(nota.campoLlave, QStringLiteral("COD_EMPR"));
    EXPECT_TRUE(nota.fuenteEnlazada);
    EXPECT_TRUE(nota.qbeEnlazado);

    TDtmNmResce* dm = DtmNmResce;
    ASSERT_TRUE(dm->QryGnUsuar->Active());
    EXPECT_EQ(dm->QryGnUsuar->Params().ParamByName(QStringLiteral("P_COD_USUA")).Value(), QVariant(kUsuario));
    EXPECT_EQ(dm->QryGnUsuarCOD_EMPL->AsFloat(), 1201.0);
    ASSERT_TRUE(dm->QryGnDigif->Active());
    EXPECT_EQ(dm->QryGnDigif->Params().ParamByName(QStringLiteral("COD_VARI")).Value(), QVariant(QStringLiteral("Z0000030")));
    EXPECT_EQ(dm->QryGnDigifVAL_VARI->AsString(), QStringLiteral("S"));

    EXPECT_EQ(f->RptPreview(), QList<TComponent*>{dm});
    EXPECT_EQ(f->dtsFrm->DataSet(), dm->QryNmResce);
    EXPECT_TRUE(dm->QryNmResce->Active());
    // The master form's creation raised the company change once.
    EXPECT_EQ(Servidor().LlamadasDeRutas().size(), 1);
}

TEST_F(FormaTest, AFailingMasterCreationEndsTheHandlerBeforeTheRecordsAreOpened)
{
    // A wrong password makes the connection inside the master form's creation fail, so the handler
    // is cut off between its first settings and the opening of the records.
    Ingresar(kUsuario, QStringLiteral("no-es-la-clave"));

    EXPECT_THROW(CrearForma(), Exception);

    EXPECT_EQ(FrmNmResce, nullptr);
    EXPECT_EQ(gStNombProg, QStringLiteral("ZNmResce"));   // steps before the master's creation ran
    EXPECT_FALSE(DtmNmResce->QryGnUsuar->Active());
    EXPECT_FALSE(DtmNmResce->QryGnDigif->Active());
    EXPECT_TRUE(Servidor().LlamadasDeRutas().isEmpty());
}

TEST_F(FormaTest, WindowHasItsCaptionSizePositionAndIcon)
{
    TFrmNmResce* f = CrearForma();

    EXPECT_EQ(f->Name(), QStringLiteral("FrmNmResce"));
    // Compared as UTF-8 bytes. The literal is split after \xad because a hex escape takes in each
    // hex digit that follows, and the a of "as" would become part of it; the m after \xb3 is no
    // hex digit, so no split is needed there.
    EXPECT_EQ(f->Caption().toUtf8(), QByteArray("GESTION Y ADMON. REC. HUMANOS - N\xc3\xb3mina -  Reserva de Cesant\xc3\xad" "as"));
    EXPECT_EQ(f->ClientWidth(), 838);
    EXPECT_EQ(f->ClientHeight(), 543);
    EXPECT_EQ(f->Left(), 171);
    EXPECT_EQ(f->Top(), 193);
    EXPECT_EQ(f->Position(), poDesigned);
    EXPECT_FALSE(f->Widget()->windowIcon().isNull());
}

TEST_F(FormaTest, MasterFormComponentsTakeTheProgramsSettings)
{
    TFrmNmResce* f = CrearForma();

    EXPECT_EQ(f->DBGFrm->Color(), clInfoBk);
    // Whole lists are compared, so the order of the grid's columns counts as well as their names.
    EXPECT_EQ(f->DBGFrm->Columns(),
              (QStringList{"NRO_CONT", "COD_EMPL", "DtfNmEmpleado", "DtfApEmpleado", "DtfCodInterno", "FEC_RESE",
                           "RMT_COCE", "VAL_RESE", "COD_RETI", "FEC_EXPI", "EST_SOLI", "FEC_APRO", "DtfNmRetiro",
                           "OBS_ERVA"}));
    EXPECT_TRUE(f->DBQbe1->SQLUpperCase());
    EXPECT_EQ(f->DBQbe1->Dataset(), DtmNmResce->QryNmResce);
    EXPECT_EQ(f->NotasZelvar->TituloForma(), QStringLiteral("Reserva de Cesantias"));
    EXPECT_EQ(f->NotasZelvar->Forma(), QStringLiteral("FrmNmSAPRE"));
    EXPECT_EQ(f->ZNvgdrFrm->Hints().Count(), 0);
    EXPECT_EQ(f->DBEUsuario->MaxLength(), 0);
    EXPECT_EQ(f->DCOMCnction->ServerGUID(), QStringLiteral("{8546BBAE-FC5F-4C4A-AFE9-F6F125B419DD}"));
    EXPECT_EQ(f->DCOMCnction->ServerName(), QStringLiteral("ZNmResce.ZNmResceDmr"));
    EXPECT_TRUE(f->DCOMCnction->Connected());
    EXPECT_TRUE(f->dtsFrm->OnStateChange);
    // The print, preview and page set-up commands are bound; what they do is
    // tested with the reports.
    for (const TNotifyEvent* clic : {&f->spbReporte->OnClick, &f->spbPreview->OnClick, &f->Imprimir3->OnClick,
                                     &f->Imprimir1->OnClick, &f->PrepararPgina1->OnClick})
        EXPECT_TRUE(*clic);
}

// --- the form resource, before any creation event

struct Componente {
    const char* nombre;
    // A predicate made by Es, because a table row can hold a function but not a type.
    std::function<bool(TComponent*)> esDeClase;
    const char* padre;       // nullptr: no visual part
    const char* texto;       // caption or data field
    bool habilitado;
    TColor color;
    // nullptr skips the check; an empty string means a label with no focus control, as for
    // Label13.
    const char* foco;        // a label's focus control
};

// Builds the class test for one row. The dynamic_cast also accepts classes derived from T, so the
// check is "at least a T", not the exact class.
template <class T>
std::function<bool(TComponent*)> Es()
{
    return [](TComponent* c) { return dynamic_cast<T*>(c) != nullptr; };
}

// Picks the text worth checking for each class. The radio group has two, joined by a bar as in
// "Estado  |EST_SOLI", so one table column covers both. Components that match no branch, such as
// the TZPField buttons, give an empty string, which is what their rows expect.
QString TextoDe(TComponent* c)
{
    if (auto* x = dynamic_cast<TLabel*>(c))
        return x->Caption();
    if (auto* x = dynamic_cast<TDBRadioGroup*>(c))
        return x->Caption() + u'|' + x->DataField();
    if (auto* x = dynamic_cast<TGroupBox*>(c))
        return x->Caption();
    if (auto* x = dynamic_cast<TDBEdit*>(c))
        return x->DataField();
    if (auto* x = dynamic_cast<TDBMemo*>(c))
        return x->DataField();
    if (auto* x = dynamic_cast<TZxFecha*>(c))
        return x->DatField();
    if (auto* x = dynamic_cast<TZNotas*>(c))
        return x->Campo();
    return QString();
}

const TColor kSinColor = clDefault;

// The order of the rows is part of the test: it is the order in which the form declares its
// components, not the order on screen. That is why Label15 and DBECasCont come last, although they
// sit in the employee box. A new component on the form needs its row at the same place here, or
// the indices no longer meet. Among the disabled edits DBEdit1 has clInactiveBorder, DBECasCont
// the default colour and the others clActiveBorder.
const Componente kComponentes[] = {
    {"ZInfoAyuda1", Es<TZInfoAyuda>(), nullptr, "", true, kSinColor, nullptr},
    {"GrBEmpleado", Es<TGroupBox>(), "ScBFrm", "  Empleado  ", true, kSinColor, nullptr},
    {"Label1", Es<TLabel>(), "GrBEmpleado", "Contrato", true, kSinColor, "DBEdit1"},
    {"DBEdit1", Es<TDBEdit>(), "GrBEmpleado", "NRO_CONT", false, clInactiveBorder, nullptr},
    {"ZNotas1", Es<TZNotas>(), "GrBEmpleado", "COD_EMPL", true, kSinColor, nullptr},
    {"Label2", Es<TLabel>(), "GrBEmpleado", "Identificación", true, kSinColor, "DBEdit2"},
    {"DBEdit2", Es<TDBEdit>(), "GrBEmpleado", "COD_EMPL", false, clActiveBorder, nullptr},
    {"Label3", Es<TLabel>(), "GrBEmpleado", "Nombres", true, kSinColor, "DBEdit3"},
    {"DBEdit3", Es<TDBEdit>(), "GrBEmpleado", "DtfNmEmpleado", false, clActiveBorder, nullptr},
    {"Label4", Es<TLabel>(), "GrBEmpleado", "Apellidos", true, kSinColor, "DBEdit4"},
    {"DBEdit4", Es<TDBEdit>(), "GrBEmpleado", "DtfApEmpleado", false, clActiveBorder, nullptr},
    {"Label5", Es<TLabel>(), "GrBEmpleado", "Cod. Inte.", true, kSinColor, "DBEdit5"},
    {"DBEdit5", Es<TDBEdit>(), "GrBEmpleado", "DtfCodInterno", false, clActiveBorder, nullptr},
    {"Label6", Es<TLabel>(), "GrBEmpleado", "Secuencial", true, kSinColor, "DBEdit6"},
    {"DBEdit6", Es<TDBEdit>(), "GrBEmpleado", "RMT_COCE", false, clActiveBorder, nullptr},
    {"ZPFEmple", Es<TZPField>(), "GrBEmpleado", "", false, kSinColor, nullptr},
    {"GrBReserva", Es<TGroupBox>(), "ScBFrm", "  Reserva  ", true, kSinColor, nullptr},
    {"Label7", Es<TLabel>(), "GrBReserva", "Fecha Reserva", true, kSinColor, "DBEdit7"},
    {"DBEdit7", Es<TDBEdit>(), "GrBReserva", "FEC_RESE", false, clActiveBorder, nullptr},
    {"ZxFecha1", Es<TZxFecha>(), "GrBReserva", "FEC_RESE", false, kSinColor, nullptr},
    {"Label8", Es<TLabel>(), "GrBReserva", "Valor", true, kSinColor, "DBEdit8"},
    {"DBEdit8", Es<TDBEdit>(), "GrBReserva", "VAL_RESE", false, clActiveBorder, nullptr},
    {"Label9", Es<TLabel>(), "GrBReserva", "Fecha Aprobación", true, kSinColor, "DBEdit9"},
    {"DBEdit9", Es<TDBEdit>(), "GrBReserva", "FEC_APRO", true, kSinColor, nullptr},
    {"ZxFecha2", Es<TZxFecha>(), "GrBReserva", "FEC_APRO", true, kSinColor, nullptr},
    {"Label10", Es<TLabel>(), "GrBReserva", "Fecha Expiración", true, kSinColor, "DBEdit10"},
    {"DBEdit10", Es<TDBEdit>(), "GrBReserva", "FEC_EXPI", true, kSinColor, nullptr},
    {"ZxFecha3", Es<TZxFecha>(), "GrBReserva", "FEC_EXPI", false, kSinColor, nullptr},
    {"Label11", Es<TLabel>(), "GrBReserva", "Código Retiro", true, kSinColor, "DBEdit11"},
    {"DBEdit11", Es<TDBEdit>(), "GrBReserva", "COD_RETI", true, kSinColor, nullptr},
    {"Label12", Es<TLabel>(), "GrBReserva", "Nombre", true, kSinColor, "DBEdit12"},
    {"DBEdit12", Es<TDBEdit>(), "GrBReserva", "DtfNmRetiro", true, kSinColor, nullptr},
    {"ZPField1", Es<TZPField>(), "GrBReserva", "", true, kSinColor, nullptr},
    {"DBRadioGroup1", Es<TDBRadioGroup>(), "GrBReserva", "Estado  |EST_SOLI", true, kSinColor, nullptr},
    {"Label13", Es<TLabel>(), "GrBReserva", "Observación", true, kSinColor, ""},
    {"DBMObserva", Es<TDBMemo>(), "GrBReserva", "OBS_ERVA", true, kSinColor, nullptr},
    {"Label15", Es<TLabel>(), "GrBEmpleado", "Caso", true, kSinColor, ""},
    {"DBECasCont", Es<TDBEdit>(), "GrBEmpleado", "CAS_CONT", false, kSinColor, nullptr},
};

class RecursoTest : public FormaTest {
protected:
    void SetUp() override
    {
        FormaTest::SetUp();
        // The component tree alone: no creation event, no server.
        forma_ = std::make_unique<TFrmNmResce>(nullptr);
    }
    void TearDown() override
    {
        // The reverse of SetUp: the form goes first, so it does not outlive what the base has set
        // up.
        forma_.reset();
        FormaTest::TearDown();
    }

    // Owned here: the form is constructed with a null owner, so no other component would free it.
    std::unique_ptr<TFrmNmResce> forma_;
};

TEST_F(RecursoTest, OwnComponentsComeInDeclarationOrderWithKindBoxTextAndInitialState)
{
    TFrmNmResce& f = *forma_;
    // The master form's components come first in the list, this form's own after them. With 60
    // components and the 38 rows of the table, the last inherited index would be 60 - 1 - 38 = 21
    // and the own ones would run from 22 to 59. A form with no more components than the table has
    // rows gives a negative number, which the next check stops.
    const int ultimoDeLaMaestra = f.ComponentCount() - 1 - static_cast<int>(std::size(kComponentes));
    ASSERT_GE(ultimoDeLaMaestra, 0);
    // Anchors the split: if the master form gains a component after LblAviso, or this form gains
    // one that has no row, the name already differs here.
    EXPECT_EQ(f.Components(ultimoDeLaMaestra)->Name(), QStringLiteral("LblAviso"));

    int indice = ultimoDeLaMaestra + 1;
    for (const Componente& e : kComponentes) {
        SCOPED_TRACE(e.nombre);
        TComponent* c = f.Components(indice++);
        // Stops at the first wrong name, because one missing component would shift the rest and
        // make them fail too.
        ASSERT_EQ(c->Name(), QString::fromLatin1(e.nombre));
        EXPECT_TRUE(e.esDeClase(c));
        // Read as UTF-8, since captions such as Identificación have accents; the names are plain
        // ASCII, for which Latin-1 will do.
        EXPECT_EQ(TextoDe(c), QString::fromUtf8(e.texto));
        auto* control = dynamic_cast<TControl*>(c);
        if (!e.padre) {
            EXPECT_EQ(control, nullptr);
            continue;
        }
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->Parent(), nullptr);
        EXPECT_EQ(control->Parent()->Name(), QString::fromLatin1(e.padre));
        EXPECT_EQ(control->Enabled(), e.habilitado);
        EXPECT_EQ(control->Color(), e.color);
        if (auto* edit = dynamic_cast<TDBEdit*>(c)) {
            EXPECT_EQ(edit->DataSource(), f.dtsFrm);
        }
        if (e.foco) {
            // The static_cast holds because label rows are the ones that give a focus name; a
            // non-null value in a row of another class would make it invalid.
            const TControl* foco = static_cast<TLabel*>(c)->FocusControl();
            EXPECT_EQ(foco ? foco->Name() : QString(), QString::fromLatin1(e.foco));
        }
    }
}

TEST_F(RecursoTest, ButtonsAreFlatWithGlyphsAndBoundToTheRequest)
{
    TFrmNmResce& f = *forma_;
    // The list type is spelled out because the buttons are of three classes, and a braced list of
    // different pointer types has no single type to deduce. It also makes the compiler check that
    // each class derives from TSpeedButton.
    for (TSpeedButton* boton : std::initializer_list<TSpeedButton*>{f.ZNotas1, f.ZPFEmple, f.ZPField1, f.ZxFecha1,
                                                                    f.ZxFecha2, f.ZxFecha3}) {
        SCOPED_TRACE(boton->Name().toStdString());
        EXPECT_TRUE(boton->Flat());
        EXPECT_FALSE(boton->Glyph().isNull());
    }
    EXPECT_EQ(f.ZNotas1->DataSet(), DtmNmResce->QryNmResce);
    EXPECT_EQ(f.ZNotas1->TituloForma(), QStringLiteral("Reserva de Cesantias"));
    for (TZxFecha* fecha : {f.ZxFecha1, f.ZxFecha2, f.ZxFecha3})
        EXPECT_EQ(fecha->DataSource(), f.dtsFrm);
    EXPECT_EQ(f.DBMObserva->DataSource(), f.dtsFrm);
    EXPECT_EQ(f.DBRadioGroup1->DataSource(), f.dtsFrm);
}

// variables and destino pair up by position: in ZPField1 the variable NOM_RETI stands with the
// field DtfNmRetiro. Both lists have to change together when an entry is added.
struct Lista {
    const char* boton;
    QStringList variables;
    QStringList destino;
    QStringList titulos;
};

TEST_F(RecursoTest, LookupButtonsCarryTheirDefinitions)
{
    const Lista listas[] = {
        {"ZPFEmple",
         {"nro_cont", "cod_empl", "nom_empl", "ape_empl", "cod_inte"},
         {"NRO_CONT", "COD_EMPL", "DtfNmEmpleado", "DtfApEmpleado", "DtfCodInterno"},
         {QStringLiteral("Nro. Contrato"), QStringLiteral("Identificación"), QStringLiteral("Apellido Empleado"),
          QStringLiteral("Nombre Empleado"), QStringLiteral("Código Interno")}},
        {"ZPField1", {"COD_RETI", "NOM_RETI"}, {"COD_RETI", "DtfNmRetiro"},
         {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCIÓN")}},
    };
    for (const Lista& l : listas) {
        SCOPED_TRACE(l.boton);
        auto* boton = dynamic_cast<TZPField*>(forma_->FindComponent(QString::fromLatin1(l.boton)));
        ASSERT_NE(boton, nullptr);
        EXPECT_EQ(boton->Variables().ToQStringList(), l.variables);
        EXPECT_EQ(boton->Destino().ToQStringList(), l.destino);
        EXPECT_EQ(boton->Titulos().ToQStringList(), l.titulos);
        EXPECT_EQ(boton->Titulo(), QStringLiteral(" Lista de Valores"));
        EXPECT_EQ(boton->DataSet(), DtmNmResce->QryNmResce);
        EXPECT_EQ(boton->DataBaseName(), QStringLiteral("DBZelvar"));
        EXPECT_EQ(boton->Tag(), 0);
        // The resource gives neither button an SQL text. At this stage ZPField1 has an AssignSQL
        // handler bound and ZPFEmple has none, as the last two checks show.
        EXPECT_EQ(boton->SQL().Count(), 0);
    }
    EXPECT_TRUE(forma_->ZPField1->AssignSQL);
    EXPECT_FALSE(forma_->ZPFEmple->AssignSQL);
}

TEST_F(RecursoTest, StateGroupOffersFourButtonsInTwoColumns)
{
    TDBRadioGroup* g = forma_->DBRadioGroup1;
    EXPECT_EQ(g->Columns(), 2);
    EXPECT_EQ(g->Items().ToQStringList(),
              (QStringList{"Solicitado", "Aprobado", "Cancelado", "Vencido"}));
    // Captions and values pair up by position: Aprobado goes with A, Vencido with V.
    EXPECT_EQ(g->Values().ToQStringList(), (QStringList{"S", "A", "C", "V"}));
    ASSERT_EQ(g->ButtonCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(g->Buttons(i)->Enabled());
}

// Lists the names in entre that are direct children of caja, in ascending TabOrder. Other
// children, such as buttons, are left out, so they may stand between the edits without failing the
// test. A name that is not in the box is dropped silently and shows up as a shorter list in the
// comparison.
QStringList OrdenDeTabulacion(const TControl* caja, const QStringList& entre)
{
    QList<const TControl*> hijos;
    for (int i = 0; i < caja->ControlCount(); ++i)
        if (entre.contains(caja->Controls(i)->Name()))
            hijos.append(caja->Controls(i));
    // std::sort does not promise to keep the order of equal elements, so the result is settled
    // just when the compared tab orders differ.
    std::sort(hijos.begin(), hijos.end(), [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    QStringList nombres;
    for (const TControl* c : hijos)
        nombres.append(c->Name());
    return nombres;
}

TEST_F(RecursoTest, TabOrderReadsTheEmployeeBoxThenTheReserveBox)
{
    TFrmNmResce& f = *forma_;
    EXPECT_LT(f.GrBEmpleado->TabOrder(), f.GrBReserva->TabOrder());
    // The list is both the filter and the expected order. DBECasCont comes last in it although it
    // stands first on screen, so its tab order does not follow its place.
    const QStringList empleado{"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBECasCont"};
    EXPECT_EQ(OrdenDeTabulacion(f.GrBEmpleado, empleado), empleado);
    const QStringList reserva{"DBEdit7", "DBEdit8", "DBEdit9", "DBEdit10", "DBEdit11", "DBEdit12", "DBRadioGroup1",
                              "DBMObserva"};
    EXPECT_EQ(OrdenDeTabulacion(f.GrBReserva, reserva), reserva);
}

// Caso stands first in the employee row, each button right after its edit,
// the state group at the right of the reserve box's first row, the memo
// across the box below everything else.
TEST_F(RecursoTest, ArrangementFollowsTheScreensReadingOrder)
{
    TFrmNmResce& f = *forma_;
    // The + 1 turns less-than into at-most, so the boxes may touch: a bottom edge at 100 and a
    // reserve box starting at 100 pass, as 100 < 101.
    EXPECT_LT(f.GrBEmpleado->Top() + f.GrBEmpleado->Height(), f.GrBReserva->Top() + 1);
    const QList<TControl*> fila{f.DBECasCont, f.DBEdit1, f.ZNotas1, f.DBEdit2, f.DBEdit3,
                                f.DBEdit4,    f.DBEdit5, f.ZPFEmple, f.DBEdit6};
    for (int i = 1; i < fila.size(); ++i) {
        SCOPED_TRACE(fila[i]->Name().toStdString());
        // Each control has to start at or after the right edge of the one before: a Left of 10 and
        // a Width of 50 allow 60 and up. Neighbours in the right order that overlap fail too.
        EXPECT_GE(fila[i]->Left(), fila[i - 1]->Left() + fila[i - 1]->Width());
    }
    for (TControl* c : fila)
        EXPECT_LE(c->Left() + c->Width(), f.GrBEmpleado->Width());

    const QList<TControl*> primera{f.DBEdit7, f.ZxFecha1, f.DBEdit8, f.DBEdit9, f.ZxFecha2, f.DBEdit10, f.ZxFecha3,
                                   f.DBRadioGroup1};
    for (int i = 1; i < primera.size(); ++i)
        EXPECT_GE(primera[i]->Left(), primera[i - 1]->Left() + primera[i - 1]->Width());
    EXPECT_EQ(f.DBEdit11->Top(), f.DBEdit12->Top());
    EXPECT_GT(f.DBEdit11->Top(), f.DBEdit7->Top());
    EXPECT_GE(f.ZPField1->Left(), f.DBEdit12->Left() + f.DBEdit12->Width());
    EXPECT_GT(f.DBMObserva->Top(), f.DBEdit11->Top() + f.DBEdit11->Height());
    // Multiplied before dividing, as 9 / 10 alone is 0 in integers: a box 805 wide gives 7245 / 10
    // = 724, and the memo must be wider than that.
    EXPECT_GT(f.DBMObserva->Width(), f.GrBReserva->Width() * 9 / 10);
    EXPECT_LE(f.DBMObserva->Top() + f.DBMObserva->Height(), f.GrBReserva->Height());
}

TEST_F(FormaTest, AStoredDateTheServerCannotReadOpensEmptyIsNamedOnceAndStaysStored)
{
    const QString donde = QStringLiteral(" WHERE COD_EMPR = 12 AND RMT_COCE = 3");
    // The row is changed before the login and the form's creation, so the dataset meets the
    // five-digit year when it opens.
    Ejecutar(QStringLiteral("UPDATE NM_RESCE SET FEC_EXPI = '10000-01-01 00:00:00.000'") + donde);
    Ingresar(kUsuario, Clave());
    CrearForma();
    ASSERT_TRUE(DtmNmResce->QryNmResce->Active());
    IrA(3);
    // In memory the date is null, while the table still holds the text.
    EXPECT_TRUE(DtmNmResce->QryNmResceFEC_EXPI->IsNull());
    const QStringList avisos = Mensajes();
    ASSERT_EQ(avisos.size(), 1) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(avisos.at(0).contains(QStringLiteral("COD_EMPR 12, RMT_COCE 3, COD_RETI R02"))) << avisos.at(0).toStdString();
    EXPECT_TRUE(avisos.at(0).contains(QStringLiteral("FEC_EXPI")));

    // Choosing the same company again must not report the date a second time.
    ElegirEmpresa(12);
    EXPECT_EQ(Mensajes().size(), 1);

    IrA(3);
    DtmNmResce->QryNmResce->Edit();
    DtmNmResce->QryNmResceOBS_ERVA->SetAsString(QStringLiteral("Revisada"));
    // OBS_ERVA is the field that was edited. Were the null from memory written along with it, the
    // stored date would be lost; the query below shows the original text still there.
    DtmNmResce->QryNmResce->Post();
    EXPECT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Browse);
    EXPECT_EQ(Fila(QStringLiteral("SELECT FEC_EXPI, OBS_ERVA FROM NM_RESCE") + donde),
              (QVariantList{QStringLiteral("10000-01-01 00:00:00.000"), QStringLiteral("Revisada")}));
}

} // namespace
} // namespace formtest
