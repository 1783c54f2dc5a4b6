#pragma once

// An edit bound to a field. It shows the field's text and follows record
// moves and field changes. Typing puts the dataset into edit; the text goes
// into the field when the control is left, on Enter, and when a post asks
// for pending values. A refused value is reported and the text stays for
// correction.

#include "platform/vcl/Edit.h"
#include "platform/vcl/FieldDataLink.h"

class TDBEdit : public TEdit {
public:
    explicit TDBEdit(TComponent* owner = nullptr);
    ~TDBEdit() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const QString& DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }
    TField* Field() const { return link_.Field(); }
    bool Modified() const { return link_.Modified(); }

    // Writes the pending text into the field as leaving the control does;
    // false when the field refused it (the error has been shown).
    bool CommitText();

protected:
    void KeyPress(QChar& key) override;
    bool WidgetEvent(QObject* watched, QEvent* event) override;

private:
    void ShowField();
    void UserEdited();

    TFieldDataLink link_;
    bool loading_ = false;
};
