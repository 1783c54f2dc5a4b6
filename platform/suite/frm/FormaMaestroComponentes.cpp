// The master form's component tree: what its form resource declares.

#include "platform/db/DataSource.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZNavegador.h"
#include "platform/suite/ctl/ZNotas.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/suite/frm/FormaMaestro.h"
#include "platform/suite/frm/XDCOMConnection.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/Glyphs.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/SpeedButton.h"

#include <QAction>

namespace {

// A button placed 3 pixels down leaves 3 below it as well: 3 + 26 + 3 = 32. Change the two heights
// together.
constexpr int kAltoBarra = 32;
constexpr int kAltoBoton = 26;
constexpr int kAltoGrid = 190;
constexpr int kAltoAuditoria = 30;
constexpr int kAnchoAviso = 240;

// The new component belongs to the owner passed in, which frees it, so the form's pointers to
// these components are never deleted by hand. T needs a constructor that takes the owner.
template <class T>
T* Crear(TComponent* owner, const char* name)
{
    T* component = new T(owner);
    component->SetName(QString::fromLatin1(name));
    return component;
}

// Owner and menu play different parts: the owner controls the item's lifetime, while the menu
// decides where it appears. Items show in the order of the calls.
TMenuItem* CrearItem(TComponent* owner, TMenuItem* menu, const char* name, const QString& caption)
{
    TMenuItem* item = Crear<TMenuItem>(owner, name);
    item->SetCaption(caption);
    menu->Add(item);
    return item;
}

// The parent is set first because the bounds are in the parent's coordinates.
void Ubicar(TControl* control, TControl* parent, int left, int top, int width, int height)
{
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
}

void PrepararBoton(TSpeedButton* boton, const QIcon& glifo, const QString& hint)
{
    boton->SetFlat(true);
    boton->SetGlyph(glifo);
    boton->SetHint(hint);
}

} // namespace

// Non-visual components come first because the views bind to dtsFrm and the notes button to
// DCOMCnction. Nothing is connected or opened here; that waits for FormCreate.
void TfrmFormaMaestro::CrearComponentes()
{
    SetName(QStringLiteral("frmFormaMaestro"));
    SetCaption(QStringLiteral("Forma Maestra"));
    SetClientWidth(800);
    // The tool bar, grid and audit panel take 32 + 190 + 30 = 252 of these 540 pixels, which
    // leaves 288 for the record view.
    SetClientHeight(540);

    dtsFrm = Crear<TDataSource>(this, "dtsFrm");
    // The call is virtual and resolved when the event fires, so once a program's form is fully
    // constructed its own override gets the change.
    dtsFrm->OnDataChange = [this](TDataSource* sender, TField* field) { dtsFrmDataChange(sender, field); };
    DCOMCnction = Crear<XDCOMConnection>(this, "DCOMCnction");
    CdsEmpresas = Crear<XClientDataSet>(this, "CdsEmpresas");
    // Gives the dataset its server and provider; FillCompanies opens it later, after Connect.
    CdsEmpresas->SetRemoteServer(DCOMCnction);
    CdsEmpresas->SetProviderName(QStringLiteral("DtsPGnEmpresas"));

    CrearMenu();
    CrearBarraHerramientas();
    CrearVistas();
    CrearPanelAuditoria();
}

void TfrmFormaMaestro::CrearMenu()
{
    MainMenu1 = Crear<TMainMenu>(this, "MainMenu1");
    Archivo1 = CrearItem(this, MainMenu1->Items(), "Archivo1", QStringLiteral("&Archivo"));
    Imprimir1 = CrearItem(this, Archivo1, "Imprimir1", QStringLiteral("&Imprimir"));
    Imprimir3 = CrearItem(this, Archivo1, "Imprimir3", QStringLiteral("&Vista preliminar"));
    PrepararPgina1 = CrearItem(this, Archivo1, "PrepararPgina1", QStringLiteral("&Preparar página..."));
    N1 = CrearItem(this, Archivo1, "N1", QString());
    // The separator flag lives on the underlying QAction, so an item without one is left as it is.
    if (N1->Action())
        N1->Action()->setSeparator(true);
    Salir1 = CrearItem(this, Archivo1, "Salir1", QStringLiteral("&Salir"));
    Salir1->OnClick = [this](TComponent*) { Close(); };
}

void TfrmFormaMaestro::CrearBarraHerramientas()
{
    PnlHerramientas = Crear<TPanel>(this, "PnlHerramientas");
    PnlHerramientas->SetParent(this);
    PnlHerramientas->SetHeight(kAltoBarra);
    // Alignment takes the position and width from the form, so only the height is set by hand.
    PnlHerramientas->SetAlign(alTop);

    ZNvgdrFrm = Crear<TZNavegador>(this, "ZNvgdrFrm");
    // Positions are fixed by hand. The navigator ends at 4 + 250 = 254 and the next button starts
    // at 262, a gap of 8. Widening a control means moving those to its right.
    Ubicar(ZNvgdrFrm, PnlHerramientas, 4, 3, 250, kAltoBoton);
    ZNvgdrFrm->SetDataSource(dtsFrm);

    // No dataset is given here; OpenBoundData supplies it when the form opens. The button starts
    // at 262 and is 28 wide, so it touches the notes button at 290.
    DBQbe1 = Crear<TZXDBQbe>(this, "DBQbe1");
    Ubicar(DBQbe1, PnlHerramientas, 262, 3, 28, kAltoBoton);
    PrepararBoton(DBQbe1, LoadGlyph(u"query"), QStringLiteral("Consulta por ejemplo"));

    NotasZelvar = Crear<TZNotas>(this, "NotasZelvar");
    Ubicar(NotasZelvar, PnlHerramientas, 290, 3, 28, kAltoBoton);
    PrepararBoton(NotasZelvar, LoadGlyph(u"record-notes"), QStringLiteral("Notas del registro"));
    // The server is known now, but the dataset is filled in by PrepareNotes, since a program may
    // bind its own first.
    NotasZelvar->SetRemoteServer(DCOMCnction);

    spbReporte = Crear<TSpeedButton>(this, "spbReporte");
    Ubicar(spbReporte, PnlHerramientas, 326, 3, 28, kAltoBoton);
    PrepararBoton(spbReporte, LoadGlyph(u"print"), QStringLiteral("Imprimir"));

    spbPreview = Crear<TSpeedButton>(this, "spbPreview");
    Ubicar(spbPreview, PnlHerramientas, 354, 3, 28, kAltoBoton);
    PrepararBoton(spbPreview, LoadGlyph(u"preview"), QStringLiteral("Vista preliminar"));

    LblEmpresa = Crear<TLabel>(this, "LblEmpresa");
    Ubicar(LblEmpresa, PnlHerramientas, 398, 9, 54, 16);
    LblEmpresa->SetCaption(QStringLiteral("Empresa:"));

    cmbEmpresa = Crear<TZxCmbCodigo>(this, "cmbEmpresa");
    Ubicar(cmbEmpresa, PnlHerramientas, 456, 4, 300, 24);
    // A pure drop-down list takes no free text, so the selection is either a listed company or
    // none, and cmbEmpresaChange looks up its code.
    cmbEmpresa->SetStyle(csDropDownList);
    cmbEmpresa->SetHint(QStringLiteral("Empresa de trabajo"));
    LblEmpresa->SetFocusControl(cmbEmpresa);
    cmbEmpresa->OnChange = [this](TComponent* sender) { cmbEmpresaChange(sender); };
}

void TfrmFormaMaestro::CrearVistas()
{
    PnlGrid = Crear<TPanel>(this, "PnlGrid");
    PnlGrid->SetParent(this);
    PnlGrid->SetBevelOuter(bvNone);
    PnlGrid->SetHeight(kAltoGrid);
    PnlGrid->SetAlign(alTop);

    DBGFrm = Crear<TZelvarDBgrid>(this, "DBGFrm");
    DBGFrm->SetParent(PnlGrid);
    // The grid fills its panel, so kAltoGrid on the panel sets the grid's height.
    DBGFrm->SetAlign(alClient);
    DBGFrm->SetDataSource(dtsFrm);

    ScBFrm = Crear<TScrollBox>(this, "ScBFrm");
    ScBFrm->SetParent(this);
    // Takes whatever the aligned panels leave, so this is the part that grows with the form.
    ScBFrm->SetAlign(alClient);
}

// The label comes back through the reference parameter and the edit as the result. PnlAuditoria
// and dtsFrm must already exist. With left 144 and width 140, the caption covers 144 to 192 and
// the edit 194 to 334.
TDBEdit* TfrmFormaMaestro::CrearEditAuditoria(const QString& nombre, const QString& campo, TLabel*& etiqueta,
                                              const QString& titulo, int left, int width)
{
    etiqueta = new TLabel(this);
    // Dropping the first three letters turns "DBEUsuario" into "LblUsuario", so a name must start
    // with a three-letter prefix.
    etiqueta->SetName(QStringLiteral("Lbl") + nombre.mid(3));
    Ubicar(etiqueta, PnlAuditoria, left, 8, 48, 16);
    etiqueta->SetCaption(titulo);

    auto* edit = new TDBEdit(this);
    edit->SetName(nombre);
    Ubicar(edit, PnlAuditoria, left + 50, 4, width, 22);
    edit->SetDataSource(dtsFrm);
    edit->SetDataField(campo);
    // Audit values are for display: the edit refuses typing, is skipped by the Tab key and takes a
    // muted colour to show it.
    edit->SetReadOnly(true);
    edit->SetTabStop(false);
    edit->SetColor(clInactiveBorder);
    etiqueta->SetFocusControl(edit);
    return edit;
}

void TfrmFormaMaestro::CrearPanelAuditoria()
{
    PnlAuditoria = Crear<TPanel>(this, "PnlAuditoria");
    PnlAuditoria->SetParent(this);
    PnlAuditoria->SetHeight(kAltoAuditoria);
    PnlAuditoria->SetAlign(alBottom);

    DBEUsuario = CrearEditAuditoria(QStringLiteral("DBEUsuario"), QStringLiteral("ACT_USUA"), LblUsuario,
                                    QStringLiteral("Usuario"), 6, 80);
    DBEUsuario->SetMaxLength(8);
    DBEHora = CrearEditAuditoria(QStringLiteral("DBEHora"), QStringLiteral("ACT_HORA"), LblHora,
                                 QStringLiteral("Fecha"), 144, 140);
    DBEEstado = CrearEditAuditoria(QStringLiteral("DBEEstado"), QStringLiteral("ACT_ESTA"), LblEstado,
                                   QStringLiteral("Estado"), 342, 28);

    PnlRegistro = Crear<TPanel>(this, "PnlRegistro");
    PnlRegistro->SetParent(PnlAuditoria);
    PnlRegistro->SetBevelOuter(bvLowered);
    PnlRegistro->SetWidth(150);
    // The right alignment supplies the height and position, so only the width is set.
    PnlRegistro->SetAlign(alRight);

    // Between the audit edits and the record counter, never over either: a
    // long notice ends in "…" and shows whole as the label's hint.
    LblAviso = Crear<TLabel>(this, "LblAviso");
    // With auto-size on, the label would follow its text and override the fixed width that the
    // ellipsis depends on.
    LblAviso->SetAutoSize(false);
    LblAviso->SetEndEllipsis(true);
    LblAviso->SetLayout(tlCenter);
    LblAviso->SetParent(PnlAuditoria);
    LblAviso->SetWidth(kAnchoAviso);
    LblAviso->SetAlign(alRight);
    LblAviso->Font().SetColor(clMaroon);
    LblAviso->Font().SetStyle(fsBold);
}
