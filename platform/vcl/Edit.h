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
    bool ReadOnly() const { return readOnly_; }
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
    // Give the widget the limit and the read-only flag; a derived control
    // may tighten them.
    virtual void ApplyMaxLength(int length);
    virtual void ApplyReadOnly(bool readOnly);

private:
    int maxLength_ = 0;
    bool readOnly_ = false;
    bool replaying_ = false;
};

// The character a key event types: its text, or the control characters the
// framework delivers for Backspace, Enter and Escape; null for other keys.
QChar TypedChar(const class QKeyEvent* event);
