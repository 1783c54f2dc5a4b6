/*
 * Checks that the form builder produces components that are owned, named, parented and placed
 * correctly, and that its default and cancel buttons close a modal form as intended. The first
 * test builds a small form and compares it with tables of expected values. The dialog tests queue
 * a script before ShowModal, which blocks until the form closes, and then compare the modal result
 * with the logged clicks.
 */
#include "platform/db/DataSource.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/FormBuilder.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Panel.h"
#include "platform/vcl/SpeedButton.h"

#include <QPixmap>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Gathers the position and size into one rectangle, so a mismatch is reported as a whole.
QRect BoundsOf(const TControl* control)
{
    return QRect(control->Left(), control->Top(), control->Width(), control->Height());
}

TEST(FormBuilder, ComponentsAreOwnedNamedAndPlacedOnTheirParent)
{
    TForm form;
    form.SetClientWidth(400);
    form.SetClientHeight(200);
    const TFormBuilder build(&form);
    // A data source is not a control: it takes a name and the form as owner, but no parent or
    // bounds.
    auto* source = build.Component<TDataSource>(QStringLiteral("dtsFrm"));
    auto* panel = build.Control<TPanel>(QStringLiteral("PnlDatos"), &form, {10, 20, 300, 120});
    TLabel* label = build.Label(QStringLiteral("Label1"), panel, {4, 8, 60, 13}, QStringLiteral("Contrato"));
    TDBEdit* edit = build.FieldEdit(QStringLiteral("DBEdit1"), panel, {70, 4, 90, 21}, source, QStringLiteral("NRO_CONT"));
    QPixmap glyph(16, 16);
    // A pixmap created with a size has undefined contents until it is filled.
    glyph.fill(Qt::red);
    auto* button = build.GlyphButton<TSpeedButton>(QStringLiteral("SpbBuscar"), panel, {166, 3, 23, 23}, glyph);

    // The rows stand in creation order because row i is compared with Components(i). A component
    // added above needs a row here and a higher count below.
    const struct {
        TComponent* component;
        const char* name;
    } owned[] = {{source, "dtsFrm"}, {panel, "PnlDatos"}, {label, "Label1"}, {edit, "DBEdit1"}, {button, "SpbBuscar"}};
    // Stops the test on a wrong count, before the loop uses the indexes.
    ASSERT_EQ(form.ComponentCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(owned[i].name);
        EXPECT_EQ(form.Components(i), owned[i].component) << "creation order";
        EXPECT_EQ(owned[i].component->Owner(), &form);
        EXPECT_EQ(form.FindComponent(QString::fromLatin1(owned[i].name)), owned[i].component);
    }

    const struct {
        TControl* control;
        TControl* parent;
        QRect bounds;
    } placed[] = {{panel, &form, {10, 20, 300, 120}},
                  {edit, panel, {70, 4, 90, 21}},
                  {button, panel, {166, 3, 23, 23}}};
    for (const auto& expected : placed) {
        SCOPED_TRACE(expected.control->Name().toStdString());
        EXPECT_EQ(expected.control->Parent(), expected.parent);
        EXPECT_EQ(BoundsOf(expected.control), expected.bounds);
        // The Qt parent is the parent's client widget, which need not be the widget returned by
        // its Widget method.
        EXPECT_EQ(expected.control->Widget()->parentWidget(), expected.parent->ClientWidget());
    }
    EXPECT_EQ(label->Parent(), panel);
    EXPECT_EQ(label->Caption(), QStringLiteral("Contrato"));
    // The label is not in the table above: its left edge is checked, while its top and size are
    // left open.
    EXPECT_EQ(label->Left(), 4);
    EXPECT_EQ(edit->DataSource(), source);
    EXPECT_EQ(edit->DataField(), QStringLiteral("NRO_CONT"));
    EXPECT_TRUE(button->Flat());
    EXPECT_FALSE(button->Glyph().isNull());
}

// A dialog with an edit and the builder's button pair, as the date, notes
// and lookup dialogs have.
struct BuiltDialog : ::testing::Test {
    TScriptedInteraction scripted;
    TForm form;
    // Must follow form, whose address it takes, and precede edit and cancel, whose initializers
    // call it.
    TFormBuilder build{&form};
    TEdit* edit = build.Control<TEdit>(QStringLiteral("edtValor"), &form, {8, 8, 120, 21});
    // Stays null until MakeOk runs, because the tests need different modal results for this
    // button.
    TBitBtn* ok = nullptr;
    TBitBtn* cancel = build.CancelButton(QStringLiteral("BtnCancelar"), &form, {100, 40, 80, 25}, QStringLiteral("Cancelar"));
    QStringList clicks;

    // Call this before showing the form. The handler logs the form's modal result at the moment of
    // the click, which tells whether the result was set before the handler ran: mrOk appears as
    // "ok:1" and mrNone as "ok:0".
    void MakeOk(TModalResult result)
    {
        ok = build.DefaultButton(QStringLiteral("BtnAceptar"), &form, {8, 40, 80, 25}, QStringLiteral("Aceptar"), result);
        ok->OnClick = [this](TComponent*) { clicks << QStringLiteral("ok:%1").arg(form.ModalResult()); };
        cancel->OnClick = [this](TComponent*) { clicks << QStringLiteral("cancel"); };
    }
};

TEST_F(BuiltDialog, EnterAndEscapePressTheButtonsThatCloseTheDialog)
{
    MakeOk(mrOk);
    EXPECT_TRUE(ok->Default());
    EXPECT_FALSE(ok->Cancel());
    EXPECT_TRUE(cancel->Cancel());
    EXPECT_FALSE(cancel->Default());
    const struct {
        int key;
        TModalResult result;
        const char* click;
    } cases[] = {{Qt::Key_Return, mrOk, "ok:1"}, {Qt::Key_Escape, mrCancel, "cancel"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.click);
        // The same form is shown twice, so the log is emptied to hold the clicks of one run.
        clicks.clear();
        // Text goes into the edit first, so the key has to find its button without a click on it.
        Interaction().QueueModal(TInteraction::Steps({TInteraction::TypeText(QStringLiteral("edtValor"), QStringLiteral("7")),
                                                      TInteraction::PressKey(c.key)}));
        EXPECT_EQ(form.ShowModal(), c.result);
        EXPECT_EQ(clicks, QStringList{QString::fromLatin1(c.click)});
    }
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join("; ").toStdString();
}

TEST_F(BuiltDialog, DefaultButtonWithoutResultLeavesClosingToItsHandler)
{
    MakeOk(mrNone);
    // Enter runs the handler, which logs "ok:0", but with mrNone the form stays open. The second
    // step is therefore needed to close it, and mrCancel comes from that button.
    Interaction().QueueModal(TInteraction::Steps({TInteraction::PressKey(Qt::Key_Return),
                                                  TInteraction::ClickButton(QStringLiteral("BtnCancelar"))}));
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(clicks, (QStringList{QStringLiteral("ok:0"), QStringLiteral("cancel")}));
    // An empty list means the script ran through without a complaint from the seam. The joined
    // texts are printed if the check fails.
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join("; ").toStdString();
}

} // namespace
