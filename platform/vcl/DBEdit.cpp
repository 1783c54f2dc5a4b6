#include "platform/vcl/DBEdit.h"

#include "platform/vcl/Application.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool ChangesText(QChar key)
{
    const char16_t c = key.unicode();
    return c == 8 || c == 0x16 || c == 0x18 || c >= 32;
}

} // namespace

TDBEdit::TDBEdit(TComponent* owner) : TEdit(owner)
{
    link_.OnDataChange = [this] { ShowField(); };
    link_.OnUpdateData = [this] {
        if (TField* field = link_.Field())
            field->SetAsString(Text());
    };
    QObject::connect(LineEdit(), &QLineEdit::textEdited, LineEdit(), [this] { UserEdited(); });
}

TDBEdit::~TDBEdit()
{
    link_.OnDataChange = nullptr;
    link_.SetDataSource(nullptr);
}

void TDBEdit::SetDataSource(TDataSource* source)
{
    link_.SetDataSource(source);
    ShowField();
}


void TDBEdit::ShowField()
{
    TField* field = link_.Field();
    loading_ = true;
    SetText(field ? field->AsString() : QString());
    loading_ = false;
}

void TDBEdit::UserEdited()
{
    if (loading_)
        return;
    // Changes that came without a key (a paste by mouse) start the edit here.
    if (link_.Field() && !link_.Editing()) {
        const QString typed = Text();
        bool editing = false;
        RunHandler([&] { editing = link_.Edit(); });
        if (!editing) {
            link_.Reset();
            return;
        }
        if (Text() != typed)
            SetText(typed);
    }
    link_.SetModified();
}

bool TDBEdit::CommitText()
{
    if (!link_.Modified())
        return true;
    if (RunHandler([this] { link_.UpdateRecord(); }))
        return true;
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
    } else if (ChangesText(key) && !link_.Edit()) {
        key = QChar();
    }
}

bool TDBEdit::WidgetEvent(QObject* watched, QEvent* event)
{
    if (watched == Widget()) {
        if (event->type() == QEvent::FocusOut) {
            CommitText();
        } else if (event->type() == QEvent::KeyPress && link_.Field() &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            bool editing = false;
            RunHandler([&] { editing = link_.Edit(); });
            if (!editing)
                return true;
        }
    }
    return TEdit::WidgetEvent(watched, event);
}
