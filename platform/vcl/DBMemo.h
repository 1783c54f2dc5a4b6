#pragma once

// A memo bound to a field, written when it is left and before a post.

#include "platform/vcl/DBTextControl.h"
#include "platform/vcl/Memo.h"

class TDBMemo : public TDBTextControl<TMemo> {
public:
    explicit TDBMemo(TComponent* owner = nullptr);

    // Writes the pending text into the field as leaving the control does;
    // false when the field refused it (the error has been shown).
    bool CommitText();

protected:
    void Change() override;
    bool WidgetEvent(QObject* watched, QEvent* event) override;
};
