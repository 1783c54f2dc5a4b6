/*
 * Shows a field as a choice among radio buttons and writes the user's choice back. A change to
 * items_ rebuilds the buttons, while a change to the field or to values_ runs ShowField, which
 * checks the button whose ButtonValue equals the field's text. A click passes through
 * ButtonClicked to WriteValue, which puts the dataset into edit, sets the field and then fires the
 * events.
 */
#include "platform/vcl/DBRadioGroup.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/RadioButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

TDBRadioGroup::TDBRadioGroup(TComponent* owner) : TGroupBox(owner)
{
    layout_ = new QGridLayout(GroupBox());
    link_.OnDataChange = [this] { ShowField(); };
    items_.OnChange = [this] { RebuildButtons(); };
    values_.OnChange = [this] { ShowField(); };
}

TDBRadioGroup::~TDBRadioGroup()
{
    link_.OnDataChange = nullptr;
    link_.SetDataSource(nullptr);
    items_.OnChange = nullptr;
    values_.OnChange = nullptr;
    for (TRadioButton* button : buttons_.take())
        delete button;
}

void TDBRadioGroup::SetDataSource(TDataSource* source)
{
    link_.SetDataSource(source);
    ShowField();
}

void TDBRadioGroup::SetColumns(int columns)
{
    columns_ = qMax(1, columns);
    ArrangeButtons();
}

void TDBRadioGroup::RebuildButtons()
{
    for (TRadioButton* button : buttons_.take())
        delete button;
    for (int i = 0; i < items_.Count(); ++i) {
        auto* button = new TRadioButton(this);
        button->SetCaption(items_[i]);
        button->SetParent(this);
        QObject::connect(button->Button(), &QRadioButton::clicked, button->Button(), [this, i] { ButtonClicked(i); });
        buttons_.append(button);
    }
    ArrangeButtons();
    ShowField();
}

void TDBRadioGroup::ArrangeButtons()
{
    // Column by column, as the framework fills a radio group.
    const int count = static_cast<int>(buttons_.size());
    // Division rounded up: 5 buttons in 2 columns give (5 + 2 - 1) / 2 = 3 per column, so button 3
    // lands in row 0 of column 1.
    const int perColumn = qMax(1, (count + columns_ - 1) / columns_);
    for (int i = 0; i < count; ++i)
        if (QWidget* widget = buttons_.at(i)->Widget())
            layout_->addWidget(widget, i % perColumn, i / perColumn);
}

QString TDBRadioGroup::ButtonValue(int index) const
{
    if (index < values_.Count() && !values_[index].isEmpty())
        return values_[index];
    return index >= 0 && index < items_.Count() ? items_[index] : QString();
}

int TDBRadioGroup::ItemIndex() const
{
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_.at(i)->Checked())
            return i;
    return -1;
}

void TDBRadioGroup::SetItemIndex(int index)
{
    loading_ = true;
    for (int i = 0; i < buttons_.size(); ++i) {
        QRadioButton* button = buttons_.at(i)->Button();
        if (!button)
            continue;
        // Auto-exclusive buttons cannot all be cleared.
        button->setAutoExclusive(false);
        button->setChecked(i == index);
        button->setAutoExclusive(true);
    }
    loading_ = false;
}

QString TDBRadioGroup::Value() const
{
    const int index = ItemIndex();
    return index >= 0 ? ButtonValue(index) : QString();
}

void TDBRadioGroup::ShowField()
{
    TField* field = link_.Field();
    if (!field) {
        // Without a data source the group works unbound and keeps its selection.
        if (link_.DataSource())
            SetItemIndex(-1);
        return;
    }
    const QString value = field->AsString();
    int found = -1;
    // Stops at the first match when several buttons carry the same value; no match leaves -1,
    // which clears the selection.
    for (int i = 0; i < buttons_.size() && found < 0; ++i)
        if (ButtonValue(i) == value)
            found = i;
    SetItemIndex(found);
}

void TDBRadioGroup::ButtonClicked(int index)
{
    if (loading_)
        return;
    // Qt has already checked the clicked button, so after a failed write the selection must be
    // read back from the field.
    if (!RunHandler([this, index] { WriteValue(index); }))
        ShowField();
}

void TDBRadioGroup::WriteValue(int index)
{
    if (TField* field = link_.Field()) {
        if (!field->CanModify() || !link_.Edit()) {
            ShowField();
            return;
        }
        field->SetAsString(ButtonValue(index));
        // Selects by index, so the clicked button stays checked even when an earlier one has the
        // same value and ShowField would pick that.
        SetItemIndex(index);
    }
    if (OnClick)
        OnClick(this);
    if (OnChange)
        OnChange(this);
}
