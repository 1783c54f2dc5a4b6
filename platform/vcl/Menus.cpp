/*
 * Builds menus from items that each hold a QAction and, once they have children, a QMenu. Add puts
 * the child's action into the parent's Container, which is that QMenu or, for a main menu's root,
 * the menu bar. A triggered action leads to Click and on to OnClick.
 */
#include "platform/vcl/Menus.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Form.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(new QAction())
{
    QObject::connect(action_, &QAction::triggered, action_, [this] { Click(); });
}

TMenuItem::~TMenuItem()
{
    // Children are unlinked, not deleted, so none keeps a pointer to a destroyed parent.
    for (TMenuItem* item : items_)
        item->parent_ = nullptr;
    if (parent_)
        parent_->items_.removeOne(this);
    if (action_) {
        // Cut off first, so that no signal reaches the half-destroyed item.
        action_->disconnect();
        delete action_.data();
    }
    delete menu_.data();
}

QString TMenuItem::Caption() const
{
    return action_ ? action_->text() : QString();
}

void TMenuItem::SetCaption(const QString& caption)
{
    if (action_)
        action_->setText(caption);
    // A submenu has a title of its own beside the action's text, so both are kept alike.
    if (menu_)
        menu_->setTitle(caption);
}

bool TMenuItem::Enabled() const
{
    return action_ && action_->isEnabled();
}

void TMenuItem::SetEnabled(bool enabled)
{
    if (action_)
        action_->setEnabled(enabled);
}

bool TMenuItem::Visible() const
{
    return action_ && action_->isVisible();
}

void TMenuItem::SetVisible(bool visible)
{
    if (action_)
        action_->setVisible(visible);
}

QWidget* TMenuItem::Container()
{
    if (container_)
        return container_;
    if (!menu_) {
        menu_ = new QMenu(Caption());
        // setMenu does not take ownership, which is why the destructor deletes the menu.
        if (action_)
            action_->setMenu(menu_.data());
    }
    return menu_;
}

void TMenuItem::Add(TMenuItem* item)
{
    if (!item || item == this)
        return;
    // Adding an item to its present parent again moves it to the end.
    if (item->parent_)
        item->parent_->Remove(item);
    item->parent_ = this;
    items_.append(item);
    if (item->action_)
        Container()->addAction(item->action_);
}

void TMenuItem::Remove(TMenuItem* item)
{
    // An item that is not a child here is ignored, so its real parent link stays.
    if (!items_.removeOne(item))
        return;
    item->parent_ = nullptr;
    if (item->action_ && Container())
        Container()->removeAction(item->action_);
}

void TMenuItem::Click()
{
    RunHandler([this] {
        if (OnClick)
            OnClick(this);
    });
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), menuBar_(new QMenuBar()), root_(std::make_unique<TMenuItem>())
{
    // Set before any item is added, so that top-level items land in the bar and no QMenu is made
    // for the root.
    root_->container_ = menuBar_;
    if (auto* form = dynamic_cast<TForm*>(owner))
        form->SetMenu(this);
}

TMainMenu::~TMainMenu()
{
    root_.reset();
    delete menuBar_.data();
}
