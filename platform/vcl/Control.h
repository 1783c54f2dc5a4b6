#pragma once

// The base of every visual control: a component that wraps one QWidget.
// The component owns the widget. Qt's own parent-child deletes (a parent
// widget freed first, a host deleting an embedded window) are tolerated: the
// control keeps a QPointer and simply has no widget any more.

#include "platform/rtl/Component.h"
#include "platform/vcl/Graphics.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class TForm;
class QEvent;

using TNotifyEvent = std::function<void(TComponent* sender)>;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag { ssShift = 0x1, ssAlt = 0x2, ssCtrl = 0x4, ssLeft = 0x8, ssRight = 0x10, ssMiddle = 0x20, ssDouble = 0x40 };
using TShiftState = int;

class TControl : public TComponent {
public:
    ~TControl() override;

    QWidget* Widget() const { return widget_; }
    // Where child controls are placed (a group box's frame, a scroll box's area).
    virtual QWidget* ClientWidget() const { return widget_; }
    // The control that wraps `widget`, or nullptr.
    static TControl* FromWidget(const QWidget* widget);

    void SetName(const QString& name) override;

    TControl* Parent() const { return parent_; }
    void SetParent(TControl* parent);
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(index); }
    // The nearest form among the parents (itself for a form).
    TForm* ParentForm() const;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    // The control's own flag; a disabled parent disables it without changing it.
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    const QString& Hint() const { return hint_; }
    void SetHint(const QString& hint);

    // Position among the parent's controls in the tab chain; -1 without parent.
    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const;
    void SetTabStop(bool tabStop);
    void SetFocus();
    bool Focused() const;

    // Re-lays the aligned children into the client area.
    void Realign();
    // Appends the focusable widgets of this control and its children, in tab order.
    void CollectTabChain(QList<QWidget*>& chain) const;

protected:
    TControl(TComponent* owner, QWidget* widget);

    // Events of the widget (and of the client widget), before the widget
    // handles them; return true to swallow the event.
    virtual bool WidgetEvent(QObject* watched, QEvent* event);
    // Watches another object's events through WidgetEvent (an inner widget).
    void WatchEvents(QObject* object);
    virtual void ApplyColor();
    virtual void ApplyFont();
    virtual void ChildBoundsChanged() {}
    // The widget role that shows the background colour.
    virtual bool UsesBaseColor() const { return false; }
    bool ColorSet() const { return color_ != clDefault; }

private:
    friend class TControlEventFilter;
    bool FilterEvent(QObject* watched, QEvent* event);
    void UpdateTabChainOfForm();
    void ApplyVisibility();

    QPointer<QWidget> widget_;
    QObject* filter_ = nullptr;
    TControl* parent_ = nullptr;
    QList<TControl*> controls_;
    QList<TControl*> tabList_;
    TAlign align_ = alNone;
    bool enabled_ = true;
    bool visible_ = true;
    TColor color_ = clDefault;
    TFont font_;
    bool fontSet_ = false;
    QString hint_;
    bool realigning_ = false;
};

// Finds a component by name in the ownership tree under `root` (depth first).
TComponent* FindNamedComponent(const TComponent* root, const QString& name);
