/*
 * Records modal forms and message boxes and, in scripted mode, answers them from two queues.
 * BeginModal logs the form and posts a call to its widget; that call re-posts itself until the
 * form's own loop is the innermost, then takes the next script and runs it. EndModal drops the
 * form from the running list and fills in the result at the index BeginModal returned. AskMessage
 * works at once: it takes a queued answer or calls the real dialog. A script that throws a
 * standard exception leaves its message in the problems instead of unwinding through the event
 * loop.
 */
#include "platform/vcl/Interaction.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SpeedButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <algorithm>
#include <utility>

namespace {

TComponent* Find(TForm& form, const QString& name)
{
    TComponent* found = FindNamedComponent(&form, name);
    if (!found)
        throw Exception(QStringLiteral("no component named '%1' on form '%2'").arg(name, form.Name()));
    return found;
}

bool UsableControl(const TControl* control)
{
    const QWidget* widget = control->Widget();
    // Visibility is judged relative to the window, so a control counts as visible even while the
    // window itself is not shown, unless it or a parent inside the window is hidden.
    return widget && widget->isEnabled() && widget->isVisibleTo(widget->window());
}

void SendKey(QWidget* target, int key, const QString& text)
{
    if (!target)
        return;
    // sendEvent delivers at once, so the press is fully handled before the release goes out, and a
    // whole text arrives in order.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

int KeyOf(QChar ch)
{
    // Qt's key codes for letters, digits and the space equal their upper-case character codes: 'a'
    // becomes 'A', 0x41, which is Qt::Key_A. Other characters get Key_unknown and travel only as
    // the event's text.
    const char16_t u = ch.toUpper().unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u' ')
        return u;
    return Qt::Key_unknown;
}

QString TextOfKey(int key)
{
    // These keys carry a control character as text, which a widget or handler may look at instead
    // of the key code; the rest, such as arrows, carry none.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Tab: return QStringLiteral("\t");
    default: return {};
    }
}

} // namespace

TInteraction& Interaction()
{
    static TInteraction seam;
    return seam;
}

void TInteraction::QueueModal(TModalScript script)
{
    modals_.append(std::move(script));
}

void TInteraction::QueueAnswer(int modalResult)
{
    answers_.append(modalResult);
}

QList<TShownDialog> TInteraction::TakeShown()
{
    return std::exchange(shown_, {});
}

void TInteraction::Reset()
{
    // The running forms are left alone: one still open must find its entry when its EndModal
    // comes.
    modals_.clear();
    answers_.clear();
    shown_.clear();
    problems_.clear();
}

int TInteraction::BeginModal(TForm& form)
{
    // The result stays mrNone until EndModal fills it in.
    shown_.append({TShownKind::Form, mtCustom, form.Caption(), QString(), mrNone});
    const int record = static_cast<int>(shown_.size()) - 1;
    // Noted before the form's own loop starts: a form begun from the main loop at level 1 will run
    // its loop at level 2.
    running_.append({&form, QThread::currentThread()->loopLevel()});
    if (scripted_)
        PostScript(form, 0);
    return record;
}

void TInteraction::PostScript(TForm& form, int reposts)
{
    TForm* target = &form;
    // The widget is the context object, so Qt drops the pending call if the widget is destroyed
    // first. Being queued, the call waits for an event loop instead of running inside BeginModal.
    QMetaObject::invokeMethod(form.Widget(), [this, target, reposts] { DeliverScript(*target, reposts); },
                              Qt::QueuedConnection);
}

void TInteraction::DeliverScript(TForm& form, int reposts)
{
    // Each re-post lets one more pass of posted events through: the bound is
    // far beyond what nested scripted forms need, and past it the form goes
    // on waiting (closing it before its loop starts would leave that loop
    // running on a hidden window).
    constexpr int kMaxReposts = 1000;
    // A form that is no longer modal takes no script; the script stays queued for the next form.
    if (!form.Modal())
        return;
    if (!RunsItsLoop(form)) {
        // The problem is noted once: at 1000 the test matches, the next count is 1001, and the cap
        // then holds it at 1001, so it never matches again.
        if (reposts == kMaxReposts)
            problems_.append(QStringLiteral("the modal form '%1' did not come to the top").arg(form.Name()));
        PostScript(form, std::min(reposts + 1, kMaxReposts + 1));
        return;
    }
    // The script leaves the queue before it runs, so a second modal form opened by it finds its
    // own script at the front.
    TModalScript script;
    if (!modals_.isEmpty()) {
        script = modals_.takeFirst();
    } else {
        problems_.append(QStringLiteral("no script for the modal form '%1'").arg(form.Name()));
        script = Cancel();
    }
    RunScript(form, script);
}

// Say form A begins at level 1 and its script, running at level 2, opens form B. B is then last
// with level 2 and matches once the level is 3, while A does not match until B has ended. Another
// nested loop, such as a real message box's, also raises the level and makes the form wait.
bool TInteraction::RunsItsLoop(const TForm& form) const
{
    // The top-most modal form whose loop is the innermost one running.
    return !running_.isEmpty() && running_.last().form == &form &&
           QThread::currentThread()->loopLevel() == running_.last().loopLevel + 1;
}

void TInteraction::EndModal(int record, int modalResult)
{
    // Modal runs nest as calls do: the one ending is the last one begun.
    if (!running_.isEmpty())
        running_.removeLast();
    // The record may have been taken or reset while the form was open; an index past its end is
    // dropped.
    if (record >= 0 && record < shown_.size())
        shown_[record].Result = modalResult;
}

void TInteraction::RunScript(TForm& form, const TModalScript& script)
{
    try {
        script(form);
    } catch (const std::exception& error) {
        problems_.append(QString::fromUtf8(error.what()));
    }
    // A script that threw halfway also gets here, so one form can leave two problems. Cancelling
    // it keeps its modal loop from waiting for input that no one will give.
    if (form.Modal() && form.ModalResult() == mrNone) {
        problems_.append(QStringLiteral("the modal form '%1' was left open").arg(form.Name()));
        form.SetModalResult(mrCancel);
        form.CheckModalResult();
    }
}

int TInteraction::AskMessage(TShownKind kind, TMsgDlgType type, const QString& caption, const QString& text,
                             const std::function<int()>& showReal)
{
    shown_.append({kind, type, caption, text, mrNone});
    // An index is kept, not a reference, because dialogs shown during showReal may append to the
    // list and move its elements.
    const int record = static_cast<int>(shown_.size()) - 1;
    // With scripting on and no answer queued, mrOk stands and no problem is recorded.
    int answer = mrOk;
    if (!scripted_)
        answer = showReal();
    else if (!answers_.isEmpty())
        answer = answers_.takeFirst();
    shown_[record].Result = answer;
    return answer;
}

TModalScript TInteraction::ClickButton(const QString& name)
{
    // The name is captured by value because the script runs long after this call has returned.
    // Every throw below ends the script and reaches RunScript.
    return [name](TForm& form) {
        TComponent* component = Find(form, name);
        // Menu items are tried first, since they are not held to the usable-control test: being
        // enabled is enough.
        if (auto* item = dynamic_cast<TMenuItem*>(component)) {
            if (!item->Enabled())
                throw Exception(QStringLiteral("menu item '%1' is disabled").arg(name));
            item->Click();
            return;
        }
        auto* control = dynamic_cast<TControl*>(component);
        auto* button = dynamic_cast<TButton*>(component);
        auto* speedButton = dynamic_cast<TSpeedButton*>(component);
        if (!button && !speedButton)
            throw Exception(QStringLiteral("'%1' is not a button").arg(name));
        if (!UsableControl(control))
            throw Exception(QStringLiteral("button '%1' is disabled or hidden").arg(name));
        if (button) {
            button->SetFocus();
            button->Click();
        } else {
            speedButton->Click();
        }
    };
}

TModalScript TInteraction::TypeText(const QString& editName, const QString& text)
{
    return [editName, text](TForm& form) {
        auto* control = dynamic_cast<TControl*>(Find(form, editName));
        if (!control || !UsableControl(control))
            throw Exception(QStringLiteral("'%1' cannot take typing").arg(editName));
        control->SetFocus();
        // Each character is its own press and release, so key handlers and length limits act as
        // they do for real typing.
        for (QChar ch : text)
            SendKey(control->Widget(), KeyOf(ch), QString(ch));
    };
}

TModalScript TInteraction::PressKey(int qtKey)
{
    return [qtKey](TForm& form) {
        QWidget* window = form.Widget();
        if (!window)
            return;
        // focusWidget gives the child that last took the focus in this window, even when the
        // window is not the active one.
        QWidget* target = window->focusWidget();
        SendKey(target ? target : window, qtKey, TextOfKey(qtKey));
    };
}

TModalScript TInteraction::DoubleClickRow(const QString& gridName, int row0)
{
    return [gridName, row0](TForm& form) {
        TComponent* component = Find(form, gridName);
        // The row interface is separate from TControl, so the component is cast to both: one for
        // the double-click, the other for the usability test.
        auto* grid = dynamic_cast<IRowDoubleClick*>(component);
        auto* control = dynamic_cast<TControl*>(component);
        if (!grid || !control || !UsableControl(control))
            throw Exception(QStringLiteral("'%1' is no usable grid").arg(gridName));
        grid->DblClickRow(row0);
    };
}

TModalScript TInteraction::Cancel()
{
    return [](TForm& form) { form.Close(); };
}

TModalScript TInteraction::Steps(QList<TModalScript> steps)
{
    return [steps](TForm& form) {
        for (const TModalScript& step : steps) {
            // A step that closes the form ends the sequence quietly: after a click on a closing
            // button, later steps are skipped and no problem is noted.
            if (!form.Modal())
                return;
            step(form);
        }
    };
}

// The old mode is read before the body changes it. Scopes can nest as far as the mode goes, but an
// inner scope empties the queues and record of the outer one.
TScriptedInteraction::TScriptedInteraction() : wasScripted_(Interaction().Scripted())
{
    Interaction().Reset();
    Interaction().SetScripted(true);
}

TScriptedInteraction::~TScriptedInteraction()
{
    // Unused scripts, the record and the problems are lost here, so they must be read before the
    // scope ends.
    Interaction().Reset();
    Interaction().SetScripted(wasScripted_);
}
