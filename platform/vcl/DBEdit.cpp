/*
 * Moves text between a line edit and a database field. KeyPress and, for Delete, WidgetEvent ask
 * EditForUser before a key may change the text, and clear or swallow the key when refused;
 * textEdited picks up changes that came without a key. Enter and the loss of focus both write
 * through CommitText.
 */
#include "platform/vcl/DBEdit.h"

#include "platform/vcl/Application.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// 8, 0x16 and 0x18 are the control characters of Backspace, Ctrl+V and Ctrl+X. Others below 32,
// such as Ctrl+C (3), start no edit.
bool ChangesText(QChar key)
{
    const char16_t c = key.unicode();
    return c == 8 || c == 0x16 || c == 0x18 || c >= 32;
}

} // namespace

TDBEdit::TDBEdit(TComponent* owner) : TDBTextControl<TEdit>(owner)
{
    QObject::connect(LineEdit(), &QLineEdit::textEdited, LineEdit(), [this] { UserEdited(); });
}

void TDBEdit::UserEdited()
{
    if (loading_)
        return;
    // Changes that came without a key (a paste by mouse) start the edit here.
    if (link_.Field())
        TakeUserEdit();
}

bool TDBEdit::CommitText()
{
    if (WriteText())
        return true;
    // The refused text stays and is selected, so typing replaces it.
    SelectAll();
    return false;
}

void TDBEdit::KeyPress(QChar& key)
{
    TEdit::KeyPress(key);
    if (key.isNull() || !link_.Field())
        return;
    if (key == QChar(27)) {
        if (link_.Modified())
            link_.Reset(); // Escape goes on to the form (its Cancel button)
    } else if (key == QChar(13)) {
        if (!CommitText())
            key = QChar();
    } else if (ChangesText(key) && !EditForUser()) {
        key = QChar();
    }
}

bool TDBEdit::WidgetEvent(QObject* watched, QEvent* event)
{
    if (watched == Widget()) {
        if (event->type() == QEvent::FocusOut) {
            Leave(event, [this] { return CommitText(); });
        } else if (event->type() == QEvent::KeyPress && link_.Field() &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && !EditForUser()) {
            return true;
        }
    }
    return TEdit::WidgetEvent(watched, event);
}
