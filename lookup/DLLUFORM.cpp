/*
 * Runs the lookup dialog from the caller's lists to the collected values. One shared form serves
 * all runs: EjecutarCaptura loads it with copies of the caller's lines, shows it modally, and
 * copies the values back afterwards. Showing the form runs the query and fills the column list,
 * while dataset events set the titles and the accept button. Globals carry what the handlers need
 * during a run, so runs must not overlap.
 */
#include "lookup/DLLUFORM.h"

#include "lookup/LookupText.h"
#include "platform/db/DataSource.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StrUtils.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZPField.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Edit.h"

#include <QDateTime>
#include <exception>
#include <utility>

// Must point to a form before AbrirCaptura or EjecutarCaptura is called; both use it without a
// test.
TCaptura* Captura = nullptr;
bool gBoDobleClick = false;
// Borrowed from the caller of EjecutarCaptura, not owned; null counts as no titles.
TStrings* gSlTitulos = nullptr;
// Set by AbrirCaptura. While it is null, TakeLookUpValue does nothing.
TZPField* gBtnCaptura = nullptr;
QString gStBusqueda;

TCaptura::TCaptura(TComponent* owner) : TForm(owner)
{
    CreateComponents();
    FVariables = std::make_unique<TStringList>();
    FValores = std::make_unique<TStringList>();
    FDestino = std::make_unique<TStringList>();
}

TCaptura::~TCaptura()
{
    FVariables.reset();
    FValores.reset();
    FDestino.reset();
}

namespace {

int TitleCount()
{
    return gSlTitulos ? gSlTitulos->Count() : 0;
}

// Works on the shared format settings through a reference and fills in a date format only when the
// present one is blank.
void EnsureShortDateFormat()
{
    QString& format = FormatSettings().ShortDateFormat;
    if (Trim(format).isEmpty())
        format = OwnedCopy(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

bool AbrirCaptura(TZPField* button)
{
    // A Tag of 0 makes FormShow run the query at once; any other Tag makes it click the query
    // button instead.
    Captura->FBoAbrir = button->Tag() == 0;
    gBtnCaptura = button;
    return EjecutarCaptura(button->RemoteServer(), button->DataSet(), &button->SQL(), &button->Variables(),
                           &button->Destino(), &button->Valores(), &button->Titulos(), button->Titulo());
}

bool EjecutarCaptura(TDispatchConnection* server, TDataSet* dataSet, TStrings* sql, TStrings* variables,
                     TStrings* destino, TStrings* valores, TStrings* titulos, const QString& titulo)
{
    TCaptura& form = *Captura;
    bool result = false;
    gBoDobleClick = false;

    // The form is reused, so lines and values of the previous run must go first.
    form.FVariables->Clear();
    form.FValores->Clear();
    form.FDestino->Clear();
    form.FVariables->AddStrings(*variables);
    form.FDestino->AddStrings(*destino);

    form.FDataSet = dataSet;
    form.SetCaption(titulo);
    form.CdsTmp->SetRemoteServer(server);
    form.CdsTmp->SetCommandText(QString());
    form.CdsTmp->SetCommandText(sql->Text());
    form.ZXDBQbe1->SetDataset(form.CdsTmp);
    gSlTitulos = titulos;
    // The Tag records whether the SQL already holds a WHERE, and the first Zquery call below picks
    // its condition by it.
    form.ZXDBQbe1->SetTag(lookup::HoldsWhere(*sql) ? 1 : 0);

    EnsureShortDateFormat();
    form.ZXDBQbe1->SetFormatoFecha(FormatSettings().ShortDateFormat);
    form.ZXDBQbe1->SetActive(true);
    form.ZXDBQbe1->Inicializar(false);
    form.ZXDBQbe1->Zquery(lookup::EmptyResultCondition(form.ZXDBQbe1->Tag() != 0));
    form.DBGrid1->SetEnabled(true);

    if (form.ShowModal() == mrOk)
        result = true;
    // Comes before the values are copied, so after a failed show the caller's list is untouched.
    form.RethrowShowError();
    if (gBoDobleClick)
        result = true;

    // With nothing collected, the caller keeps the values it passed in.
    if (form.FValores->Count() > 0) {
        valores->Clear();
        valores->AddStrings(*form.FValores);
    }
    form.CdsTmp->Close();
    return result;
}

void TCaptura::RunFormShow(TComponent* sender)
{
    // The framework reports errors of show handlers itself; the run's caller
    // gets them instead, once the dialog has closed.
    try {
        FormShow(sender);
    } catch (...) {
        showError_ = std::current_exception();
        // Ends the modal loop, so control returns to EjecutarCaptura, which rethrows the stored
        // error.
        SetModalResult(mrCancel);
    }
}

void TCaptura::RethrowShowError()
{
    // The exchange empties showError_ before the throw, so the next run does not raise the same
    // error again.
    if (std::exception_ptr error = std::exchange(showError_, nullptr))
        std::rethrow_exception(error);
}

// The query comes first because the column list is read from the fields it yields.
void TCaptura::FormShow(TComponent* /*sender*/)
{
    ZXDBQbe1->SetFlat(false);
    LblVersion->SetCaption(lookup::VersionCaption(QDateTime::currentDateTime()));
    if (FBoAbrir)
        ZXDBQbe1->Zquery(QString());
    else
        ZXDBQbe1->Click();

    CmbCampos->Codigos().Clear();
    CmbCampos->Items().Clear();
    // Codigos and Items are filled in step, so the chosen index finds the field name behind a
    // title. With 3 fields and 2 titles, the third entry shows its field name.
    for (int i = 0; i < CdsTmp->FieldCount(); ++i) {
        const QString name = CdsTmp->Fields(i)->FieldName();
        CmbCampos->Codigos().Add(name);
        // Columns past the last title show their field name.
        CmbCampos->Items().Add(TitleCount() > 0 && i < TitleCount() ? gSlTitulos->Strings(i) : name);
    }
    CmbCampos->SetItemIndex(0);
    // The change handler returns at once on an empty text, so clearing starts no search.
    edtBusqueda->SetText(QString());
    edtValor->SetText(QString());
}

// Titles are applied only when there is one for each field: 2 titles for 3 fields bring the
// message and leave all labels alone. No titles at all is accepted silently.
void TCaptura::CdsTmpAfterOpen(TDataSet* /*dataSet*/)
{
    const int titles = TitleCount();
    if (titles > 0 && titles != CdsTmp->FieldCount())
        ShowMessage(QStringLiteral("[Error en TITULOS][Falta definicion de titulos]"));
    else if (titles > 0) {
        for (int i = 0; i < titles; ++i)
            CdsTmp->Fields(i)->SetDisplayLabel(gSlTitulos->Strings(i));
    }
    // The width ends as it began; only the resizing itself has an effect on the grid.
    DBGrid1->SetWidth(DBGrid1->Width() + 1);
    DBGrid1->SetWidth(DBGrid1->Width() - 1);
}

// Ignores both arguments, so the state-change binding can pass a null field.
void TCaptura::Datos1DataChange(TDataSource* /*sender*/, TField* /*field*/)
{
    BitBtnAceptar->SetEnabled(CdsTmp->RecordCount() > 0);
}
