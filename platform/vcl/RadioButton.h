#pragma once

// One radio button (a radio group's buttons are these).

#include "platform/vcl/Control.h"

class QRadioButton;

class TRadioButton : public TControl {
public:
    explicit TRadioButton(TComponent* owner = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Checked() const;
    void SetChecked(bool checked);

    // Runs the click as a user's click does (nothing when disabled).
    void Click();

    TNotifyEvent OnClick;

    QRadioButton* Button() const;
};
