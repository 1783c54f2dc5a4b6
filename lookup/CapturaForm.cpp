// The lookup dialog's form: its components with their positions, settings
// and event bindings, in the order the form creates them.

#include "lookup/DLLUFORM.h"

#include "platform/db/DataSource.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZNavegador.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/FormBuilder.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Glyphs.h"

namespace {

// The default style 0 sets no style flag, so the text is neither bold nor italic.
void MakerFont(TControl* control, TFontStyles style = 0)
{
    control->Font().SetName(QStringLiteral("Arial"));
    control->Font().SetColor(clNavy);
    control->Font().SetStyle(style);
}

} // namespace

// Builds the form in helpers that rely on order: a parent panel comes before its children, and the
// data components come last because their handlers use controls made earlier. The constructor
// calls this before it creates the text lists, so nothing here may use FVariables, FValores or
// FDestino.
void TCaptura::CreateComponents()
{
    SetName(QStringLiteral("Captura"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(721);
    SetClientHeight(409);
    Font().SetName(QStringLiteral("MS Sans Serif"));
    Font().SetHeight(-11);
    // Bound to RunFormShow and not to FormShow, so an error is kept and EjecutarCaptura can
    // rethrow it to its caller.
    OnShow = [this](TComponent* sender) { RunFormShow(sender); };

    CreateSearchRow();
    CreateGridArea();
    CreateButtonColumn();
    CreateMakerPanel();
    CreateDataComponents();
    // Datos1 exists only after CreateDataComponents, so the grid and the navigator, built earlier,
    // are connected here.
    DBGrid1->SetDataSource(Datos1);
    ZNavegador1->SetDataSource(Datos1);
}

// Lays the search controls side by side: the column list ends at 13 + 190 = 203, where the
// incremental box starts, and that box ends at 559, just before the value box at 560. Widening one
// means moving those to its right.
void TCaptura::CreateSearchRow()
{
    const TFormBuilder build(this);
    Label3 = build.Label(QStringLiteral("Label3"), this, {13, 7, 0, 0}, QStringLiteral("Campo"));
    CmbCampos = build.Control<TZxCmbCodigo>(QStringLiteral("CmbCampos"), this, {13, 23, 190, 21});
    CmbCampos->SetDropDownCount(15);
    CmbCampos->OnClick = [this](TComponent* sender) { CmbCamposClick(sender); };

    Label4 = build.Label(QStringLiteral("Label4"), this, {203, 7, 0, 0}, QStringLiteral("Busqueda Incremental"));
    edtBusqueda = build.Control<TEdit>(QStringLiteral("edtBusqueda"), this, {203, 23, 356, 21});
    // The two handlers work as a pair. The key handler remembers the text in gStBusqueda, and the
    // change handler puts it back when the new text cannot be converted to the column's type.
    edtBusqueda->OnChange = [this](TComponent* sender) { edtBusquedaChange(sender); };
    edtBusqueda->OnKeyPress = [this](TComponent* sender, QChar& key) { edtBusquedaKeyPress(sender, key); };

    Label5 = build.Label(QStringLiteral("Label5"), this, {560, 7, 0, 0}, QStringLiteral("Busqueda por Valor"));
    edtValor = build.Control<TEdit>(QStringLiteral("edtValor"), this, {560, 23, 121, 21});

    SpeedButton1 = build.GlyphButton<TSpeedButton>(QStringLiteral("SpeedButton1"), this, {683, 19, 28, 28},
                                                   LoadGlyph(u"search"));
    // Copies the value box into the incremental box, whose change handler then does the search;
    // the value box needs no handler of its own.
    SpeedButton1->OnClick = [this](TComponent* sender) { SpeedButton1Click(sender); };
}

// The navigator ends flush with the grid, as 291 + 268 and 13 + 546 both give 559, and starts one
// pixel below it: 50 + 327 + 1 = 378.
void TCaptura::CreateGridArea()
{
    const TFormBuilder build(this);
    DBGrid1 = build.Control<TZelvarDBgrid>(QStringLiteral("DBGrid1"), this, {13, 50, 546, 327});
    // The grid draws its rows itself and never edits.
    DBGrid1->SetColorFilaA(clWhite);
    DBGrid1->SetColorFilaB(clInfoBk);
    DBGrid1->SetColorFoco(clHighlight);
    DBGrid1->OnDblClick = [this](TComponent* sender) { DBGrid1DblClick(sender); };

    ZNavegador1 = build.Control<TZNavegador>(QStringLiteral("ZNavegador1"), this, {291, 378, 268, 28});
    // Only the four movement buttons show, so the navigator offers no way to insert, edit or
    // delete.
    ZNavegador1->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    ZNavegador1->SetFlat(true);
}

// Button positions are relative to Panel2. The tops 8, 42, 76 and 110 are 34 apart, which leaves 5
// pixels between buttons 29 high.
void TCaptura::CreateButtonColumn()
{
    const TFormBuilder build(this);
    Panel2 = build.Control<TPanel>(QStringLiteral("Panel2"), this, {565, 50, 145, 148});
    Panel2->SetBevelOuter(bvLowered);
    Panel2->SetCaption(QString());

    BitBtnAceptar = build.DefaultButton(QStringLiteral("BitBtnAceptar"), Panel2, {26, 8, 92, 29},
                                        QStringLiteral("Aceptar"));
    // DBGrid1DblClick calls the same handler, so both ways of accepting run the same line checks.
    BitBtnAceptar->OnClick = [this](TComponent* sender) { BitBtnAceptarClick(sender); };

    BitBtn2 = build.CancelButton(QStringLiteral("BitBtn2"), Panel2, {26, 42, 92, 29}, QStringLiteral("Cancelar"));

    ZXDBQbe1 = build.Control<TZXDBQbe>(QStringLiteral("ZXDBQbe1"), Panel2, {26, 76, 92, 29});
    ZXDBQbe1->SetCaption(QStringLiteral("Query     "));
    ZXDBQbe1->SetHint(QStringLiteral("Query By Example"));
    // Holds only until the dialog is shown, when FormShow turns it off.
    ZXDBQbe1->SetFlat(true);
    ZXDBQbe1->SetPermiteFiltro(false);
    ZXDBQbe1->SetRefrescar(true);
    ZXDBQbe1->SetSQLUpperCase(true);

    BitBtn3 = build.Button(QStringLiteral("BitBtn3"), Panel2, {26, 110, 92, 29}, QStringLiteral("Ayuda"));
}

// The three captions share one box, 137 wide from x = 4, which leaves 4 pixels on either side of
// the 145-wide panel.
void TCaptura::CreateMakerPanel()
{
    const TFormBuilder build(this);
    sistemas = build.Control<TPanel>(QStringLiteral("sistemas"), this, {565, 199, 145, 117});
    sistemas->SetBevelOuter(bvLowered);
    sistemas->SetCaption(QString());

    ImgZelvar = build.Control<TImage>(QStringLiteral("ImgZelvar"), sistemas, {8, 6, 129, 44});
    ImgZelvar->SetStretch(true);
    ImgZelvar->SetHint(QStringLiteral("Acerca de Zelvar"));
    ImgZelvar->Picture().Assign(LoadGlyph(u"zelvar-logo").toImage());

    Label1 = build.Label(QStringLiteral("Label1"), sistemas, {8, 56, 0, 0}, QStringLiteral("Zelvar Software"));
    MakerFont(Label1);
    // Auto-sizing goes off before the bounds are set, so the label keeps its full width and the
    // caption has room to be centred.
    Label1->SetAutoSize(false);
    Label1->SetBounds(4, 56, 137, 16);
    Label1->SetAlignment(taCenter);

    // Empty for now; FormShow writes the version text each time the dialog is shown.
    LblVersion = build.Label(QStringLiteral("LblVersion"), sistemas, {4, 74, 0, 0}, QString());
    MakerFont(LblVersion);
    LblVersion->SetAutoSize(false);
    LblVersion->SetBounds(4, 74, 137, 16);
    LblVersion->SetAlignment(taCenter);

    LblNmVersion = build.Label(QStringLiteral("LblNmVersion"), sistemas, {4, 94, 0, 0}, QStringLiteral("by Tavrino"));
    // The styles are bit flags, so they combine with a bitwise or.
    MakerFont(LblNmVersion, fsBold | fsItalic);
    LblNmVersion->SetAutoSize(false);
    LblNmVersion->SetBounds(4, 94, 137, 16);
    LblNmVersion->SetAlignment(taCenter);
}

void TCaptura::CreateDataComponents()
{
    const TFormBuilder build(this);
    Datos1 = build.Component<TDataSource>(QStringLiteral("Datos1"));
    // This event and the one below share a handler that enables the accept button only while there
    // are records.
    Datos1->OnDataChange = [this](TDataSource* sender, TField* field) { Datos1DataChange(sender, field); };
    // A lookup dataset that closes (a query that failed) has no row to accept.
    Datos1->OnStateChange = [this](TDataSource* sender) { Datos1DataChange(sender, nullptr); };

    CdsTmp = build.Component<XClientDataSet>(QStringLiteral("CdsTmp"));
    CdsTmp->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsTmp->SetCompany(0);
    CdsTmp->SetXAuditFields(false);
    // Runs after each opening, so the column titles are applied again whenever the query is
    // repeated.
    CdsTmp->AfterOpen = [this](TDataSet* dataSet) { CdsTmpAfterOpen(dataSet); };
    // Connected last: the handlers above read CdsTmp and BitBtnAceptar, so both must exist before
    // the dataset can send an event.
    Datos1->SetDataSet(CdsTmp);
}
