#pragma once

// An edit bound to a field. It shows the field's text and follows record
// moves and field changes. Typing puts the dataset into edit; the text goes
// into the field when the control is left, on Enter, and when a post asks
// for pending values. A refused value is reported and the text stays for
// correction.

#include "platform/vcl/DBTextControl.h"
#include "platform/vcl/Edit.h"

class TDBEdit : public TDBTextControl<TEdit> {
public:
    explicit TDBEdit(TComponent* owner = nullptr);

    // Writes the pending text into the field as leaving the control does;
    // false when the field refused it (the error has been shown).
    bool CommitText();

protected:
    void KeyPress(QChar& key) override;
    bool WidgetEvent(QObject* watched, QEvent* event) override;

private:
    void UserEdited();
};
