/*
 * Exercises modal forms and message boxes without a user. A test queues scripts for forms and
 * answers for boxes, then calls ShowModal or a dialog function, which takes its input from those
 * queues. Afterwards Shown lists what appeared and Problems lists what the seam had to complain
 * about or put right. Queueing has to come first, because ShowModal returns only after the form
 * has closed. Scripts are handed out in the order the modal loops start, which matters when forms
 * are nested.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Interaction.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A dialog like the lookup's: an edit, a default OK button and a cancel button.
struct DialogFixture : ::testing::Test {
    // Comes first so that it is in place before the form is built and outlives it.
    TScriptedInteraction scripted;
    TForm form;
    TEdit* edit = new TEdit(&form);
    TButton* ok = new TButton(&form);
    TButton* cancel = new TButton(&form);
    QStringList log;

    DialogFixture()
    {
        form.SetName("Dlg");
        form.SetCaption(" Lista de Valores");
        form.SetBorderStyle(bsDialog);
        form.SetPosition(poScreenCenter);
        form.SetClientWidth(300);
        form.SetClientHeight(120);
        // Scripts find controls by these names, so a renamed control needs its scripts changed as
        // well.
        edit->SetName("edtValor");
        edit->SetParent(&form);
        edit->SetBounds(8, 8, 120, 21);
        ok->SetName("BtnOk");
        ok->SetParent(&form);
        ok->SetBounds(8, 40, 80, 25);
        // Default and Cancel tie the buttons to Enter and Escape, while the modal result is what
        // closes the form. They are separate settings, and some tests change just one of them.
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        cancel->SetName("BtnCancel");
        cancel->SetParent(&form);
        cancel->SetBounds(100, 40, 80, 25);
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);
        // Logs the result as it stands during the click, so "ok:1" proves that mrOk was set before
        // the handler ran.
        ok->OnClick = [this](TComponent*) { log << QStringLiteral("ok:%1").arg(form.ModalResult()); };
        cancel->OnClick = [this](TComponent*) { log << QStringLiteral("cancel"); };
    }
};

TEST_F(DialogFixture, ButtonClicksGiveTheirModalResults)
{
    Interaction().QueueModal(TInteraction::ClickButton("BtnOk"));
    EXPECT_EQ(form.ShowModal(), mrOk);
    Interaction().QueueModal(TInteraction::ClickButton("BtnCancel"));
    EXPECT_EQ(form.ShowModal(), mrCancel);
    // The modal result is set before the handler runs.
    EXPECT_EQ(log, (QStringList{"ok:1", "cancel"}));
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join("; ").toStdString();
    // Each ShowModal call adds one entry, even for the same form.
    ASSERT_EQ(Interaction().Shown().size(), 2);
    EXPECT_EQ(Interaction().Shown()[0].Kind, TShownKind::Form);
    EXPECT_EQ(Interaction().Shown()[0].Caption, " Lista de Valores");
    EXPECT_EQ(Interaction().Shown()[0].Result, mrOk);
    EXPECT_EQ(Interaction().Shown()[1].Result, mrCancel);
    // Closing hides the form but does not free it, which is why it can be shown again.
    EXPECT_FALSE(form.Widget()->isVisible());
}

TEST_F(DialogFixture, EscapePressesCancelAndEnterPressesTheDefaultButton)
{
    Interaction().QueueModal(TInteraction::Steps({TInteraction::TypeText("edtValor", "12"),
                                                  TInteraction::PressKey(Qt::Key_Escape)}));
    EXPECT_EQ(form.ShowModal(), mrCancel);
    Interaction().QueueModal(TInteraction::Steps({TInteraction::TypeText("edtValor", "3"),
                                                  TInteraction::PressKey(Qt::Key_Return)}));
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(log, (QStringList{"cancel", "ok:1"}));
    // The edit keeps its text between runs: "12" stays after Escape, and "3" is appended in the
    // second run.
    EXPECT_EQ(edit->Text(), "123");
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join("; ").toStdString();
}

TEST_F(DialogFixture, EscapeWithoutCancelButtonLeavesTheFormOpen)
{
    // The button keeps its mrCancel result but no longer reacts to Escape. The mrCancel returned
    // below therefore comes from the seam closing the form, as the empty click log confirms.
    cancel->SetCancel(false);
    Interaction().QueueModal(TInteraction::PressKey(Qt::Key_Escape));
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(log.isEmpty());
    ASSERT_EQ(Interaction().Problems().size(), 1); // the seam had to close it
}

TEST_F(DialogFixture, DisabledButtonCannotBeClicked)
{
    ok->SetEnabled(false);
    // The click on the disabled button is reported as a problem and runs no handler, so the form
    // ends cancelled.
    Interaction().QueueModal(TInteraction::ClickButton("BtnOk"));
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(Interaction().Problems().isEmpty());
}

TEST_F(DialogFixture, HandlerSettingNoResultKeepsTheFormOpenForTheNextStep)
{
    // The click has already set mrOk, and the handler takes it back, so the modal loop goes on to
    // the next step. This handler replaces the logging one, which leaves "cancel" as the only
    // entry.
    ok->OnClick = [this](TComponent*) { form.SetModalResult(mrNone); };
    Interaction().QueueModal(TInteraction::Steps({TInteraction::ClickButton("BtnOk"),
                                                  TInteraction::ClickButton("BtnCancel")}));
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(log, QStringList{"cancel"});
    EXPECT_TRUE(Interaction().Problems().isEmpty());
}

TEST_F(DialogFixture, MessagesInsideTheModalRunAreRecordedInOrder)
{
    // The first queued answer goes to ShowMessage and the second, mrNo, to MessageDlg, which makes
    // the handler throw. The error box that follows has no answer queued.
    ok->OnClick = [](TComponent*) {
        ShowMessage("[Error en TITULOS][Falta definicion de titulos]");
        if (MessageDlg("¿Seguro?", mtConfirmation, {mbYes, mbNo}, 0) == mrNo)
            throw EDatabaseError("Valor no válido");
    };
    Interaction().QueueAnswer(mrOk);
    Interaction().QueueAnswer(mrNo);
    Interaction().QueueModal(TInteraction::ClickButton("BtnOk"));
    // The error in the handler is shown, and the form still closes as accepted.
    EXPECT_EQ(form.ShowModal(), mrOk);
    const QList<TShownDialog> shown = Interaction().Shown();
    ASSERT_EQ(shown.size(), 4);
    // The form is listed first although it closes last, because entries are added when something
    // opens. The message, the question and the error follow.
    EXPECT_EQ(shown[0].Kind, TShownKind::Form);
    EXPECT_EQ(shown[1].Text, "[Error en TITULOS][Falta definicion de titulos]");
    EXPECT_EQ(shown[1].Caption, Application()->Title());
    EXPECT_EQ(shown[2].DlgType, mtConfirmation);
    EXPECT_EQ(shown[2].Result, mrNo);
    EXPECT_EQ(shown[3].DlgType, mtError);
    EXPECT_EQ(shown[3].Text, "Valor no válido");
}

TEST(MessageSeam, UnansweredBoxIsAnsweredOkAndAbortShowsNothing)
{
    TScriptedInteraction scripted;
    // With nothing queued the box answers mrOk. The same call after QueueAnswer gives mrCancel, so
    // the queue takes precedence.
    EXPECT_EQ(MessageDlg("¿Borrar el registro?", mtConfirmation, {mbOK, mbCancel}, 0), mrOk);
    Interaction().QueueAnswer(mrCancel);
    EXPECT_EQ(MessageDlg("¿Borrar el registro?", mtConfirmation, {mbOK, mbCancel}, 0), mrCancel);
    // RunHandler returns false when the handler ends with an exception. Abort is the silent kind:
    // the count below stays at the two boxes from above.
    EXPECT_FALSE(RunHandler([] { Abort(); }));
    EXPECT_TRUE(RunHandler([] {}));
    ASSERT_EQ(Interaction().Shown().size(), 2);
    EXPECT_EQ(Interaction().Shown()[1].Result, mrCancel);
}

TEST(MessageSeam, PrinterSetupAnswersFromTheQueue)
{
    TScriptedInteraction scripted;
    TPrinterSetupDialog dialog;
    // One answer serves one Execute. The first call is cancelled by it, and the second finds the
    // queue empty and is accepted.
    Interaction().QueueAnswer(mrCancel);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_TRUE(dialog.Execute());
    ASSERT_EQ(Interaction().Shown().size(), 2);
    EXPECT_EQ(Interaction().Shown()[0].Kind, TShownKind::PrinterSetup);
}

TEST(ModalSeam, FormWithoutScriptIsCancelledAndNested)
{
    TScriptedInteraction scripted;
    TForm outer;
    outer.SetName("Outer");
    TForm inner;
    inner.SetName("Inner");
    auto* open = new TButton(&outer);
    open->SetName("BtnOpen");
    open->SetParent(&outer);
    // Starts at a value that is neither expected result, so a handler that never ran is noticed.
    int innerResult = -1;
    open->OnClick = [&](TComponent*) { innerResult = inner.ShowModal(); };
    auto* close = new TButton(&inner);
    close->SetName("BtnClose");
    close->SetParent(&inner);
    close->SetModalResult(mrOk);

    // The outer script comes first because the outer loop starts first. Its click opens the inner
    // form, which takes the second script and runs to its end inside the handler, and only then
    // does the outer Cancel step run.
    Interaction().QueueModal(TInteraction::Steps({TInteraction::ClickButton("BtnOpen"), TInteraction::Cancel()}));
    Interaction().QueueModal(TInteraction::ClickButton("BtnClose"));
    EXPECT_EQ(outer.ShowModal(), mrCancel);
    EXPECT_EQ(innerResult, mrOk);
    EXPECT_TRUE(Interaction().Problems().isEmpty());

    // Both scripts are used up, so this run is cancelled by the seam and recorded as a problem.
    EXPECT_EQ(inner.ShowModal(), mrCancel);
    EXPECT_EQ(Interaction().Problems().size(), 1);
}

// A lookup dialog whose OnShow asks something in a second modal form before
// its own modal loop starts.
struct PromptOnShowFixture : ::testing::Test {
    TScriptedInteraction scripted;
    TForm lookup;
    TForm prompt;
    TButton* choose = new TButton(&lookup);
    TButton* accept = new TButton(&prompt);
    int promptResult = -1;
    QStringList ran;

    PromptOnShowFixture()
    {
        lookup.SetName("Lookup");
        prompt.SetName("Prompt");
        choose->SetName("BtnChoose");
        choose->SetParent(&lookup);
        choose->SetModalResult(mrOk);
        accept->SetName("BtnAccept");
        accept->SetParent(&prompt);
        accept->SetModalResult(mrYes);
        // Runs a complete modal loop for the prompt while the lookup is still being shown, before
        // the lookup's own loop begins.
        lookup.OnShow = [this](TComponent*) { promptResult = prompt.ShowModal(); };
    }

    // Clicks `button`, noting the form the script was given.
    TModalScript Click(const QString& button)
    {
        // The name is captured by value because the script runs after Click has returned.
        // ClickButton yields a script of its own, which is called at once with the given form.
        return [this, button](TForm& form) {
            ran << form.Name();
            TInteraction::ClickButton(button)(form);
        };
    }
};

TEST_F(PromptOnShowFixture, ScriptsFollowTheOrderTheLoopsStart)
{
    // The prompt's script is queued first, although ShowModal is called on the lookup: the
    // prompt's loop is the first to start.
    Interaction().QueueModal(Click("BtnAccept"));
    Interaction().QueueModal(Click("BtnChoose"));
    EXPECT_EQ(lookup.ShowModal(), mrOk);
    EXPECT_EQ(promptResult, mrYes);
    EXPECT_EQ(ran, (QStringList{"Prompt", "Lookup"}));
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join("; ").toStdString();
    EXPECT_EQ(Interaction().PendingModals(), 0);
    ASSERT_EQ(Interaction().Shown().size(), 2);
    // Shown follows the order of opening instead, so the lookup comes before the prompt, the
    // reverse of the order in which the scripts ran.
    EXPECT_EQ(Interaction().Shown()[0].Result, mrOk);
    EXPECT_EQ(Interaction().Shown()[1].Result, mrYes);
    EXPECT_FALSE(lookup.Widget()->isVisible());
}

TEST_F(PromptOnShowFixture, ALongWaitForTheTopIsReportedOnce)
{
    // The prompt keeps the event loop busy far longer than any script needs.
    Interaction().QueueModal([this](TForm& form) {
        ran << form.Name();
        // Each pass lets pending events run while the prompt stays on top, which keeps the lookup
        // waiting.
        for (int pass = 0; pass < 1500; ++pass)
            QCoreApplication::processEvents();
        TInteraction::ClickButton("BtnAccept")(form);
    });
    Interaction().QueueModal(Click("BtnChoose"));
    EXPECT_EQ(lookup.ShowModal(), mrOk);
    EXPECT_EQ(ran, (QStringList{"Prompt", "Lookup"}));
    // Comparing the whole list proves that the long wait produced a single report. It does not
    // cost the lookup its script, since that form still ended with mrOk.
    EXPECT_EQ(Interaction().Problems(), QStringList{"the modal form 'Lookup' did not come to the top"});
}

} // namespace
