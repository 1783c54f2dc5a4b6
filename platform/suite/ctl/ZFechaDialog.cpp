#include "platform/suite/ctl/ZFechaDialog.h"

#include "platform/suite/ctl/ZCalendario.h"
#include "platform/vcl/Button.h"

TZFechaDialog::TZFechaDialog(TComponent* owner, const QDate& initial) : TForm(owner)
{
    SetName(QStringLiteral("ZFechaDialog"));
    SetCaption(QStringLiteral("Fecha"));
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(296);
    SetClientHeight(248);

    calendario_ = new TZCalendario(this);
    calendario_->SetName(QStringLiteral("Calendario"));
    calendario_->SetParent(this);
    calendario_->SetBounds(8, 8, 280, 196);
    calendario_->SetDate(initial.isValid() ? initial : QDate::currentDate());
    calendario_->OnDblClick = [this](TComponent*) { SetModalResult(mrOk); };

    auto* aceptar = new TBitBtn(this);
    aceptar->SetName(QStringLiteral("BtnAceptar"));
    aceptar->SetParent(this);
    aceptar->SetCaption(QStringLiteral("Aceptar"));
    aceptar->SetDefault(true);
    aceptar->SetModalResult(mrOk);
    aceptar->SetBounds(104, 214, 88, 25);

    auto* cancelar = new TBitBtn(this);
    cancelar->SetName(QStringLiteral("BtnCancelar"));
    cancelar->SetParent(this);
    cancelar->SetCaption(QStringLiteral("Cancelar"));
    cancelar->SetCancel(true);
    cancelar->SetModalResult(mrCancel);
    cancelar->SetBounds(200, 214, 88, 25);
}

QDate TZFechaDialog::Fecha() const
{
    return calendario_->Date();
}
