/*
 * Builds the notes window in its constructor and passes the edited text to a callback supplied by
 * the caller. The window knows nothing of where a note is stored: it reads the memo when the save
 * button is pressed.
 */
#include "platform/suite/ctl/ZNotasDialog.h"

#include "platform/vcl/Button.h"
#include "platform/vcl/Memo.h"

TZNotasDialog::TZNotasDialog(TComponent* owner, const QString& caption, const QString& nota, TGuardar guardar)
    : TForm(owner), guardar_(std::move(guardar))
{
    SetName(QStringLiteral("ZNotasDialog"));
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(440);
    SetClientHeight(300);

    memo_ = new TMemo(this);
    memo_->SetName(QStringLiteral("MemNota"));
    memo_->SetParent(this);
    memo_->SetBounds(8, 8, 424, 248);
    memo_->SetText(nota);

    auto* guardarBtn = new TBitBtn(this);
    guardarBtn->SetName(QStringLiteral("BtnGuardar"));
    guardarBtn->SetParent(this);
    guardarBtn->SetCaption(QStringLiteral("Guardar"));
    guardarBtn->SetBounds(248, 266, 88, 25);
    guardarBtn->OnClick = [this](TComponent*) {
        // An empty std::function would throw when called, so without one the button just closes.
        // An exception from the callback skips the mrOk line below.
        if (guardar_)
            guardar_(Nota());
        SetModalResult(mrOk);
    };

    auto* cerrar = new TBitBtn(this);
    cerrar->SetName(QStringLiteral("BtnCerrar"));
    cerrar->SetParent(this);
    cerrar->SetCaption(QStringLiteral("Cerrar"));
    cerrar->SetCancel(true);
    cerrar->SetModalResult(mrCancel);
    cerrar->SetBounds(344, 266, 88, 25);
}

QString TZNotasDialog::Nota() const
{
    return memo_->Text();
}
