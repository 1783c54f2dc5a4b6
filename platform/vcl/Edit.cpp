/*
 * Wraps a QLineEdit as a framework control. Its textChanged signal runs Change, whether typing or
 * SetText caused it. Key presses come in through WidgetEvent, which reduces them to a character,
 * offers that to KeyPress and then lets the original event through, swallows it or sends a
 * substitute. The length limit and the read-only flag are stored as requested and reach the widget
 * through virtual Apply methods.
 */
#include "platform/vcl/Edit.h"

#include "platform/vcl/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

QChar TypedChar(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace: return QChar(8);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Escape: return QChar(27);
    // These keys may carry a control character as their text, so they are ruled out before the
    // text is read.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return QChar();
    default: break;
    }
    const QString text = event->text();
    return text.isEmpty() ? QChar() : text.at(0);
}

TEdit::TEdit(TComponent* owner) : TControl(owner, new QLineEdit())
{
    QObject::connect(LineEdit(), &QLineEdit::textChanged, LineEdit(), [this] { Change(); });
}

QLineEdit* TEdit::LineEdit() const
{
    return static_cast<QLineEdit*>(Widget());
}

QString TEdit::Text() const
{
    return LineEdit() ? LineEdit()->text() : QString();
}

void TEdit::SetText(const QString& text)
{
    if (LineEdit())
        LineEdit()->setText(text);
}

void TEdit::SetMaxLength(int length)
{
    maxLength_ = length;
    ApplyMaxLength(length);
}

void TEdit::ApplyMaxLength(int length)
{
    // Zero or a negative length means no limit; 32767 is QLineEdit's own default.
    if (LineEdit())
        LineEdit()->setMaxLength(length > 0 ? length : 32767);
}

void TEdit::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    ApplyReadOnly(readOnly);
}

void TEdit::ApplyReadOnly(bool readOnly)
{
    if (LineEdit())
        LineEdit()->setReadOnly(readOnly);
}

void TEdit::SelectAll()
{
    if (LineEdit())
        LineEdit()->selectAll();
}

void TEdit::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TEdit::Change()
{
    RunHandler([this] {
        if (OnChange)
            OnChange(this);
    });
}

bool TEdit::WidgetEvent(QObject* watched, QEvent* event)
{
    // The replaying_ test lets a substitute event go straight to the widget; without it, a handler
    // that turns 'a' into 'b' would be asked again about 'b'.
    if (watched != Widget() || event->type() != QEvent::KeyPress || replaying_)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const QChar typed = TypedChar(keyEvent);
    if (typed.isNull())
        return false;
    QChar key = typed;
    // A failing handler drops the key, as the framework's message handling does.
    if (!RunHandler([&] { KeyPress(key); }) || key.isNull())
        return true;
    if (key == typed)
        return false;
    QKeyEvent replaced(QEvent::KeyPress, key == QChar(8) ? Qt::Key_Backspace : Qt::Key_unknown,
                       keyEvent->modifiers(), QString(key));
    replaying_ = true;
    QCoreApplication::sendEvent(Widget(), &replaced);
    replaying_ = false;
    return true;
}
