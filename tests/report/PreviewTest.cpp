#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "tests/report/MemoryDataset.h"
#include "tests/report/ReportTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QByteArray kTemplate = R"(<report name="r" title="Listado">
  <datasets><dataset name="Ds"/></datasets>
  <page paperWidth="100" paperHeight="60" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10">
    <band name="Head" kind="pageHeader" height="6">
      <text name="tPage" width="80" height="6" fill="#000080" color="white" fontSize="12">Hoja [Page#]</text></band>
    <band name="Master" kind="masterData" height="10" dataset="Ds">
      <text name="tRow" width="80" height="10" frame="all">fila [Ds."N"]</text></band>
  </page>
</report>)";

class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 7; ++i)
            data.Append({i});
        report.LoadFromXml(kTemplate);
        report.SetDataSet(QStringLiteral("Ds"), &data);
        report.PrepareReport();
    }
    TMemoryDataset data{QStringLiteral("Ds"), {QStringLiteral("N")}};
    TReport report;
};

int DarkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

TEST_F(Preview, NavigatesAndZoomsThePreparedPages)
{
    ASSERT_EQ(report.PreparedPageCount(), 3); // 34 mm of body hold three rows
    TReportPreview preview(report.PreparedPages(), report.PdfExport);
    preview.resize(800, 600);
    preview.show();
    EXPECT_EQ(preview.PageCount(), 3);
    EXPECT_EQ(preview.PageIndex(), 0);
    EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0);
    preview.PriorPage();
    EXPECT_EQ(preview.PageIndex(), 0);
    preview.NextPage();
    preview.NextPage();
    preview.NextPage();
    EXPECT_EQ(preview.PageIndex(), 2);
    preview.FirstPage();
    EXPECT_EQ(preview.PageIndex(), 0);
    preview.LastPage();
    EXPECT_EQ(preview.PageIndex(), 2);

    const QSize atHundred = preview.PageView()->size();
    preview.ZoomIn();
    EXPECT_GT(preview.PageView()->width(), atHundred.width());
    preview.ZoomOut();
    preview.ZoomOut();
    EXPECT_LT(preview.PageView()->width(), atHundred.width());
    preview.ZoomToFit();
    EXPECT_LE(preview.PageView()->height(), 600);

    preview.SetZoom(1.0);
    const QImage shot = preview.PageView()->grab().toImage();
    EXPECT_GT(DarkPixels(shot), 100); // the header's fill and the rows' frames
}

TEST_F(Preview, ShowReportRunsTheReportAndReturnsWhenTheWindowCloses)
{
    data.Append({8});
    int shownPages = -1;
    report.OnPreview = [&](TReportPreview& preview) {
        shownPages = preview.PageCount();
        QTimer::singleShot(0, &preview, &QDialog::accept);
    };
    report.ShowReport();
    EXPECT_EQ(shownPages, 3);
    EXPECT_EQ(report.PreparedPageCount(), 3);
    EXPECT_TRUE(AllTexts(report.PreparedPages()).contains(QStringLiteral("fila 8")));
}

TEST_F(Preview, PrintsThroughAPrinterAndPaintsPagesIntoAnyDevice)
{
    const QString path = OutputPath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setFromTo(2, 3);
    report.Print(printer);
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_FALSE(text.contains(QStringLiteral("Hoja 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hoja 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("fila 7")));

    QImage image(200, 120, QImage::Format_RGB32); // 2 px per mm
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(2, 2);
    report.PaintPage(0, painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(100, 25), QColor(0, 0, 128)); // header fill at (50, 12.5) mm
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

} // namespace
