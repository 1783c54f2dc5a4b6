// The main form's print, preview and page set-up commands, on the main
// form as the module creates it (the main form's own test fixture).

#include "data/DNmResce.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/SpeedButton.h"
#include "reports/RNmResce.h"
#include "tests/forms/FormaFixture.h"

namespace formtest {
namespace {

class MainFormCommands : public FormaTest {
protected:
    void SetUp() override
    {
        FormaTest::SetUp();
        CrearForma();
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
        FormaTest::TearDown();
    }

    QList<int> previewPages;
};

TEST_F(MainFormCommands, EveryPrintCommandShowsTheRequestReport)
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
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join(u'\n').toStdString();
}

TEST_F(MainFormCommands, CancellingThePageSetUpChangesNothing)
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
