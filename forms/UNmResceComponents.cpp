// The main form's component tree: what its form resource declares, on top of
// the master form's components.

#include "forms/UNmResce.h"

#include "data/DNmResce.h"
#include "platform/db/DataSource.h"
#include "platform/suite/ctl/ZInfoAyuda.h"
#include "platform/suite/ctl/ZNavegador.h"
#include "platform/suite/ctl/ZNotas.h"
#include "platform/suite/ctl/ZPField.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/suite/ctl/ZxFecha.h"
#include "platform/suite/frm/XDCOMConnection.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/DBMemo.h"
#include "platform/vcl/DBRadioGroup.h"
#include "platform/vcl/FormBuilder.h"
#include "platform/vcl/Glyphs.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/SpeedButton.h"

#include <QStringList>
#include <initializer_list>

namespace {

// Both rows are measured from the top of the group box. A caption is 13 high, so it ends at 29 and
// leaves three pixels before the edit at 32.
constexpr int kCaptionRow = 16;      // captions of a row of edits
constexpr int kEditRow = 32;         // the edits under them
constexpr int kEditHeight = 21;
constexpr int kButtonSide = 22;
// The offset is added to both row constants: captions of the second row start at 16 + 44 = 60 and
// its edits at 32 + 44 = 76. First-row edits end at 53, so a smaller offset eats into the 7 pixel
// gap between the rows.
constexpr int kSecondRow = 44;       // offset of the reserve box's second row

const QString kNotesTitle = QStringLiteral("Reserva de Cesantias");
const QString kValueListTitle = QStringLiteral(" Lista de Valores");
const QString kDatabaseName = QStringLiteral("DBZelvar");

// Gives null when the data module does not exist. The callers read it only while the form is being
// built and keep what they got, so the data module has to be created before this form for the
// bindings to reach its dataset.
XClientDataSet* Requests()
{
    return DtmNmResce ? DtmNmResce->QryNmResce : nullptr;
}

QRect CaptionAt(int left, int top)
{
    return {left, top, 60, 13};
}

QRect EditAt(int left, int top, int width)
{
    return {left, top, width, kEditHeight};
}

// A caption over a field's edit, in a row of them; the caption focuses the edit.
struct TCaptionedEdit {
    // Component and field names are plain ASCII and are decoded as Latin-1. The caption is decoded
    // as UTF-8 instead, because texts such as "Identificación" carry accents.
    const char* labelName;
    const char* caption;
    const char* editName;
    const char* field;
    // Shared by the caption and the edit, which keeps them aligned; the width applies to the edit
    // alone.
    int left;
    int width;
};

// Builds the pair from one table-like row and hands the label back through the reference, since
// the form keeps a member for each. The edit is created enabled; a caller that wants it locked
// passes the result to Disable.
TDBEdit* CaptionedEdit(const TFormBuilder& build, TControl* parent, TDataSource* source, int rowOffset,
                       const TCaptionedEdit& captioned, TLabel*& label)
{
    label = build.Label(QString::fromLatin1(captioned.labelName), parent,
                        CaptionAt(captioned.left, kCaptionRow + rowOffset), QString::fromUtf8(captioned.caption));
    TDBEdit* edit = build.FieldEdit(QString::fromLatin1(captioned.editName), parent,
                                    EditAt(captioned.left, kEditRow + rowOffset, captioned.width), source,
                                    QString::fromLatin1(captioned.field));
    // The link needs both controls, so it is made only after the edit exists.
    label->SetFocusControl(edit);
    return edit;
}

// A lookup or notes button right after an edit, one pixel over its top.
QRect ButtonAfterEdit(int left, int top)
{
    // The button is 23 high against the edit's 21, so starting one pixel higher centres it: beside
    // an edit covering 32 to 53 it covers 31 to 54. The caller works out the left side, for
    // example 74 + 90 + 1 = 165 for the notes button.
    return {left, top - 1, kButtonSide + 1, kButtonSide + 1};
}

// Passing clDefault means "keep the present colour", so a control cannot be set to clDefault
// itself through this helper.
void Disable(TControl* control, TColor color)
{
    control->SetEnabled(false);
    if (color != clDefault)
        control->SetColor(color);
}

// The button is bound to the same source and field as the date edit beside it, so both work on one
// value of the record. Callers must pass the field name given to that edit.
TZxFecha* DateButton(const TFormBuilder& build, const QString& name, TControl* parent, TDataSource* source,
                     const QString& field, int left, int top, bool enabled)
{
    auto* button = build.Control<TZxFecha>(name, parent, {left, top, kButtonSide, kButtonSide});
    button->SetDataSource(source);
    button->SetDatField(field);
    button->SetFlat(true);
    button->SetGlyph(LoadGlyph(u"calendar"));
    button->SetEnabled(enabled);
    return button;
}

// Replaces the whole content, so repeated calls do not pile up lines.
void SetLines(TStringList& list, const QStringList& lines)
{
    list.Clear();
    for (const QString& line : lines)
        list.Add(line);
}

// Only creates the button. DefineValueList must follow to give it its columns, targets and
// dataset, and the click handlers supply the SQL.
TZPField* ValueListButton(const TFormBuilder& build, const QString& name, TControl* parent, const QRect& bounds,
                          bool enabled)
{
    auto* button = build.GlyphButton<TZPField>(name, parent, bounds, LoadGlyph(u"value-list"));
    button->SetEnabled(enabled);
    return button;
}

// Variables and targets pair up by position: the query column nom_empl goes with the field
// DtfNmEmpleado because both stand third. Adding or removing an entry in one list means doing the
// same in the other.
void DefineValueList(TZPField* button, const QStringList& variables, const QStringList& targets,
                     const QStringList& titles)
{
    SetLines(button->Variables(), variables);
    SetLines(button->Destino(), targets);
    SetLines(button->Titulos(), titles);
    button->SetTitulo(kValueListTitle);
    button->SetDataSet(Requests());
    button->SetDataBaseName(kDatabaseName);
    button->SetTag(0);
}

} // namespace

// The master form's constructor runs first, and it has to: CreateComponents uses inherited
// components such as dtsFrm and ScBFrm straight away.
TFrmNmResce::TFrmNmResce(TComponent* owner) : TfrmFormaMaestro(owner)
{
    CreateComponents();
}

TFrmNmResce::~TFrmNmResce()
{
    // The dataset outlives the form's controls; no event may reach them now.
    dtsFrm->OnStateChange = nullptr;
    dtsFrm->OnDataChange = nullptr;
    // Detached last, so that a state or data change raised by the detaching itself finds no
    // handler left to call.
    dtsFrm->SetDataSet(nullptr);
}

// The order of the calls matters. CreateReserveBox also places the case number inside the employee
// box, so that box must exist already. SetTabOrders touches controls of both boxes, and BindEvents
// comes last because handlers such as dtsFrmStateChange dereference those controls.
void TFrmNmResce::CreateComponents()
{
    SetName(QStringLiteral("FrmNmResce"));
    SetCaption(QStringLiteral("GESTION Y ADMON. REC. HUMANOS - Nómina -  Reserva de Cesantías"));
    SetPosition(poDesigned);
    SetClientWidth(838);
    SetClientHeight(543);
    SetLeft(171);
    SetTop(193);
    Widget()->setWindowIcon(QIcon(LoadGlyph(u"severance-reserve")));

    AdjustMasterForm();
    const TFormBuilder build(this);
    ZInfoAyuda1 = build.Component<TZInfoAyuda>(QStringLiteral("ZInfoAyuda1"));
    CreateEmployeeBox(build);
    CreateReserveBox(build);
    SetTabOrders();
    BindEvents();
}

void TFrmNmResce::AdjustMasterForm()
{
    dtsFrm->SetDataSet(Requests());
    DBGFrm->SetColor(clInfoBk);
    // The names are fields of the dataset and their order is the order of the columns. CAS_CONT,
    // shown in the employee box, is not among them.
    DBGFrm->SetColumns({QStringLiteral("NRO_CONT"), QStringLiteral("COD_EMPL"), QStringLiteral("DtfNmEmpleado"),
                        QStringLiteral("DtfApEmpleado"), QStringLiteral("DtfCodInterno"), QStringLiteral("FEC_RESE"),
                        QStringLiteral("RMT_COCE"), QStringLiteral("VAL_RESE"), QStringLiteral("COD_RETI"),
                        QStringLiteral("FEC_EXPI"), QStringLiteral("EST_SOLI"), QStringLiteral("FEC_APRO"),
                        QStringLiteral("DtfNmRetiro"), QStringLiteral("OBS_ERVA")});
    DBQbe1->SetSQLUpperCase(true);
    NotasZelvar->SetTituloForma(kNotesTitle);
    NotasZelvar->SetForma(QStringLiteral("FrmNmSAPRE"));
    ZNvgdrFrm->Hints().Clear();
    DBEUsuario->SetMaxLength(0);
    // The GUID and the server name below identify the same COM server, so they have to change
    // together.
    DCOMCnction->SetServerGUID(QStringLiteral("{8546BBAE-FC5F-4C4A-AFE9-F6F125B419DD}"));
    DCOMCnction->SetServerName(QStringLiteral("ZNmResce.ZNmResceDmr"));
}

// One row, left to right: Caso, Contrato (notes button after it),
// Identificación, Nombres, Apellidos, Cod. Inte. (lookup button after it),
// Secuencial.
void TFrmNmResce::CreateEmployeeBox(const TFormBuilder& build)
{
    // The edits here are disabled and dtsFrmStateChange does not enable them; the user picks an
    // employee through ZPFEmple instead of typing. The first edit starts at 74 because the space
    // from 8 to 68 is kept for the case number, which CreateReserveBox adds.
    GrBEmpleado = build.Control<TGroupBox>(QStringLiteral("GrBEmpleado"), ScBFrm, {4, 2, 826, 62});
    GrBEmpleado->SetCaption(QStringLiteral("  Empleado  "));

    DBEdit1 = CaptionedEdit(build, GrBEmpleado, dtsFrm, 0,
                            {"Label1", "Contrato", "DBEdit1", "NRO_CONT", 74, 90}, Label1);
    Disable(DBEdit1, clInactiveBorder);

    ZNotas1 = build.Control<TZNotas>(QStringLiteral("ZNotas1"), GrBEmpleado, ButtonAfterEdit(165, kEditRow));
    ZNotas1->SetDataSet(Requests());
    ZNotas1->SetCampo(QStringLiteral("COD_EMPL"));
    ZNotas1->SetTituloForma(kNotesTitle);
    ZNotas1->SetFlat(true);
    ZNotas1->SetGlyph(LoadGlyph(u"employee-notes"));
    ZNotas1->SetEnabled(true);

    DBEdit2 = CaptionedEdit(build, GrBEmpleado, dtsFrm, 0,
                            {"Label2", "Identificación", "DBEdit2", "COD_EMPL", 194, 96}, Label2);
    Disable(DBEdit2, clActiveBorder);

    DBEdit3 = CaptionedEdit(build, GrBEmpleado, dtsFrm, 0,
                            {"Label3", "Nombres", "DBEdit3", "DtfNmEmpleado", 296, 170}, Label3);
    Disable(DBEdit3, clActiveBorder);

    DBEdit4 = CaptionedEdit(build, GrBEmpleado, dtsFrm, 0,
                            {"Label4", "Apellidos", "DBEdit4", "DtfApEmpleado", 472, 170}, Label4);
    Disable(DBEdit4, clActiveBorder);

    DBEdit5 = CaptionedEdit(build, GrBEmpleado, dtsFrm, 0,
                            {"Label5", "Cod. Inte.", "DBEdit5", "DtfCodInterno", 648, 60}, Label5);
    Disable(DBEdit5, clActiveBorder);

    DBEdit6 = CaptionedEdit(build, GrBEmpleado, dtsFrm, 0,
                            {"Label6", "Secuencial", "DBEdit6", "RMT_COCE", 744, 72}, Label6);
    Disable(DBEdit6, clActiveBorder);

    // Starts disabled and is switched on by dtsFrmStateChange while a record is being edited or
    // inserted. At 710 and 23 wide it ends at 733, short of the next edit at 744.
    ZPFEmple = ValueListButton(build, QStringLiteral("ZPFEmple"), GrBEmpleado, ButtonAfterEdit(710, kEditRow), false);
    // The third and fourth titles stand in the opposite order to the variables: the titles follow
    // the column order of the select in ZPFEmpleClick, where ape_empl comes before nom_empl.
    // Reordering that select therefore affects the titles.
    DefineValueList(ZPFEmple,
                    {QStringLiteral("nro_cont"), QStringLiteral("cod_empl"), QStringLiteral("nom_empl"),
                     QStringLiteral("ape_empl"), QStringLiteral("cod_inte")},
                    {QStringLiteral("NRO_CONT"), QStringLiteral("COD_EMPL"), QStringLiteral("DtfNmEmpleado"),
                     QStringLiteral("DtfApEmpleado"), QStringLiteral("DtfCodInterno")},
                    {QStringLiteral("Nro. Contrato"), QStringLiteral("Identificación"),
                     QStringLiteral("Apellido Empleado"), QStringLiteral("Nombre Empleado"),
                     QStringLiteral("Código Interno")});
}

// First row: Fecha Reserva, Valor, Fecha Aprobación, Fecha Expiración (each
// date with its button) and the state group at the right; second row:
// Código Retiro and Nombre with the lookup button; then the observations.
void TFrmNmResce::CreateReserveBox(const TFormBuilder& build)
{
    // The employee box ends at 2 + 62 = 64, so this one starts two pixels below it.
    GrBReserva = build.Control<TGroupBox>(QStringLiteral("GrBReserva"), ScBFrm, {4, 66, 826, 200});
    GrBReserva->SetCaption(QStringLiteral("  Reserva  "));

    DBEdit7 = CaptionedEdit(build, GrBReserva, dtsFrm, 0,
                            {"Label7", "Fecha Reserva", "DBEdit7", "FEC_RESE", 8, 84}, Label7);
    Disable(DBEdit7, clActiveBorder);
    // The edit ends at 8 + 84 = 92 and the button sits one pixel further. The other two date
    // buttons follow the same sum, 236 + 84 + 1 = 321 and 352 + 84 + 1 = 437.
    ZxFecha1 = DateButton(build, QStringLiteral("ZxFecha1"), GrBReserva, dtsFrm, QStringLiteral("FEC_RESE"), 93,
                          kEditRow - 1, false);

    DBEdit8 = CaptionedEdit(build, GrBReserva, dtsFrm, 0,
                            {"Label8", "Valor", "DBEdit8", "VAL_RESE", 124, 104}, Label8);
    Disable(DBEdit8, clActiveBorder);

    // This edit and DBEdit10 are created enabled, and dtsFrmStateChange switches only their date
    // buttons, not the edits.
    DBEdit9 = CaptionedEdit(build, GrBReserva, dtsFrm, 0,
                            {"Label9", "Fecha Aprobación", "DBEdit9", "FEC_APRO", 236, 84}, Label9);
    ZxFecha2 = DateButton(build, QStringLiteral("ZxFecha2"), GrBReserva, dtsFrm, QStringLiteral("FEC_APRO"), 321,
                          kEditRow - 1, true);

    DBEdit10 = CaptionedEdit(build, GrBReserva, dtsFrm, 0,
                             {"Label10", "Fecha Expiración", "DBEdit10", "FEC_EXPI", 352, 84}, Label10);
    ZxFecha3 = DateButton(build, QStringLiteral("ZxFecha3"), GrBReserva, dtsFrm, QStringLiteral("FEC_EXPI"), 437,
                          kEditRow - 1, false);

    DBEdit11 = CaptionedEdit(build, GrBReserva, dtsFrm, kSecondRow,
                             {"Label11", "Código Retiro", "DBEdit11", "COD_RETI", 8, 84}, Label11);

    DBEdit12 = CaptionedEdit(build, GrBReserva, dtsFrm, kSecondRow,
                             {"Label12", "Nombre", "DBEdit12", "DtfNmRetiro", 100, 336}, Label12);

    // Stays enabled whatever the state of the dataset; ZPField1Click does the check and ignores a
    // click outside editing.
    ZPField1 = ValueListButton(build, QStringLiteral("ZPField1"), GrBReserva,
                               ButtonAfterEdit(437, kEditRow + kSecondRow), true);
    DefineValueList(ZPField1, {QStringLiteral("COD_RETI"), QStringLiteral("NOM_RETI")},
                    {QStringLiteral("COD_RETI"), QStringLiteral("DtfNmRetiro")},
                    {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCIÓN")});

    CreateStateGroup(build);

    Label13 = build.Label(QStringLiteral("Label13"), GrBReserva, CaptionAt(8, 104), QStringLiteral("Observación"));
    // The lookup button of the second row ends at 75 + 23 = 98, which leaves room for the caption
    // at 104. The memo runs from 120 to 192 in a box 200 high.
    DBMObserva = build.Control<TDBMemo>(QStringLiteral("DBMObserva"), GrBReserva, {8, 120, 810, 72});
    DBMObserva->SetDataSource(dtsFrm);
    DBMObserva->SetDataField(QStringLiteral("OBS_ERVA"));

    // The case number stands first in the employee row, though declared last.
    Label15 = build.Label(QStringLiteral("Label15"), GrBEmpleado, CaptionAt(8, kCaptionRow), QStringLiteral("Caso"));
    DBECasCont = build.FieldEdit(QStringLiteral("DBECasCont"), GrBEmpleado, EditAt(8, kEditRow, 60), dtsFrm,
                                 QStringLiteral("CAS_CONT"));
    // The colour is left alone here, unlike in the other disabled edits.
    Disable(DBECasCont, clDefault);
}

// Must run after GrBReserva is created, since that box is the parent. The group ends at 480 + 338
// = 818, in line with the right side of the memo below.
void TFrmNmResce::CreateStateGroup(const TFormBuilder& build)
{
    DBRadioGroup1 = build.Control<TDBRadioGroup>(QStringLiteral("DBRadioGroup1"), GrBReserva, {480, 12, 338, 86});
    DBRadioGroup1->SetCaption(QStringLiteral("Estado  "));
    DBRadioGroup1->SetColumns(2);
    DBRadioGroup1->SetDataSource(dtsFrm);
    DBRadioGroup1->SetDataField(QStringLiteral("EST_SOLI"));
    // Items and values pair up by position: "A" stands second, so it goes with "Aprobado", button
    // index 1. The editing code addresses the buttons by these same indexes, so a change of order
    // must be made in both lists and in its enum.
    SetLines(DBRadioGroup1->Items(), {QStringLiteral("Solicitado"), QStringLiteral("Aprobado"),
                                      QStringLiteral("Cancelado"), QStringLiteral("Vencido")});
    SetLines(DBRadioGroup1->Values(), {QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("V")});
}

// Employee box before the reserve box; inside each, the edits in reading
// order (the case number of the employee box last).
void TFrmNmResce::SetTabOrders()
{
    GrBEmpleado->SetTabOrder(0);
    GrBReserva->SetTabOrder(1);
    int order = 0;
    // These are all TDBEdit pointers, so the plain braced list has one element type the loop can
    // deduce. The next loop mixes edits, a radio group and a memo and has to name TControl*
    // itself.
    for (TControl* control : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBECasCont})
        control->SetTabOrder(order++);
    // Numbering restarts because tab order counts within each parent box.
    order = 0;
    for (TControl* control : std::initializer_list<TControl*>{DBEdit7, DBEdit8, DBEdit9, DBEdit10, DBEdit11,
                                                              DBEdit12, DBRadioGroup1, DBMObserva})
        control->SetTabOrder(order++);
}

// The handlers capture the form itself, so they are valid only while it lives; the destructor
// clears the one on the data source for that reason. Four print and preview commands share
// BitBtnReporte.
void TFrmNmResce::BindEvents()
{
    dtsFrm->OnStateChange = [this](TDataSource* sender) { dtsFrmStateChange(sender); };
    spbReporte->OnClick = [this](TComponent* sender) { BitBtnReporte(sender); };
    spbPreview->OnClick = [this](TComponent* sender) { BitBtnReporte(sender); };
    Imprimir3->OnClick = [this](TComponent* sender) { BitBtnReporte(sender); };
    Imprimir1->OnClick = [this](TComponent* sender) { BitBtnReporte(sender); };
    PrepararPgina1->OnClick = [this](TComponent* sender) { PrepararPgina1Click(sender); };
    ZPFEmple->OnClick = [this](TComponent* sender) { ZPFEmpleClick(sender); };
    ZPField1->OnClick = [this](TComponent* sender) { ZPField1Click(sender); };
    // Raised through DoAssignSQL in ZPField1Click. ZPFEmple needs no such event, because its click
    // handler writes the SQL directly.
    ZPField1->AssignSQL = [this](TComponent* sender) { ZPField1AssignSQL(sender); };
}
