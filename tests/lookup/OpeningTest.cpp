// Opening the lookup dialog: the preparation before it shows, what the show
// fills in, the titles, cancelling and the errors that reach the caller.

#include "tests/lookup/LookupFixture.h"

#include "lookup/LookupText.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/suite/ctl/ZQbePrompt.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/suite/ctl/ZxCmbCodigo.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Label.h"
#include "tests/support/Screenshots.h"

#include <QDate>
#include <QImage>

namespace lookuptest {
namespace {

// What CdsTmp looked like at one open. It is copied at that moment because the dataset is opened
// again and then closed before the test can look.
struct OpenRecord {
    QString commandText;
    int rows = 0;
    int columns = 0;
};

// Records every open of CdsTmp before the dialog's own after-open handler runs.
void RecordOpens(QList<OpenRecord>& opens)
{
    // The dialog's handler is kept and called last, so its work still happens but cannot alter
    // what is recorded. The list is held by reference and must outlive every open of CdsTmp.
    TDataSet::TDataSetNotifyEvent dialogs = Captura->CdsTmp->AfterOpen;
    Captura->CdsTmp->AfterOpen = [&opens, dialogs](TDataSet* dataSet) {
        opens.append({Captura->CdsTmp->CommandText(), dataSet->RecordCount(), dataSet->FieldCount()});
        dialogs(dataSet);
    };
}

QStringList ComboItems()
{
    return Captura->CmbCampos->Items().ToQStringList();
}

// Call it while the dialog is up, since CdsTmp is closed again when AbrirCaptura returns. A column
// without a title of its own yields its field name.
QStringList HeadingsOfCdsTmp()
{
    QStringList labels;
    for (int i = 0; i < Captura->CdsTmp->FieldCount(); ++i)
        labels.append(Captura->CdsTmp->Fields(i)->DisplayLabel());
    return labels;
}

// The expected tag is 1 when the query text contains WHERE and 0 when it does not; the condition
// is the exact text appended, leading blank included.
struct PreparationCase {
    const char* name;
    QStringList sql;
    int expectedTag;
    QString condition;
};

class PreparationTest : public LookupCaseTest<PreparationCase> {};

// Opening takes two queries: one with a condition that is never true, which brings the columns
// without rows, and the full one at show. For "NoWhere" the first text is the two lines, each with
// its line break, followed by " WHERE 1=0".
TEST_P(PreparationTest, EmptyResultConditionFollowsTheWhereTest)
{
    const PreparationCase& c = TheCase();
    // Supplies the variables, destinations and titles; only the query is then replaced by the
    // case's own.
    UseWithdrawalReasons();
    button_->SQL().Clear();
    for (const QString& line : c.sql)
        button_->SQL().Add(line);
    QList<OpenRecord> opens;
    RecordOpens(opens);

    EXPECT_FALSE(Run(TInteraction::ClickButton(QStringLiteral("BitBtn2"))));

    EXPECT_EQ(Captura->ZXDBQbe1->Tag(), c.expectedTag);
    // Fatal on purpose: the checks below index both entries.
    ASSERT_EQ(opens.size(), 2);
    // Each line followed by a line break, then the preparation's condition.
    const QString text = button_->SQL().Text();
    EXPECT_EQ(opens[0].commandText, text + c.condition);
    EXPECT_EQ(opens[0].rows, 0);
    EXPECT_EQ(opens[0].columns, 2);
    // Tag 0 on the button: the query runs unchanged when the dialog shows.
    EXPECT_EQ(opens[1].commandText, text);
    // The count differs by case: 4 rows with the company filter, 5 for "NoWhere", which also reads
    // company 2.
    EXPECT_GT(opens[1].rows, 0);
    EXPECT_FALSE(Captura->CdsTmp->Active());
}

INSTANTIATE_TEST_SUITE_P(
    Queries, PreparationTest,
    ::testing::Combine(zelvartest::BothBackends(), ::testing::Values(
        PreparationCase{"WhereOnSecondLine",
                        {QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI"), QStringLiteral("WHERE COD_EMPR = 1")},
                        1, QStringLiteral(" AND 1=0")},
        PreparationCase{"LowerCaseWhere",
                        {QStringLiteral("select cod_reti, nom_reti"), QStringLiteral("from NM_MRETI"),
                         QStringLiteral("  where cod_empr = 1")},
                        1, QStringLiteral(" AND 1=0")},
        PreparationCase{"NoWhere", {QStringLiteral("SELECT COD_RETI,NOM_RETI"), QStringLiteral("FROM NM_MRETI")}, 0,
                        QStringLiteral(" WHERE 1=0")})),
    zelvartest::BackendAndCaseName<PreparationCase>);

// The alias SOMEWHERE contains WHERE, so the tag becomes 1 and the condition is joined with AND
// although the query has no WHERE clause. The test pins that the resulting error leaves
// AbrirCaptura as an exception, with the values list and the target untouched.
TEST_P(LookupTest, WhereInsideALongerWordCountsAndTheServersRefusalReachesTheCaller)
{
    UseWithdrawalReasons();
    button_->SQL().Clear();
    button_->SQL().Add(QStringLiteral("SELECT COD_RETI, NOM_RETI AS SOMEWHERE FROM NM_MRETI"));
    // A marker that would disappear if the failed call rewrote the list.
    button_->Valores().Add(QStringLiteral("antes"));
    Interaction().QueueModal(TInteraction::ClickButton(QStringLiteral("BitBtnAceptar")));

    // "... FROM NM_MRETI" + " AND 1=0" is no valid query.
    EXPECT_THROW(AbrirCaptura(button_), EDatabaseError);

    EXPECT_EQ(Captura->ZXDBQbe1->Tag(), 1);
    EXPECT_EQ(button_->Valores().ToQStringList(), QStringList{QStringLiteral("antes")});
    // The error comes from the empty open, before the dialog shows, so the queued click is still
    // waiting.
    EXPECT_EQ(Interaction().PendingModals(), 1) << "the dialog must not have been shown";
    EXPECT_TRUE(codReti_->IsNull());
}

TEST_P(LookupTest, ShowFillsTheDialogForAButtonWithTagZero)
{
    UseWithdrawalReasons();
    const QString before = FormatSettings().ShortDateFormat;
    // A blank format shows that the dialog puts in its own. The setting is global, hence the copy
    // taken above and restored at the end.
    FormatSettings().ShortDateFormat = QStringLiteral("   ");
    bool checked = false;

    const bool accepted = Run([&](TForm& form) {
        // Proves that the script ran; without it, a dialog that was never shown would skip every
        // check in here unnoticed.
        checked = true;
        EXPECT_EQ(form.Caption(), QStringLiteral(" Lista de Valores"));
        // R01, AB3, AB7 and P10; X99 belongs to company 2.
        EXPECT_EQ(Captura->CdsTmp->RecordCount(), 4);
        EXPECT_TRUE(Captura->BitBtnAceptar->Enabled());
        EXPECT_TRUE(Captura->DBGrid1->Enabled());
        EXPECT_FALSE(Captura->ZXDBQbe1->Flat());
        EXPECT_EQ(Captura->ZXDBQbe1->FormatoFecha(), QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(Captura->CmbCampos->Codigos().ToQStringList(),
                  (QStringList{QStringLiteral("COD_RETI"), QStringLiteral("NOM_RETI")}));
        EXPECT_EQ(ComboItems(), (QStringList{QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCIÓN")}));
        EXPECT_EQ(Captura->CmbCampos->ItemIndex(), 0);
        EXPECT_TRUE(Captura->edtBusqueda->Text().isEmpty());
        EXPECT_TRUE(Captura->edtValor->Text().isEmpty());
        const QString year = QString::number(QDate::currentDate().year());
        // In 2025 the last two digits give "Versión 25.0 2025". The year is taken from the clock,
        // as the dialog shows the current one.
        EXPECT_EQ(Captura->LblVersion->Caption(), QStringLiteral("Versión ") + year.right(2) + QStringLiteral(".0 ") + year);
        Captura->BitBtn2->Click();
    });

    EXPECT_TRUE(checked);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(FormatSettings().ShortDateFormat, QStringLiteral("dd/MM/yyyy"));
    // Reached even when a check above fails, because those are EXPECTs and do not leave the
    // function.
    FormatSettings().ShortDateFormat = before;
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
}

// Fixes the date, so the caption is also checked against a literal; it needs neither database nor
// dialog.
TEST(LookupTextTest, VersionCaptionOf2025)
{
    EXPECT_EQ(lookup::VersionCaption(QDateTime(QDate(2025, 3, 9), QTime(8, 0))), QStringLiteral("Versión 25.0 2025"));
}

// The headings are the grid's column labels and the items are the combo's entries; they are kept
// apart because they can differ for the same titles.
struct TitlesCase {
    const char* name;
    QStringList titles;
    int messages;
    QStringList headings;
    QStringList items;
};

class TitlesTest : public LookupCaseTest<TitlesCase> {};

TEST_P(TitlesTest, HeadingsAndComboEntries)
{
    const TitlesCase& c = TheCase();
    UseWithdrawalReasons();
    button_->Titulos().Clear();
    for (const QString& title : c.titles)
        button_->Titulos().Add(title);
    QStringList headings;
    QStringList items;

    // Both lists are copied inside the script, while the dataset is still open.
    Run([&](TForm&) {
        headings = HeadingsOfCdsTmp();
        items = ComboItems();
        Captura->BitBtn2->Click();
    });

    // Builds the text as many times as the case says; 0 gives an empty list, meaning no message at
    // all.
    const QStringList expectedMessages(c.messages, QStringLiteral("[Error en TITULOS][Falta definicion de titulos]"));
    EXPECT_EQ(Messages(), expectedMessages);
    EXPECT_EQ(headings, c.headings);
    EXPECT_EQ(items, c.items);
}

const QStringList kFieldNames{QStringLiteral("COD_RETI"), QStringLiteral("NOM_RETI")};

// Without titles, both places fall back to the field names. With three titles for two columns, the
// headings stay at the field names while the combo takes the first two titles, and each of the two
// opens shows the message once.
INSTANTIATE_TEST_SUITE_P(
    Titles, TitlesTest,
    ::testing::Combine(zelvartest::BothBackends(), ::testing::Values(TitlesCase{"None", {}, 0, kFieldNames, kFieldNames},
                      TitlesCase{"Matching",
                                 {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCIÓN")},
                                 0,
                                 {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCIÓN")},
                                 {QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCIÓN")}},
                      // Shown at the empty open and again when the query runs at show.
                      TitlesCase{"TooMany",
                                 {QStringLiteral("Uno"), QStringLiteral("Dos"), QStringLiteral("Tres")},
                                 2,
                                 kFieldNames,
                                 {QStringLiteral("Uno"), QStringLiteral("Dos")}})),
    zelvartest::BackendAndCaseName<TitlesCase>);

// Three runs on the same dialog object: cancel, accept, Escape. Each cancelled run must leave the
// button's list as it found it, and the last one must not keep the values that the accepted run
// collected.
TEST_P(LookupTest, CancelLeavesTheValuesListAndALaterRunStartsEmpty)
{
    UseWithdrawalReasons();
    button_->Valores().Add(QStringLiteral("anterior"));
    EXPECT_FALSE(Run(TInteraction::ClickButton(QStringLiteral("BitBtn2"))));
    EXPECT_EQ(button_->Valores().ToQStringList(), QStringList{QStringLiteral("anterior")});

    EXPECT_TRUE(Run(TInteraction::ClickButton(QStringLiteral("BitBtnAceptar"))));
    const QStringList accepted = button_->Valores().ToQStringList();
    // Two values, so the accepted row replaced "anterior"; appending would have given three.
    EXPECT_EQ(accepted.size(), 2);

    // Escape: the cancel button.
    EXPECT_FALSE(Run(TInteraction::PressKey(Qt::Key_Escape)));
    EXPECT_TRUE(Captura->FValores->Count() == 0);
    EXPECT_EQ(button_->Valores().ToQStringList(), accepted);
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
}

// A button with another Tag opens the query-by-example prompt while the
// dialog shows. The seam would hand the dialog's script to the prompt's loop,
// so these runs answer the real windows as they come up.
class PromptTest : public LookupTest {
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        // Without a database the base set-up made neither button nor dialog, and the lines below
        // would use null pointers.
        if (!database_)
            return;
        Interaction().SetScripted(false);
        UseWithdrawalReasons();
        button_->SetTag(3);
        // The dialog's own handler runs first and the flag is set only after it returns, so shown_
        // stays false for as long as that handler is busy with the prompt.
        TNotifyEvent dialogs = Captura->OnShow;
        Captura->OnShow = [this, dialogs](TComponent* sender) {
            dialogs(sender);
            shown_ = true;
        };
    }

    static bool IsPrompt(TForm& form) { return dynamic_cast<TZQbePrompt*>(&form) != nullptr; }
    // Being the top modal form is not enough: the dialog can also be on top before its prompt
    // appears, and a step run then would act too early.
    bool IsDialogShown(TForm& form) const { return &form == Captura && shown_; }

    bool shown_ = false;
};

TEST_P(PromptTest, PromptCancelledLeavesTheGridEmptyAndAcceptDisabled)
{
    // The starting values are the opposite of what is expected, so a step that never ran makes the
    // test fail.
    int rowsWhilePrompting = -1;
    bool acceptEnabled = true;
    WhenTopModal(IsPrompt, [&](TForm& prompt) {
        rowsWhilePrompting = Captura->CdsTmp->RecordCount();
        dynamic_cast<TButton*>(FindNamedComponent(&prompt, QStringLiteral("BtnCancelar")))->Click();
        // Posted from within the first step, so the wait for the dialog starts only once the
        // prompt has been answered. The locals captured by reference stay valid because
        // AbrirCaptura has not returned yet.
        WhenTopModal([this](TForm& f) { return IsDialogShown(f); }, [&](TForm&) {
            acceptEnabled = Captura->BitBtnAceptar->Enabled();
            Captura->BitBtn2->Click();
        });
    });

    EXPECT_FALSE(AbrirCaptura(button_));
    // Behind the prompt the grid still holds the result of the empty open.
    EXPECT_EQ(rowsWhilePrompting, 0);
    EXPECT_FALSE(acceptEnabled);
    EXPECT_FALSE(Captura->FBoAbrir);
}

// The typed "p10" is in small letters and must still find the stored code P10. Exactly one row
// matches, and accepting it hands back its code and description.
TEST_P(PromptTest, TheUsersQueryFillsTheGridAndItsRowCanBeAccepted)
{
    int rows = 0;
    bool acceptEnabled = false;
    WhenTopModal(IsPrompt, [&](TForm& prompt) {
        dynamic_cast<TEdit*>(FindNamedComponent(&prompt, TZQbePrompt::ValueEditName(QStringLiteral("COD_RETI"))))
            ->SetText(QStringLiteral("p10"));
        dynamic_cast<TButton*>(FindNamedComponent(&prompt, QStringLiteral("BtnAceptar")))->Click();
        WhenTopModal([this](TForm& f) { return IsDialogShown(f); }, [&](TForm&) {
            rows = Captura->CdsTmp->RecordCount();
            acceptEnabled = Captura->BitBtnAceptar->Enabled();
            Captura->BitBtnAceptar->Click();
        });
    });

    EXPECT_TRUE(AbrirCaptura(button_));
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(acceptEnabled);
    EXPECT_EQ(button_->Valores().ToQStringList(), (QStringList{QStringLiteral("P10"), QStringLiteral("Pensión")}));
}

// A derived suite has its own name in the test framework, so the instantiation of LookupTest does
// not cover it.
ZELVAR_ON_BOTH_BACKENDS(PromptTest);

TEST_P(LookupTest, GrabTheDialog)
{
    UseEmployees();
    QImage picture;
    Run([&](TForm& form) {
        // Taken inside the script because the window is only up during the modal loop; the image
        // is a copy that outlives it.
        picture = form.Widget()->grab().toImage();
        form.Close();
    });
    // Fatal, since an empty picture has neither a size to compare nor anything to save.
    ASSERT_FALSE(picture.isNull());
    // The grab is measured in device pixels, so this size holds at a display scale of 1.
    EXPECT_EQ(picture.size(), QSize(721, 409));
    EXPECT_TRUE(picture.save(zelvartest::ScreenshotPath(QStringLiteral("lookup_dialog.png"))));
}

} // namespace
} // namespace lookuptest
