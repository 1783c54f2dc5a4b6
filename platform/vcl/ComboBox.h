#pragma once

// A drop-down list. When the user picks an item, OnClick runs, then
// OnChange; setting ItemIndex from the program runs neither.

#include "platform/rtl/StringList.h"
#include "platform/vcl/Control.h"

class QComboBox;

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TControl {
public:
    explicit TComboBox(TComponent* owner = nullptr);

    TStringList& Items() { return items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    QString Text() const;
    void SetText(const QString& text);
    int DropDownCount() const;
    void SetDropDownCount(int count);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);

    // Picks item `index` as the user does from the list.
    void PickItem(int index);

    TNotifyEvent OnClick;
    TNotifyEvent OnChange;

protected:
    QComboBox* Combo() const;
    bool UsesBaseColor() const override { return true; }
    virtual void Click();
    virtual void Change();

private:
    void ItemsToWidget();

    TStringList items_;
    TComboBoxStyle style_ = csDropDown;
    QPointer<QObject> watchedEdit_;
};
