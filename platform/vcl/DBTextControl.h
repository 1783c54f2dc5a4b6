#pragma once

// What the data-aware edit and memo share: the link to their field, showing
// the field's text (which is no user edit), putting the dataset into edit
// when the user changes the text, and writing the pending text back.

#include "platform/vcl/Application.h"
#include "platform/vcl/FieldDataLink.h"

template <class TextControl>
class TDBTextControl : public TextControl {
public:
    explicit TDBTextControl(TComponent* owner) : TextControl(owner)
    {
        link_.OnDataChange = [this] { ShowField(); };
        link_.OnUpdateData = [this] {
            if (TField* field = link_.Field())
                field->SetAsString(this->Text());
        };
    }
    ~TDBTextControl() override
    {
        link_.OnDataChange = nullptr;
        link_.SetDataSource(nullptr);
    }

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source)
    {
        link_.SetDataSource(source);
        ShowField();
    }
    const QString& DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }
    TField* Field() const { return link_.Field(); }
    bool Modified() const { return link_.Modified(); }

protected:
    void ShowField()
    {
        TField* field = link_.Field();
        SetTextQuietly(field ? field->AsString() : QString());
    }

    // The user changed the text: the dataset goes into edit and the typed
    // text stays (entering edit may show the field again). False, with the
    // field's text back, when the dataset cannot be edited.
    bool TakeUserEdit()
    {
        if (!link_.Editing()) {
            const QString typed = this->Text();
            bool editing = false;
            RunHandler([&] { editing = link_.Edit(); });
            if (!editing) {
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

    TFieldDataLink link_;
    bool loading_ = false;

private:
    void SetTextQuietly(const QString& text)
    {
        loading_ = true;
        this->SetText(text);
        loading_ = false;
    }
};
