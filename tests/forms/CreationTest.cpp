// The main form's creation: the settings made before the master form's own
// creation, the two records it opens, the window and the component tree of
// its form resource.

#include "tests/forms/MainFormFixture.h"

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

// Checks the main form in two conditions: fully created against a database, and built from its
// form resource alone. The MainFormTest cases call MakeForm and then read the form, the global
// data module and what Recording() noted while the form was being created. The ResourceTest cases
// construct the form directly, so enabled states, colours and lists are still the ones the
// resource gives. There kComponents is the expected component tree, walked in order with the IsA
// predicates and TextOf. The last case returns to MainFormTest because it needs a stored row, a
// login and a write.
ZELVAR_ON_BOTH_BACKENDS(MainFormTest);

TEST_P(MainFormTest, SettingsAreMadeBeforeTheMasterFormConnectsAndBothRecordsOpenAfterIt)
{
    TFrmNmResce* f = MakeForm();
    ASSERT_NE(f, nullptr);

    // The note holds the values as they stood when the connection was made. That is what proves
    // the order: a setting made after connecting would look right on the form now but be wrong in
    // the note.
    const AtConnect& note = Recording().atConnect;
    ASSERT_TRUE(note.connected);
    EXPECT_EQ(note.programName, QStringLiteral("ZNmResce"));
    EXPECT_EQ(note.parameter, 3);
    EXPECT_EQ(note.keyField, QStringLiteral("COD_EMPR"));
    EXPECT_TRUE(note.sourceBound);
    EXPECT_TRUE(note.qbeBound);

    TDtmNmResce* dm = DtmNmResce;
    ASSERT_TRUE(dm->QryGnUsuar->Active());
    EXPECT_EQ(dm->QryGnUsuar->Params().ParamByName(QStringLiteral("P_COD_USUA")).Value(), QVariant(kUser));
    EXPECT_EQ(dm->QryGnUsuarCOD_EMPL->AsFloat(), 1201.0);
    ASSERT_TRUE(dm->QryGnDigif->Active());
    EXPECT_EQ(dm->QryGnDigif->Params().ParamByName(QStringLiteral("COD_VARI")).Value(), QVariant(QStringLiteral("Z0000030")));
    EXPECT_EQ(dm->QryGnDigifVAL_VARI->AsString(), QStringLiteral("S"));

    // The whole list is compared, so the data module must be in it exactly once and nothing else
    // beside it.
    EXPECT_EQ(f->RptPreview(), QList<TComponent*>{dm});
    EXPECT_EQ(f->dtsFrm->DataSet(), dm->QryNmResce);
    EXPECT_TRUE(dm->QryNmResce->Active());
    // The master form's creation raised the company change once.
    EXPECT_EQ(Recording().PathCalls().size(), 1);
}

TEST_P(MainFormTest, AFailingMasterCreationEndsTheHandlerBeforeTheRecordsAreOpened)
{
    // The password does not match the user, so the master form's creation fails and its exception
    // leaves MakeForm.
    LogIn(kUser, QStringLiteral("no-es-la-clave"));

    EXPECT_THROW(MakeForm(), Exception);

    // A failed creation must not leave a half-made form behind the global pointer. The data module
    // is still there, which is why its two queries can be read below.
    EXPECT_EQ(FrmNmResce, nullptr);
    EXPECT_EQ(gStNombProg, QStringLiteral("ZNmResce"));   // steps before the master's creation ran
    EXPECT_FALSE(DtmNmResce->QryGnUsuar->Active());
    EXPECT_FALSE(DtmNmResce->QryGnDigif->Active());
    // A successful creation records one such call, so an empty list shows that the company change
    // was not reached.
    EXPECT_TRUE(Recording().PathCalls().isEmpty());
}

TEST_P(MainFormTest, WindowHasItsCaptionSizePositionAndIcon)
{
    TFrmNmResce* f = MakeForm();

    EXPECT_EQ(f->Name(), QStringLiteral("FrmNmResce"));
    // The expected caption is given as UTF-8 bytes. The literal is split after \xad because a hex
    // escape takes in every hex digit that follows: joined, the "a" of "as" would become part of
    // the escape. The \xb3 before "mina" needs no split, since "m" is no hex digit.
    EXPECT_EQ(f->Caption().toUtf8(), QByteArray("GESTION Y ADMON. REC. HUMANOS - N\xc3\xb3mina -  Reserva de Cesant\xc3\xad" "as"));
    EXPECT_EQ(f->ClientWidth(), 838);
    EXPECT_EQ(f->ClientHeight(), 543);
    EXPECT_EQ(f->Left(), 171);
    EXPECT_EQ(f->Top(), 193);
    EXPECT_EQ(f->Position(), poDesigned);
    EXPECT_FALSE(f->Widget()->windowIcon().isNull());
}

TEST_P(MainFormTest, MasterFormComponentsTakeTheProgramsSettings)
{
    TFrmNmResce* f = MakeForm();

    EXPECT_EQ(f->DBGFrm->Color(), clInfoBk);
    // List equality covers number and order as well as names, so moving a grid column fails here
    // too.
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
    // Only the binding of the handler is tested here, not its effect on the controls.
    EXPECT_TRUE(f->dtsFrm->OnStateChange);
    // The print, preview and page set-up commands are bound; what they do is
    // tested with the reports.
    for (const TNotifyEvent* click : {&f->spbReporte->OnClick, &f->spbPreview->OnClick, &f->Imprimir3->OnClick,
                                     &f->Imprimir1->OnClick, &f->PrepararPgina1->OnClick})
        EXPECT_TRUE(*click);
}

// --- the form resource, before any creation event

struct ComponentRow {
    const char* name;
    // A predicate made by IsA, since a table row cannot hold a type itself.
    std::function<bool(TComponent*)> isOfClass;
    const char* parent;       // nullptr: no visual part
    const char* text;       // caption or data field
    bool enabled;
    // Compared for each row that has a parent, so it must be the exact colour the control reports.
    TColor color;
    // Three cases: nullptr skips the check, a name demands that control, and "" demands a label
    // with no focus control, as for Label13 and Label15. Set it on label rows only.
    const char* focus;        // a label's focus control
};

// Gives a test that accepts T and classes derived from it, and answers false for a null pointer.
template <class T>
std::function<bool(TComponent*)> IsA()
{
    return [](TComponent* c) { return dynamic_cast<T*>(c) != nullptr; };
}

// Finds the one text worth comparing by trying the classes in turn. A radio group has two, joined
// by a bar: caption "Estado  " and field EST_SOLI give "Estado  |EST_SOLI". A class not named
// here, such as TZPField, gives an empty string, and its row must then hold "".
QString TextOf(TComponent* c)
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

// Not a wildcard: a row with this value demands that the control's colour reads clDefault.
const TColor kNoColour = clDefault;

// The order of the rows is part of the expectation, because the walk below pairs them with the
// form's components by index. A component added to the resource needs a row at the same place.
// Label15 and DBECasCont therefore stand last although their parent is the employee box. Blanks
// inside captions count, as in "  Empleado  ".
const ComponentRow kComponents[] = {
    {"ZInfoAyuda1", IsA<TZInfoAyuda>(), nullptr, "", true, kNoColour, nullptr},
    {"GrBEmpleado", IsA<TGroupBox>(), "ScBFrm", "  Empleado  ", true, kNoColour, nullptr},
    {"Label1", IsA<TLabel>(), "GrBEmpleado", "Contrato", true, kNoColour, "DBEdit1"},
    {"DBEdit1", IsA<TDBEdit>(), "GrBEmpleado", "NRO_CONT", false, clInactiveBorder, nullptr},
    {"ZNotas1", IsA<TZNotas>(), "GrBEmpleado", "COD_EMPL", true, kNoColour, nullptr},
    {"Label2", IsA<TLabel>(), "GrBEmpleado", "Identificación", true, kNoColour, "DBEdit2"},
    {"DBEdit2", IsA<TDBEdit>(), "GrBEmpleado", "COD_EMPL", false, clActiveBorder, nullptr},
    {"Label3", IsA<TLabel>(), "GrBEmpleado", "Nombres", true, kNoColour, "DBEdit3"},
    {"DBEdit3", IsA<TDBEdit>(), "GrBEmpleado", "DtfNmEmpleado", false, clActiveBorder, nullptr},
    {"Label4", IsA<TLabel>(), "GrBEmpleado", "Apellidos", true, kNoColour, "DBEdit4"},
    {"DBEdit4", IsA<TDBEdit>(), "GrBEmpleado", "DtfApEmpleado", false, clActiveBorder, nullptr},
    {"Label5", IsA<TLabel>(), "GrBEmpleado", "Cod. Inte.", true, kNoColour, "DBEdit5"},
    {"DBEdit5", IsA<TDBEdit>(), "GrBEmpleado", "DtfCodInterno", false, clActiveBorder, nullptr},
    {"Label6", IsA<TLabel>(), "GrBEmpleado", "Secuencial", true, kNoColour, "DBEdit6"},
    {"DBEdit6", IsA<TDBEdit>(), "GrBEmpleado", "RMT_COCE", false, clActiveBorder, nullptr},
    {"ZPFEmple", IsA<TZPField>(), "GrBEmpleado", "", false, kNoColour, nullptr},
    {"GrBReserva", IsA<TGroupBox>(), "ScBFrm", "  Reserva  ", true, kNoColour, nullptr},
    {"Label7", IsA<TLabel>(), "GrBReserva", "Fecha Reserva", true, kNoColour, "DBEdit7"},
    {"DBEdit7", IsA<TDBEdit>(), "GrBReserva", "FEC_RESE", false, clActiveBorder, nullptr},
    {"ZxFecha1", IsA<TZxFecha>(), "GrBReserva", "FEC_RESE", false, kNoColour, nullptr},
    {"Label8", IsA<TLabel>(), "GrBReserva", "Valor", true, kNoColour, "DBEdit8"},
    {"DBEdit8", IsA<TDBEdit>(), "GrBReserva", "VAL_RESE", false, clActiveBorder, nullptr},
    {"Label9", IsA<TLabel>(), "GrBReserva", "Fecha Aprobación", true, kNoColour, "DBEdit9"},
    {"DBEdit9", IsA<TDBEdit>(), "GrBReserva", "FEC_APRO", true, kNoColour, nullptr},
    {"ZxFecha2", IsA<TZxFecha>(), "GrBReserva", "FEC_APRO", true, kNoColour, nullptr},
    {"Label10", IsA<TLabel>(), "GrBReserva", "Fecha Expiración", true, kNoColour, "DBEdit10"},
    {"DBEdit10", IsA<TDBEdit>(), "GrBReserva", "FEC_EXPI", true, kNoColour, nullptr},
    {"ZxFecha3", IsA<TZxFecha>(), "GrBReserva", "FEC_EXPI", false, kNoColour, nullptr},
    {"Label11", IsA<TLabel>(), "GrBReserva", "Código Retiro", true, kNoColour, "DBEdit11"},
    {"DBEdit11", IsA<TDBEdit>(), "GrBReserva", "COD_RETI", true, kNoColour, nullptr},
    {"Label12", IsA<TLabel>(), "GrBReserva", "Nombre", true, kNoColour, "DBEdit12"},
    {"DBEdit12", IsA<TDBEdit>(), "GrBReserva", "DtfNmRetiro", true, kNoColour, nullptr},
    {"ZPField1", IsA<TZPField>(), "GrBReserva", "", true, kNoColour, nullptr},
    {"DBRadioGroup1", IsA<TDBRadioGroup>(), "GrBReserva", "Estado  |EST_SOLI", true, kNoColour, nullptr},
    {"Label13", IsA<TLabel>(), "GrBReserva", "Observación", true, kNoColour, ""},
    {"DBMObserva", IsA<TDBMemo>(), "GrBReserva", "OBS_ERVA", true, kNoColour, nullptr},
    {"Label15", IsA<TLabel>(), "GrBEmpleado", "Caso", true, kNoColour, ""},
    {"DBECasCont", IsA<TDBEdit>(), "GrBEmpleado", "CAS_CONT", false, kNoColour, nullptr},
};

// About the form's resource, not its data: on an SQLite file only.
class ResourceTest : public zelvartest::OnSqlite<MainFormFixture> {
protected:
    void SetUp() override
    {
        // The base comes first because the form is compared with the data module and its dataset.
        // TearDown undoes the two steps in reverse.
        OnSqlite::SetUp();
        // The component tree alone: no creation event, no server.
        form_ = std::make_unique<TFrmNmResce>(nullptr);
    }
    void TearDown() override
    {
        // The form goes before the base is torn down, so it never outlives the data its controls
        // are bound to.
        form_.reset();
        OnSqlite::TearDown();
    }

    // The only owner: the form is constructed with a null owner, so no other component deletes it.
    std::unique_ptr<TFrmNmResce> form_;
};

TEST_F(ResourceTest, OwnComponentsComeInDeclarationOrderWithKindBoxTextAndInitialState)
{
    TFrmNmResce& f = *form_;
    // Inherited components come first and the form's own last, so counting back by the table's 38
    // rows finds the last inherited one. With 100 components that is 100 - 1 - 38 = 61, and the
    // own ones run from 62 to 99.
    const int lastOfTheMaster = f.ComponentCount() - 1 - static_cast<int>(std::size(kComponents));
    // Fewer than 39 components would give a negative index, so the test stops before using it.
    ASSERT_GE(lastOfTheMaster, 0);
    // Fixes where the inherited part ends. An own component without a row in the table shifts this
    // index by one and shows up here first.
    EXPECT_EQ(f.Components(lastOfTheMaster)->Name(), QStringLiteral("LblAviso"));

    int index = lastOfTheMaster + 1;
    for (const ComponentRow& e : kComponents) {
        SCOPED_TRACE(e.name);
        TComponent* c = f.Components(index++);
        // Fatal on purpose: once one name is out of step, each later row would be compared with
        // the wrong component.
        ASSERT_EQ(c->Name(), QString::fromLatin1(e.name));
        EXPECT_TRUE(e.isOfClass(c));
        EXPECT_EQ(TextOf(c), QString::fromUtf8(e.text));
        // Null for a component that is no control, which is how a non-visual one is told apart.
        auto* control = dynamic_cast<TControl*>(c);
        if (!e.parent) {
            EXPECT_EQ(control, nullptr);
            // Without a visual part there is no parent, colour or enabled state left to compare.
            continue;
        }
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->Parent(), nullptr);
        EXPECT_EQ(control->Parent()->Name(), QString::fromLatin1(e.parent));
        EXPECT_EQ(control->Enabled(), e.enabled);
        EXPECT_EQ(control->Color(), e.color);
        if (auto* edit = dynamic_cast<TDBEdit*>(c)) {
            EXPECT_EQ(edit->DataSource(), f.dtsFrm);
        }
        if (e.focus) {
            // The cast is unchecked and relies on the table giving a focus value to TLabel rows
            // only.
            const TControl* focus = static_cast<TLabel*>(c)->FocusControl();
            // A missing focus control is turned into an empty string, so that it matches the rows
            // holding "".
            EXPECT_EQ(focus ? focus->Name() : QString(), QString::fromLatin1(e.focus));
        }
    }
}

TEST_F(ResourceTest, ButtonsAreFlatWithGlyphsAndBoundToTheRequest)
{
    TFrmNmResce& f = *form_;
    // The element type is spelled out because the buttons are of three classes, and a bare braced
    // list could not settle on one pointer type.
    for (TSpeedButton* lookupButton : std::initializer_list<TSpeedButton*>{f.ZNotas1, f.ZPFEmple, f.ZPField1, f.ZxFecha1,
                                                                    f.ZxFecha2, f.ZxFecha3}) {
        SCOPED_TRACE(lookupButton->Name().toStdString());
        EXPECT_TRUE(lookupButton->Flat());
        EXPECT_FALSE(lookupButton->Glyph().isNull());
    }
    // The notes button is bound straight to the dataset, while the date buttons, the memo and the
    // state group go through the form's data source.
    EXPECT_EQ(f.ZNotas1->DataSet(), DtmNmResce->QryNmResce);
    EXPECT_EQ(f.ZNotas1->TituloForma(), QStringLiteral("Reserva de Cesantias"));
    for (TZxFecha* date : {f.ZxFecha1, f.ZxFecha2, f.ZxFecha3})
        EXPECT_EQ(date->DataSource(), f.dtsFrm);
    EXPECT_EQ(f.DBMObserva->DataSource(), f.dtsFrm);
    EXPECT_EQ(f.DBRadioGroup1->DataSource(), f.dtsFrm);
}

struct LookupLists {
    const char* lookupButton;
    QStringList variables;
    // Fields of the request dataset, paired by position with the variables: nom_empl is third and
    // goes with DtfNmEmpleado, the third field here.
    QStringList target;
    // Column titles do not follow the order of the variables. For ZPFEmple they follow the query's
    // select list, which has ape_empl before nom_empl, so "Apellido Empleado" comes third here
    // while nom_empl is the third variable.
    QStringList titles;
};

TEST_F(ResourceTest, LookupButtonsCarryTheirDefinitions)
{
    const LookupLists lists[] = {
        {"ZPFEmple",
         {"nro_cont", "cod_empl", "nom_empl", "ape_empl", "cod_inte"},
         {"NRO_CONT", "COD_EMPL", "DtfNmEmpleado", "DtfApEmpleado", "DtfCodInterno"},
         {QStringLiteral("Nro. Contrato"), QStringLiteral("Identificación"), QStringLiteral("Apellido Empleado"),
          QStringLiteral("Nombre Empleado"), QStringLiteral("Código Interno")}},
        {"ZPField1", {"COD_RETI", "NOM_RETI"}, {"COD_RETI", "DtfNmRetiro"},
         {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCIÓN")}},
    };
    for (const LookupLists& l : lists) {
        SCOPED_TRACE(l.lookupButton);
        // A missing component and one of another class both end as null, so the assertion below
        // covers the two.
        auto* lookupButton = dynamic_cast<TZPField*>(form_->FindComponent(QString::fromLatin1(l.lookupButton)));
        ASSERT_NE(lookupButton, nullptr);
        EXPECT_EQ(lookupButton->Variables().ToQStringList(), l.variables);
        EXPECT_EQ(lookupButton->Destino().ToQStringList(), l.target);
        EXPECT_EQ(lookupButton->Titulos().ToQStringList(), l.titles);
        EXPECT_EQ(lookupButton->Titulo(), QStringLiteral(" Lista de Valores"));
        EXPECT_EQ(lookupButton->DataSet(), DtmNmResce->QryNmResce);
        EXPECT_EQ(lookupButton->DataBaseName(), QStringLiteral("DBZelvar"));
        EXPECT_EQ(lookupButton->Tag(), 0);
        // The resource carries no query text. It is written when the button is clicked while the
        // dataset is being edited.
        EXPECT_EQ(lookupButton->SQL().Count(), 0);
    }
    // Only ZPField1 has its query supplied through this event; the employee button has none bound.
    EXPECT_TRUE(form_->ZPField1->AssignSQL);
    EXPECT_FALSE(form_->ZPFEmple->AssignSQL);
}

TEST_F(ResourceTest, StateGroupOffersFourButtonsInTwoColumns)
{
    TDBRadioGroup* g = form_->DBRadioGroup1;
    EXPECT_EQ(g->Columns(), 2);
    EXPECT_EQ(g->Items().ToQStringList(),
              (QStringList{"Solicitado", "Aprobado", "Cancelado", "Vencido"}));
    // Paired by position with the captions above: button 0 is Solicitado and stores S, button 3 is
    // Vencido and stores V.
    EXPECT_EQ(g->Values().ToQStringList(), (QStringList{"S", "A", "C", "V"}));
    // Must hold before the loop asks for buttons 0 to 3.
    ASSERT_EQ(g->ButtonCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(g->Buttons(i)->Enabled());
}

// Keeps the direct children of the box whose names are in the list, sorts them by tab order and
// returns their names. Other children, such as labels, are ignored. A wanted control that is
// missing from the box is left out of the result, so comparing with the full list fails.
QStringList TabOrderOf(const TControl* box, const QStringList& among)
{
    QList<const TControl*> children;
    for (int i = 0; i < box->ControlCount(); ++i)
        if (among.contains(box->Controls(i)->Name()))
            children.append(box->Controls(i));
    std::sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    QStringList names;
    for (const TControl* c : children)
        names.append(c->Name());
    return names;
}

TEST_F(ResourceTest, TabOrderReadsTheEmployeeBoxThenTheReserveBox)
{
    TFrmNmResce& f = *form_;
    EXPECT_LT(f.GrBEmpleado->TabOrder(), f.GrBReserva->TabOrder());
    // Serves both as the filter and as the expected order. DBECasCont is last here although it
    // stands first in the row on the screen, so tab order and position have to be changed
    // separately.
    const QStringList employee{"DBEdit1", "DBEdit2", "DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBECasCont"};
    EXPECT_EQ(TabOrderOf(f.GrBEmpleado, employee), employee);
    const QStringList reserve{"DBEdit7", "DBEdit8", "DBEdit9", "DBEdit10", "DBEdit11", "DBEdit12", "DBRadioGroup1",
                              "DBMObserva"};
    EXPECT_EQ(TabOrderOf(f.GrBReserva, reserve), reserve);
}

// Caso stands first in the employee row, each button right after its edit,
// the state group at the right of the reserve box's first row, the memo
// across the box below everything else.
TEST_F(ResourceTest, ArrangementFollowsTheScreensReadingOrder)
{
    TFrmNmResce& f = *form_;
    // The same as bottom edge <= top edge in whole pixels: the boxes may touch but not overlap. A
    // bottom of 100 with a top of 100 passes, a bottom of 101 does not.
    EXPECT_LT(f.GrBEmpleado->Top() + f.GrBEmpleado->Height(), f.GrBReserva->Top() + 1);
    const QList<TControl*> row{f.DBECasCont, f.DBEdit1, f.ZNotas1, f.DBEdit2, f.DBEdit3,
                                f.DBEdit4,    f.DBEdit5, f.ZPFEmple, f.DBEdit6};
    for (int i = 1; i < row.size(); ++i) {
        SCOPED_TRACE(row[i]->Name().toStdString());
        // Each control starts at or after the right edge of the one before it, so neighbours may
        // touch.
        EXPECT_GE(row[i]->Left(), row[i - 1]->Left() + row[i - 1]->Width());
    }
    for (TControl* c : row)
        EXPECT_LE(c->Left() + c->Width(), f.GrBEmpleado->Width());

    // Only the horizontal order of these controls is checked; their tops are not compared.
    const QList<TControl*> firstOne{f.DBEdit7, f.ZxFecha1, f.DBEdit8, f.DBEdit9, f.ZxFecha2, f.DBEdit10, f.ZxFecha3,
                                   f.DBRadioGroup1};
    for (int i = 1; i < firstOne.size(); ++i)
        EXPECT_GE(firstOne[i]->Left(), firstOne[i - 1]->Left() + firstOne[i - 1]->Width());
    EXPECT_EQ(f.DBEdit11->Top(), f.DBEdit12->Top());
    EXPECT_GT(f.DBEdit11->Top(), f.DBEdit7->Top());
    EXPECT_GE(f.ZPField1->Left(), f.DBEdit12->Left() + f.DBEdit12->Width());
    EXPECT_GT(f.DBMObserva->Top(), f.DBEdit11->Top() + f.DBEdit11->Height());
    // Whole-number arithmetic from left to right: a box 805 wide gives 7245 / 10 = 724, and the
    // memo must be wider than that. Writing 9 / 10 first would give 0 and let nearly any width
    // pass.
    EXPECT_GT(f.DBMObserva->Width(), f.GrBReserva->Width() * 9 / 10);
    EXPECT_LE(f.DBMObserva->Top() + f.DBMObserva->Height(), f.GrBReserva->Height());
}

TEST_P(MainFormTest, AStoredDateTheServerCannotReadOpensEmptyIsNamedOnceAndStaysStored)
{
    const QString where = QStringLiteral(" WHERE COD_EMPR = 12 AND RMT_COCE = 3");
    // Written straight to the table before the login and the creation, so the form meets the
    // five-digit year when its dataset opens.
    Exec(QStringLiteral("UPDATE NM_RESCE SET FEC_EXPI = '10000-01-01 00:00:00.000'") + where);
    LogIn(kUser, Password());
    MakeForm();
    ASSERT_TRUE(DtmNmResce->QryNmResce->Active());
    GoTo(3);
    // The field reads as empty although the column still holds a value; the rest of the test
    // depends on that difference.
    EXPECT_TRUE(DtmNmResce->QryNmResceFEC_EXPI->IsNull());
    const QStringList notices = Messages();
    // Stops here if there is no notice, because the lines below read the first one.
    ASSERT_EQ(notices.size(), 1) << notices.join(u'\n').toStdString();
    EXPECT_TRUE(notices.at(0).contains(QStringLiteral("COD_EMPR 12, RMT_COCE 3, COD_RETI R02"))) << notices.at(0).toStdString();
    EXPECT_TRUE(notices.at(0).contains(QStringLiteral("FEC_EXPI")));

    // Choosing the company again must not bring the same notice a second time.
    ChooseCompany(12);
    EXPECT_EQ(Messages().size(), 1);

    // The company change need not leave the dataset on this request, so it is looked up again
    // before the edit.
    GoTo(3);
    DtmNmResce->QryNmResce->Edit();
    // Only the remark is changed. A write that also sent the untouched date would store the empty
    // value and lose the original one.
    DtmNmResce->QryNmResceOBS_ERVA->SetAsString(QStringLiteral("Revisada"));
    DtmNmResce->QryNmResce->Post();
    EXPECT_EQ(DtmNmResce->QryNmResce->State(), TDataSetState::Browse);
    // The stored date as text: PostgreSQL's own, a file's as it is.
    const QString storedDate =
        OnPostgres() ? QStringLiteral("to_char(FEC_EXPI, 'YYYY-MM-DD HH24:MI:SS.MS')") : QStringLiteral("FEC_EXPI");
    // The date expression is filled in first and the condition added after it. Both columns are
    // read together: the new remark proves that the write arrived, the old date that it was left
    // alone.
    EXPECT_EQ(Row(QStringLiteral("SELECT %1, OBS_ERVA FROM NM_RESCE").arg(storedDate) + where),
              (QVariantList{QStringLiteral("10000-01-01 00:00:00.000"), QStringLiteral("Revisada")}));
}

} // namespace
} // namespace formtest
