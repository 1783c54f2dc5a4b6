/*
 * Wraps a QLabel and keeps the full caption itself, since the widget may be showing a shortened
 * one. Setters store their value and then push it to the widget; caption, font and auto-size
 * changes first choose the text to show and then fit the size to it. WidgetEvent brings in
 * resizes, which shorten the caption anew, and mouse presses, which run OnMouseDown.
 */
#include "platform/vcl/Label.h"

#include "platform/vcl/Application.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

TShiftState ShiftOf(const QMouseEvent* event)
{
    TShiftState shift = 0;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ShiftModifier) shift |= ssShift;
    if (mods & Qt::AltModifier) shift |= ssAlt;
    if (mods & Qt::ControlModifier) shift |= ssCtrl;
    // buttons() includes the button just pressed, so a Ctrl+left press gives ssCtrl and ssLeft
    // together.
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    if (event->type() == QEvent::MouseButtonDblClick) shift |= ssDouble;
    return shift;
}

TMouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    // Extra buttons, such as back and forward, count as the left one.
    default: return mbLeft;
    }
}

} // namespace

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel())
{
    Label()->setFocusPolicy(Qt::NoFocus);
}

QLabel* TLabel::Label() const
{
    return static_cast<QLabel*>(Widget());
}

QString TLabel::Caption() const
{
    return caption_;
}

void TLabel::SetCaption(const QString& caption)
{
    caption_ = caption;
    ShowCaption();
    FitSize();
}

void TLabel::SetEndEllipsis(bool ellipsis)
{
    endEllipsis_ = ellipsis;
    ShowCaption();
}

void TLabel::ShowCaption()
{
    if (!Label())
        return;
    // An auto-sized label must show the whole text, or FitSize would shrink it to the shortened
    // one. A wrapped label uses further lines instead of an ellipsis.
    if (!endEllipsis_ || autoSize_ || Label()->wordWrap()) {
        Label()->setText(caption_);
        return;
    }
    // The contents rectangle leaves out the frame and margins, so the text is measured against the
    // room it really has.
    const QRect room = Label()->contentsRect();
    Label()->setText(Label()->fontMetrics().elidedText(caption_, Qt::ElideRight, room.width()));
}

void TLabel::SetFocusControl(TControl* control)
{
    focusControl_ = control;
    // The buddy is what Qt focuses when the caption's "&" accelerator is pressed.
    if (Label())
        Label()->setBuddy(control ? control->Widget() : nullptr);
}

// Callback of focusControl_: it clears the widget's buddy only and leaves the reference itself
// alone.
void TLabel::DropBuddy()
{
    if (Label())
        Label()->setBuddy(nullptr);
}

void TLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    ApplyAlignment();
}

void TLabel::SetLayout(TTextLayout layout)
{
    layout_ = layout;
    ApplyAlignment();
}

// Qt sets both directions in one call, so changing either one has to work out the other again, or
// it would be lost.
void TLabel::ApplyAlignment()
{
    if (!Label())
        return;
    const Qt::Alignment horizontal = alignment_ == taCenter         ? Qt::AlignHCenter
                                     : alignment_ == taRightJustify ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
    const Qt::Alignment vertical = layout_ == tlCenter ? Qt::AlignVCenter
                                   : layout_ == tlBottom ? Qt::AlignBottom
                                                         : Qt::AlignTop;
    Label()->setAlignment(horizontal | vertical);
}

void TLabel::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    ApplyColor();
}

void TLabel::ApplyColor()
{
    TControl::ApplyColor();
    // Comes after the base class so that this choice stands: the background is filled only when a
    // colour is set and the label is not transparent.
    if (Label())
        Label()->setAutoFillBackground(!transparent_ && ColorSet());
}

void TLabel::ApplyFont()
{
    // The font goes to the widget first, because both the shortening and the size hint measure
    // with it.
    TControl::ApplyFont();
    ShowCaption();
    FitSize();
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    ShowCaption();
    FitSize();
}

bool TLabel::WordWrap() const
{
    return Label() && Label()->wordWrap();
}

void TLabel::SetWordWrap(bool wrap)
{
    if (Label())
        Label()->setWordWrap(wrap);
}

void TLabel::FitSize()
{
    // A wrapped label keeps its size, since its height depends on the width it was given.
    if (autoSize_ && Label() && !Label()->wordWrap())
        Label()->resize(Label()->sizeHint());
}

void TLabel::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    RunHandler([&] {
        if (OnMouseDown)
            OnMouseDown(this, button, shift, x, y);
    });
}

bool TLabel::WidgetEvent(QObject* watched, QEvent* event)
{
    // The text is cut from the full caption each time, so widening the label brings back what was
    // hidden.
    if (watched == Widget() && event->type() == QEvent::Resize && endEllipsis_)
        ShowCaption();
    // Qt reports the second press of a double click as its own event type; without it that press
    // would run no handler.
    if (watched == Widget() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        MouseDown(ButtonOf(mouse->button()), ShiftOf(mouse), at.x(), at.y());
    }
    return false;
}
