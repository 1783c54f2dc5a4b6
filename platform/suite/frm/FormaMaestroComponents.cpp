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
#include "platform/vcl/FormBuilder.h"
#include "platform/vcl/Glyphs.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/ScrollBox.h"
#include "platform/vcl/SpeedButton.h"

#include <QAction>

namespace {

// The buttons sit 3 pixels down, so 26 high leaves another 3 below within the 32 of the bar.
// Raising one height without the other puts them off centre.
constexpr int kToolBarHeight = 32;
constexpr int kToolButtonHeight = 26;
// Together with the bar and the audit panel this takes 32 + 190 + 30 = 252 pixels of the form's
// height; the record view gets the rest.
constexpr int kGridHeight = 190;
constexpr int kAuditPanelHeight = 30;
constexpr int kNoticeWidth = 240;

// Adds the item at the end of the given menu, so the order of the calls is the order on screen.
// The item is returned so that the caller can keep it in a field and attach a handler.
TMenuItem* AddMenuItem(const TFormBuilder& build, TMenuItem* menu, const QString& name, const QString& caption)
{
    auto* item = build.Component<TMenuItem>(name);
    item->SetCaption(caption);
    menu->Add(item);
    return item;
}

// One template serves plain speed buttons as well as the query and notes buttons, and returns the
// exact type so that callers can go on to set members such as the remote server.
template <class T>
T* ToolButton(const TFormBuilder& build, const QString& name, TControl* parent, const QRect& bounds,
              const QIcon& glyph, const QString& hint)
{
    auto* button = build.GlyphButton<T>(name, parent, bounds, glyph);
    button->SetHint(hint);
    return button;
}

} // namespace

// Builds the tree in dependency order: the data source and connection first, then the menu, bar,
// views and audit panel that refer to them. It runs inside the constructor, before a program's own
// constructor body, so that body can already fill ScBFrm and bind dtsFrm.
void TfrmFormaMaestro::CreateComponents()
{
    SetName(QStringLiteral("frmFormaMaestro"));
    SetCaption(QStringLiteral("Forma Maestra"));
    SetClientWidth(800);
    SetClientHeight(540);

    // A local helper lent to the steps below by reference. The event lambdas capture the form and
    // not this object, which is gone when they run.
    const TFormBuilder build(this);
    dtsFrm = build.Component<TDataSource>(QStringLiteral("dtsFrm"));
    // Goes through the virtual handler, so an override in a program's form is reached for events
    // after construction.
    dtsFrm->OnDataChange = [this](TDataSource* sender, TField* field) { dtsFrmDataChange(sender, field); };
    DCOMCnction = build.Component<XDCOMConnection>(QStringLiteral("DCOMCnction"));
    CdsEmpresas = build.Component<XClientDataSet>(QStringLiteral("CdsEmpresas"));
    // The companies come over the same connection as the rest of the form. The dataset stays
    // closed until FillCompanies opens it.
    CdsEmpresas->SetRemoteServer(DCOMCnction);
    CdsEmpresas->SetProviderName(QStringLiteral("DtsPGnEmpresas"));

    CreateMenu(build);
    CreateToolBar(build);
    CreateViews(build);
    CreateAuditPanel(build);
}

void TfrmFormaMaestro::CreateMenu(const TFormBuilder& build)
{
    MainMenu1 = build.Component<TMainMenu>(QStringLiteral("MainMenu1"));
    Archivo1 = AddMenuItem(build, MainMenu1->Items(), QStringLiteral("Archivo1"), QStringLiteral("&Archivo"));
    Imprimir1 = AddMenuItem(build, Archivo1, QStringLiteral("Imprimir1"), QStringLiteral("&Imprimir"));
    Imprimir3 = AddMenuItem(build, Archivo1, QStringLiteral("Imprimir3"), QStringLiteral("&Vista preliminar"));
    PrepararPgina1 = AddMenuItem(build, Archivo1, QStringLiteral("PrepararPgina1"), QStringLiteral("&Preparar página..."));
    N1 = AddMenuItem(build, Archivo1, QStringLiteral("N1"), QString());
    // The line is drawn by the QAction behind the item, hence the empty caption and the null test.
    if (N1->Action())
        N1->Action()->setSeparator(true);
    Salir1 = AddMenuItem(build, Archivo1, QStringLiteral("Salir1"), QStringLiteral("&Salir"));
    // Closes the form through Close, so the usual closing steps apply instead of a direct delete.
    Salir1->OnClick = [this](TComponent*) { Close(); };
}

void TfrmFormaMaestro::CreateToolBar(const TFormBuilder& build)
{
    PnlHerramientas = build.Component<TPanel>(QStringLiteral("PnlHerramientas"));
    PnlHerramientas->SetParent(this);
    PnlHerramientas->SetHeight(kToolBarHeight);
    // The form sets the bar's width and place; the height above is the one size given here.
    PnlHerramientas->SetAlign(alTop);

    // The bar is laid out in fixed pixels: navigator 4 to 254, query 262 to 290, notes 290 to 318,
    // print 326 to 354, preview 354 to 382. Gaps of 8 separate the groups, and a wider control
    // would run into its neighbour.
    ZNvgdrFrm = build.Control<TZNavegador>(QStringLiteral("ZNvgdrFrm"), PnlHerramientas, {4, 3, 250, kToolButtonHeight});
    ZNvgdrFrm->SetDataSource(dtsFrm);

    // Created without a dataset. OpenBoundData hands it the one bound to dtsFrm, unless it already
    // has that one.
    DBQbe1 = ToolButton<TZXDBQbe>(build, QStringLiteral("DBQbe1"), PnlHerramientas, {262, 3, 28, kToolButtonHeight},
                                  LoadGlyph(u"query"), QStringLiteral("Consulta por ejemplo"));
    NotasZelvar = ToolButton<TZNotas>(build, QStringLiteral("NotasZelvar"), PnlHerramientas,
                                      {290, 3, 28, kToolButtonHeight}, LoadGlyph(u"record-notes"),
                                      QStringLiteral("Notas del registro"));
    // Only the server is set at this point; PrepareNotes adds the dataset and program code once
    // the program has had its chance to bind data.
    NotasZelvar->SetRemoteServer(DCOMCnction);
    spbReporte = ToolButton<TSpeedButton>(build, QStringLiteral("spbReporte"), PnlHerramientas,
                                          {326, 3, 28, kToolButtonHeight}, LoadGlyph(u"print"),
                                          QStringLiteral("Imprimir"));
    spbPreview = ToolButton<TSpeedButton>(build, QStringLiteral("spbPreview"), PnlHerramientas,
                                          {354, 3, 28, kToolButtonHeight}, LoadGlyph(u"preview"),
                                          QStringLiteral("Vista preliminar"));

    LblEmpresa = build.Label(QStringLiteral("LblEmpresa"), PnlHerramientas, {398, 9, 54, 16},
                             QStringLiteral("Empresa:"));
    // Starts 4 pixels after the label's end (398 + 54 = 452) and ends at 756, inside the initial
    // client width of 800. It stays empty until FillCompanies.
    cmbEmpresa = build.Control<TZxCmbCodigo>(QStringLiteral("cmbEmpresa"), PnlHerramientas, {456, 4, 300, 24});
    // Rules out typed text, so a change is a choice from the list and CodigoActual can find its
    // code by position.
    cmbEmpresa->SetStyle(csDropDownList);
    cmbEmpresa->SetHint(QStringLiteral("Empresa de trabajo"));
    LblEmpresa->SetFocusControl(cmbEmpresa);
    // A change picked by the user and the explicit call at the end of FormCreate reach the same
    // virtual handler.
    cmbEmpresa->OnChange = [this](TComponent* sender) { cmbEmpresaChange(sender); };
}

void TfrmFormaMaestro::CreateViews(const TFormBuilder& build)
{
    PnlGrid = build.Component<TPanel>(QStringLiteral("PnlGrid"));
    PnlGrid->SetParent(this);
    PnlGrid->SetBevelOuter(bvNone);
    PnlGrid->SetHeight(kGridHeight);
    PnlGrid->SetAlign(alTop);

    DBGFrm = build.Component<TZelvarDBgrid>(QStringLiteral("DBGFrm"));
    DBGFrm->SetParent(PnlGrid);
    // The grid has no size of its own; it follows PnlGrid, whose height is kGridHeight.
    DBGFrm->SetAlign(alClient);
    DBGFrm->SetDataSource(dtsFrm);

    ScBFrm = build.Component<TScrollBox>(QStringLiteral("ScBFrm"));
    ScBFrm->SetParent(this);
    // Fills the space left between the panels, so resizing the form resizes the record view.
    ScBFrm->SetAlign(alClient);
}

// A caption and a read-only edit of an audit field, the edit 50 pixels
// right of the caption.
TDBEdit* TfrmFormaMaestro::CreateAuditEdit(const TFormBuilder& build, const QString& name, const QString& field,
                                           TLabel*& label, const QString& caption, int left, int width)
{
    // The name loses its first three letters, so "DBEHora" gives "LblHora". The label is written
    // through the reference into the form's field, and PnlAuditoria has to exist by then.
    label = build.Label(QStringLiteral("Lbl") + name.mid(3), PnlAuditoria, {left, 8, 48, 16}, caption);
    TDBEdit* edit = build.FieldEdit(name, PnlAuditoria, {left + 50, 4, width, 22}, dtsFrm, field);
    // Shows a value the user may not change: no typing, no stop for the Tab key, and a muted
    // background.
    edit->SetReadOnly(true);
    edit->SetTabStop(false);
    edit->SetColor(clInactiveBorder);
    label->SetFocusControl(edit);
    return edit;
}

void TfrmFormaMaestro::CreateAuditPanel(const TFormBuilder& build)
{
    PnlAuditoria = build.Component<TPanel>(QStringLiteral("PnlAuditoria"));
    PnlAuditoria->SetParent(this);
    PnlAuditoria->SetHeight(kAuditPanelHeight);
    PnlAuditoria->SetAlign(alBottom);

    // Each caption starts 8 pixels after the edit before it: the first edit runs from 6 + 50 = 56
    // to 136 and the next caption is at 144; that edit ends at 334 and the last caption is at 342.
    DBEUsuario = CreateAuditEdit(build, QStringLiteral("DBEUsuario"), QStringLiteral("ACT_USUA"), LblUsuario,
                                 QStringLiteral("Usuario"), 6, 80);
    DBEUsuario->SetMaxLength(8);
    DBEHora = CreateAuditEdit(build, QStringLiteral("DBEHora"), QStringLiteral("ACT_HORA"), LblHora,
                              QStringLiteral("Fecha"), 144, 140);
    DBEEstado = CreateAuditEdit(build, QStringLiteral("DBEEstado"), QStringLiteral("ACT_ESTA"), LblEstado,
                                QStringLiteral("Estado"), 342, 28);

    PnlRegistro = build.Component<TPanel>(QStringLiteral("PnlRegistro"));
    PnlRegistro->SetParent(PnlAuditoria);
    PnlRegistro->SetBevelOuter(bvLowered);
    PnlRegistro->SetWidth(150);
    // Keeps the counter at the right edge when the form is resized; its width stays at 150.
    PnlRegistro->SetAlign(alRight);

    // Between the audit edits and the record counter, never over either: a
    // long notice ends in "…" and shows whole as the label's hint.
    LblAviso = build.Component<TLabel>(QStringLiteral("LblAviso"));
    // The width must stay fixed for the ellipsis to work; an auto-sized label would change with
    // its caption.
    LblAviso->SetAutoSize(false);
    LblAviso->SetEndEllipsis(true);
    LblAviso->SetLayout(tlCenter);
    LblAviso->SetParent(PnlAuditoria);
    LblAviso->SetWidth(kNoticeWidth);
    LblAviso->SetAlign(alRight);
    LblAviso->Font().SetColor(clMaroon);
    LblAviso->Font().SetStyle(fsBold);
}
