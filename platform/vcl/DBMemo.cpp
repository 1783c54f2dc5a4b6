/*
 * Ties a memo's text to its field: a key that would change the text first puts the dataset into
 * edit, a change that arrives another way is taken up or undone in Change, and losing the focus
 * writes the pending text.
 */
#include "platform/vcl/DBMemo.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

TDBMemo::TDBMemo(TComponent* owner) : TDBTextControl<TMemo>(owner) {}

void TDBMemo::Change()
{
    // With loading_ set the text comes from the field itself, so it must not start an edit.
    if (!loading_ && !ProgramChanging() && link_.Field() && !TakeUserEdit())
        return;
    TMemo::Change();
}

bool TDBMemo::CommitText()
{
    return WriteText();
}

// The keys of a QPlainTextEdit's viewport arrive here through the widget.
bool TDBMemo::WidgetEvent(QObject* watched, QEvent* event)
{
    if (watched != Widget() || !link_.Field())
        return TMemo::WidgetEvent(watched, event);
    if (event->type() == QEvent::FocusOut) {
        Leave(event, [this] { return CommitText(); });
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (link_.Modified())
                link_.Reset();
            return false;
        }
        const QChar typed = TypedChar(key);
        if (!KeyFits(key))   // refused by the memo itself: nothing to edit
            return TMemo::WidgetEvent(watched, event);
        // Returning true drops the key before the memo can apply it.
        if ((!typed.isNull() || key->key() == Qt::Key_Delete) && !EditForUser())
            return true;
    }
    return TMemo::WidgetEvent(watched, event);
}
