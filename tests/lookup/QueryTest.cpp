// Querying from the lookup dialog as its user does: the query-by-example
// button, the prompt typed into, the rows it brings, a query the server
// fails, and the incremental search on a grid without rows.

#include "tests/lookup/LookupFixture.h"

#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "tests/support/QbePromptScript.h"

namespace lookuptest {
namespace {

using zelvartest::AnswerQbePrompt;

QStringList ColumnTexts(const QString& column)
{
    QStringList texts;
    const TField* field = Captura->CdsTmp->FieldByName(column);
    for (int i = 0; i < Captura->CdsTmp->RecordCount(); ++i)
        texts.append(Captura->CdsTmp->RowValue(i, field).toString());
    return texts;
}

struct FilterCase {
    const char* name;
    bool employees;   // the joined employee lookup, else the withdrawal codes
    const char* field;
    const char* operatorKey;
    const char* typed;
    QStringList expected;   // the key column of the rows found
};

class FilterTest : public LookupCaseTest<FilterCase> {};

// Text is compared in capitals on both sides, accented letters included,
// and every column the lookup shows takes a condition, also one that the
// joined tables both have.
TEST_P(FilterTest, PromptFindsTheRowsOfEveryShownColumn)
{
    const FilterCase& c = TheCase();
    if (c.employees)
        UseEmployees();
    else
        UseWithdrawalReasons();
    const QString key = c.employees ? QStringLiteral("cod_empl") : QStringLiteral("COD_RETI");
    QStringList found;
    Interaction().QueueModal(TInteraction::Steps({
        TInteraction::ClickButton(QStringLiteral("ZXDBQbe1")),
        [&](TForm&) { found = ColumnTexts(key); },
        TInteraction::ClickButton(QStringLiteral("BitBtn2")),
    }));
    Interaction().QueueModal(
        AnswerQbePrompt(QString::fromUtf8(c.field), QString::fromUtf8(c.operatorKey), QString::fromUtf8(c.typed)));

    EXPECT_FALSE(AbrirCaptura(button_));

    EXPECT_EQ(found, c.expected);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Typed, FilterTest,
    ::testing::Combine(zelvartest::BothBackends(), ::testing::Values(
        FilterCase{"OtherLetterCase", false, "NOM_RETI", "", "renuncia VOLUNTARIA", {QStringLiteral("R01")}},
        FilterCase{"RowInLowerCaseWithAccent", false, "NOM_RETI", "", "Abono de Cesantías", {QStringLiteral("AB7")}},
        FilterCase{"ContainsAccented", false, "NOM_RETI", "c", "CESANTÍAS", {QStringLiteral("AB7")}},
        FilterCase{"SurnameWithAccents", true, "ape_empl", "", "García López", {QStringLiteral("12")}},
        FilterCase{"ContainsInTheJoinedLookup", true, "ape_empl", "c", "díaz", {QStringLiteral("125")}},
        FilterCase{"ColumnBothTablesHave", true, "cod_empl", "", "12", {QStringLiteral("12")}},
        FilterCase{"ColumnBothTablesHaveCompared", true, "cod_empl", ">", "7",
                   {QStringLiteral("12"), QStringLiteral("125")}})),
    zelvartest::BackendAndCaseName<FilterCase>);

struct FailureCase {
    const char* name;
    bool serverStillAnswers;   // the earlier query reads again after the failure
};

class FailedQueryTest : public LookupCaseTest<FailureCase> {};

// The failure is told once; the dialog then shows the earlier rows and works
// on them, or, when the server answers nothing, has no row to accept: the
// search stays silent and Enter accepts nothing.
TEST_P(FailedQueryTest, FailedQueryLeavesTheDialogUsable)
{
    const FailureCase& c = TheCase();
    UseWithdrawalReasons();
    const QString failure = QStringLiteral("Error en la consulta: la base de datos está bloqueada");
    bool active = true;
    int rows = -1;
    bool acceptEnabled = false;
    Interaction().QueueModal(TInteraction::Steps({
        [&](TForm&) {
            if (c.serverStillAnswers)
                Lookups().FailNextFetch(failure);
            else
                Lookups().FailAllFetches(failure);
        },
        TInteraction::ClickButton(QStringLiteral("ZXDBQbe1")),
        [&](TForm&) {
            active = Captura->CdsTmp->Active();
            rows = Captura->CdsTmp->RecordCount();
            acceptEnabled = Captura->BitBtnAceptar->Enabled();
        },
        TInteraction::TypeText(QStringLiteral("edtBusqueda"), QStringLiteral("ab")),
        TInteraction::PressKey(Qt::Key_Return),
        TInteraction::ClickButton(QStringLiteral("BitBtn2")),   // reached only while the dialog stays open
    }));
    Interaction().QueueModal(AnswerQbePrompt(QStringLiteral("NOM_RETI"), QString(), QStringLiteral("pensión")));

    const bool accepted = AbrirCaptura(button_);

    EXPECT_EQ(Messages(), QStringList{failure});
    EXPECT_EQ(active, c.serverStillAnswers);
    EXPECT_EQ(rows, c.serverStillAnswers ? 4 : 0);
    EXPECT_EQ(acceptEnabled, c.serverStillAnswers);
    EXPECT_EQ(accepted, c.serverStillAnswers);
    // The text search "ab" found the first code beginning with it.
    EXPECT_EQ(codReti_->AsString(), c.serverStillAnswers ? QStringLiteral("AB3") : QString());
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Server, FailedQueryTest,
                         ::testing::Combine(zelvartest::BothBackends(), ::testing::Values(FailureCase{"AnswersTheEarlierQuery", true},
                                           FailureCase{"AnswersNothing", false})),
                         zelvartest::BackendAndCaseName<FailureCase>);

// A button with a Tag opens the prompt first; cancelled, it leaves the grid
// without rows, where a letter typed after a number is undone as on a grid
// with rows: silently.
TEST_P(LookupTest, NumberSearchOnAnEmptyGridUndoesALetterSilently)
{
    UseEmployeesWithoutWhere();
    button_->SetTag(1);
    int rows = -1;
    QString text;
    Interaction().QueueModal(TInteraction::ClickButton(QStringLiteral("BtnCancelar")));
    Interaction().QueueModal(TInteraction::Steps({
        TInteraction::TypeText(QStringLiteral("edtBusqueda"), QStringLiteral("1a")),
        [&](TForm& form) {
            rows = Captura->CdsTmp->RecordCount();
            text = Captura->edtBusqueda->Text();
            form.Close();
        },
    }));

    EXPECT_FALSE(AbrirCaptura(button_));

    EXPECT_EQ(rows, 0);
    EXPECT_EQ(text, QStringLiteral("1"));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
}

} // namespace
} // namespace lookuptest
