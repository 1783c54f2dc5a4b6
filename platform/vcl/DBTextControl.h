#pragma once

// What the data-aware edit and memo share: the link to their field, showing
// the field's text (which is no user edit), putting the dataset into edit
// when the user changes the text, and writing the pending text back. The
// field sets the limits: no more characters than a text field holds, and no
// typing at all into a field that cannot be modified.

#include "platform/vcl/Application.h"
#include "platform/vcl/FieldDataLink.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>
#include <functional>

template <class TextControl>
class TDBTextControl : public TextControl {
public:
    explicit TDBTextControl(TComponent* owner) : TextControl(owner)
    {
        link_.OnDataChange = [this] { ShowField(); };
        link_.OnActiveChange = [this] { ApplyFieldLimits(); };
        link_.OnUpdateData = [this] {
            if (TField* field = link_.Field())
                field->SetAsString(this->Text());
        };
    }
    ~TDBTextControl() override
    {
        link_.OnDataChange = nullptr;
        link_.OnActiveChange = nullptr;
        link_.SetDataSource(nullptr);
    }

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source)
    {
        link_.SetDataSource(source);
        ApplyFieldLimits();
        ShowField();
    }
    const QString& DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name)
    {
        link_.SetFieldName(name);
        ApplyFieldLimits();
    }
    TField* Field() const { return link_.Field(); }
    bool Modified() const { return link_.Modified(); }

protected:
    void ShowField()
    {
        TField* field = link_.Field();
        SetTextQuietly(field ? field->AsString() : QString());
    }

    // The control's own limit, else the size of a text field.
    void ApplyMaxLength(int length) override
    {
        const TField* field = link_.Field();
        if (length <= 0 && field && field->DataType() == zdb::FieldType::String)
            length = field->Size();
        TextControl::ApplyMaxLength(length);
    }
    void ApplyReadOnly(bool readOnly) override { TextControl::ApplyReadOnly(readOnly || !FieldCanModify()); }

    // The user may change the field through this control.
    bool UserMayEdit() const { return !this->ReadOnly() && FieldCanModify(); }
    // Puts the dataset into edit for a key the user typed; false drops the key.
    bool EditForUser()
    {
        if (!UserMayEdit())
            return false;
        bool editing = false;
        RunHandler([&] { editing = link_.Edit(); });
        return editing;
    }

    // The user changed the text: the dataset goes into edit and the typed
    // text stays (entering edit may show the field again). False, with the
    // field's text back, when the dataset cannot be edited.
    bool TakeUserEdit()
    {
        if (!link_.Editing()) {
            const QString typed = this->Text();
            if (!EditForUser()) {
                link_.Reset();
                return false;
            }
            if (this->Text() != typed)
                SetTextQuietly(typed);
        }
        link_.SetModified();
        return true;
    }

    // Writes pending text into the field; false when the field refused it
    // (the error has been shown).
    bool WriteText()
    {
        return !link_.Modified() || RunHandler([this] { link_.UpdateRecord(); });
    }

    // The control is left: the pending text goes into the field. A refused
    // text keeps the focus here until it is mended or Escape brings the
    // field's value back. Another window taking the focus (a message box
    // among them) leaves nothing.
    void Leave(const QEvent* focusOut, const std::function<bool()>& commit)
    {
        const auto reason = static_cast<const QFocusEvent*>(focusOut)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || commit())
            return;
        QWidget* widget = this->Widget();
        const QWidget* now = QApplication::focusWidget();
        // Focus cleared (the control hides or goes away) is not kept.
        if (widget && widget->isVisible() && now && now != widget)
            widget->setFocus(Qt::OtherFocusReason);
    }

    TFieldDataLink link_;
    bool loading_ = false;

private:
    bool FieldCanModify() const
    {
        const TField* field = link_.Field();
        return !field || field->CanModify();
    }
    void ApplyFieldLimits()
    {
        ApplyMaxLength(this->MaxLength());
        ApplyReadOnly(this->ReadOnly());
    }
    void SetTextQuietly(const QString& text)
    {
        loading_ = true;
        this->SetText(text);
        loading_ = false;
    }
};
