#pragma once

// A one-line text edit. OnChange runs after every change of the text, also
// one made by the program (before SetText returns); OnKeyPress runs for each
// typed character before it reaches the text and may replace it, or drop it
// by setting it to the null character.

#include "platform/vcl/Control.h"

#include <QChar>

class QLineEdit;

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* owner = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    // 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    void SelectAll();

    TNotifyEvent OnChange;
    std::function<void(TEdit* sender, QChar& key)> OnKeyPress;

protected:
    QLineEdit* LineEdit() const;
    // The key of one typed character; the base runs OnKeyPress.
    virtual void KeyPress(QChar& key);
    virtual void Change();
    bool WidgetEvent(QObject* watched, QEvent* event) override;
    bool UsesBaseColor() const override { return true; }
    void ApplyMaxLength(int length);

private:
    int maxLength_ = 0;
    bool replaying_ = false;
};

// The character a key event types: its text, or the control characters the
// framework delivers for Backspace, Enter and Escape; null for other keys.
QChar TypedChar(const class QKeyEvent* event);
