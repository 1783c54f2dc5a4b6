#pragma once

// A multi-line text edit whose Lines follow the text both ways.

#include "platform/rtl/StringList.h"
#include "platform/vcl/Control.h"

class QPlainTextEdit;

class TMemo : public TControl {
public:
    explicit TMemo(TComponent* owner = nullptr);

    TStringList& Lines() { return lines_; }
    QString Text() const;
    void SetText(const QString& text);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    bool WordWrap() const;
    void SetWordWrap(bool wrap);

    TNotifyEvent OnChange;

protected:
    QPlainTextEdit* TextEdit() const;
    virtual void Change();
    // The text is being changed by the program (SetText, Lines), not by the user.
    bool ProgramChanging() const { return programChanging_ > 0; }
    bool UsesBaseColor() const override { return true; }

private:
    void LinesToWidget();
    void WidgetToLines();

    TStringList lines_;
    bool syncing_ = false;
    int programChanging_ = 0;
};
