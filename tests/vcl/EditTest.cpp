/*
 * Feeds the edit, memo, combo box, label and menu controls either through setters or through Qt
 * events and menu triggers, then checks which handlers ran, in what order and what they saw.
 * Events go straight to a control's widget with sendEvent, which returns after delivery, so
 * expectations can follow the input without an event loop. Handlers append to a log or raise a
 * counter, which shows both order and missing or extra calls. Controls belong to the form passed
 * to their constructor, which frees them.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/Menus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Sends one key press per UTF-16 unit. The key code is Key_unknown, so the character travels in
// the event's text alone, and no release follows.
void Type(TControl& control, const QString& text)
{
    for (QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(control.Widget(), &press);
    }
}

struct EditFixture : ::testing::Test {
    // Declared before the form, so it exists while the form is built and is destroyed after it.
    TScriptedInteraction scripted;
    TForm form;
    TEdit* edit = new TEdit(&form);
    QStringList log;
    EditFixture() { edit->SetParent(&form); }
};

TEST_F(EditFixture, ChangeRunsBeforeSetTextReturnsAndOnlyOnChange)
{
    edit->OnChange = [this](TComponent* sender) { log << static_cast<TEdit*>(sender)->Text(); };
    edit->SetText("abc");
    // The entry is already there when SetText returns, so the handler ran inside the call. The
    // repeated "abc" below changes nothing and adds no entry.
    EXPECT_EQ(log, QStringList{"abc"});
    edit->SetText("abc");
    EXPECT_EQ(log, QStringList{"abc"});
    // A handler that sets the text again runs nested, before the outer one ends.
    edit->OnChange = [this](TComponent*) {
        log << edit->Text();
        // Only "bad" sets the text again, so the nesting stops at the second level.
        if (edit->Text() == "bad")
            edit->SetText("good");
        log << "end:" + edit->Text();
    };
    // The outer run logs "bad", the nested one logs "good" and "end:good", and then the outer one
    // resumes with the text already replaced and logs "end:good" again.
    edit->SetText("bad");
    EXPECT_EQ(log, (QStringList{"abc", "bad", "good", "end:good", "end:good"}));
}

TEST_F(EditFixture, KeyPressSeesTheTextBeforeTheKeyAndMayReplaceOrDropIt)
{
    QStringList before;
    edit->OnKeyPress = [&](TEdit* sender, QChar& key) {
        before << sender->Text();
        // A null character drops the key. Typing "bxa" inserts b, drops x and inserts A, so
        // OnChange runs twice while OnKeyPress runs three times.
        if (key == u'x')
            key = QChar();
        else if (key == u'a')
            key = u'A';
    };
    edit->OnChange = [this](TComponent*) { log << edit->Text(); };
    Type(*edit, "bxa");
    EXPECT_EQ(edit->Text(), "bA");
    EXPECT_EQ(before, (QStringList{"", "b", "b"}));
    EXPECT_EQ(log, (QStringList{"b", "bA"}));
}

TEST_F(EditFixture, FailingKeyHandlerDropsTheKeyAndShowsTheError)
{
    // The exception must not pass through Qt's event delivery. It ends up as a recorded message
    // instead, and the key is not inserted.
    edit->OnKeyPress = [](TEdit*, QChar&) { throw EConvertError("no"); };
    Type(*edit, "1");
    EXPECT_EQ(edit->Text(), "");
    ASSERT_EQ(Interaction().Shown().size(), 1);
    EXPECT_EQ(Interaction().Shown()[0].Text, "no");
}

TEST_F(EditFixture, MaxLengthZeroMeansNoLimit)
{
    edit->SetMaxLength(3);
    Type(*edit, "12345");
    EXPECT_EQ(edit->Text(), "123");
    // Lifting the limit keeps the "123" that fitted, and "45" is then appended to it.
    edit->SetMaxLength(0);
    Type(*edit, "45");
    EXPECT_EQ(edit->Text(), "12345");
}

TEST(Memo, LinesAndTextFollowEachOther)
{
    TForm form;
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    int changes = 0;
    memo->OnChange = [&](TComponent*) { ++changes; };
    memo->Lines().Add("uno");
    memo->Lines().Add("dos");
    EXPECT_EQ(memo->Text(), "uno\ndos");
    memo->SetText("a\nb\nc");
    EXPECT_EQ(memo->Lines().Count(), 3);
    EXPECT_EQ(memo->Lines()[2], "c");
    // Two Add calls and one SetText make three changes. Replacing the whole text counts once,
    // although it brings three lines.
    EXPECT_EQ(changes, 3);
}

TEST(ComboBox, UserPickRunsClickThenChangeAndProgramSetsRunNothing)
{
    TForm form;
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetStyle(csDropDownList);
    QStringList log;
    combo->OnClick = [&](TComponent*) { log << QStringLiteral("click:%1").arg(combo->ItemIndex()); };
    combo->OnChange = [&](TComponent*) { log << QStringLiteral("change:%1").arg(combo->ItemIndex()); };
    combo->Items().Add("Nro. Contrato");
    combo->Items().Add("Identificación");
    combo->SetItemIndex(0);
    combo->SetDropDownCount(15);
    // Adding items, selecting index 0 and setting the drop-down count are program actions and run
    // neither handler. PickItem stands for the user's choice, and both handlers already see the
    // new index 1.
    EXPECT_TRUE(log.isEmpty());
    combo->PickItem(1);
    EXPECT_EQ(log, (QStringList{"click:1", "change:1"}));
    EXPECT_EQ(combo->Text(), "Identificación");
    EXPECT_EQ(combo->DropDownCount(), 15);
    combo->Items().Clear();
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST(Label, MousePressRunsMouseDownWithButtonAndPosition)
{
    TForm form;
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetCaption("Contrato");
    auto* edit = new TEdit(&form);
    label->SetFocusControl(edit);
    // Starts as the wrong button, so a handler that never ran fails the check.
    TMouseButton seenButton = mbRight;
    QPoint at;
    label->OnMouseDown = [&](TComponent*, TMouseButton button, TShiftState, int x, int y) {
        seenButton = button;
        at = {x, y};
    };
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(label->Widget(), &press);
    EXPECT_EQ(seenButton, mbLeft);
    EXPECT_EQ(at, QPoint(3, 4));
    delete edit; // the label forgets its focus control
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST(Menu, ItemsClickAndFreeInAnyOrder)
{
    auto* form = new TForm();
    auto* menu = new TMainMenu(form);
    auto* fileMenu = new TMenuItem(form);
    fileMenu->SetCaption("&Archivo");
    auto* printItem = new TMenuItem(form);
    printItem->SetName("Imprimir1");
    printItem->SetCaption("&Imprimir");
    menu->Items()->Add(fileMenu);
    fileMenu->Add(printItem);
    int clicks = 0;
    printItem->OnClick = [&](TComponent*) { ++clicks; };
    // Triggering the Qt action and calling Click reach the same handler, hence two clicks.
    printItem->Action()->trigger();
    printItem->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(form->Menu(), menu);
    EXPECT_EQ(fileMenu->Count(), 1);
    // The form owns printItem, so freeing the menu item above it only clears its parent. Deleting
    // the form then frees what is left.
    delete fileMenu;
    EXPECT_EQ(printItem->Parent(), nullptr);
    delete form;
}

} // namespace
