/*
 * Wraps a QToolButton whose style follows its content: setting the caption or the glyph ends in
 * UpdateStyle. A user's click reaches OnClick through Click and RunHandler.
 */
#include "platform/vcl/SpeedButton.h"

#include "platform/vcl/Application.h"

#include <QToolButton>

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner, new QToolButton())
{
    Button()->setFocusPolicy(Qt::NoFocus);
    // Goes through the virtual Click, so an override in a derived class gets the user's clicks
    // too.
    QObject::connect(Button(), &QToolButton::clicked, Button(), [this] { Click(); });
}

QToolButton* TSpeedButton::Button() const
{
    return static_cast<QToolButton*>(Widget());
}

QString TSpeedButton::Caption() const
{
    return Button() ? Button()->text() : QString();
}

void TSpeedButton::SetCaption(const QString& caption)
{
    if (Button())
        Button()->setText(caption);
    UpdateStyle();
}

bool TSpeedButton::Flat() const
{
    return Button() && Button()->autoRaise();
}

void TSpeedButton::SetFlat(bool flat)
{
    if (Button())
        Button()->setAutoRaise(flat);
}

void TSpeedButton::SetGlyph(const QIcon& glyph)
{
    glyph_ = glyph;
    if (Button())
        Button()->setIcon(glyph);
    UpdateStyle();
}

void TSpeedButton::UpdateStyle()
{
    QToolButton* button = Button();
    if (!button)
        return;
    const bool hasText = !button->text().isEmpty();
    const bool hasIcon = !glyph_.isNull();
    // Text and icon stand side by side, text alone hides the icon space, and the rest, a button
    // with neither included, is icon only. It must be chosen again after either one changes.
    button->setToolButtonStyle(hasText && hasIcon ? Qt::ToolButtonTextBesideIcon
                               : hasText          ? Qt::ToolButtonTextOnly
                                                  : Qt::ToolButtonIconOnly);
}

void TSpeedButton::Click()
{
    RunHandler([this] {
        if (OnClick)
            OnClick(this);
    });
}
