/*
 * Keeps a QComboBox in step with the string list items_, whose changes refill the widget through
 * ItemsToWidget. A pick by the user arrives as activated and runs Click, then Change; typing
 * arrives as textEdited of the line edit and runs Change alone.
 */
#include "platform/vcl/ComboBox.h"

#include "platform/vcl/Application.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

TComboBox::TComboBox(TComponent* owner) : TControl(owner, new QComboBox())
{
    Combo()->setMaxVisibleItems(8);
    items_.OnChange = [this] { ItemsToWidget(); };
    QObject::connect(Combo(), &QComboBox::activated, Combo(), [this](int) {
        Click();
        Change();
    });
    SetStyle(csDropDown);
}

QComboBox* TComboBox::Combo() const
{
    return static_cast<QComboBox*>(Widget());
}

void TComboBox::ItemsToWidget()
{
    QComboBox* combo = Combo();
    if (!combo)
        return;
    const QSignalBlocker blocker(combo);
    // Both are saved first because clear() loses them. The position is what survives a refill, not
    // the entry: index 1 shows whatever is now second, while index 2 in a list cut to two entries
    // becomes -1 and the old text returns to the edit.
    const int index = combo->currentIndex();
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(items_.ToQStringList());
    combo->setCurrentIndex(index < combo->count() ? index : -1);
    if (style_ == csDropDown && combo->lineEdit())
        combo->lineEdit()->setText(index < combo->count() && index >= 0 ? combo->itemText(index) : text);
}

int TComboBox::ItemIndex() const
{
    return Combo() ? Combo()->currentIndex() : -1;
}

void TComboBox::SetItemIndex(int index)
{
    if (!Combo())
        return;
    const QSignalBlocker blocker(Combo());
    Combo()->setCurrentIndex(index >= 0 && index < Combo()->count() ? index : -1);
}

QString TComboBox::Text() const
{
    return Combo() ? Combo()->currentText() : QString();
}

void TComboBox::SetText(const QString& text)
{
    QComboBox* combo = Combo();
    if (!combo)
        return;
    const QSignalBlocker blocker(combo);
    // MatchFixedString ignores case, so "ABC" finds an entry "abc". An editable box still shows
    // "ABC", set after the index because changing the index rewrites the edit; a csDropDownList
    // box keeps its selection when nothing matches.
    const int index = combo->findText(text, Qt::MatchFixedString);
    if (style_ == csDropDown) {
        combo->setCurrentIndex(index);
        combo->setEditText(text);
    } else if (index >= 0) {
        combo->setCurrentIndex(index);
    }
}

int TComboBox::DropDownCount() const
{
    return Combo() ? Combo()->maxVisibleItems() : 0;
}

void TComboBox::SetDropDownCount(int count)
{
    if (Combo())
        Combo()->setMaxVisibleItems(count);
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    style_ = style;
    QComboBox* combo = Combo();
    if (!combo)
        return;
    combo->setEditable(style == csDropDown);
    QLineEdit* edit = combo->lineEdit();
    // Going back to csDropDown creates a new line edit that needs its own connection; a repeated
    // call keeps the old one, where a second connection would run Change twice per keystroke.
    // NoInsert stops Enter from adding entries that items_ lacks.
    if (edit && edit != watchedEdit_) {
        watchedEdit_ = edit;
        combo->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(edit, &QLineEdit::textEdited, combo, [this] { Change(); });
    }
}

void TComboBox::PickItem(int index)
{
    if (!Combo() || index < 0 || index >= Combo()->count())
        return;
    SetItemIndex(index);
    Click();
    Change();
}

void TComboBox::Click()
{
    RunHandler([this] {
        if (OnClick)
            OnClick(this);
    });
}

void TComboBox::Change()
{
    RunHandler([this] {
        if (OnChange)
            OnChange(this);
    });
}
