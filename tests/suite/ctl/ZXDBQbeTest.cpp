/*
 * Drives TZXDBQbe against a served dataset whose provider records its requests, so the tests
 * compare the SQL text that reached the server. Inicializar takes the dataset's text as the base
 * query; Zquery then appends a condition to that base as it stands, while the prompt wraps the
 * base as a derived table before adding its own. The condition of the last successful run is kept
 * for Requery. In the prompt tests the answers are queued before Click, because the modal form
 * runs inside that call.
 */
#include "platform/suite/ctl/ZXDBQbe.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Interaction.h"
#include "tests/suite/ctl/CtlFixtures.h"

#include <gtest/gtest.h>

namespace {

const QString kBase = QStringLiteral("SELECT * FROM BI_EMPLE");

// What the prompt's filter runs: the base query as a derived table.
QString Filtered(const QString& base, const QString& condition)
{
    // With the base SELECT * FROM T and the condition " WHERE A = 1 " this gives SELECT * FROM (
    // and the base on a line of its own, then ) QBE WHERE A = 1. The condition brings its own
    // leading space, as nothing is put between it and QBE.
    return QStringLiteral("SELECT * FROM (\r\n") + base + QStringLiteral("\r\n) QBE") + condition;
}

// Binds the component to the served dataset but does not initialise it, so that each test can
// choose whether Inicializar also opens the dataset. kBase has to match the command text the
// served dataset starts with.
class ZXDBQbeTest : public ::testing::Test {
protected:
    ZXDBQbeTest()
    {
        qbe.SetName(QStringLiteral("DBQbe1"));
        qbe.SetDataset(&served.dataSet);
    }

    QString LastSent() const { return served.provider->LastRequest().commandText; }
    // Counts the requests since the fixture was made, failed or repeated runs included if they
    // reached the provider; tests compare it to prove that a run did or did not read.
    int Fetches() const { return static_cast<int>(served.provider->requests.size()); }

    ctltest::ServedEmployees served;
    TZXDBQbe qbe;
};

TEST_F(ZXDBQbeTest, ZqueryReplacesTheConditionAndSetsTheCommandText)
{
    // With false the base query is taken but nothing is read, which is why the count at the end is
    // three, one for each Zquery.
    qbe.Inicializar(false);
    EXPECT_FALSE(served.dataSet.Active());

    qbe.Zquery(QStringLiteral(" WHERE COD_EMPL = 7"));
    EXPECT_TRUE(served.dataSet.Active());
    EXPECT_EQ(LastSent(), kBase + QStringLiteral(" WHERE COD_EMPL = 7"));

    qbe.Zquery(QStringLiteral(" WHERE COD_EMPL = 9"));
    EXPECT_EQ(LastSent(), kBase + QStringLiteral(" WHERE COD_EMPL = 9"));
    // What a later print of the dataset reads: the filtered text, also as SQL lines.
    EXPECT_EQ(served.dataSet.CommandText(), kBase + QStringLiteral(" WHERE COD_EMPL = 9"));
    EXPECT_EQ(served.dataSet.SQL().Text(), kBase + QStringLiteral(" WHERE COD_EMPL = 9\r\n"));

    // An empty condition gives back the bare base query, so this is also the way to remove an
    // earlier condition.
    qbe.Zquery(QString());
    EXPECT_EQ(LastSent(), kBase);
    EXPECT_EQ(served.dataSet.CommandText(), kBase);
    EXPECT_EQ(Fetches(), 3);
}

TEST_F(ZXDBQbeTest, InicializarKeepsTheBaseOfItsOwnFilteredTextButTakesANewQuery)
{
    qbe.Inicializar(true);
    EXPECT_EQ(LastSent(), kBase);
    qbe.Zquery(QStringLiteral(" WHERE COD_EMPL = 7"));

    // Re-initialising over its own product does not make the condition part of the base.
    qbe.Inicializar(false);
    EXPECT_EQ(qbe.BaseQuery(), kBase);
    qbe.Zquery(QStringLiteral(" WHERE COD_EMPL = 9"));
    EXPECT_EQ(LastSent(), kBase + QStringLiteral(" WHERE COD_EMPL = 9"));

    // A query set by someone else becomes the new base.
    served.dataSet.SetCommandText(QStringLiteral("SELECT * FROM BI_EMPLE\r\nWHERE COD_EMPR = 12\r\n"));
    qbe.Inicializar(false);
    qbe.Zquery(QStringLiteral(" AND COD_EMPL = 9"));
    // The condition is joined straight after the base's closing line break, with no trimming, so
    // its leading space shows up at the start of the last line.
    EXPECT_EQ(LastSent(), QStringLiteral("SELECT * FROM BI_EMPLE\r\nWHERE COD_EMPR = 12\r\n AND COD_EMPL = 9"));
}

TEST_F(ZXDBQbeTest, RefrescarOffSkipsAReadThatWouldNotChange)
{
    qbe.Inicializar(true);
    qbe.Zquery(QString());
    // One read comes from Inicializar(true) and one from Zquery, although the text is the same: by
    // default an unchanged query is read again.
    EXPECT_EQ(Fetches(), 2);

    // With Refrescar off the text decides: the empty condition repeats what is already open and
    // stays at 2 reads, while a new condition changes the text and makes it 3.
    qbe.SetRefrescar(false);
    qbe.Zquery(QString());
    EXPECT_EQ(Fetches(), 2);
    qbe.Zquery(QStringLiteral(" WHERE COD_EMPL = 7"));
    EXPECT_EQ(Fetches(), 3);
}

// A run whose open fails leaves the dataset as it stood: re-opened with the
// earlier text when the server still answers it, closed with that text when
// it does not; the run's own error reaches the caller, and the earlier
// condition is the one a later Requery repeats.
TEST_F(ZXDBQbeTest, FailedOpenPutsTheDatasetBack)
{
    const QString earlier = QStringLiteral(" WHERE COD_EMPL = 7");
    for (const bool serverStillAnswers : {true, false}) {
        SCOPED_TRACE(serverStillAnswers ? "server answers the earlier text" : "server answers nothing");
        // The earlier condition has to run successfully in both passes, since it is the state that
        // the failed run must restore.
        served.provider->responder = nullptr;
        qbe.Inicializar(false);
        qbe.Zquery(earlier);
        if (serverStillAnswers) {
            // Just one fetch fails here, so the run under test breaks but re-opening with the
            // earlier text is answered.
            served.provider->FailNextFetch(QStringLiteral("falla del servidor"));
        } else {
            // This responder throws on every request, so the attempt to restore the earlier data
            // fails as well and the dataset has to stay closed.
            served.provider->responder = [](const zdb::ProviderRequest&) -> zdb::RowSet {
                throw EDatabaseError(QStringLiteral("falla del servidor"));
            };
        }
        try {
            qbe.ApplyFilter(QStringLiteral(" WHERE COD_EMPL = 9 "));
            // ADD_FAILURE records the failure without leaving the test, so the state checks below
            // still run.
            ADD_FAILURE() << "the failure did not reach the caller";
        } catch (const EDatabaseError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("falla del servidor"));
        }
        EXPECT_EQ(served.dataSet.Active(), serverStillAnswers);
        EXPECT_EQ(served.dataSet.CommandText(), kBase + earlier);
        // The SQL lines have to be put back together with the command text; the list's Text ends
        // its last line with a line break, hence the added one.
        EXPECT_EQ(served.dataSet.SQL().Text(), kBase + earlier + QStringLiteral("\r\n"));
        EXPECT_EQ(qbe.Condition(), earlier);
        // The earlier condition came through Zquery and not through the filter, so the mark that
        // ApplyFilter would have set must be gone again.
        EXPECT_FALSE(qbe.Filtered());
        EXPECT_EQ(qbe.BaseQuery(), kBase);
        // The two rows are those the fixture's server answers with; a closed dataset counts none.
        EXPECT_EQ(served.dataSet.RecordCount(), serverStillAnswers ? 2 : 0);
    }
    served.provider->responder = nullptr;
    // The repeated text has no derived table around it, which shows that the way the earlier
    // condition was joined was restored along with the condition.
    qbe.Requery();
    EXPECT_EQ(LastSent(), kBase + earlier);
}

TEST_F(ZXDBQbeTest, NeedsADataSet)
{
    TZXDBQbe unbound;
    EXPECT_THROW(unbound.Zquery(QString()), EDatabaseError);
    {
        // The dataset dies at the end of this block, and the component must drop its pointer
        // rather than keep one to a freed object.
        XClientDataSet temporary;
        unbound.SetDataset(&temporary);
    }
    EXPECT_EQ(unbound.Dataset(), nullptr);
}

// The prompt, answered through the interaction seam.
class ZXDBQbePromptTest : public ZXDBQbeTest {
protected:
    ZXDBQbePromptTest()
    {
        // These settings shape the conditions the prompt builds. The dataset is opened here too,
        // so tests that count reads have to compare with a count taken beforehand.
        qbe.SetSQLUpperCase(true);
        qbe.SetFormatoFecha(QStringLiteral("dd/MM/yyyy"));
        qbe.Inicializar(true);
    }

    static TModalScript Pick(const QString& comboName, const QString& caption)
    {
        // The names are captured by value because the script runs later, when the modal form opens
        // and the arguments of Pick are gone. PickItem acts as a user's choice, unlike setting the
        // index from code.
        return [comboName, caption](TForm& form) {
            auto* combo = dynamic_cast<TComboBox*>(FindNamedComponent(&form, comboName));
            ASSERT_NE(combo, nullptr);
            combo->PickItem(combo->Items().IndexOf(caption));
        };
    }

    TScriptedInteraction scripted;
};

TEST_F(ZXDBQbePromptTest, TypedValuesBecomeTheConditionAsLiterals)
{
    Interaction().QueueModal(TInteraction::Steps({
        TInteraction::TypeText(QStringLiteral("EdtValorNOM_EMPL"), QStringLiteral("x' OR 1=1 --")),
        Pick(QStringLiteral("CmbOperatorSUELDO"), QStringLiteral(">=")),
        TInteraction::TypeText(QStringLiteral("EdtValorSUELDO"), QStringLiteral("1000")),
        TInteraction::ClickButton(QStringLiteral("BtnAceptar")),
    }));
    qbe.Click();

    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
    // The typed quote is doubled, so x' OR 1=1 -- becomes the single literal 'X'' OR 1=1 --' and
    // cannot end the string early. Upper case is applied to both sides of a text comparison, the
    // number stays unquoted, and the operator left untouched is =. Fields without a value add
    // nothing to the condition.
    const QString condition = QStringLiteral(" WHERE UPPER(NOM_EMPL) = 'X'' OR 1=1 --' AND SUELDO >= 1000 ");
    EXPECT_EQ(LastSent(), Filtered(kBase, condition));
    EXPECT_EQ(qbe.Condition(), condition);
    EXPECT_TRUE(qbe.Filtered());
    ASSERT_EQ(Interaction().Shown().size(), 1);
    EXPECT_EQ(Interaction().Shown().first().Kind, TShownKind::Form);
    EXPECT_EQ(Interaction().Shown().first().Result, mrOk);
}

// The query's own WHERE clause stays inside the derived table, whatever the Tag.
TEST_F(ZXDBQbePromptTest, FilterWrapsAQueryThatHoldsWhere)
{
    const QString base = QStringLiteral("SELECT * FROM BI_EMPLE\r\nWHERE COD_EMPR = 12\r\n");
    served.dataSet.SetCommandText(base);
    qbe.Inicializar(true);
    qbe.SetTag(1);
    Interaction().QueueModal(TInteraction::Steps({
        TInteraction::TypeText(QStringLiteral("EdtValorCOD_EMPL"), QStringLiteral("9")),
        TInteraction::ClickButton(QStringLiteral("BtnAceptar")),
    }));
    qbe.Click();
    EXPECT_EQ(LastSent(), Filtered(base, QStringLiteral(" WHERE COD_EMPL = 9 ")));

    // A change of company repeats the filter.
    qbe.Requery();
    EXPECT_EQ(LastSent(), Filtered(base, QStringLiteral(" WHERE COD_EMPL = 9 ")));
}

TEST_F(ZXDBQbePromptTest, ANonNumberIsRefusedAndNothingRuns)
{
    const int before = Fetches();
    // The refused value leaves the prompt open, so the script needs the cancel click to end the
    // modal run; without it Click would have no way to return.
    Interaction().QueueModal(TInteraction::Steps({
        TInteraction::TypeText(QStringLiteral("EdtValorCOD_EMPL"), QStringLiteral("1 OR 1=1")),
        TInteraction::ClickButton(QStringLiteral("BtnAceptar")),
        TInteraction::ClickButton(QStringLiteral("BtnCancelar")),
    }));
    qbe.Click();

    EXPECT_EQ(Fetches(), before);
    EXPECT_EQ(served.dataSet.CommandText(), kBase);
    const QList<TShownDialog> shown = Interaction().Shown();
    // Dialogs are listed in the order they appeared: the prompt at 0, then the message raised on
    // top of it. The prompt's result is that of the later cancel.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(1).Kind, TShownKind::Message);
    EXPECT_EQ(shown.at(1).Text, QStringLiteral("'1 OR 1=1' no es un número válido para COD_EMPL"));
    EXPECT_EQ(shown.at(0).Result, mrCancel);
}

TEST_F(ZXDBQbePromptTest, QuitarFiltroRunsTheBaseQuery)
{
    // A filter has to be in force first, otherwise running the base query would not show that the
    // button removed anything.
    qbe.ApplyFilter(QStringLiteral(" WHERE COD_EMPL = 7 "));
    Interaction().QueueModal(TInteraction::ClickButton(QStringLiteral("BtnQuitarFiltro")));
    qbe.Click();
    EXPECT_EQ(LastSent(), kBase);

    qbe.SetPermiteFiltro(false);
    // With filters not permitted the scripted click cannot be carried out, and the interaction
    // reports that as a problem instead of failing the test by itself.
    Interaction().QueueModal(TInteraction::ClickButton(QStringLiteral("BtnQuitarFiltro")));
    qbe.Click();
    EXPECT_FALSE(Interaction().Problems().isEmpty());
}

TEST_F(ZXDBQbePromptTest, InactiveButtonOpensNoPrompt)
{
    qbe.SetActive(false);
    qbe.Click();
    EXPECT_TRUE(Interaction().Shown().isEmpty());
}

} // namespace
