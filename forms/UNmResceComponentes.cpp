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
#include "platform/vcl/Glyphs.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/SpeedButton.h"

#include <QStringList>
#include <initializer_list>

namespace {

// Vertical offsets count from the top of the group box. A caption 13 high at 16 ends at 29, which
// leaves 3 pixels before the edit at 32.
constexpr int kFilaTitulo = 16;      // captions of a row of edits
constexpr int kFilaEdit = 32;        // the edits under them
constexpr int kAltoEdit = 21;
// Date buttons start at kFilaEdit - 1 = 31 and end at 53, level with the bottom of an edit (32 +
// 21). Notes and lookup buttons add 1 to this side and end at 54.
constexpr int kLadoBoton = 22;
// Added to both row constants: captions land at 60 and edits at 76. The edits end at 97, clear of
// the observations caption at 104.
constexpr int kSegundaFila = 44;     // offset of the reserve box's second row

const QString kTituloNotas = QStringLiteral("Reserva de Cesantias");
const QString kTituloLista = QStringLiteral(" Lista de Valores");
const QString kBaseDatos = QStringLiteral("DBZelvar");

// Null when the data module does not exist. The component tree is still built in that case, with
// nothing attached; FormCreate is where the absence raises an exception.
XClientDataSet* Solicitudes()
{
    return DtmNmResce ? DtmNmResce->QryNmResce : nullptr;
}

// The component is handed to its owner through the constructor and nothing here deletes it. The
// name is read as Latin-1, so keep it plain ASCII.
template <class T>
T* Crear(TComponent* owner, const char* name)
{
    T* component = new T(owner);
    component->SetName(QString::fromLatin1(name));
    return component;
}

// Owner and parent are separate: the form owns each control, while the parent is the box it is
// drawn in. The parent is set first because the bounds are relative to it.
template <class T>
T* Colocar(TComponent* owner, const char* name, TControl* parent, int left, int top, int width, int height)
{
    T* control = Crear<T>(owner, name);
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

TLabel* Titulo(TComponent* owner, const char* name, TControl* parent, const QString& caption, int left, int top)
{
    auto* label = Colocar<TLabel>(owner, name, parent, left, top, 60, 13);
    label->SetCaption(caption);
    return label;
}

// The field is bound by name through the data source, so the edit follows whatever dataset the
// source holds, including a later change of it. Only the width varies; the height is common to all
// edits.
TDBEdit* Edit(TComponent* owner, const char* name, TControl* parent, TDataSource* source, const char* field,
              int left, int top, int width)
{
    auto* edit = Colocar<TDBEdit>(owner, name, parent, left, top, width, kAltoEdit);
    edit->SetDataSource(source);
    edit->SetDataField(QString::fromLatin1(field));
    return edit;
}

// clDefault means "keep the present colour" and is not applied. A disabled edit stays bound to its
// field and goes on showing the record.
void Inhabilitar(TControl* control, TColor color)
{
    control->SetEnabled(false);
    if (color != clDefault)
        control->SetColor(color);
}

void PrepararBoton(TSpeedButton* boton, const QIcon& glifo, bool habilitado)
{
    boton->SetFlat(true);
    boton->SetGlyph(glifo);
    boton->SetEnabled(habilitado);
}

// The button is bound to the same source and field as the edit beside it, so both work on one
// value. Callers place it one pixel after the edit: FEC_RESE runs from 8 to 92 and its button
// starts at 93.
TZxFecha* BotonFecha(TComponent* owner, const char* name, TControl* parent, TDataSource* source, const char* field,
                     int left, int top, bool habilitado)
{
    auto* boton = Colocar<TZxFecha>(owner, name, parent, left, top, kLadoBoton, kLadoBoton);
    boton->SetDataSource(source);
    boton->SetDatField(QString::fromLatin1(field));
    PrepararBoton(boton, LoadGlyph(u"calendar"), habilitado);
    return boton;
}

// Replaces the whole content, keeping the order given. Callers depend on that order, since their
// lists are matched by position.
void Lineas(TStringList& lista, const QStringList& lineas)
{
    lista.Clear();
    for (const QString& linea : lineas)
        lista.Add(linea);
}

// Variables and destino are parallel: the entry at one position names a column of the list, and
// the same position in the other names the request field it belongs to. Add or remove entries in
// both together. The dataset may be null when the data module is absent.
void DefinirLista(TZPField* boton, const QStringList& variables, const QStringList& destino,
                  const QStringList& titulos)
{
    Lineas(boton->Variables(), variables);
    Lineas(boton->Destino(), destino);
    Lineas(boton->Titulos(), titulos);
    boton->SetTitulo(kTituloLista);
    boton->SetDataSet(Solicitudes());
    boton->SetDataBaseName(kBaseDatos);
    boton->SetTag(0);
}

} // namespace

// The master form is constructed first, so its data source, grid and scroll box exist before this
// form adds to them. Create the data module earlier still, or the controls are built without a
// dataset.
TFrmNmResce::TFrmNmResce(TComponent* owner) : TfrmFormaMaestro(owner)
{
    CrearComponentes();
}

TFrmNmResce::~TFrmNmResce()
{
    // The dataset outlives the form's controls; no event may reach them now.
    dtsFrm->OnStateChange = nullptr;
    dtsFrm->OnDataChange = nullptr;
    // Detached only after both handlers are cleared, so a notification raised by the detaching
    // itself finds nothing to call.
    dtsFrm->SetDataSet(nullptr);
}

// The order matters. The reserve box step also places the case number in the employee box, so that
// box must exist already. Tab orders and events come last because they dereference controls made
// by both steps.
void TFrmNmResce::CrearComponentes()
{
    SetName(QStringLiteral("FrmNmResce"));
    SetCaption(QStringLiteral("GESTION Y ADMON. REC. HUMANOS - Nómina -  Reserva de Cesantías"));
    // Keeps the window at the explicit left and top set below instead of letting the system or the
    // screen centre decide.
    SetPosition(poDesigned);
    SetClientWidth(838);
    SetClientHeight(543);
    SetLeft(171);
    SetTop(193);
    Widget()->setWindowIcon(QIcon(LoadGlyph(u"severance-reserve")));

    AjustarFormaMaestra();
    ZInfoAyuda1 = Crear<TZInfoAyuda>(this, "ZInfoAyuda1");
    CrearCajaEmpleado();
    CrearCajaReserva();
    OrdenarTabulacion();
    EnlazarEventos();
}

// Changes only components inherited from the master form and creates none. It runs before the
// boxes so that their edits are bound to a source that already has its dataset.
void TFrmNmResce::AjustarFormaMaestra()
{
    dtsFrm->SetDataSet(Solicitudes());
    DBGFrm->SetColor(clInfoBk);
    // The grid order is independent of the layout and tab order of the boxes. Each name must match
    // a field of the request dataset.
    DBGFrm->SetColumns({QStringLiteral("NRO_CONT"), QStringLiteral("COD_EMPL"), QStringLiteral("DtfNmEmpleado"),
                        QStringLiteral("DtfApEmpleado"), QStringLiteral("DtfCodInterno"), QStringLiteral("FEC_RESE"),
                        QStringLiteral("RMT_COCE"), QStringLiteral("VAL_RESE"), QStringLiteral("COD_RETI"),
                        QStringLiteral("FEC_EXPI"), QStringLiteral("EST_SOLI"), QStringLiteral("FEC_APRO"),
                        QStringLiteral("DtfNmRetiro"), QStringLiteral("OBS_ERVA")});
    DBQbe1->SetSQLUpperCase(true);
    NotasZelvar->SetTituloForma(kTituloNotas);
    NotasZelvar->SetForma(QStringLiteral("FrmNmSAPRE"));
    ZNvgdrFrm->Hints().Clear();
    // Zero lifts the length limit on the edit.
    DBEUsuario->SetMaxLength(0);
    // Identifies the server that cmbEmpresaChange calls for the program paths, so it has to be set
    // before the first change of company.
    DCOMCnction->SetServerGUID(QStringLiteral("{8546BBAE-FC5F-4C4A-AFE9-F6F125B419DD}"));
    DCOMCnction->SetServerName(QStringLiteral("ZNmResce.ZNmResceDmr"));
}

// One row, left to right: Caso, Contrato (notes button after it),
// Identificación, Nombres, Apellidos, Cod. Inte. (lookup button after it),
// Secuencial.
void TFrmNmResce::CrearCajaEmpleado()
{
    // The box ends at 2 + 62 = 64, and the reserve box starts at 66. A taller row here means
    // moving that one down.
    GrBEmpleado = Colocar<TGroupBox>(this, "GrBEmpleado", ScBFrm, 4, 2, 826, 62);
    GrBEmpleado->SetCaption(QStringLiteral("  Empleado  "));

    // Label1, Label2 and Label11 are more than captions: cmbEmpresaChange attaches the help for
    // the related programs to them, in that program order (contract, withdrawal reason, employee).
    Label1 = Titulo(this, "Label1", GrBEmpleado, QStringLiteral("Contrato"), 74, kFilaTitulo);
    DBEdit1 = Edit(this, "DBEdit1", GrBEmpleado, dtsFrm, "NRO_CONT", 74, kFilaEdit, 90);
    // The edits of this box start disabled. The employee's fields among them are the destinations
    // of the ZPFEmple list set up below.
    Inhabilitar(DBEdit1, clInactiveBorder);
    Label1->SetFocusControl(DBEdit1);

    // Starts at 165, one pixel after the contract edit (74 + 90), and is enabled from the start,
    // unlike the lookup button of this row.
    ZNotas1 = Colocar<TZNotas>(this, "ZNotas1", GrBEmpleado, 165, kFilaEdit - 1, kLadoBoton + 1, kLadoBoton + 1);
    ZNotas1->SetDataSet(Solicitudes());
    ZNotas1->SetCampo(QStringLiteral("COD_EMPL"));
    ZNotas1->SetTituloForma(kTituloNotas);
    PrepararBoton(ZNotas1, LoadGlyph(u"employee-notes"), true);

    Label2 = Titulo(this, "Label2", GrBEmpleado, QStringLiteral("Identificación"), 194, kFilaTitulo);
    DBEdit2 = Edit(this, "DBEdit2", GrBEmpleado, dtsFrm, "COD_EMPL", 194, kFilaEdit, 96);
    Inhabilitar(DBEdit2, clActiveBorder);
    Label2->SetFocusControl(DBEdit2);

    Label3 = Titulo(this, "Label3", GrBEmpleado, QStringLiteral("Nombres"), 296, kFilaTitulo);
    DBEdit3 = Edit(this, "DBEdit3", GrBEmpleado, dtsFrm, "DtfNmEmpleado", 296, kFilaEdit, 170);
    Inhabilitar(DBEdit3, clActiveBorder);
    Label3->SetFocusControl(DBEdit3);

    Label4 = Titulo(this, "Label4", GrBEmpleado, QStringLiteral("Apellidos"), 472, kFilaTitulo);
    DBEdit4 = Edit(this, "DBEdit4", GrBEmpleado, dtsFrm, "DtfApEmpleado", 472, kFilaEdit, 170);
    Inhabilitar(DBEdit4, clActiveBorder);
    Label4->SetFocusControl(DBEdit4);

    Label5 = Titulo(this, "Label5", GrBEmpleado, QStringLiteral("Cod. Inte."), 648, kFilaTitulo);
    DBEdit5 = Edit(this, "DBEdit5", GrBEmpleado, dtsFrm, "DtfCodInterno", 648, kFilaEdit, 60);
    Inhabilitar(DBEdit5, clActiveBorder);
    Label5->SetFocusControl(DBEdit5);

    Label6 = Titulo(this, "Label6", GrBEmpleado, QStringLiteral("Secuencial"), 744, kFilaTitulo);
    DBEdit6 = Edit(this, "DBEdit6", GrBEmpleado, dtsFrm, "RMT_COCE", 744, kFilaEdit, 72);
    Inhabilitar(DBEdit6, clActiveBorder);
    Label6->SetFocusControl(DBEdit6);

    // Created last but placed between two edits: it takes 710 to 733, after the internal code
    // ending at 708 and before the sequence number at 744.
    ZPFEmple = Colocar<TZPField>(this, "ZPFEmple", GrBEmpleado, 710, kFilaEdit - 1, kLadoBoton + 1, kLadoBoton + 1);
    PrepararBoton(ZPFEmple, LoadGlyph(u"value-list"), false);
    // The first two lists pair up by position: nro_cont with NRO_CONT, nom_empl with
    // DtfNmEmpleado, and so on. The destinations include the displayed names as well as the keys.
    DefinirLista(ZPFEmple,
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
void TFrmNmResce::CrearCajaReserva()
{
    GrBReserva = Colocar<TGroupBox>(this, "GrBReserva", ScBFrm, 4, 66, 826, 200);
    GrBReserva->SetCaption(QStringLiteral("  Reserva  "));

    Label7 = Titulo(this, "Label7", GrBReserva, QStringLiteral("Fecha Reserva"), 8, kFilaTitulo);
    DBEdit7 = Edit(this, "DBEdit7", GrBReserva, dtsFrm, "FEC_RESE", 8, kFilaEdit, 84);
    Inhabilitar(DBEdit7, clActiveBorder);
    Label7->SetFocusControl(DBEdit7);
    ZxFecha1 = BotonFecha(this, "ZxFecha1", GrBReserva, dtsFrm, "FEC_RESE", 93, kFilaEdit - 1, false);

    Label8 = Titulo(this, "Label8", GrBReserva, QStringLiteral("Valor"), 124, kFilaTitulo);
    DBEdit8 = Edit(this, "DBEdit8", GrBReserva, dtsFrm, "VAL_RESE", 124, kFilaEdit, 104);
    Inhabilitar(DBEdit8, clActiveBorder);
    Label8->SetFocusControl(DBEdit8);

    Label9 = Titulo(this, "Label9", GrBReserva, QStringLiteral("Fecha Aprobación"), 236, kFilaTitulo);
    DBEdit9 = Edit(this, "DBEdit9", GrBReserva, dtsFrm, "FEC_APRO", 236, kFilaEdit, 84);
    Label9->SetFocusControl(DBEdit9);
    // Enabled at creation together with its edit, whereas the reserve date starts with both
    // disabled.
    ZxFecha2 = BotonFecha(this, "ZxFecha2", GrBReserva, dtsFrm, "FEC_APRO", 321, kFilaEdit - 1, true);

    Label10 = Titulo(this, "Label10", GrBReserva, QStringLiteral("Fecha Expiración"), 352, kFilaTitulo);
    DBEdit10 = Edit(this, "DBEdit10", GrBReserva, dtsFrm, "FEC_EXPI", 352, kFilaEdit, 84);
    Label10->SetFocusControl(DBEdit10);
    ZxFecha3 = BotonFecha(this, "ZxFecha3", GrBReserva, dtsFrm, "FEC_EXPI", 437, kFilaEdit - 1, false);

    Label11 = Titulo(this, "Label11", GrBReserva, QStringLiteral("Código Retiro"), 8, kFilaTitulo + kSegundaFila);
    DBEdit11 = Edit(this, "DBEdit11", GrBReserva, dtsFrm, "COD_RETI", 8, kFilaEdit + kSegundaFila, 84);
    Label11->SetFocusControl(DBEdit11);

    Label12 = Titulo(this, "Label12", GrBReserva, QStringLiteral("Nombre"), 100, kFilaTitulo + kSegundaFila);
    DBEdit12 = Edit(this, "DBEdit12", GrBReserva, dtsFrm, "DtfNmRetiro", 100, kFilaEdit + kSegundaFila, 336);
    Label12->SetFocusControl(DBEdit12);

    // Sits one pixel after the name edit (100 + 336 = 436), although its list covers both the code
    // and the name.
    ZPField1 = Colocar<TZPField>(this, "ZPField1", GrBReserva, 437, kFilaEdit + kSegundaFila - 1, kLadoBoton + 1,
                                 kLadoBoton + 1);
    PrepararBoton(ZPField1, LoadGlyph(u"value-list"), true);
    DefinirLista(ZPField1, {QStringLiteral("COD_RETI"), QStringLiteral("NOM_RETI")},
                 {QStringLiteral("COD_RETI"), QStringLiteral("DtfNmRetiro")},
                 {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCIÓN")});

    // Placed after the first two rows; the group runs from 480 to 818 across and from 12 to 98
    // down, right of the buttons and above the observations.
    CrearEstado();

    Label13 = Titulo(this, "Label13", GrBReserva, QStringLiteral("Observación"), 8, 104);
    DBMObserva = Colocar<TDBMemo>(this, "DBMObserva", GrBReserva, 8, 120, 810, 72);
    DBMObserva->SetDataSource(dtsFrm);
    DBMObserva->SetDataField(QStringLiteral("OBS_ERVA"));

    // The case number stands first in the employee row, though declared last.
    Label15 = Titulo(this, "Label15", GrBEmpleado, QStringLiteral("Caso"), 8, kFilaTitulo);
    DBECasCont = Edit(this, "DBECasCont", GrBEmpleado, dtsFrm, "CAS_CONT", 8, kFilaEdit, 60);
    // Disabled like the rest of the employee row, but clDefault leaves its colour untouched.
    Inhabilitar(DBECasCont, clDefault);
}

void TFrmNmResce::CrearEstado()
{
    DBRadioGroup1 = Colocar<TDBRadioGroup>(this, "DBRadioGroup1", GrBReserva, 480, 12, 338, 86);
    DBRadioGroup1->SetCaption(QStringLiteral("Estado  "));
    DBRadioGroup1->SetColumns(2);
    DBRadioGroup1->SetDataSource(dtsFrm);
    DBRadioGroup1->SetDataField(QStringLiteral("EST_SOLI"));
    // Items and values are matched by index: a stored "A" is at index 1 and selects "Aprobado".
    // Reordering one list alone would show and store the wrong state.
    const QStringList items{QStringLiteral("Solicitado"), QStringLiteral("Aprobado"), QStringLiteral("Cancelado"),
                            QStringLiteral("Vencido")};
    const QStringList valores{QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("V")};
    Lineas(DBRadioGroup1->Items(), items);
    Lineas(DBRadioGroup1->Values(), valores);
}

// Employee box before the reserve box; inside each, the edits in reading
// order (the case number of the employee box last).
void TFrmNmResce::OrdenarTabulacion()
{
    // Tab orders count within a parent, so the boxes are numbered against each other here and each
    // box starts again from 0 below.
    GrBEmpleado->SetTabOrder(0);
    GrBReserva->SetTabOrder(1);
    int orden = 0;
    for (TControl* control : {DBEdit1, DBEdit2, DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBECasCont})
        control->SetTabOrder(orden++);
    orden = 0;
    // The list type is spelled out because the elements have different classes and a bare braced
    // list could not be deduced. The order runs from 0 for the reserve date to 7 for the
    // observations.
    for (TControl* control : std::initializer_list<TControl*>{DBEdit7, DBEdit8, DBEdit9, DBEdit10, DBEdit11,
                                                              DBEdit12, DBRadioGroup1, DBMObserva})
        control->SetTabOrder(orden++);
}

// Binds what the master form does not dispatch through virtual methods; FormCreate,
// cmbEmpresaChange and dtsFrmDataChange are overrides and need no binding. The handlers capture
// this form, so they must not be called after it is gone.
void TFrmNmResce::EnlazarEventos()
{
    dtsFrm->OnStateChange = [this](TDataSource* sender) { dtsFrmStateChange(sender); };
    // Two buttons and two menu items share one handler, which receives the sender and can tell
    // them apart by it.
    spbReporte->OnClick = [this](TComponent* sender) { BitBtnReporte(sender); };
    spbPreview->OnClick = [this](TComponent* sender) { BitBtnReporte(sender); };
    Imprimir3->OnClick = [this](TComponent* sender) { BitBtnReporte(sender); };
    Imprimir1->OnClick = [this](TComponent* sender) { BitBtnReporte(sender); };
    PrepararPgina1->OnClick = [this](TComponent* sender) { PrepararPgina1Click(sender); };
    ZPFEmple->OnClick = [this](TComponent* sender) { ZPFEmpleClick(sender); };
    ZPField1->OnClick = [this](TComponent* sender) { ZPField1Click(sender); };
    // A hook separate from the click, bound for the withdrawal lookup only; the employee lookup
    // gets just its click handler here.
    ZPField1->AssignSQL = [this](TComponent* sender) { ZPField1AssignSQL(sender); };
}
