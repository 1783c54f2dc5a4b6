// The main form's print, preview and page set-up commands, on the main
// form as the module creates it (the main form's own test fixture).

#include "data/DNmResce.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/suite/ctl/ZXDBQbe.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SpeedButton.h"
#include "reports/RNmResce.h"
#include "tests/forms/MainFormFixture.h"
#include "tests/support/QbePromptScript.h"

#include "platform/db/DataSource.h"
#include "platform/report/ReportModel.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QProgressDialog>
#include <functional>

namespace formtest {
namespace {

// On a fixture of the main form set up on its backend.
template <class Base>
class MainFormCommandsOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (!this->database_)
            return;
        this->MakeForm();
        Application()->CreateForm(RptNmResce);
        DtmNmResce->frxRNmResce->OnPreview = [this](TReportPreview& preview) {
            previewPages.append(preview.PageCount());
            QMetaObject::invokeMethod(&preview, &QDialog::accept, Qt::QueuedConnection);
        };
    }

    void TearDown() override
    {
        delete RptNmResce;
        RptNmResce = nullptr;
        Base::TearDown();
    }

    QList<int> previewPages;
};

class MainFormCommands : public MainFormCommandsOn<MainFormTest> {};

TEST_P(MainFormCommands, EveryPrintCommandShowsTheRequestReport)
{
    ASSERT_NE(FrmNmResce, nullptr);
    ASSERT_TRUE(DtmNmResce->QryNmResce->Active());
    int opens = 0;
    DtmNmResce->QryNmResce->AfterOpen = [&](TDataSet*) { ++opens; };

    FrmNmResce->spbReporte->Click();
    FrmNmResce->spbPreview->Click();
    FrmNmResce->Imprimir3->Click();
    FrmNmResce->Imprimir1->Click();

    ASSERT_EQ(previewPages.size(), 4);
    EXPECT_GE(previewPages.front(), 1);
    EXPECT_TRUE(DtmNmResce->QryNmResce->CommandText().endsWith(QStringLiteral("ORDER BY COD_EMPL")));
    EXPECT_EQ(opens, 1); // only the first print adds the order and re-opens
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
}

struct PrintFilterCase {
    const char* name;
    const char* field;
    const char* operatorKey;
    const char* typed;
    int rows;
};

class PrintAfterAFilter : public MainFormCommandsOn<MainFormCaseTest<PrintFilterCase>> {};

// The user filters from the tool bar's query button, then prints: the
// employee order follows the condition and the report shows the rows found.
TEST_P(PrintAfterAFilter, PrintsTheRowsTheFilterFound)
{
    const PrintFilterCase& c = TheCase();
    Interaction().QueueModal(zelvartest::AnswerQbePrompt(QString::fromUtf8(c.field), QString::fromUtf8(c.operatorKey),
                                                         QString::fromUtf8(c.typed)));
    FrmNmResce->DBQbe1->Click();
    ASSERT_EQ(DtmNmResce->QryNmResce->RecordCount(), c.rows);

    FrmNmResce->spbReporte->Click();

    EXPECT_TRUE(Messages().isEmpty()) << Messages().join(u'\n').toStdString();
    EXPECT_EQ(previewPages.size(), 1);
    EXPECT_TRUE(DtmNmResce->QryNmResce->Active());
    EXPECT_TRUE(DtmNmResce->QryNmResce->CommandText().endsWith(QStringLiteral(" ORDER BY COD_EMPL")));
    EXPECT_EQ(DtmNmResce->QryNmResce->RecordCount(), c.rows);
    EXPECT_TRUE(Interaction().Problems().isEmpty()) << Interaction().Problems().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Filters, PrintAfterAFilter,
    ::testing::Combine(zelvartest::BothBackends(),
                       ::testing::Values(PrintFilterCase{"Number", "COD_EMPL", "", "1201", 2},
                                         PrintFilterCase{"IsEmpty", "FEC_APRO", "e", "", 6},
                                         PrintFilterCase{"ContainsAccented", "OBS_ERVA", "c", "APROBACIÓN", 1})),
    zelvartest::BackendAndCaseName<PrintFilterCase>);

// A condition given to the query button without a closing blank cannot take
// the ordering: the refusal is told and the list stays open on its rows.
TEST_P(MainFormCommands, APrintTheServerRefusesLeavesTheListOpen)
{
    const QString condition = QStringLiteral(" WHERE COD_EMPL = 1201");
    FrmNmResce->DBQbe1->Zquery(condition);
    const QString commandText = DtmNmResce->QryNmResce->CommandText();

    FrmNmResce->spbReporte->Click();

    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().first().contains(QStringLiteral("1201ORDER"))) << Messages().first().toStdString();
    EXPECT_TRUE(previewPages.isEmpty());
    EXPECT_TRUE(DtmNmResce->QryNmResce->Active());
    EXPECT_EQ(DtmNmResce->QryNmResce->CommandText(), commandText);
    EXPECT_EQ(DtmNmResce->QryNmResce->RecordCount(), 2);
    EXPECT_EQ(FrmNmResce->DBQbe1->Condition(), condition);
}

TEST_P(MainFormCommands, CancellingThePageSetUpChangesNothing)
{
    const QString commandText = DtmNmResce->QryNmResce->CommandText();
    const int recNo = DtmNmResce->QryNmResce->RecNo();
    Interaction().TakeShown();
    Interaction().QueueAnswer(mrCancel);

    FrmNmResce->PrepararPgina1->Click();

    const QList<TShownDialog> shown = Interaction().TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Kind, TShownKind::PrinterSetup);
    EXPECT_EQ(Interaction().PendingAnswers(), 0);
    EXPECT_TRUE(previewPages.isEmpty());
    EXPECT_EQ(DtmNmResce->QryNmResce->CommandText(), commandText);
    EXPECT_EQ(DtmNmResce->QryNmResce->RecNo(), recNo);
}

} // namespace
} // namespace formtest

namespace formtest {
namespace {

// What the report run does to the main form's record and its controls, seen
// from the form's data source and from inside the run.
class PrintFromTheMainForm : public MainFormCommands {
protected:
    void SetUp() override
    {
        MainFormCommands::SetUp();
        if (!database_)
            return;
        TDataSource* source = FrmNmResce->dtsFrm;
        auto formHandler = source->OnDataChange;
        source->OnDataChange = [this, formHandler](TDataSource* sender, TField* field) {
            ++dataChanges;
            if (formHandler)
                formHandler(sender, field);
        };
        DtmNmResce->frxRNmResce->FindBand(QStringLiteral("GroupHeader1"))->BeforePrint = [this](TReportBand&, bool&) {
            disabledInRun = disabledInRun && DtmNmResce->QryNmResce->ControlsDisabled();
            if (inRun)
                inRun();
        };
    }

    int Sequence() const { return DtmNmResce->QryNmResceRMT_COCE->AsInteger(); }

    int dataChanges = 0;
    bool disabledInRun = true;
    std::function<void()> inRun;
};

TEST_P(PrintFromTheMainForm, ControlsStayStillAndTheUsersRequestComesBack)
{
    // The first print re-opens the requests in the employee order, the second does not.
    for (int print = 1; print <= 2; ++print) {
        SCOPED_TRACE(print);
        GoTo(3);
        dataChanges = 0;
        int sequenceInPreview = -1;
        DtmNmResce->frxRNmResce->OnPreview = [&](TReportPreview& preview) {
            sequenceInPreview = Sequence();
            QMetaObject::invokeMethod(&preview, &QDialog::accept, Qt::QueuedConnection);
        };
        FrmNmResce->spbPreview->Click();
        EXPECT_TRUE(disabledInRun);
        EXPECT_FALSE(DtmNmResce->QryNmResce->ControlsDisabled());
        EXPECT_EQ(sequenceInPreview, 3);
        EXPECT_EQ(Sequence(), 3);
        // Not one per record: the re-opening, the return to the user's record and the controls' release.
        EXPECT_LE(dataChanges, print == 1 ? 4 : 2);
    }
}

TEST_P(PrintFromTheMainForm, AFailingRunReleasesTheControlsAndKeepsTheRecord)
{
    FrmNmResce->spbPreview->Click(); // the employee order is in place
    GoTo(2);
    inRun = [] { throw Exception(QStringLiteral("falla del informe")); };
    EXPECT_THROW(DtmNmResce->Imprimir(), Exception);
    EXPECT_FALSE(DtmNmResce->QryNmResce->ControlsDisabled());
    EXPECT_EQ(Sequence(), 2);
}

// A run longer than the progress delay shows its progress; the window is
// gone before the preview opens. A run shorter than it shows none.
TEST_P(PrintFromTheMainForm, ALongRunShowsItsProgress)
{
    struct Case {
        int delayMs;
        bool shown;
    };
    for (const Case c : {Case{0, true}, Case{3600 * 1000, false}}) {
        SCOPED_TRACE(c.delayMs);
        DtmNmResce->frxRNmResce->ProgressDelayMs = c.delayMs;
        int maximumSeen = -1;
        inRun = [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(widget); progress && progress->isVisible())
                    maximumSeen = progress->maximum();
        };
        bool progressInPreview = false;
        DtmNmResce->frxRNmResce->OnPreview = [&](TReportPreview& preview) {
            for (QWidget* widget : QApplication::topLevelWidgets())
                progressInPreview = progressInPreview || (qobject_cast<QProgressDialog*>(widget) && widget->isVisible());
            QMetaObject::invokeMethod(&preview, &QDialog::accept, Qt::QueuedConnection);
        };
        FrmNmResce->spbReporte->Click();
        EXPECT_EQ(maximumSeen, c.shown ? DtmNmResce->QryNmResce->RecordCount() : -1);
        EXPECT_FALSE(progressInPreview);
    }
}

ZELVAR_ON_BOTH_BACKENDS(MainFormCommands);
ZELVAR_ON_BOTH_BACKENDS(PrintFromTheMainForm);

} // namespace
} // namespace formtest
