// Finding rows in the lookup dialog: the incremental search on text and
// number columns, the restore of a text that does not convert, the value
// search, the column change and Enter from the search edit.

#include "tests/lookup/LookupFixture.h"

#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/SpeedButton.h"

namespace lookuptest {
namespace {

// The dialog runs inside the lambda, so results are copied to locals there and checked once Run
// has returned; an ASSERT inside would leave only the lambda. The expected row comes from scanning
// NOM_RETI with a case-insensitive prefix test, independent of the dialog's own search. ASSERT_GT
// makes sure that such a row exists before the two numbers are compared.
TEST_P(LookupTest, TextSearchFindsTheFirstRowBeginningWithTheTextInAnyCase)
{
    UseWithdrawalReasons();
    int expected = 0;
    int found = 0;
    Run([&](TForm& form) {
        // Item 1 has to be the NOM_RETI column, because the expected row is computed from that
        // field.
        Captura->CmbCampos->PickItem(1);
        expected = FirstRow(QStringLiteral("NOM_RETI"), [](const QVariant& v) {
            return v.toString().startsWith(QStringLiteral("ab"), Qt::CaseInsensitive);
        });
        // TypeText only builds a step; the trailing call with the form runs it at once, so RecNo
        // on the next line already reflects the search.
        TInteraction::TypeText(QStringLiteral("edtBusqueda"), QStringLiteral("aB"))(form);
        found = Captura->CdsTmp->RecNo();
        form.Close();
    });
    ASSERT_GT(expected, 0);
    EXPECT_EQ(found, expected);
}

// Typing 12 moves to the employee whose code is 12. The letter typed afterwards leaves a text that
// is no number, so the edit goes back to 12, the search for 12 runs again, the value edit is
// emptied and gStBusqueda holds 12. No message may appear along the way.
TEST_P(LookupTest, NumberSearchRestoresTheTextThatConverted)
{
    UseEmployeesWithoutWhere();
    int rowOf12 = 0;
    int afterTyping = 0;
    int afterLetter = 0;
    QString textAfterLetter;
    // A starting text other than the expected empty one, so the check passes only if the dialog
    // really emptied the edit.
    QString valueAfterLetter = QStringLiteral("unchanged");
    QString remembered;
    Run([&](TForm& form) {
        rowOf12 = FirstRow(QStringLiteral("COD_EMPL"), [](const QVariant& v) { return v.toDouble() == 12.0; });
        TInteraction::TypeText(QStringLiteral("edtBusqueda"), QStringLiteral("12"))(form);
        afterTyping = Captura->CdsTmp->RecNo();
        // Away from the row, so the nested search for the restored text shows.
        Captura->CdsTmp->First();
        // If the row of code 12 is itself the first one, First has not moved away from it, so the
        // last row is used instead.
        if (Captura->CdsTmp->RecNo() == rowOf12)
            Captura->CdsTmp->Last();
        Captura->edtValor->SetText(QStringLiteral("99"));
        TInteraction::TypeText(QStringLiteral("edtBusqueda"), QStringLiteral("a"))(form);
        textAfterLetter = Captura->edtBusqueda->Text();
        valueAfterLetter = Captura->edtValor->Text();
        afterLetter = Captura->CdsTmp->RecNo();
        remembered = gStBusqueda;
        form.Close();
    });
    ASSERT_GT(rowOf12, 0);
    EXPECT_EQ(afterTyping, rowOf12);
    EXPECT_EQ(textAfterLetter, QStringLiteral("12"));
    EXPECT_TRUE(valueAfterLetter.isEmpty());
    EXPECT_EQ(afterLetter, rowOf12);
    EXPECT_EQ(remembered, QStringLiteral("12"));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
}

// Starting on the last row tells a search that keeps the row apart from one that falls back to the
// first row.
TEST_P(LookupTest, NumberSearchWithoutMatchKeepsTheRow)
{
    UseEmployeesWithoutWhere();
    int before = 0;
    int after = 0;
    Run([&](TForm& form) {
        Captura->CdsTmp->Last();
        before = Captura->CdsTmp->RecNo();
        // 1 and 12 would match only by prefix, which numbers do not do.
        Captura->edtBusqueda->SetText(QStringLiteral("1"));
        after = Captura->CdsTmp->RecNo();
        form.Close();
    });
    EXPECT_EQ(after, before);
}

// Three clicks on the same button: 125 finds its row; 12x does not convert, so the search edit
// shows 125 again, the value edit is emptied and the row stays; the last click searches with an
// empty value, which empties the search edit and still keeps the row.
TEST_P(LookupTest, ValueSearchTakesTheWholeValueAndRestoresOnFailure)
{
    UseEmployeesWithoutWhere();
    int rowOf125 = 0;
    int afterValue = 0;
    QString searchAfterBad;
    QString valueAfterBad = QStringLiteral("unchanged");
    int afterBad = 0;
    QString searchAfterEmpty = QStringLiteral("unchanged");
    int afterEmpty = 0;
    Run([&](TForm& form) {
        rowOf125 = FirstRow(QStringLiteral("COD_EMPL"), [](const QVariant& v) { return v.toDouble() == 125.0; });
        Captura->edtValor->SetText(QStringLiteral("125"));
        TInteraction::ClickButton(QStringLiteral("SpeedButton1"))(form);
        afterValue = Captura->CdsTmp->RecNo();

        Captura->edtValor->SetText(QStringLiteral("12x"));
        TInteraction::ClickButton(QStringLiteral("SpeedButton1"))(form);
        searchAfterBad = Captura->edtBusqueda->Text();
        valueAfterBad = Captura->edtValor->Text();
        afterBad = Captura->CdsTmp->RecNo();

        // The value edit is not set here: the failed search before it has left it empty, and that
        // is the input of this step.
        TInteraction::ClickButton(QStringLiteral("SpeedButton1"))(form);
        searchAfterEmpty = Captura->edtBusqueda->Text();
        afterEmpty = Captura->CdsTmp->RecNo();
        form.Close();
    });
    ASSERT_GT(rowOf125, 0);
    EXPECT_EQ(afterValue, rowOf125);
    EXPECT_EQ(searchAfterBad, QStringLiteral("125"));
    EXPECT_TRUE(valueAfterBad.isEmpty());
    EXPECT_EQ(afterBad, rowOf125);
    EXPECT_TRUE(searchAfterEmpty.isEmpty());
    EXPECT_EQ(afterEmpty, rowOf125);
}

// The remembered text is preset so that a write to it by the text search or by the column change
// would show at the end.
TEST_P(LookupTest, PickingAnotherColumnEmptiesBothEditsAndKeepsTheRow)
{
    UseWithdrawalReasons();
    gStBusqueda = QStringLiteral("recordado");
    int before = 0;
    int after = 0;
    QString search = QStringLiteral("unchanged");
    QString value = QStringLiteral("unchanged");
    Run([&](TForm& form) {
        Captura->edtValor->SetText(QStringLiteral("x"));
        Captura->edtBusqueda->SetText(QStringLiteral("P1"));
        // Read after the search for P1, so the test also notices if emptying the edits starts a
        // new search that moves the row.
        before = Captura->CdsTmp->RecNo();
        Captura->CmbCampos->PickItem(1);
        after = Captura->CdsTmp->RecNo();
        search = Captura->edtBusqueda->Text();
        value = Captura->edtValor->Text();
        form.Close();
    });
    EXPECT_EQ(after, before);
    EXPECT_TRUE(search.isEmpty());
    EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(gStBusqueda, QStringLiteral("recordado"));
}

// The typed ab7 matches the code AB7 regardless of case, and Return closes the dialog with mrOk.
// The button's values and the field must carry the code as the row stores it, AB7, and not as it
// was typed.
TEST_P(LookupTest, EnterInTheSearchEditAcceptsTheFoundRow)
{
    UseWithdrawalReasons();
    const bool accepted = Run(TInteraction::Steps({TInteraction::TypeText(QStringLiteral("edtBusqueda"), QStringLiteral("ab7")),
                                                   TInteraction::PressKey(Qt::Key_Return)}));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Interaction().Shown().first().Result, mrOk);
    EXPECT_EQ(button_->Valores().ToQStringList(),
              (QStringList{QStringLiteral("AB7"), QStringLiteral("abono de cesantías")}));
    EXPECT_EQ(codReti_->AsString(), QStringLiteral("AB7"));
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
}

} // namespace
} // namespace lookuptest
