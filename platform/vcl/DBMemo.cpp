#include "platform/vcl/DBMemo.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Edit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

TDBMemo::TDBMemo(TComponent* owner) : TMemo(owner)
{
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] {
        if (TField* field = link_.Field())
            field->SetAsString(Text());
    };
    // The viewport receives the keys of a QPlainTextEdit only through the widget.
}

TDBMemo::~TDBMemo()
{
    link_.OnDataChange = nullptr;
    link_.SetDataSource(nullptr);
}

void TDBMemo::SetDataSource(TDataSource* source)
{
    link_.SetDataSource(source);
    ShowField();
}


void TDBMemo::ShowField()
{
    TField* field = link_.Field();
    loading_ = true;
    SetText(field ? field->AsString() : QString());
    loading_ = false;
}

void TDBMemo::Change()
{
    if (!loading_ && !ProgramChanging() && link_.Field()) {
        if (!link_.Editing()) {
            const QString typed = Text();
            bool editing = false;
            RunHandler([&] { editing = link_.Edit(); });
            if (!editing) {
                link_.Reset();
                return;
            }
            if (Text() != typed) {
                loading_ = true;
                SetText(typed);
                loading_ = false;
            }
        }
        link_.SetModified();
    }
    TMemo::Change();
}

bool TDBMemo::CommitText()
{
    if (!link_.Modified())
        return true;
    return RunHandler([this] { link_.UpdateRecord(); });
}

bool TDBMemo::WidgetEvent(QObject* watched, QEvent* event)
{
    if (watched != Widget() || !link_.Field())
        return TMemo::WidgetEvent(watched, event);
    if (event->type() == QEvent::FocusOut) {
        CommitText();
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (link_.Modified())
                link_.Reset();
            return false;
        }
        const QChar typed = TypedChar(key);
        if (!typed.isNull() || key->key() == Qt::Key_Delete) {
            bool editing = false;
            RunHandler([&] { editing = link_.Edit(); });
            if (!editing)
                return true;
        }
    }
    return TMemo::WidgetEvent(watched, event);
}
