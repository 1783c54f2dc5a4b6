/*
 * Shows a month calendar in a modal form and hands back the selected day. The constructor builds
 * the controls and preselects a day. Date reads the calendar's selection whichever button closed
 * the form, so the caller has to look at the modal result first.
 */
#include "platform/suite/ctl/ZFechaDialog.h"

#include "platform/suite/ctl/ZCalendario.h"
#include "platform/vcl/FormBuilder.h"

TZFechaDialog::TZFechaDialog(TComponent* owner, const QDate& initial) : TForm(owner)
{
    SetName(QStringLiteral("ZFechaDialog"));
    SetCaption(QStringLiteral("Fecha"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(296);
    SetClientHeight(248);

    const TFormBuilder build(this);
    calendar_ = build.Control<TZCalendario>(QStringLiteral("Calendario"), this, {8, 8, 280, 196});
    // An invalid date, such as a default QDate, opens the calendar on today.
    calendar_->SetDate(initial.isValid() ? initial : QDate::currentDate());
    calendar_->OnDblClick = [this](TComponent*) { SetModalResult(mrOk); };

    build.DefaultButton(QStringLiteral("BtnAceptar"), this, {104, 214, 88, 25}, QStringLiteral("Aceptar"));
    build.CancelButton(QStringLiteral("BtnCancelar"), this, {200, 214, 88, 25}, QStringLiteral("Cancelar"));
}

QDate TZFechaDialog::Date() const
{
    return calendar_->Date();
}
