#pragma once

// A static caption. Its focus control is the control that its accelerator
// focuses; a mouse press runs OnMouseDown.

#include "platform/vcl/Control.h"

class QLabel;

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    // Where the caption sits vertically.
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout layout);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const;
    void SetWordWrap(bool wrap);
    // A caption wider than the label ends in "…" (AutoSize off); Caption
    // stays the whole text.
    bool EndEllipsis() const { return endEllipsis_; }
    void SetEndEllipsis(bool ellipsis);

    // Runs the mouse-down event as a press of the user's mouse does.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y);

    std::function<void(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y)> OnMouseDown;

protected:
    bool WidgetEvent(QObject* watched, QEvent* event) override;
    void ApplyColor() override;
    void ApplyFont() override;

private:
    QLabel* Label() const;
    void FitSize();
    void ShowCaption();

    void DropBuddy();

    TReference<TControl> focusControl_{this, [this] { DropBuddy(); }};
    void ApplyAlignment();

    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    bool transparent_ = false;
    bool autoSize_ = true;
    bool endEllipsis_ = false;
    QString caption_;
};
