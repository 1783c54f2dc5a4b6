#pragma once

// A multi-line text edit whose Lines follow the text both ways. Tab moves
// the focus on unless WantTabs is set; with a MaxLength the user cannot type
// or paste beyond it (the program still can).

#include "platform/rtl/StringList.h"
#include "platform/vcl/Control.h"

class QPlainTextEdit;

class TMemo : public TControl {
public:
    explicit TMemo(TComponent* owner = nullptr);

    TStringList& Lines() { return lines_; }
    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool WordWrap() const;
    void SetWordWrap(bool wrap);
    bool WantTabs() const;
    void SetWantTabs(bool wantTabs);
    // 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);

    TNotifyEvent OnChange;

protected:
    QPlainTextEdit* TextEdit() const;
    virtual void Change();
    // Whether the key would change the text: not a key refused at MaxLength.
    bool KeyFits(const class QKeyEvent* event) const;
    // The text is being changed by the program (SetText, Lines), not by the user.
    bool ProgramChanging() const { return programChanging_ > 0; }
    bool UsesBaseColor() const override { return true; }
    // Give the widget the limit and the read-only flag; a derived control
    // may tighten them.
    virtual void ApplyMaxLength(int length);
    virtual void ApplyReadOnly(bool readOnly);

private:
    void LinesToWidget();
    void WidgetToLines();

    TStringList lines_;
    bool syncing_ = false;
    int programChanging_ = 0;
    int maxLength_ = 0;
    bool readOnly_ = false;
};
