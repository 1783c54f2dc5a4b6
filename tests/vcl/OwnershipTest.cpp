/*
 * Checks who frees what when components, their parents and their Qt widgets go away in different
 * orders, and how the application creates and owns forms. Ownership and parentage are separate:
 * the owner frees a component, while the parent decides where its widget sits. Freed components
 * are followed by a listener that logs their names, and widgets by guarded pointers. Tests that
 * touch the application object or static flags must restore them, since later tests share that
 * state.
 */
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/GroupBox.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/rtl/Exceptions.h"

#include <QPointer>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Records the names of the components it watches, in the order they go.
class FreeLog : public TComponent {
public:
    QStringList freed;
    void Watch(TComponent* c) { c->FreeNotification(this); }

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        // Other operations may be announced too, so only removals are logged. The component can
        // still give its name at this point.
        if (operation == TOperation::Remove)
            freed.append(component->Name());
    }
};

// The form becomes the owner whatever parent is passed, so the two relations can differ.
template <class T>
T* Make(TForm* form, TControl* parent, const QString& name, FreeLog& log)
{
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    log.Watch(c);
    return c;
}

TEST(Ownership, FormFreesOwnedControlsLastFirstWhateverTheirWidgetParents)
{
    // Must outlive the form, because it is notified while the form is being deleted.
    FreeLog log;
    auto* form = new TForm();
    form->SetName("Frm");
    log.Watch(form);
    // The box is owned after its child label, yet is the label's widget parent.
    auto* label = new TLabel(form);
    label->SetName("Lbl");
    log.Watch(label);
    auto* box = Make<TGroupBox>(form, form, "Box", log);
    label->SetParent(box);
    auto* button = Make<TButton>(form, box, "Btn", log);
    // QPointer turns null when its widget is destroyed, so it may be read after the form is gone.
    QPointer<QWidget> labelWidget = label->Widget();
    QPointer<QWidget> boxWidget = box->Widget();
    ASSERT_EQ(labelWidget->parentWidget(), box->ClientWidget());
    ASSERT_EQ(button->Parent(), box);

    delete form;

    // Creation order was Lbl, Box, Btn, so the reverse is Btn, Box, Lbl, with the form last. The
    // label is freed after the box that held its widget.
    EXPECT_EQ(log.freed, (QStringList{"Btn", "Box", "Lbl", "Frm"}));
    EXPECT_TRUE(labelWidget.isNull());
    EXPECT_TRUE(boxWidget.isNull());
}

TEST(Ownership, ControlSurvivesItsWidgetBeingDeletedByQt)
{
    auto* form = new TForm();
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    auto* button = new TButton(form);
    button->SetParent(panel);

    delete panel->Widget(); // Qt frees the child button's widget with it

    EXPECT_EQ(panel->Widget(), nullptr);
    EXPECT_EQ(button->Widget(), nullptr);
    // With the widget gone, the setters must do nothing instead of using a dead pointer, and the
    // caption reads as empty.
    button->SetCaption("x");
    button->SetBounds(1, 2, 3, 4);
    panel->SetColor(clNavy);
    EXPECT_EQ(button->Caption(), QString());
    delete form; // no double delete
}

TEST(Ownership, FreeingAChildAloneTakesItOutOfItsParent)
{
    TForm form;
    auto* box = new TGroupBox(&form);
    box->SetParent(&form);
    auto* label = new TLabel(&form);
    label->SetParent(box);
    ASSERT_EQ(box->ControlCount(), 1);

    delete label;

    EXPECT_EQ(box->ControlCount(), 0);
    // The label's widget must have left the box as well, not just the list of controls.
    EXPECT_TRUE(box->ClientWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(form.ComponentCount(), 1);
}

TEST(Ownership, ParentFreedBeforeItsChildLeavesTheChildWithoutParent)
{
    TForm form;
    auto* box = new TGroupBox(&form);
    box->SetParent(&form);
    auto* label = new TLabel(&form);
    label->SetParent(box);

    delete box;

    // The label object survives because the form owns it, but its widget went with the box.
    EXPECT_EQ(label->Parent(), nullptr);
    EXPECT_EQ(label->Widget(), nullptr);
}

class CreatedForm;
// Declared ahead of the class because DoCreate compares it with the form being created.
CreatedForm* gCreated = nullptr;

class CreatedForm : public TForm {
public:
    // The flags are static so that they can be set before the form exists and read without an
    // instance.
    static inline bool sawVariableSet = false;
    static inline bool sawChild = false;
    static inline bool fail = false;
    TButton* child = nullptr;
    explicit CreatedForm(TComponent* owner) : TForm(owner)
    {
        child = new TButton(this);
        child->SetParent(this);
    }

protected:
    void DoCreate() override
    {
        // Both observations are taken before the possible throw and before the base class runs the
        // creation event.
        sawVariableSet = gCreated == this;
        sawChild = child != nullptr && child->Parent() == this;
        if (fail)
            throw EDatabaseError("login refused");
        TForm::DoCreate();
    }
};

TEST(Ownership, CreateFormSetsTheVariableBeforeTheCreationEvent)
{
    CreatedForm::fail = false;
    Application()->CreateForm(gCreated);
    ASSERT_NE(gCreated, nullptr);
    EXPECT_TRUE(CreatedForm::sawVariableSet);
    EXPECT_TRUE(CreatedForm::sawChild);
    EXPECT_EQ(gCreated->Owner(), Application());
    // The application owns the form, so it is freed here to keep it from lingering into later
    // tests. Delete leaves the pointer unchanged, hence the reset.
    delete gCreated;
    gCreated = nullptr;
}

TEST(Ownership, CreateFormThatFailsFreesTheFormAndPassesTheError)
{
    CreatedForm::fail = true;
    const int owned = Application()->ComponentCount();
    EXPECT_THROW(Application()->CreateForm(gCreated), EDatabaseError);
    EXPECT_EQ(gCreated, nullptr);
    // An unchanged count shows that the failed form is no longer among the application's
    // components.
    EXPECT_EQ(Application()->ComponentCount(), owned);
    CreatedForm::fail = false;
}

TEST(Ownership, ApplicationIsOneObjectWithTheCompanyTag)
{
    Application()->SetTag(12);
    EXPECT_EQ(Application(), Application());
    EXPECT_EQ(Application()->Tag(), 12);
    // The application object is shared by the whole test program, so the tag is put back to zero.
    Application()->SetTag(0);
}

TEST(Ownership, HandleIsTheNativeWindowIdCreatedOnDemand)
{
    TForm form;
    // Qt sets this attribute once the native window exists, so building the form alone must not
    // create one.
    ASSERT_FALSE(form.Widget()->testAttribute(Qt::WA_WState_Created));
    const int32_t handle = form.Handle();
    EXPECT_TRUE(form.Widget()->testAttribute(Qt::WA_WState_Created));
    EXPECT_EQ(handle, static_cast<int32_t>(form.Widget()->winId()));
    // Going through uint32_t avoids sign extension: a handle of -1 would otherwise widen to
    // 0xFFFFFFFFFFFFFFFF instead of 0xFFFFFFFF on a 64-bit system.
    EXPECT_EQ(QWidget::find(static_cast<WId>(static_cast<uint32_t>(handle))), form.Widget());
}

} // namespace
