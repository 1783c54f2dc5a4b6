/*
 * Runs whole reports over in-memory rows and compares the texts and positions on the prepared
 * pages with what the template should give. The shared template has a page header and footer, one
 * group around a data band, and a summary. Tests append rows, sometimes load a changed template or
 * set a hook, and then call PrepareReport, which has to come before the pages are read. Many
 * expectations rest on band heights in millimetres or on running counts, so a changed height or an
 * added row moves page breaks and numbers in several tests.
 */
#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"
#include "tests/report/MemoryDataset.h"
#include "tests/report/ReportTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Page 100 mm high with 10 mm margins: 80 mm minus header (10) and footer (5) leave 65 mm.
const QByteArray kGroupedTemplate = R"(<report name="r">
  <datasets><dataset name="Ds"/></datasets>
  <variables><variable name="gVar"/></variables>
  <page paperWidth="100" paperHeight="100" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10">
    <band name="Head" kind="pageHeader" height="10"><text name="tPage" width="40" height="5">page [Page#]</text></band>
    <band name="Group" kind="groupHeader" height="10" condition='Ds."COD_EMPL"'>
      <text name="tGroup" width="80" height="5">group [Ds."COD_EMPL"] [Ds."NAME"] [COUNT(Master,1)]</text></band>
    <band name="Master" kind="masterData" height="5" dataset="Ds">
      <text name="tRow" width="80" height="5">row [Ds."VAL"]</text></band>
    <band name="Foot" kind="groupFooter" height="5"><text name="tFoot" width="80" height="5">end [COUNT(Master,1)]</text></band>
    <band name="Sum" kind="reportSummary" height="5">
      <text name="tSum" width="80" height="5">total [COUNT(Master,1)] groups [COUNT(Group,1)]</text></band>
    <band name="Bottom" kind="pageFooter" height="5"><text name="tBottom" width="80" height="5">footer [Page#] [gVar]</text></band>
  </page>
</report>)";

// Drops page headers and footers from a list by their first word, so that a test can compare the
// body of a report without caring where the pages break.
QStringList Without(const QStringList& texts, const QString& prefix)
{
    QStringList kept;
    for (const QString& text : texts)
        if (!text.startsWith(prefix))
            kept.append(text);
    return kept;
}

class ReportRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        report.LoadFromXml(kGroupedTemplate);
        // The dataset is bound while still empty: rows appended later are read when the report is
        // prepared. Tests that load another template afterwards keep this binding and do not
        // repeat it.
        report.SetDataSet(QStringLiteral("Ds"), &data);
    }
    QStringList Texts() { return AllTexts(report.PreparedPages()); }

    // This field order is the order of the values in the rows the tests append.
    TMemoryDataset data{QStringLiteral("Ds"), {QStringLiteral("COD_EMPL"), QStringLiteral("NAME"), QStringLiteral("VAL")}};
    TReport report;
};

TEST_F(ReportRun, OneGroupPerRunOfEqualValuesWithTheFirstRecordsData)
{
    // The groups take 25, 20 and 20 mm, exactly the 65 mm of the body. COUNT runs on through the
    // whole report: a group header shows the rows printed before it (0, 2, 3) and a footer
    // includes its own group's rows (2, 3, 4).
    data.Append({100, QStringLiteral("ANA"), 1.5});
    data.Append({100, QStringLiteral("ANA BIS"), 2.0});
    data.Append({200, QStringLiteral("LUIS"), 3.25});
    data.Append({100, QStringLiteral("ANA"), 4.0}); // not adjacent: a group of its own
    report.PrepareReport();
    ASSERT_EQ(report.PreparedPageCount(), 2); // the summary does not fit under the third group
    EXPECT_EQ(Without(Without(Texts(), QStringLiteral("page")), QStringLiteral("footer")),
              QStringList({QStringLiteral("group 100 ANA 0"), QStringLiteral("row 1.5"), QStringLiteral("row 2"),
                           QStringLiteral("end 2"), QStringLiteral("group 200 LUIS 2"), QStringLiteral("row 3.25"),
                           QStringLiteral("end 3"), QStringLiteral("group 100 ANA 3"), QStringLiteral("row 4"),
                           QStringLiteral("end 4"), QStringLiteral("total 4 groups 3")}));
}

TEST_F(ReportRun, NullGroupValuesFormOneGroupAndDifferFromValues)
{
    // Two nulls in a row compare as equal, while null and 0 do not, so three rows make two groups.
    data.Append({QVariant(), QStringLiteral("A"), 1});
    data.Append({QVariant(), QStringLiteral("B"), 2});
    data.Append({0, QStringLiteral("C"), 3});
    report.PrepareReport();
    // A null prints as nothing, which leaves two blanks in the first text. The filter looks for
    // the word anywhere in a text, so it picks up the summary as well.
    EXPECT_EQ(Texts().filter(QStringLiteral("group")),
              QStringList({QStringLiteral("group  A 0"), QStringLiteral("group 0 C 2"), QStringLiteral("total 3 groups 2")}));
}

TEST_F(ReportRun, EmptyDatasetPrintsNoGroupAndCountZero)
{
    report.PrepareReport();
    ASSERT_EQ(report.PreparedPageCount(), 1);
    // The header, summary and footer are still printed, so an empty dataset gives one page and not
    // zero.
    EXPECT_EQ(Texts(), QStringList({QStringLiteral("page 1"), QStringLiteral("total 0 groups 0"), QStringLiteral("footer 1")}));
}

TEST_F(ReportRun, EmptyDatasetPrintsNothingWhenTheTemplateSaysSo)
{
    QByteArray xml = kGroupedTemplate;
    // The replaced text must match the template's first tag letter by letter. Otherwise nothing is
    // replaced and the report prints its page as usual.
    xml.replace("<report name=\"r\">", "<report name=\"r\" printIfEmpty=\"false\">");
    report.LoadFromXml(xml);
    EXPECT_FALSE(report.PrepareReport());
    EXPECT_EQ(report.PreparedPageCount(), 0);
}

TEST_F(ReportRun, BandsThatDoNotFitStartANewPageFramedByHeaderAndFooter)
{
    // Each group takes 10 + 5 + 5 = 20 mm; 65 mm hold three groups and the summary starts a fourth page.
    for (int i = 1; i <= 10; ++i)
        data.Append({i, QStringLiteral("N%1").arg(i), i});
    // The handler answers through its second argument. The text "ok" then appears at the end of
    // the footers checked below.
    report.OnGetValue = [](const QString& name, QVariant& value) {
        if (name == QStringLiteral("gVar"))
            value = QStringLiteral("ok");
    };
    report.PrepareReport();
    // Ten groups go 3, 3, 3 and 1 to a page, and the last page has room for the summary too.
    ASSERT_EQ(report.PreparedPageCount(), 4);
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        const QStringList texts = PageTexts(report.PreparedPage(page));
        // The header's text comes first on a page and the footer's last, whatever number of rows
        // lies between them.
        EXPECT_EQ(texts.front(), QStringLiteral("page %1").arg(page + 1));
        EXPECT_EQ(texts.back(), QStringLiteral("footer %1 ok").arg(page + 1));
        const TTextBox* footer = FindTextBox(report.PreparedPage(page), texts.back());
        ASSERT_TRUE(footer);
        EXPECT_DOUBLE_EQ(footer->Bounds.top(), 85.0); // 100 - 10 margin - 5 band
        for (const TPrimitive& primitive : report.PreparedPage(page).Primitives) {
            if (const auto* box = std::get_if<TTextBox>(&primitive)) {
                // The limit is the bottom margin, 100 - 10, because the footer is among these
                // boxes. The small tolerance absorbs rounding of the added heights.
                EXPECT_LE(box->Bounds.bottom(), 90.0 + 1e-9) << box->Lines.join(u' ').toStdString();
            }
        }
    }
    // Anchored at the start, since the summary on the last page also contains the word "groups".
    const QRegularExpression groupHeader(QStringLiteral("^group "));
    EXPECT_EQ(PageTexts(report.PreparedPage(0)).filter(groupHeader).size(), 3);
    EXPECT_EQ(PageTexts(report.PreparedPage(3)).filter(groupHeader).size(), 1);
    EXPECT_TRUE(PageTexts(report.PreparedPage(3)).contains(QStringLiteral("total 10 groups 10")));
    // The second page begins with group 4, right below the margin of 10 and the header of 10. Its
    // count is 3 because three rows were printed on the first page.
    EXPECT_DOUBLE_EQ(FindTextBox(report.PreparedPage(1), QStringLiteral("group 4 N4 3"))->Bounds.top(), 20.0);
}

TEST_F(ReportRun, BeforePrintChangesTextsAndCanSkipABand)
{
    data.Append({1, QStringLiteral("A"), 1});
    data.Append({2, QStringLiteral("B"), 2});
    data.Append({3, QStringLiteral("C"), 3});
    TReportObject* row = report.FindObject(QStringLiteral("tRow"));
    // The handler runs while the dataset stands on the record to be printed and before the band's
    // texts are evaluated, so an expression set here is resolved for the same record.
    report.FindBand(QStringLiteral("Master"))->BeforePrint = [&](TReportBand&, bool& print) {
        const int value = data.Value(QStringLiteral("VAL")).toInt();
        // Row 2 is left out, so B does not appear among the printed rows.
        print = value != 2;
        row->SetText(QStringLiteral("fila %1 [Ds.\"NAME\"]").arg(value));
    };
    report.PrepareReport();
    const QStringList rows = Texts().filter(QStringLiteral("fila"));
    EXPECT_EQ(rows, QStringList({QStringLiteral("fila 1 A"), QStringLiteral("fila 3 C")}));
    // A skipped band still counts as a pass of the data.
    EXPECT_TRUE(Texts().contains(QStringLiteral("total 3 groups 3")));
}

TEST_F(ReportRun, VariablesAreAskedWithTheirDeclaredNameAndUntouchedSlotsPrintEmpty)
{
    data.Append({1, QStringLiteral("A"), 1});
    QStringList asked;
    report.OnGetValue = [&](const QString& name, QVariant&) { asked.append(name); };
    report.PrepareReport();
    // One row fits on one page, so the single footer asks for the variable once. The handler
    // leaves the value untouched and the footer then ends after the page number.
    EXPECT_EQ(asked, QStringList({QStringLiteral("gVar")}));
    EXPECT_TRUE(Texts().contains(QStringLiteral("footer 1")));
}

TEST_F(ReportRun, MissingDatasetsAndFieldsAreClearErrors)
{
    // A null pointer leaves the name declared in the template without data, which is reported when
    // the report is prepared and not here.
    report.SetDataSet(QStringLiteral("Ds"), nullptr);
    EXPECT_THROW(report.PrepareReport(), Exception);

    // Has a row but lacks VAL, which the text of the data band refers to. The message must name
    // the missing field.
    TMemoryDataset lacking(QStringLiteral("Ds"), {QStringLiteral("COD_EMPL"), QStringLiteral("NAME")}, {{1, QStringLiteral("A")}});
    report.SetDataSet(QStringLiteral("Ds"), &lacking);
    try {
        report.PrepareReport();
        ADD_FAILURE() << "prepared";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Field \"VAL\" not found"))) << e.Message().toStdString();
    }
}

TEST_F(ReportRun, SecondFormShapeDetailChildAndColumnHeaderOnEveryPage)
{
    // This layout has no groups, and its detail band names no dataset. A child band prints after
    // its parent, and the column header comes back on each page below the page header.
    report.LoadFromXml(R"(<report name="q" title="">
      <datasets><dataset name="QryNmResce"/></datasets>
      <page paperWidth="100" paperHeight="60" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10">
        <band name="PageHeaderBand1" kind="pageHeader" height="5"><text name="Titulo" width="80" height="5">[ReportTitle]</text></band>
        <band name="ColumnHeaderBand1" kind="columnHeader" height="5">
          <text name="QRLabel9" width="80" height="5" expressions="false">QRLabel9</text></band>
        <band name="DetailBand1" kind="detail" height="5"><text name="QRDBText1" width="80" height="5">[QryNmResce."COD_EMPL"]</text></band>
        <band name="QRChildBand1" kind="child" parent="DetailBand1" height="10">
          <text name="QRDBText2" width="80" height="5">child [QryNmResce."COD_EMPL"]</text></band>
        <band name="SmmBndResumen" kind="reportSummary" height="5"><text name="Cuenta" width="80" height="5">[COUNT(DetailBand1,1)]</text></band>
      </page></report>)");
    TMemoryDataset rows(QStringLiteral("QryNmResce"), {QStringLiteral("COD_EMPL"), QStringLiteral("NOMBRE")},
                        {{7, QStringLiteral("ANA")}, {0, QStringLiteral("X")}, {8, QStringLiteral("LUIS")}});
    report.SetDataSet(QStringLiteral("QryNmResce"), &rows);
    // Supplies the records for the detail band, which has no dataset attribute of its own.
    report.SetMasterDataSet(QStringLiteral("QryNmResce"));
    report.SetReportTitle(QStringLiteral("NOMINA"));
    TReportObject* label = report.FindObject(QStringLiteral("QRLabel9"));
    // Runs once per page, when the column header is about to print, and sees the record the page
    // starts with. Expressions are off for the label, so the name is printed as it stands.
    report.FindBand(QStringLiteral("ColumnHeaderBand1"))->BeforePrint = [&](TReportBand&, bool&) {
        if (rows.Value(QStringLiteral("COD_EMPL")).toDouble() > 0)
            label->SetText(rows.Value(QStringLiteral("NOMBRE")).toString());
    };
    report.PrepareReport();
    // 40 mm of body: header and column header take 10, each detail and its child 15.
    ASSERT_EQ(report.PreparedPageCount(), 2);
    // Two details with their children fill the remaining 30 mm, so the third record moves on. The
    // name X is missing because its record starts no page, and its code 0 would not pass the
    // handler's test either.
    EXPECT_EQ(PageTexts(report.PreparedPage(0)),
              QStringList({QStringLiteral("NOMINA"), QStringLiteral("ANA"), QStringLiteral("7"), QStringLiteral("child 7"),
                           QStringLiteral("0"), QStringLiteral("child 0")}));
    // The second page starts on the record of COD_EMPL 8.
    EXPECT_EQ(PageTexts(report.PreparedPage(1)),
              QStringList({QStringLiteral("NOMINA"), QStringLiteral("LUIS"), QStringLiteral("8"), QStringLiteral("child 8"),
                           QStringLiteral("3")}));
}

} // namespace

namespace {

// Group footers close their group with its last record's values, after the
// dataset has already moved to the next group's first record.
TEST_F(ReportRun, GroupFootersShowTheirGroupsLastRecord)
{
    QByteArray xml = kGroupedTemplate;
    // Adds field values to the footer, which in the shared template shows a count alone.
    xml.replace("end [COUNT(Master,1)]", "end [COUNT(Master,1)] last [Ds.\"VAL\"] [Ds.\"NAME\"]");
    report.LoadFromXml(xml);
    data.Append({100, QStringLiteral("ANA"), 1});
    data.Append({100, QStringLiteral("ANA BIS"), 2});
    data.Append({200, QStringLiteral("LUIS"), 3});
    data.Append({300, QStringLiteral("EVA"), 4});
    data.Append({300, QStringLiteral("EVA BIS"), 5});
    report.PrepareReport();
    // Reading the dataset directly when the first footer prints would give 3 and LUIS, the record
    // after the group. The counts 2, 3 and 5 run on from group to group.
    EXPECT_EQ(Texts().filter(QStringLiteral("end ")),
              QStringList({QStringLiteral("end 2 last 2 ANA BIS"), QStringLiteral("end 3 last 3 LUIS"),
                           QStringLiteral("end 5 last 5 EVA BIS")}));
}

// Each data band runs over its own dataset, in the template's order, with the
// group headers declared before it.
TEST_F(ReportRun, EveryDataBandRunsWithItsOwnGroups)
{
    // F1 names no group and closes G1, the group of the data band before it, while F2 names its
    // group outright. The page is tall enough for all the bands, so no page break disturbs the
    // order.
    report.LoadFromXml(R"(<report name="r">
      <datasets><dataset name="Ds"/><dataset name="Otro"/></datasets>
      <page paperWidth="100" paperHeight="200" leftMargin="10" topMargin="10" rightMargin="10" bottomMargin="10">
        <band name="G1" kind="groupHeader" height="5" condition='Ds."COD_EMPL"'>
          <text name="tG1" width="80" height="5">g1 [Ds."COD_EMPL"]</text></band>
        <band name="M1" kind="masterData" height="5" dataset="Ds"><text name="tM1" width="80" height="5">m1 [Ds."VAL"]</text></band>
        <band name="F1" kind="groupFooter" height="5"><text name="tF1" width="80" height="5">f1 [Ds."VAL"]</text></band>
        <band name="G2" kind="groupHeader" height="5" condition='Otro."K"'>
          <text name="tG2" width="80" height="5">g2 [Otro."K"]</text></band>
        <band name="M2" kind="masterData" height="5" dataset="Otro"><text name="tM2" width="80" height="5">m2 [Otro."V"]</text></band>
        <band name="F2" kind="groupFooter" height="5" group="G2"><text name="tF2" width="80" height="5">f2 [Otro."V"]</text></band>
        <band name="S" kind="reportSummary" height="5">
          <text name="tS" width="80" height="5">[COUNT(M1,1)] [COUNT(M2,1)] [COUNT(G2,1)]</text></band>
      </page></report>)");
    data.Append({1, QStringLiteral("A"), 10});
    data.Append({1, QStringLiteral("B"), 11});
    // The two adjacent rows with y form one group, so this dataset gives two groups from three
    // rows.
    TMemoryDataset other(QStringLiteral("Otro"), {QStringLiteral("K"), QStringLiteral("V")},
                         {{QStringLiteral("x"), 1}, {QStringLiteral("y"), 2}, {QStringLiteral("y"), 3}});
    report.SetDataSet(QStringLiteral("Otro"), &other);
    report.PrepareReport();
    // The second dataset starts after the first has ended and its last group is closed. The
    // summary shows that counts are kept per band: 2 rows, 3 rows and 2 groups.
    EXPECT_EQ(Texts(), QStringList({"g1 1", "m1 10", "m1 11", "f1 11", "g2 x", "m2 1", "f2 1", "g2 y", "m2 2", "m2 3",
                                    "f2 3", "2 3 2"}));
}

// A body 65 mm high (page 100, margins 10, header 10, footer 5) and a band
// of 40 lines inside a frame: it continues over the pages, cut between its
// lines, and never reaches into the footer.
TEST_F(ReportRun, ABandTallerThanThePageContinuesOnTheNextPages)
{
    QByteArray xml = kGroupedTemplate;
    // With stretch the row grows to the height of its text, and the frame gives the test a second
    // kind of box to check against the footer.
    xml.replace(R"(<text name="tRow" width="80" height="5">row [Ds."VAL"]</text>)",
                R"(<text name="tRow" width="80" height="5" stretch="actualHeight" frame="all">[Ds."VAL"]</text>)");
    report.LoadFromXml(xml);
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines.append(QStringLiteral("línea %1").arg(i));
    // A short row goes first, so the tall band starts partway down a page and has to be cut there
    // as well.
    data.Append({1, QStringLiteral("A"), QStringLiteral("corta")});
    data.Append({2, QStringLiteral("B"), lines.join(u'\n')});
    report.PrepareReport();

    // Only a lower bound, since the template sets no font size and the number of pages follows
    // from the height of a line.
    ASSERT_GE(report.PreparedPageCount(), 3);
    QStringList printed;
    for (int page = 0; page < report.PreparedPageCount(); ++page) {
        SCOPED_TRACE(page + 1);
        const TPreparedPage& prepared = report.PreparedPage(page);
        EXPECT_EQ(PageTexts(prepared).front(), QStringLiteral("page %1").arg(page + 1));
        for (const TPrimitive& primitive : prepared.Primitives) {
            if (const auto* box = std::get_if<TTextBox>(&primitive)) {
                // The footer lies below the limit checked here, so its box is left out.
                if (box->Lines.value(0).startsWith(QStringLiteral("footer")))
                    continue;
                // The end of the last line is worked out from the lines themselves and not from
                // the box. The limit is 100 - 10 margin - 5 footer = 85.
                EXPECT_LE(FirstLineTop(*box) + box->Lines.size() * box->LineHeight, 85.0 + 1e-6) << box->Lines.join(u' ').toStdString();
                for (const QString& line : box->Lines)
                    if (line.startsWith(QStringLiteral("línea")))
                        printed.append(line);
            } else if (const auto* frame = std::get_if<TFrameBox>(&primitive)) {
                EXPECT_LE(frame->Bounds.bottom(), 85.0 + 1e-6);
            }
        }
    }
    // Comparing the whole list shows that no line is lost, repeated or out of order where the band
    // is cut. The short row does not start with the collected word and stays out.
    EXPECT_EQ(printed, lines);
}

// Headers that leave no room: what does not fit is cut at the bottom margin.
TEST_F(ReportRun, ABandOnAPageWithoutRoomIsCutAboveTheFooter)
{
    QByteArray xml = kGroupedTemplate;
    // A header of 75 and a footer of 5 use up the 80 mm between the margins, which leaves 0 mm for
    // the bands in between.
    xml.replace(R"(<band name="Head" kind="pageHeader" height="10">)", R"(<band name="Head" kind="pageHeader" height="75">)");
    report.LoadFromXml(xml);
    data.Append({1, QStringLiteral("A"), 1});
    report.PrepareReport();
    // The number of pages is left open. What matters is that the run ends and yields at least one.
    ASSERT_GE(report.PreparedPageCount(), 1);
    for (const TPreparedPage& page : report.PreparedPages()) {
        for (const TPrimitive& primitive : page.Primitives) {
            const auto* box = std::get_if<TTextBox>(&primitive);
            if (!box || box->Lines.value(0).startsWith(QStringLiteral("footer")))
                continue;
            // A clipped box shows nothing outside its bounds, so they decide where it ends.
            // Without clipping the text can run past the bounds, and the last line decides.
            const double bottom = box->Clip ? box->Bounds.bottom() : FirstLineTop(*box) + box->Lines.size() * box->LineHeight;
            EXPECT_LE(bottom, 85.0 + 1e-6) << box->Lines.join(u' ').toStdString();
        }
    }
}

} // namespace
