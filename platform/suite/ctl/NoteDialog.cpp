/*
 * Edits a note in a modal form and hands the text to a store function supplied by the caller. The
 * save button runs that function before it closes the form; the other button closes it without
 * storing.
 */
#include "platform/suite/ctl/NoteDialog.h"

#include "platform/vcl/Button.h"
#include "platform/vcl/FormBuilder.h"
#include "platform/vcl/Memo.h"

TNoteDialog::TNoteDialog(TComponent* owner, const QString& caption, const QString& note, TSaveNote save)
    : TForm(owner), save_(std::move(save))
{
    SetName(QStringLiteral("NoteDialog"));
    SetCaption(caption);
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(440);
    SetClientHeight(300);

    const TFormBuilder build(this);
    memo_ = build.Control<TMemo>(QStringLiteral("MemNote"), this, {8, 8, 424, 248});
    memo_->SetText(note);

    TBitBtn* saveButton = build.Button(QStringLiteral("BtnGuardar"), this, {248, 266, 88, 25}, QStringLiteral("Guardar"));
    saveButton->OnClick = [this](TComponent*) {
        // An exception from the store skips SetModalResult below, which is what keeps the form
        // open. Without a store function the form just closes.
        if (save_)
            save_(Note());
        SetModalResult(mrOk);
    };
    build.CancelButton(QStringLiteral("BtnCerrar"), this, {344, 266, 88, 25}, QStringLiteral("Cerrar"));
}

QString TNoteDialog::Note() const
{
    return memo_->Text();
}
