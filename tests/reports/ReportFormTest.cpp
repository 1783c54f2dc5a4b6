// The requests' report form: its state after creation, the name label of
// the column header across pages, and the printer set-up dialog.

#include "platform/report/ReportModel.h"
#include "platform/suite/ctl/XClientDataSet.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Interaction.h"
#include "reports/RNmResce.h"
#include "tests/reports/ReportsFixture.h"

#include <QPageLayout>
#include <QPrinter>

namespace reportstest {
namespace {

class ReportForm : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (!database_)
            return;
        Application()->CreateForm(RptNmResce);
    }

    void TearDown() override
    {
        delete RptNmResce;
        RptNmResce = nullptr;
        ReportsTest::TearDown();
    }

    // Prepares the report; for every page, the record its column header
    // printed with and the name label's caption after the form's handler.
    struct HeaderPrint {
        int RecNo;
        QString Caption;
    };
    QList<HeaderPrint> PrepareAndWatchHeaders()
    {
        TReportBand* header = RptNmResce->QCKReporte->FindBand(QStringLiteral("ColumnHeaderBand1"));
        auto formHandler = header->BeforePrint;
        QList<HeaderPrint> prints;
        header->BeforePrint = [&](TReportBand& band, bool& print) {
            formHandler(band, print);
            EXPECT_TRUE(print);
            prints.append({dm()->QryNmResce->RecNo(), RptNmResce->QRLabel9->Text()});
        };
        EXPECT_TRUE(RptNmResce->QCKReporte->Prepare());
        header->BeforePrint = formHandler;
        return prints;
    }

    void OpenRequestsBySequence()
    {
        dm()->QryNmResce->SetCommandText(QStringLiteral(" SELECT * FROM NM_RESCE ORDER BY RMT_COCE\r\n"));
        dm()->QryNmResce->Open();
    }

    QStringList PageTexts(int page) const
    {
        QStringList texts;
        for (const TPrimitive& primitive : RptNmResce->QCKReporte->PreparedPage(page).Primitives)
            if (const auto* box = std::get_if<TTextBox>(&primitive))
                texts.append(box->Lines.join(u'\n'));
        return texts;
    }
};

TEST_P(ReportForm, CreationBindsTheRequestsAndSetsTitleAndDescription)
{
    ASSERT_NE(RptNmResce, nullptr);
    EXPECT_EQ(RptNmResce->Name(), QStringLiteral("RptNmResce"));
    EXPECT_EQ(RptNmResce->Owner(), Application());
    EXPECT_EQ(RptNmResce->QCKReporte->DataSet(), dm()->QryNmResce);
    EXPECT_EQ(RptNmResce->QCKReporte->ReportTitle(), QStringLiteral("NOMINA"));
    EXPECT_EQ(RptNmResce->QRLblDescripcion->Text(), QStringLiteral("Centros de Beneficios"));
    EXPECT_EQ(RptNmResce->QRLabel9->Text(), QStringLiteral("QRLabel9"));
    EXPECT_FALSE(RptNmResce->ClientWidget()->window()->isVisible());

    // The company datasets of the base form are never opened.
    EXPECT_FALSE(RptNmResce->QryEmpresa->Active());
    EXPECT_EQ(RptNmResce->QryEmpresa->ProviderName(), QStringLiteral("DtsPEmpresa"));
    EXPECT_EQ(RptNmResce->QryEmpresa->CommandText(),
              QStringLiteral(" SELECT NOM_EMPR, NIT_EMPR, BMP_REPO  FROM GN_EMPRE  WHERE COD_EMPR = :CODEMPR "));
    ASSERT_EQ(RptNmResce->QryEmpresa->Params().Count(), 1);
    EXPECT_EQ(RptNmResce->QryEmpresa->Params().ParamByName(QStringLiteral("CODEMPR")).DataType(), zdb::ParamType::Unknown);
    EXPECT_FALSE(RptNmResce->QryTemp->Active());
    EXPECT_EQ(RptNmResce->QryTemp->ProviderName(), QStringLiteral("DtsPTemporal"));
    EXPECT_TRUE(RptNmResce->QryTemp->CommandText().isEmpty());
}

// The page header prints the title and description; the detail and its
// child band run once per request, the count closes the report.
TEST_P(ReportForm, PrintsTheRequestsWithTheirBlocks)
{
    AddRequest(1, 1001, QStringLiteral("C-1001"), QStringLiteral("01"), 1500000.25);
    AddRequest(2, 1002, QStringLiteral("C-1002"), QStringLiteral("02"), 720.5);
    OpenRequestsBySequence();
    ASSERT_TRUE(RptNmResce->QCKReporte->Prepare());
    ASSERT_EQ(RptNmResce->QCKReporte->PreparedPageCount(), 1);
    const QStringList texts = PageTexts(0);
    // Printed lines lose the captions' trailing blanks.
    for (const char* expected : {"NOMINA", "Centros de Beneficios", "Información Empleado :", "Ana María Pérez Gómez",
                                 "C-1001", "1001", "E1001", "Información Reserva :", "1500000.25", "720.5",
                                 "Renuncia voluntaria", "Pensión", "Fecha Aprovación :", "Programa", "Nombre Usuario",
                                 "Formato Fecha", "Brenvox"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_EQ(texts.count(QStringLiteral("Información Reserva :")), 2);
    EXPECT_EQ(RptNmResce->QRLabel1->Text(), QStringLiteral("Información Reserva : "));
    EXPECT_EQ(RptNmResce->QRLabel4->Text(), QStringLiteral("Fecha Aprovación : "));
    const int count = texts.indexOf(QStringLiteral("Número de Registros de Detalle:"));
    ASSERT_GE(count, 0);
    EXPECT_EQ(texts.value(count + 1), QStringLiteral("2"));
}

// Each page's column header takes the names of the request it starts with
// (names first), unless that request's employee is null, 0 or negative:
// then the label keeps the caption of the page before.
TEST_P(ReportForm, NameLabelAcrossPages)
{
    const QVariant employees[] = {1001, 1002, 1002, QVariant(), 1002, 1002, 0, 1001, 1001, 1003, 1001, 1001, 1002};
    int sequence = 0;
    for (const QVariant& employee : employees)
        AddRequest(++sequence, employee);
    OpenRequestsBySequence();

    const QList<HeaderPrint> prints = PrepareAndWatchHeaders();

    ASSERT_EQ(prints.size(), 5);
    EXPECT_EQ(RptNmResce->QCKReporte->PreparedPageCount(), 5);
    const int recNos[] = {1, 4, 7, 10, 13};
    const char* captions[] = {"Ana María Pérez Gómez", "Ana María Pérez Gómez", "Ana María Pérez Gómez", " ", "Luis Ruiz"};
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page + 1);
        EXPECT_EQ(prints[page].RecNo, recNos[page]);
        EXPECT_EQ(prints[page].Caption, QString::fromUtf8(captions[page]));
    }
    EXPECT_TRUE(PageTexts(1).contains(QStringLiteral("Ana María Pérez Gómez")));
    EXPECT_TRUE(PageTexts(4).contains(QStringLiteral("Luis Ruiz")));
}

TEST_P(ReportForm, NameLabelKeepsItsResourceCaptionUntilAnEmployeeComes)
{
    AddRequest(1, QVariant());
    AddRequest(2, -5);
    AddRequest(3, 0);
    AddRequest(4, 1002);
    dm()->QryNmResce->SetCommandText(QStringLiteral(" SELECT * FROM NM_RESCE WHERE RMT_COCE IN (1, 3)\r\n"));
    dm()->QryNmResce->Open();
    const QList<HeaderPrint> prints = PrepareAndWatchHeaders();
    ASSERT_EQ(prints.size(), 1);
    EXPECT_EQ(prints[0].Caption, QStringLiteral("QRLabel9"));

    // A report that starts at the request of -5 keeps it as well.
    dm()->QryNmResce->Close();
    dm()->QryNmResce->SetCommandText(QStringLiteral(" SELECT * FROM NM_RESCE WHERE RMT_COCE = 2\r\n"));
    dm()->QryNmResce->Open();
    EXPECT_EQ(PrepareAndWatchHeaders().value(0).Caption, QStringLiteral("QRLabel9"));
}

TEST_P(ReportForm, AnEmptyDatasetPrintsNothing)
{
    OpenRequestsBySequence();
    EXPECT_FALSE(RptNmResce->QCKReporte->Prepare());
    EXPECT_EQ(RptNmResce->QCKReporte->PreparedPageCount(), 0);
}

TEST_P(ReportForm, CancellingThePageSetUpChangesNothing)
{
    AddRequest(1, 1001);
    OpenRequestsBySequence();
    QPrinter& printer = RptNmResce->PrinterSetupDialog1->Printer();
    const QPageLayout layout = printer.pageLayout();
    const QString printerName = printer.printerName();
    const int copies = printer.copyCount();
    const QString commandText = dm()->QryNmResce->CommandText();

    TScriptedInteraction scripted;
    Interaction().QueueAnswer(mrCancel);
    EXPECT_FALSE(RptNmResce->PrinterSetupDialog1->Execute());

    const QList<TShownDialog> shown = Interaction().TakeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Kind, TShownKind::PrinterSetup);
    EXPECT_EQ(shown[0].Result, static_cast<int>(mrCancel));
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(layout));
    EXPECT_EQ(printer.printerName(), printerName);
    EXPECT_EQ(printer.copyCount(), copies);
    EXPECT_EQ(dm()->QryNmResce->CommandText(), commandText);
    EXPECT_TRUE(dm()->QryNmResce->Active());
    EXPECT_EQ(dm()->QryNmResce->RecNo(), 1);
    EXPECT_EQ(RptNmResce->QCKReporte->ReportTitle(), QStringLiteral("NOMINA"));
}

} // namespace
} // namespace reportstest

namespace reportstest {
namespace {

// Labels and system data size themselves to their text: the run's date and
// time print whole, on one line, and no header text is cut.
TEST_P(ReportForm, HeaderLabelsAreAsWideAsTheirText)
{
    AddRequest(1, 1001);
    OpenRequestsBySequence();
    RptNmResce->QCKReporte->SetRunTime(QDateTime(QDate(2026, 12, 27), QTime(18, 45, 30)));
    ASSERT_TRUE(RptNmResce->QCKReporte->Prepare());
    const QStringList texts = PageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("27/12/2026"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("18:45:30"))) << texts.join(u'|').toStdString();
    for (const TPrimitive& primitive : RptNmResce->QCKReporte->PreparedPage(0).Primitives) {
        if (const auto* box = std::get_if<TTextBox>(&primitive)) {
            EXPECT_FALSE(box->Clip) << box->Lines.join(u'|').toStdString();
        }
    }
    // The page as a picture in the build tree, to look at the header.
    const QString pdf = OutputPath(QStringLiteral("report-form.pdf"));
    RptNmResce->QCKReporte->ExportToPdf(pdf);
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                         QStringLiteral("-singlefile"), pdf, OutputPath(QStringLiteral("report-form"))});
}

ZELVAR_ON_BOTH_BACKENDS(ReportForm);

} // namespace
} // namespace reportstest
