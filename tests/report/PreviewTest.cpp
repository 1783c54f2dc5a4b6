/*
 * Runs a small report of seven rows through the ways it can leave the engine: the preview window,
 * a screen object supplied by the test, a printer and a plain painter. The fixture prepares the
 * report before the test body starts, and the calls to ShowReport prepare it again with the data
 * as it then stands. Tests that open a preview through the hook must close it from a timer,
 * because ShowReport does not return until the window is closed. The recording screen opens no
 * window and writes down what it was asked to show, so its lists can be compared afterwards.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportScreen.h"
#include "platform/rtl/Exceptions.h"
#include "tests/report/MemoryDataset.h"
#include "tests/report/ReportTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// With 60 mm of paper, two margins of 10 and a header of 6, 34 mm remain. Rows of 10 mm go three
// to a page, so the seven rows of the fixture fill pages of 3, 3 and 1.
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
    // Declared before the report, so it is destroyed after the object that was given its address.
    TMemoryDataset data{QStringLiteral("Ds"), {QStringLiteral("N")}};
    TReport report;
};

int DarkPixels(const QImage& image)
{
    int dark = 0;
    // The threshold counts the header's fill as dark: #000080 has a qGray of 128 * 5 / 32 = 20.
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
    // Going back from the first page leaves the index at 0. In the same way, the third NextPage
    // below finds the last page and stays at index 2.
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
    // Two steps out, since the first may do no more than undo the step in above.
    preview.ZoomOut();
    EXPECT_LT(preview.PageView()->width(), atHundred.width());
    preview.ZoomToFit();
    EXPECT_LE(preview.PageView()->height(), 600);

    // Back to a fixed zoom, so that the number of dark pixels does not depend on the size
    // ZoomToFit chose.
    preview.SetZoom(1.0);
    const QImage shot = preview.PageView()->grab().toImage();
    EXPECT_GT(DarkPixels(shot), 100); // the header's fill and the rows' frames
}

TEST_F(Preview, ShowReportRunsTheReportAndReturnsWhenTheWindowCloses)
{
    // Added after the fixture prepared the report, so its text can only appear if ShowReport runs
    // the data again. Eight rows still take three pages, as 3, 3 and 2.
    data.Append({8});
    int shownPages = -1;
    report.OnPreview = [&](TReportPreview& preview) {
        shownPages = preview.PageCount();
        // The zero timer fires once the dialog's event loop is running, so accept closes a window
        // that is already open. Without it ShowReport would wait for a user.
        QTimer::singleShot(0, &preview, &QDialog::accept);
    };
    report.ShowReport();
    EXPECT_EQ(shownPages, 3);
    EXPECT_EQ(report.PreparedPageCount(), 3);
    EXPECT_TRUE(AllTexts(report.PreparedPages()).contains(QStringLiteral("fila 8")));
}

// What a report shows, recorded by the screen a test hands it; the preview
// is looked at and closes at once.
class TRecordingScreen : public IReportScreen {
public:
    struct TProgressLog {
        QString text;
        // Starts at -1 so that an unset value differs from 0, which is a real maximum in the test
        // below.
        int maximum = -1;
        int delayMs = -1;
        QList<int> values;
    };

    class TRecordingProgress : public IReportProgress {
    public:
        // The cancel flag is copied when the progress starts, so a change to the screen's flag
        // takes effect with the next run.
        TRecordingProgress(TProgressLog& log, bool cancel) : log_(log), cancel_(cancel) {}
        void SetValue(int value) override { log_.values.append(value); }
        bool Canceled() const override { return cancel_; }

    private:
        // Refers to an entry of the screen's list. A later StartProgress appends to that list and
        // may move its entries, so a progress must be finished before the next one starts.
        TProgressLog& log_;
        bool cancel_;
    };

    // One entry per call, with its warnings joined, so the size of the list tells how often the
    // user was interrupted.
    void ShowWarnings(const QStringList& shown) override { warnings.append(shown.join(u'|')); }
    void ShowPreview(TReportPreview& preview, const QString& title, int pageCount) override
    {
        // Keeps both the page count passed in and the one the window reports, so a difference
        // between them shows in the text.
        previews.append(QStringLiteral("%1: %2 of %3").arg(title).arg(pageCount).arg(preview.PageCount()));
    }
    std::unique_ptr<IReportProgress> StartProgress(const QString& text, int maximum, int delayMs) override
    {
        progress.append({text, maximum, delayMs, {}});
        return std::make_unique<TRecordingProgress>(progress.last(), cancel);
    }

    bool cancel = false;
    QStringList warnings;
    QStringList previews;
    QList<TProgressLog> progress;
};

TEST_F(Preview, AHandedScreenShowsTheProgressTheWarningsAndThePreview)
{
    TRecordingScreen screen;
    report.Screen = &screen;
    report.ProgressDelayMs = 250;
    report.ShowReport();
    ASSERT_EQ(screen.progress.size(), 1); // one window for the run, not one per record
    EXPECT_EQ(screen.progress[0].text, QStringLiteral("Preparando el informe…"));
    EXPECT_EQ(screen.progress[0].maximum, 0); // the rows in memory do not say how many they are
    EXPECT_EQ(screen.progress[0].delayMs, 250);
    EXPECT_EQ(screen.progress[0].values, QList<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(screen.previews, QStringList{QStringLiteral("Listado: 3 of 3")});
    EXPECT_TRUE(screen.warnings.isEmpty());

    // A picture that is no picture: the user hears of it once, before the preview.
    report.LoadFromXml(R"(<report name="r" title="Con logo">
  <datasets><dataset name="Ds"/></datasets>
  <page paperWidth="100" paperHeight="60">
    <band name="Master" kind="masterData" height="10" dataset="Ds">
      <picture name="Pic" width="20" height="10" dataset="Ds" field="N"/></band>
  </page>
</report>)");
    // The dataset bound in the fixture still serves the newly loaded template. All seven records
    // hold a number where a picture is expected, yet one warning list is shown.
    report.ShowReport();
    ASSERT_EQ(screen.warnings.size(), 1);
    EXPECT_TRUE(screen.warnings[0].contains(QStringLiteral("Ds.N"))) << screen.warnings[0].toStdString();
    EXPECT_EQ(screen.previews.size(), 2);

    // The user cancels the progress: the run stops and nothing is previewed.
    screen.cancel = true;
    // Cancelling leaves ShowReport as an EAbort, before the preview step is reached, so the count
    // below stays at 2.
    EXPECT_THROW(report.ShowReport(), EAbort);
    EXPECT_EQ(screen.previews.size(), 2);
}

// With a preview hook the preview runs its own loop, not the screen's.
TEST_F(Preview, APreviewHookBypassesTheScreensPreview)
{
    TRecordingScreen screen;
    report.Screen = &screen;
    int hooked = 0;
    report.OnPreview = [&](TReportPreview& preview) {
        ++hooked;
        QTimer::singleShot(0, &preview, &QDialog::accept);
    };
    report.ShowReport();
    EXPECT_EQ(hooked, 1);
    EXPECT_TRUE(screen.previews.isEmpty());
    // The hook replaces the screen's preview alone. Progress is still reported to the screen.
    EXPECT_EQ(screen.progress.size(), 1);
}

TEST_F(Preview, PrintsThroughAPrinterAndPaintsPagesIntoAnyDevice)
{
    const QString path = OutputPath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // QPrinter counts pages from 1, so this leaves out the first page. Row 7 is the single row of
    // page 3.
    printer.setFromTo(2, 3);
    report.Print(printer);
    // The final dash makes pdftotext write to standard output, which is the text searched below.
    // The tool must be installed where the tests run.
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_FALSE(text.contains(QStringLiteral("Hoja 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Hoja 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("fila 7")));

    QImage image(200, 120, QImage::Format_RGB32); // 2 px per mm
    image.fill(Qt::white);
    QPainter painter(&image);
    // After scaling, the painter's units are millimetres and the 100 by 60 mm page covers the 200
    // by 120 image exactly.
    painter.scale(2, 2);
    report.PaintPage(0, painter);
    // Ends the painting before the pixels are read.
    painter.end();
    EXPECT_EQ(image.pixelColor(100, 25), QColor(0, 0, 128)); // header fill at (50, 12.5) mm
    // This pixel lies at 2.5 mm from both edges, inside the 10 mm margins, where nothing may be
    // painted.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
}

} // namespace
