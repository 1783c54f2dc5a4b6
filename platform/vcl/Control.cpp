/*
 * Binds a control to its QWidget and keeps the control tree (controls_, tabList_, parent_) in step
 * with Qt's widget tree. Position and size live in the widget; visibility, colour and font are
 * kept here and applied to it. The widget's events pass through the filter to FilterEvent, which
 * re-lays aligned children on a resize and then calls WidgetEvent, the hook for subclasses.
 * Ownership is separate from parentage: the destructor frees owned components but merely detaches
 * the child controls that remain.
 */
#include "platform/vcl/Control.h"

#include "platform/vcl/Form.h"

#include <QEvent>
#include <QPalette>
#include <QVariant>

namespace {
constexpr const char* kControlProperty = "zvclControl";
}

class TControlEventFilter : public QObject {
public:
    explicit TControlEventFilter(TControl* control) : control_(control) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return control_->FilterEvent(watched, event); }

private:
    TControl* control_;
};

TControl::TControl(TComponent* owner, QWidget* widget) : TComponent(owner), widget_(widget)
{
    // FromWidget casts this void* back to TControl*, so it has to be stored from exactly that
    // type.
    widget->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
    filter_ = new TControlEventFilter(this);
    widget->installEventFilter(filter_);
    font_.OnChange = [this] {
        // From the first font change on, ApplyColor also puts the font's colour into the palette.
        fontSet_ = true;
        ApplyFont();
    };
}

TControl::~TControl()
{
    // Owned components go first, so they leave while this widget still exists.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    // Children owned by someone else outlive this control. Their widgets sit inside this one and
    // go with it, which leaves their QPointers null.
    for (TControl* child : controls_)
        child->parent_ = nullptr;
    if (parent_) {
        parent_->controls_.removeOne(this);
        parent_->tabList_.removeOne(this);
    }
    if (widget_) {
        // No signal or event may reach this half-destroyed object any more.
        widget_->removeEventFilter(filter_);
        widget_->disconnect();
        widget_->setProperty(kControlProperty, QVariant());
        delete widget_.data();
    }
    // The filter has no QObject parent, so it is freed here; Qt then drops it from objects still
    // registered through WatchEvents.
    delete filter_;
}

TControl* TControl::FromWidget(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return static_cast<TControl*>(widget->property(kControlProperty).value<void*>());
}

void TControl::SetName(const QString& name)
{
    TComponent::SetName(name);
    if (widget_)
        widget_->setObjectName(name);
}

void TControl::SetParent(TControl* parent)
{
    if (parent == parent_)
        return;
    if (parent_) {
        parent_->controls_.removeOne(this);
        parent_->tabList_.removeOne(this);
        parent_->Realign();
    }
    parent_ = parent;
    if (widget_) {
        // QWidget::setParent moves the widget to (0, 0) and hides it. The geometry is therefore
        // put back here, and ApplyVisibility at the end restores the visible state.
        const QRect geometry = widget_->geometry();
        widget_->setParent(parent && parent->ClientWidget() ? parent->ClientWidget() : nullptr);
        widget_->setGeometry(geometry);
    }
    if (parent_) {
        parent_->controls_.append(this);
        parent_->tabList_.append(this);
        parent_->Realign();
        parent_->ChildBoundsChanged();
        UpdateTabChainOfForm();
    }
    ApplyVisibility();
}

TForm* TControl::ParentForm() const
{
    for (const TControl* c = this; c; c = c->parent_)
        if (auto* form = dynamic_cast<TForm*>(const_cast<TControl*>(c)))
            return form;
    return nullptr;
}

int TControl::Left() const { return widget_ ? widget_->x() : 0; }
int TControl::Top() const { return widget_ ? widget_->y() : 0; }
int TControl::Width() const { return widget_ ? widget_->width() : 0; }
int TControl::Height() const { return widget_ ? widget_->height() : 0; }

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (!widget_)
        return;
    widget_->setGeometry(left, top, width, height);
    // A hidden widget gets no resize event until it is shown.
    Realign();
    if (parent_) {
        // An aligned control keeps just part of what was asked: with alTop the height stays, while
        // the parent sets left, top and width again.
        if (align_ != alNone)
            parent_->Realign();
        parent_->ChildBoundsChanged();
    }
}

void TControl::SetAlign(TAlign align)
{
    align_ = align;
    if (parent_)
        parent_->Realign();
}

void TControl::Realign()
{
    QWidget* client = ClientWidget();
    // The flag stops a nested call, should placing a child lead back here while `rest` is partly
    // used up.
    if (!client || realigning_ || controls_.isEmpty())
        return;
    realigning_ = true;
    QRect rest = client->rect();
    const auto place = [](TControl* c, const QRect& r) {
        if (c->widget_)
            c->widget_->setGeometry(r);
    };
    // The kind of alignment decides first, then the order in which the children were added. In a
    // 200x100 client area an alTop child 20 high gets the full width, an alLeft child 50 wide gets
    // (0, 20) with size 50x80, and alClient gets the remaining 150x80 at (50, 20). Several
    // alClient children all receive that same rectangle.
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            // Tests the control's own flag, not the widget's visibility, since a widget counts as
            // hidden until its window is shown and the layout must work before that.
            if (c->align_ != pass || !c->visible_ || !c->widget_)
                continue;
            const int h = c->Height();
            const int w = c->Width();
            switch (pass) {
            case alTop: place(c, {rest.left(), rest.top(), rest.width(), h}); rest.setTop(rest.top() + h); break;
            // QRect::bottom() is top + height - 1, hence the + 1: in a height of 100 it is 99, so
            // a child 20 high starts at 80 and the rest then ends at 79. alRight does the same
            // with right().
            case alBottom: place(c, {rest.left(), rest.bottom() + 1 - h, rest.width(), h}); rest.setBottom(rest.bottom() - h); break;
            case alLeft: place(c, {rest.left(), rest.top(), w, rest.height()}); rest.setLeft(rest.left() + w); break;
            case alRight: place(c, {rest.right() + 1 - w, rest.top(), w, rest.height()}); rest.setRight(rest.right() - w); break;
            case alClient: place(c, rest); break;
            case alNone: break;
            }
        }
    }
    realigning_ = false;
}

void TControl::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (widget_)
        widget_->setEnabled(enabled);
}

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    ApplyVisibility();
    // The siblings take over the room of a hidden control or give it back.
    if (parent_)
        parent_->Realign();
}

void TControl::ApplyVisibility()
{
    // A widget without a parent would become a window of its own.
    if (widget_ && (parent_ || widget_->parentWidget()))
        widget_->setVisible(visible_);
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    ApplyColor();
}

void TControl::ApplyColor()
{
    if (!widget_)
        return;
    QPalette palette = widget_->palette();
    const QColor color = ToQColor(color_);
    // Without a valid colour, a fresh QPalette clears the roles set earlier and the widget
    // inherits its colours again. Otherwise, controls on the Window role need the background
    // filled for them, while those on Base paint it themselves.
    if (!color.isValid()) {
        palette = QPalette();
        widget_->setAutoFillBackground(false);
    } else {
        palette.setColor(UsesBaseColor() ? QPalette::Base : QPalette::Window, color);
        palette.setColor(QPalette::Button, color);
        widget_->setAutoFillBackground(!UsesBaseColor());
    }
    // Comes after the branch above, which may have replaced the whole palette.
    if (fontSet_) {
        const QColor text = ToQColor(font_.Color());
        if (text.isValid()) {
            palette.setColor(QPalette::WindowText, text);
            palette.setColor(QPalette::Text, text);
            palette.setColor(QPalette::ButtonText, text);
        }
    }
    widget_->setPalette(palette);
}

void TControl::ApplyFont()
{
    if (!widget_)
        return;
    widget_->setFont(font_.ToQFont());
    // The font's colour is held in the palette, not in the QFont.
    ApplyColor();
}

void TControl::SetHint(const QString& hint)
{
    hint_ = hint;
    if (widget_)
        widget_->setToolTip(hint);
}

int TControl::TabOrder() const
{
    return parent_ ? static_cast<int>(parent_->tabList_.indexOf(const_cast<TControl*>(this))) : -1;
}

void TControl::SetTabOrder(int order)
{
    if (!parent_)
        return;
    QList<TControl*>& list = parent_->tabList_;
    list.removeOne(this);
    // The position counts without this control, which has just been removed: in A, B, C a call
    // with 2 on A gives B, C, A, and 9 is cut to 2 with the same result. controls_ is untouched,
    // so the alignment order stays.
    list.insert(qBound(0, order, static_cast<int>(list.size())), this);
    UpdateTabChainOfForm();
}

bool TControl::TabStop() const
{
    return widget_ && (widget_->focusPolicy() & Qt::TabFocus);
}

void TControl::SetTabStop(bool tabStop)
{
    // Without a tab stop the widget can still take the focus by a mouse click.
    if (widget_)
        widget_->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::SetFocus()
{
    if (widget_)
        widget_->setFocus(Qt::OtherFocusReason);
}

bool TControl::Focused() const
{
    return widget_ && widget_->hasFocus();
}

void TControl::CollectTabChain(QList<QWidget*>& chain) const
{
    // A container comes before its children, and one that is no tab stop is left out while its
    // children are still collected.
    if (widget_ && (widget_->focusPolicy() & Qt::TabFocus))
        chain.append(widget_);
    for (const TControl* child : tabList_)
        child->CollectTabChain(chain);
}

void TControl::UpdateTabChainOfForm()
{
    if (TForm* form = ParentForm())
        form->UpdateTabChain();
}

void TControl::WatchEvents(QObject* object)
{
    // These events reach WidgetEvent too, so overrides must compare `watched` to tell the objects
    // apart.
    object->installEventFilter(filter_);
}

bool TControl::FilterEvent(QObject* watched, QEvent* event)
{
    // The geometry is already the new one when Qt sends this event. A client widget other than
    // Widget() triggers it only if it was passed to WatchEvents.
    if (event->type() == QEvent::Resize && watched == ClientWidget() && !controls_.isEmpty())
        Realign();
    return WidgetEvent(watched, event);
}

bool TControl::WidgetEvent(QObject*, QEvent*)
{
    return false;
}

TComponent* FindNamedComponent(const TComponent* root, const QString& name)
{
    if (!root)
        return nullptr;
    // Direct components win over deeper ones of the same name, and the root itself is not
    // compared.
    if (TComponent* direct = root->FindComponent(name))
        return direct;
    for (int i = 0; i < root->ComponentCount(); ++i)
        if (TComponent* found = FindNamedComponent(root->Components(i), name))
            return found;
    return nullptr;
}
