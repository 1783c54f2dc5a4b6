/*
 * Wraps a QRadioButton. A user's click and Click() both arrive through Qt's clicked signal, which
 * runs OnClick inside RunHandler; SetChecked does not emit that signal, so it changes the state
 * without running OnClick.
 */
#include "platform/vcl/RadioButton.h"

#include "platform/vcl/Application.h"

#include <QRadioButton>

TRadioButton::TRadioButton(TComponent* owner) : TControl(owner, new QRadioButton())
{
    // The button is also the context object, so the connection ends with it.
    QObject::connect(Button(), &QRadioButton::clicked, Button(), [this] {
        RunHandler([this] {
            if (OnClick)
                OnClick(this);
        });
    });
}

QRadioButton* TRadioButton::Button() const
{
    return static_cast<QRadioButton*>(Widget());
}

QString TRadioButton::Caption() const
{
    return Button() ? Button()->text() : QString();
}

void TRadioButton::SetCaption(const QString& caption)
{
    if (Button())
        Button()->setText(caption);
}

bool TRadioButton::Checked() const
{
    return Button() && Button()->isChecked();
}

void TRadioButton::SetChecked(bool checked)
{
    if (Button())
        Button()->setChecked(checked);
}

void TRadioButton::Click()
{
    // QAbstractButton::click() does nothing on a disabled button, as a user's click.
    if (Button())
        Button()->click();
}
