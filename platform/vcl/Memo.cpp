#include "platform/vcl/Memo.h"

#include "platform/vcl/Application.h"

#include <QPlainTextEdit>

TMemo::TMemo(TComponent* owner) : TControl(owner, new QPlainTextEdit())
{
    lines_.OnChange = [this] { LinesToWidget(); };
    QObject::connect(TextEdit(), &QPlainTextEdit::textChanged, TextEdit(), [this] {
        WidgetToLines();
        Change();
    });
}

QPlainTextEdit* TMemo::TextEdit() const
{
    return static_cast<QPlainTextEdit*>(Widget());
}

QString TMemo::Text() const
{
    return TextEdit() ? TextEdit()->toPlainText() : QString();
}

void TMemo::SetText(const QString& text)
{
    if (!TextEdit() || TextEdit()->toPlainText() == text)
        return;
    ++programChanging_;
    TextEdit()->setPlainText(text);
    --programChanging_;
}

void TMemo::LinesToWidget()
{
    if (syncing_ || !TextEdit())
        return;
    syncing_ = true;
    const QString text = lines_.ToQStringList().join(QLatin1Char('\n'));
    if (TextEdit()->toPlainText() != text) {
        ++programChanging_;
        TextEdit()->setPlainText(text);
        --programChanging_;
    }
    syncing_ = false;
}

void TMemo::WidgetToLines()
{
    if (syncing_ || !TextEdit())
        return;
    syncing_ = true;
    lines_.SetText(TextEdit()->toPlainText());
    syncing_ = false;
}

bool TMemo::ReadOnly() const
{
    return TextEdit() && TextEdit()->isReadOnly();
}

void TMemo::SetReadOnly(bool readOnly)
{
    if (TextEdit())
        TextEdit()->setReadOnly(readOnly);
}

bool TMemo::WordWrap() const
{
    return TextEdit() && TextEdit()->lineWrapMode() != QPlainTextEdit::NoWrap;
}

void TMemo::SetWordWrap(bool wrap)
{
    if (TextEdit())
        TextEdit()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::Change()
{
    RunHandler([this] {
        if (OnChange)
            OnChange(this);
    });
}
