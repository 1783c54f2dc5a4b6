#pragma once

// A static caption. Its focus control is the control that its accelerator
// focuses; a mouse press runs OnMouseDown.

#include "platform/vcl/Control.h"

class QLabel;

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const;
    void SetWordWrap(bool wrap);

    // Runs the mouse-down event as a press of the user's mouse does.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);

    std::function<void(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;

protected:
    bool WidgetEvent(QObject* watched, QEvent* event) override;
    void Notification(TComponent* component, TOperation operation) override;
    void ApplyColor() override;
    void ApplyFont() override;

private:
    QLabel* Label() const;
    void FitSize();

    TControl* focusControl_ = nullptr;
    TAlignment alignment_ = taLeftJustify;
    bool transparent_ = false;
    bool autoSize_ = true;
};
