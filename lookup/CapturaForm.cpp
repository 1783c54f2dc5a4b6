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
#include "platform/vcl/Image.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/SpeedButton.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Glyphs.h"

namespace {

template <class T>
T* Place(TCaptura* form, TControl* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new T(form);
    control->SetName(QString::fromLatin1(name));
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

TLabel* NewLabel(TCaptura* form, TControl* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = Place<TLabel>(form, parent, name, left, top, 0, 0);
    label->SetCaption(text);
    return label;
}

void MakerFont(TControl* control, TFontStyles style = 0)
{
    control->Font().SetName(QStringLiteral("Arial"));
    control->Font().SetColor(clNavy);
    control->Font().SetStyle(style);
}

} // namespace

void TCaptura::CreateComponents()
{
    SetName(QStringLiteral("Captura"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(721);
    SetClientHeight(409);
    Font().SetName(QStringLiteral("MS Sans Serif"));
    Font().SetHeight(-11);
    OnShow = [this](TComponent* sender) { RunFormShow(sender); };

    CreateSearchRow();
    CreateGridArea();
    CreateButtonColumn();
    CreateMakerPanel();
    CreateDataComponents();
    DBGrid1->SetDataSource(Datos1);
    ZNavegador1->SetDataSource(Datos1);
}

void TCaptura::CreateSearchRow()
{
    Label3 = NewLabel(this, this, "Label3", QStringLiteral("Campo"), 13, 7);
    CmbCampos = Place<TZxCmbCodigo>(this, this, "CmbCampos", 13, 23, 190, 21);
    CmbCampos->SetDropDownCount(15);
    CmbCampos->OnClick = [this](TComponent* sender) { CmbCamposClick(sender); };

    Label4 = NewLabel(this, this, "Label4", QStringLiteral("Busqueda Incremental"), 203, 7);
    edtBusqueda = Place<TEdit>(this, this, "edtBusqueda", 203, 23, 356, 21);
    edtBusqueda->OnChange = [this](TComponent* sender) { edtBusquedaChange(sender); };
    edtBusqueda->OnKeyPress = [this](TComponent* sender, QChar& key) { edtBusquedaKeyPress(sender, key); };

    Label5 = NewLabel(this, this, "Label5", QStringLiteral("Busqueda por Valor"), 560, 7);
    edtValor = Place<TEdit>(this, this, "edtValor", 560, 23, 121, 21);

    SpeedButton1 = Place<TSpeedButton>(this, this, "SpeedButton1", 683, 19, 28, 28);
    SpeedButton1->SetFlat(true);
    SpeedButton1->SetGlyph(LoadGlyph(u"search"));
    SpeedButton1->OnClick = [this](TComponent* sender) { SpeedButton1Click(sender); };
}

void TCaptura::CreateGridArea()
{
    DBGrid1 = Place<TZelvarDBgrid>(this, this, "DBGrid1", 13, 50, 546, 327);
    // The grid draws its rows itself and never edits.
    DBGrid1->SetColorFilaA(clWhite);
    DBGrid1->SetColorFilaB(clInfoBk);
    DBGrid1->SetColorFoco(clHighlight);
    DBGrid1->OnDblClick = [this](TComponent* sender) { DBGrid1DblClick(sender); };

    ZNavegador1 = Place<TZNavegador>(this, this, "ZNavegador1", 291, 378, 268, 28);
    ZNavegador1->SetVisibleButtons({nbFirst, nbPrior, nbNext, nbLast});
    ZNavegador1->SetFlat(true);
}

void TCaptura::CreateButtonColumn()
{
    Panel2 = Place<TPanel>(this, this, "Panel2", 565, 50, 145, 148);
    Panel2->SetBevelOuter(bvLowered);
    Panel2->SetCaption(QString());

    BitBtnAceptar = Place<TBitBtn>(this, Panel2, "BitBtnAceptar", 26, 8, 92, 29);
    BitBtnAceptar->SetCaption(QStringLiteral("Aceptar"));
    BitBtnAceptar->SetDefault(true);
    BitBtnAceptar->SetModalResult(mrOk);
    BitBtnAceptar->OnClick = [this](TComponent* sender) { BitBtnAceptarClick(sender); };

    BitBtn2 = Place<TBitBtn>(this, Panel2, "BitBtn2", 26, 42, 92, 29);
    BitBtn2->SetCaption(QStringLiteral("Cancelar"));
    BitBtn2->SetCancel(true);
    BitBtn2->SetModalResult(mrCancel);

    ZXDBQbe1 = Place<TZXDBQbe>(this, Panel2, "ZXDBQbe1", 26, 76, 92, 29);
    ZXDBQbe1->SetCaption(QStringLiteral("Query     "));
    ZXDBQbe1->SetHint(QStringLiteral("Query By Example"));
    ZXDBQbe1->SetFlat(true);
    ZXDBQbe1->SetPermiteFiltro(false);
    ZXDBQbe1->SetRefrescar(true);
    ZXDBQbe1->SetSQLUpperCase(true);

    BitBtn3 = Place<TBitBtn>(this, Panel2, "BitBtn3", 26, 110, 92, 29);
    BitBtn3->SetCaption(QStringLiteral("Ayuda"));
}

void TCaptura::CreateMakerPanel()
{
    sistemas = Place<TPanel>(this, this, "sistemas", 565, 199, 145, 117);
    sistemas->SetBevelOuter(bvLowered);
    sistemas->SetCaption(QString());

    ImgZelvar = Place<TImage>(this, sistemas, "ImgZelvar", 8, 6, 129, 44);
    ImgZelvar->SetStretch(true);
    ImgZelvar->SetHint(QStringLiteral("Acerca de Zelvar"));
    ImgZelvar->Picture().Assign(LoadGlyph(u"zelvar-logo").toImage());

    Label1 = NewLabel(this, sistemas, "Label1", QStringLiteral("Zelvar Software"), 8, 56);
    MakerFont(Label1);
    Label1->SetAutoSize(false);
    Label1->SetBounds(4, 56, 137, 16);
    Label1->SetAlignment(taCenter);

    LblVersion = NewLabel(this, sistemas, "LblVersion", QString(), 4, 74);
    MakerFont(LblVersion);
    LblVersion->SetAutoSize(false);
    LblVersion->SetBounds(4, 74, 137, 16);
    LblVersion->SetAlignment(taCenter);

    LblNmVersion = NewLabel(this, sistemas, "LblNmVersion", QStringLiteral("by Tavrino"), 4, 94);
    MakerFont(LblNmVersion, fsBold | fsItalic);
    LblNmVersion->SetAutoSize(false);
    LblNmVersion->SetBounds(4, 94, 137, 16);
    LblNmVersion->SetAlignment(taCenter);
}

void TCaptura::CreateDataComponents()
{
    Datos1 = new TDataSource(this);
    Datos1->SetName(QStringLiteral("Datos1"));
    Datos1->OnDataChange = [this](TDataSource* sender, TField* field) { Datos1DataChange(sender, field); };
    // A lookup dataset that closes (a query that failed) has no row to accept.
    Datos1->OnStateChange = [this](TDataSource* sender) { Datos1DataChange(sender, nullptr); };

    CdsTmp = new XClientDataSet(this);
    CdsTmp->SetName(QStringLiteral("CdsTmp"));
    CdsTmp->SetProviderName(QStringLiteral("DtsPTemporal"));
    CdsTmp->SetCompany(0);
    CdsTmp->SetXAuditFields(false);
    CdsTmp->AfterOpen = [this](TDataSet* dataSet) { CdsTmpAfterOpen(dataSet); };
    Datos1->SetDataSet(CdsTmp);
}
