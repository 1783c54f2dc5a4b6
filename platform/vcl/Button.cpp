/*
 * Joins a Qt push button to the click handling of the controls: the clicked signal and a direct
 * call of Click() take the same path, through the modal result, OnClick and the form's check.
 */
#include "platform/vcl/Button.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

#include <QPushButton>

TButton::TButton(TComponent* owner) : TControl(owner, new QPushButton())
{
    // Enter and Escape are routed by the form, not by Qt's dialog defaults.
    Button()->setAutoDefault(false);
    QObject::connect(Button(), &QPushButton::clicked, Button(), [this] { Click(); });
}

QPushButton* TButton::Button() const
{
    return static_cast<QPushButton*>(Widget());
}

QString TButton::Caption() const
{
    return Button() ? Button()->text() : QString();
}

void TButton::SetCaption(const QString& caption)
{
    if (Button())
        Button()->setText(caption);
}

void TButton::SetDefault(bool isDefault)
{
    default_ = isDefault;
    if (Button())
        Button()->setDefault(isDefault);
}

void TButton::Click()
{
    TForm* form = ParentForm();
    // Set before the handler, so OnClick can still replace it and CheckModalResult finds what the
    // handler left. RunHandler returns after an error too, so the check also runs then.
    if (form && modalResult_ != mrNone)
        form->SetModalResult(modalResult_);
    RunHandler([this] {
        if (OnClick)
            OnClick(this);
    });
    if (form)
        form->CheckModalResult();
}

void TBitBtn::SetGlyph(const QPixmap& glyph)
{
    glyph_ = glyph;
    if (Button())
        Button()->setIcon(QIcon(glyph));
}
