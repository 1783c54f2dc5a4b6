/*
 * Keeps a plain text edit and a string list in step, and holds user input to a maximum length. A
 * user's edit fires textChanged, which copies the text into lines_ and then runs Change; a change
 * to lines_ goes the other way through LinesToWidget. syncing_ keeps one copy from setting off the
 * opposite one, and programChanging_ marks text set by code. The limit is checked in
 * LimitedTextEdit before a key or a paste reaches the document.
 */
#include "platform/vcl/Memo.h"

#include "platform/vcl/Application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <limits>

namespace {

// A plain text edit that keeps what the user types or pastes within a
// number of characters.
class LimitedTextEdit : public QPlainTextEdit {
public:
    // Zero or less means no limit.
    int maxLength = 0;

    // A key that inserts a character finds no room left.
    bool Overflows(const QKeyEvent* event) const
    {
        const QString typed = event->text();
        const QChar c = typed.isEmpty() ? QChar() : typed.at(0);
        // Arrows have no text and Backspace has an unprintable one, so both still work in a full
        // edit. Tab counts only when it is typed into the text.
        const bool inserts = c.isPrint() || c == u'\r' || (c == u'\t' && !tabChangesFocus());
        // The paste shortcut passes, because insertFromMimeData cuts the pasted text to fit.
        return inserts && !event->matches(QKeySequence::Paste) && Room() < 1;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (Overflows(event)) {
            QApplication::beep();
            // Accepting the refused key keeps it from going on to the parent widget.
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (maxLength <= 0 || !source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        const QString text = source->text();
        const qsizetype room = Room();
        // With a limit of 10 and 8 characters present, pasting 5 beeps and inserts the first 2.
        if (room < text.size())
            QApplication::beep();
        if (room > 0)
            textCursor().insertText(text.left(room));
    }

private:
    // How many characters may still come in place of the selection.
    qsizetype Room() const
    {
        if (maxLength <= 0)
            return std::numeric_limits<int>::max();
        const QTextCursor cursor = textCursor();
        // Selected text counts as free, since the insertion replaces it: limit 5, text of 5, 2
        // selected gives 5 - (5 - 2) = 2. The result is negative when the program has set a text
        // beyond the limit.
        const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
        return maxLength - (toPlainText().size() - selected);
    }
};

} // namespace

TMemo::TMemo(TComponent* owner) : TControl(owner, new LimitedTextEdit())
{
    TextEdit()->setTabChangesFocus(true);
    lines_.OnChange = [this] { LinesToWidget(); };
    QObject::connect(TextEdit(), &QPlainTextEdit::textChanged, TextEdit(), [this] {
        // The lines are updated first, so an OnChange handler reads the new text from Lines as
        // well.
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
    // Equal text is left alone: setPlainText would reset the cursor and the undo history and
    // report a change.
    if (!TextEdit() || TextEdit()->toPlainText() == text)
        return;
    // textChanged fires inside setPlainText, so the mark is up while Change runs. A counter keeps
    // it up when a handler sets the text again.
    ++programChanging_;
    TextEdit()->setPlainText(text);
    --programChanging_;
}

void TMemo::LinesToWidget()
{
    if (syncing_ || !TextEdit())
        return;
    // Blocks WidgetToLines while the widget is rewritten; Change still runs, so editing Lines
    // fires OnChange too.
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
    // Without this mark, filling lines_ could rewrite the widget under the user's cursor.
    syncing_ = true;
    lines_.SetText(TextEdit()->toPlainText());
    syncing_ = false;
}

void TMemo::SetReadOnly(bool readOnly)
{
    // The field keeps what was asked for, even when an override of ApplyReadOnly gives the widget
    // a stricter setting.
    readOnly_ = readOnly;
    ApplyReadOnly(readOnly);
}

void TMemo::ApplyReadOnly(bool readOnly)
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

bool TMemo::KeyFits(const QKeyEvent* event) const
{
    // The cast holds because the constructor always creates a LimitedTextEdit.
    return !TextEdit() || !static_cast<const LimitedTextEdit*>(TextEdit())->Overflows(event);
}

bool TMemo::WantTabs() const
{
    return TextEdit() && !TextEdit()->tabChangesFocus();
}

void TMemo::SetWantTabs(bool wantTabs)
{
    if (TextEdit())
        TextEdit()->setTabChangesFocus(!wantTabs);
}

void TMemo::SetMaxLength(int length)
{
    maxLength_ = length;
    ApplyMaxLength(length);
}

void TMemo::ApplyMaxLength(int length)
{
    // Only later input is limited; text already longer is not cut.
    if (TextEdit())
        static_cast<LimitedTextEdit*>(TextEdit())->maxLength = length;
}

void TMemo::Change()
{
    RunHandler([this] {
        if (OnChange)
            OnChange(this);
    });
}
