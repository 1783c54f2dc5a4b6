#pragma once

// A row of buttons that move through and edit a dataset. Each button is
// enabled according to the dataset's state and position; delete asks for
// confirmation first.

#include "platform/rtl/StringList.h"
#include "platform/vcl/Control.h"
#include "platform/vcl/EventDataLink.h"

#include <QList>
#include <array>
#include <cstdint>
#include <initializer_list>

class QToolButton;

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
constexpr int kNavigateButtonCount = 10;

class TNavButtonSet {
public:
    TNavButtonSet() = default;
    TNavButtonSet(std::initializer_list<TNavigateBtn> buttons)
    {
        for (TNavigateBtn b : buttons)
            bits_ |= 1u << b;
    }
    static TNavButtonSet All();
    bool Contains(TNavigateBtn button) const { return bits_ & (1u << button); }

private:
    uint32_t bits_ = 0;
};

class TDBNavigator : public TControl {
public:
    explicit TDBNavigator(TComponent* owner = nullptr);
    ~TDBNavigator() override;

    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataSource(TDataSource* source);

    TNavButtonSet VisibleButtons() const { return visible_; }
    void SetVisibleButtons(TNavButtonSet buttons);
    // One hint per button, in button order; missing lines keep the default hint.
    TStringList& Hints() { return hints_; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);
    bool Flat() const { return flat_; }
    void SetFlat(bool flat);
    bool ConfirmDelete() const { return confirmDelete_; }
    void SetConfirmDelete(bool confirm) { confirmDelete_ = confirm; }

    bool ButtonEnabled(TNavigateBtn button) const;
    bool ButtonVisible(TNavigateBtn button) const;
    QString ButtonHint(TNavigateBtn button) const;
    QToolButton* Button(TNavigateBtn button) const { return buttons_[button]; }

    // Runs a button as the user's click does (errors are shown, not thrown).
    void BtnClick(TNavigateBtn button);

    std::function<void(TComponent* sender, TNavigateBtn button)> BeforeAction;
    std::function<void(TComponent* sender, TNavigateBtn button)> OnClick;

protected:
    void SetEnabled(bool enabled) override;

private:
    void UpdateButtons();
    void ApplyHints();
    void Perform(TNavigateBtn button);

    TEventDataLink link_;
    std::array<QToolButton*, kNavigateButtonCount> buttons_{};
    TNavButtonSet visible_ = TNavButtonSet::All();
    TStringList hints_;
    bool showHint_ = false;
    bool flat_ = false;
    bool confirmDelete_ = true;
};
