/*
 * Implements a form on top of a TFormWidget, whose layout stacks an optional menu bar above the
 * client widget. Many methods branch on whether that widget is a window or has been embedded in a
 * host, where the ordinary TControl behaviour applies. A modal run starts in ShowModal and blocks
 * in exec until CheckModalResult calls done; SetModalResult and Close both end it by that route.
 * Key presses forwarded by the widget become clicks on the default, cancel or focused button.
 */
#include "platform/vcl/Form.h"

#include "platform/rtl/Exceptions.h"

#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/FormWidget.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/Menus.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

TForm::TForm(TComponent* owner) : TControl(owner, new TFormWidget(this))
{
    SetVisible(false);
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    client_ = new QWidget(Widget());
    layout->addWidget(client_);
    WatchEvents(client_);
    ApplyBorderStyle();
}

TForm::~TForm()
{
    // Clears the widget's back pointer, so events it receives from here on no longer reach a form
    // being destroyed.
    if (auto* widget = FormWidget())
        widget->DetachForm();
}

TFormWidget* TForm::FormWidget() const
{
    return static_cast<TFormWidget*>(Widget());
}

void TForm::AfterConstruction()
{
    DoCreate();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

QWidget* TForm::ClientWidget() const
{
    return client_;
}

void TForm::SetCaption(const QString& caption)
{
    caption_ = caption;
    if (Widget())
        Widget()->setWindowTitle(caption);
}

int TForm::MenuHeight() const
{
    return menu_ && menu_->MenuBar() ? menu_->MenuBar()->sizeHint().height() : 0;
}

int TForm::ClientWidth() const
{
    return Width();
}

int TForm::ClientHeight() const
{
    // The menu bar takes its height from the form: with Height 400 and a bar 20 high, the client
    // area is 380.
    return Height() - MenuHeight();
}

void TForm::SetClientWidth(int width)
{
    SetBounds(Left(), Top(), width, Height());
}

void TForm::SetClientHeight(int height)
{
    SetBounds(Left(), Top(), Width(), height + MenuHeight());
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    if (widget->isWindow()) {
        widget->move(left, top);
        // These styles pin minimum and maximum to the new size; a plain resize would be held to
        // the size fixed before.
        if (borderStyle_ == bsDialog || borderStyle_ == bsSingle || borderStyle_ == bsToolWindow)
            widget->setFixedSize(width, height);
        else
            widget->resize(width, height);
        if (QLayout* layout = widget->layout())
            layout->setGeometry(widget->rect()); // sizes the client area now, also while hidden
        Realign();
    } else {
        TControl::SetBounds(left, top, width, height);
    }
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    borderStyle_ = style;
    ApplyBorderStyle();
}

void TForm::ApplyBorderStyle()
{
    QWidget* widget = Widget();
    if (!widget || !widget->isWindow())
        return;
    // setWindowFlags hides the widget, so its visibility is noted here and restored at the end.
    const bool wasVisible = widget->isVisible();
    Qt::WindowFlags flags = Qt::Dialog;
    switch (borderStyle_) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsDialog: flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint; break; // no close box
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool; break;
    case bsSingle:
    case bsSizeable: flags = Qt::Window; break;
    }
    widget->setWindowFlags(flags);
    if (borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin || borderStyle_ == bsNone) {
        // Lifts the limits that an earlier fixed-size style may have left behind.
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        widget->setFixedSize(widget->size());
    }
    if (wasVisible)
        widget->show();
}

void TForm::SetMenu(TMainMenu* menu)
{
    auto* layout = static_cast<QVBoxLayout*>(Widget() ? Widget()->layout() : nullptr);
    if (!layout)
        return;
    // Must be read before menu_ changes, because ClientHeight subtracts the current menu's height.
    // A client area of 380 is kept when a bar 20 high is added: the form grows to 400.
    const int client = ClientHeight();
    menu_ = menu;
    layout->setMenuBar(menu ? menu->MenuBar() : nullptr);
    SetClientHeight(client);
}

void TForm::SetVisible(bool visible)
{
    QWidget* widget = Widget();
    if (widget && widget->isWindow()) {
        if (visible)
            Show();
        else
            widget->hide();
        return;
    }
    TControl::SetVisible(visible);
}

void TForm::ApplyPosition()
{
    QWidget* widget = Widget();
    // Positions other than poDesigned and poDefault centre the window on the primary screen's
    // available area.
    if (!widget || !widget->isWindow() || position_ == poDesigned || position_ == poDefault)
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Uses the frame, title bar and borders included, since move also places a window by its
    // frame.
    QRect frame = widget->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    widget->move(frame.topLeft());
}

void TForm::Show()
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    if (!widget->isWindow()) {
        TControl::SetVisible(true);
        return;
    }
    ApplyPosition();
    widget->show();
    widget->raise();
    widget->activateWindow();
}

int TForm::ShowModal()
{
    auto* widget = FormWidget();
    if (!widget)
        throw Exception(QStringLiteral("Cannot show a form without a window modally"));
    if (modal_)
        throw Exception(QStringLiteral("Cannot make a visible window modal"));
    modalResult_ = mrNone;
    modal_ = true;
    // Numbers this run. A close queued during an earlier run is recognised by its old number and
    // ignored, and modal_ is cleared after exec only if no newer run has begun meanwhile.
    const int session = ++modalSession_;
    ApplyPosition();
    const int record = Interaction().BeginModal(*this);
    widget->exec();
    if (session == modalSession_)
        modal_ = false;
    // The dialog can end without a result having been set; callers then get mrCancel, never
    // mrNone.
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;
    Interaction().EndModal(record, modalResult_);
    return modalResult_;
}

void TForm::SetModalResult(TModalResult result)
{
    modalResult_ = result;
    if (!modal_ || result == mrNone || !Widget())
        return;
    const int session = modalSession_;
    // Queued so that the handler setting the result finishes before the dialog closes. The widget
    // is the context object, so Qt discards the call if the widget is destroyed first.
    QMetaObject::invokeMethod(Widget(), [this, session] {
        if (session == modalSession_)
            CheckModalResult();
    }, Qt::QueuedConnection);
}

void TForm::CheckModalResult()
{
    if (!modal_ || modalResult_ == mrNone)
        return;
    // Cleared before done, so a second call for the same run, such as the one SetModalResult
    // queued, returns early.
    modal_ = false;
    if (auto* widget = FormWidget())
        widget->done(modalResult_);
}

void TForm::Close()
{
    if (modal_) {
        // Replaces a result that was set but has not closed the form yet.
        modalResult_ = mrCancel;
        CheckModalResult();
    } else if (Widget() && Widget()->isWindow()) {
        Widget()->hide();
    }
}

int32_t TForm::Handle()
{
    QWidget* widget = Widget();
    if (!widget)
        return 0;
    return static_cast<int32_t>(static_cast<qint64>(widget->winId()));
}

void TForm::SetParentWidget(QWidget* host)
{
    QWidget* widget = Widget();
    if (!widget)
        return;
    if (host) {
        widget->setParent(host, Qt::Widget);
        // A fixed size from the border style would keep the host from resizing the form.
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Makes the widget a window again, which ApplyBorderStyle requires before it does
        // anything.
        widget->setParent(nullptr);
        ApplyBorderStyle();
    }
}

namespace {

// Walks the control tree depth first in Controls order, which decides the button FindButton
// returns when several qualify.
void CollectButtons(const TControl* control, QList<TButton*>& buttons)
{
    for (int i = 0; i < control->ControlCount(); ++i) {
        TControl* child = control->Controls(i);
        if (auto* button = dynamic_cast<TButton*>(child))
            buttons.append(button);
        CollectButtons(child, buttons);
    }
}

bool Usable(const TButton* button)
{
    const QWidget* widget = button->Widget();
    // isVisibleTo ignores whether the window itself is shown, but a button inside a hidden panel
    // does not count.
    return widget && widget->isEnabled() && widget->isVisibleTo(widget->window());
}

} // namespace

TButton* TForm::FindButton(bool cancel) const
{
    QList<TButton*> buttons;
    CollectButtons(this, buttons);
    for (TButton* button : buttons)
        if ((cancel ? button->Cancel() : button->Default()) && Usable(button))
            return button;
    return nullptr;
}

TButton* TForm::DefaultButton() const
{
    return FindButton(false);
}

TButton* TForm::CancelButton() const
{
    return FindButton(true);
}

void TForm::HandleKey(int key, bool& handled)
{
    TButton* target = nullptr;
    if (key == Qt::Key_Escape) {
        target = CancelButton();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A focused button takes Enter itself, as the default one otherwise.
        target = dynamic_cast<TButton*>(TControl::FromWidget(Widget() ? Widget()->focusWidget() : nullptr));
        if (!target || !Usable(target))
            target = DefaultButton();
    }
    // Without a target, handled stays as it was and the widget passes the key on to QWidget.
    if (target) {
        target->Click();
        handled = true;
    }
}

void TForm::UpdateTabChain()
{
    QList<QWidget*> chain;
    CollectTabChain(chain);
    chain.removeAll(Widget());
    // Links neighbours pairwise: for a, b, c it sets a before b, then b before c.
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}
