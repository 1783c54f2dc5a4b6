#pragma once

// The main menu of a form and its items. Each item is a QAction; an item
// that gets sub-items also gets the QMenu that shows them.

#include "platform/rtl/Component.h"
#include "platform/vcl/Control.h"

#include <QMenuBar>

#include <QList>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner = nullptr);
    ~TMenuItem() override;

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);

    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(index); }
    TMenuItem* Parent() const { return parent_; }

    // Runs the click as the user's choice of the item does.
    void Click();

    QAction* Action() const { return action_; }

    TNotifyEvent OnClick;

private:
    friend class TMainMenu;
    QWidget* Container();

    QPointer<QAction> action_;
    QPointer<QMenu> menu_;
    QPointer<QWidget> container_;   // the menu bar, for the menu's root item
    TMenuItem* parent_ = nullptr;
    QList<TMenuItem*> items_;
};

class TMainMenu : public TComponent {
public:
    // A main menu owned by a form becomes that form's menu.
    explicit TMainMenu(TComponent* owner = nullptr);
    ~TMainMenu() override;

    TMenuItem* Items() { return root_.get(); }
    QMenuBar* MenuBar() const { return menuBar_; }

private:
    QPointer<QMenuBar> menuBar_;
    std::unique_ptr<TMenuItem> root_;
};
