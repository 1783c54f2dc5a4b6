#pragma once

// A group of radio buttons bound to a field. Button i stands for Values[i]
// (its item caption when Values has no text for it); the field's value
// selects the button that carries it, or none. A user's click puts the
// dataset into edit and writes the button's value at once; a refused value
// is reported and the selection goes back to what the field holds.

#include "platform/rtl/StringList.h"
#include "platform/vcl/FieldDataLink.h"
#include "platform/vcl/GroupBox.h"

class TRadioButton;
class QGridLayout;

class TDBRadioGroup : public TGroupBox {
public:
    explicit TDBRadioGroup(TComponent* owner = nullptr);
    ~TDBRadioGroup() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);
    const QString& DataField() const { return link_.FieldName(); }
    void SetDataField(const QString& name) { link_.SetFieldName(name); }
    TField* Field() const { return link_.Field(); }

    TStringList& Items() { return items_; }
    TStringList& Values() { return values_; }
    int Columns() const { return columns_; }
    void SetColumns(int columns);
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The value of the selected button, "" when none is selected.
    QString Value() const;

    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    TRadioButton* Buttons(int index) const { return buttons_.at(index); }
    QString ButtonValue(int index) const;

    TNotifyEvent OnClick;
    TNotifyEvent OnChange;

private:
    void RebuildButtons();
    void ArrangeButtons();
    void ShowField();
    void ButtonClicked(int index);
    void WriteValue(int index);

    TFieldDataLink link_;
    TStringList items_;
    TStringList values_;
    TReferenceList<TRadioButton> buttons_{this};
    QGridLayout* layout_ = nullptr;
    int columns_ = 1;
    bool loading_ = false;
};
