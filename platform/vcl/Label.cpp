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
    return Label() ? Label()->text() : QString();
}

void TLabel::SetCaption(const QString& caption)
{
    if (Label())
        Label()->setText(caption);
    FitSize();
}

void TLabel::SetFocusControl(TControl* control)
{
    SetReference(focusControl_, control);
    if (Label())
        Label()->setBuddy(control ? control->Widget() : nullptr);
}

void TLabel::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
    if (operation == TOperation::Remove && component == focusControl_) {
        focusControl_ = nullptr;
        if (Label())
            Label()->setBuddy(nullptr);
    }
}

void TLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    if (!Label())
        return;
    const Qt::Alignment horizontal = alignment == taCenter         ? Qt::AlignHCenter
                                     : alignment == taRightJustify ? Qt::AlignRight
                                                                   : Qt::AlignLeft;
    Label()->setAlignment(horizontal | Qt::AlignTop);
}

void TLabel::SetTransparent(bool transparent)
{
    transparent_ = transparent;
    ApplyColor();
}

void TLabel::ApplyColor()
{
    TControl::ApplyColor();
    if (Label())
        Label()->setAutoFillBackground(!transparent_ && ColorSet());
}

void TLabel::ApplyFont()
{
    TControl::ApplyFont();
    FitSize();
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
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
    if (watched == Widget() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        MouseDown(ButtonOf(mouse->button()), ShiftOf(mouse), at.x(), at.y());
    }
    return false;
}
