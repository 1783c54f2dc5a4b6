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
        report.SetDataSet(QStringLiteral("Ds"), &data);
    }
    QStringList Texts() { return AllTexts(report.PreparedPages()); }

    TMemoryDataset data{QStringLiteral("Ds"), {QStringLiteral("COD_EMPL"), QStringLiteral("NAME"), QStringLiteral("VAL")}};
    TReport report;
};

TEST_F(ReportRun, OneGroupPerRunOfEqualValuesWithTheFirstRecordsData)
{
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
    data.Append({QVariant(), QStringLiteral("A"), 1});
    data.Append({QVariant(), QStringLiteral("B"), 2});
    data.Append({0, QStringLiteral("C"), 3});
    report.PrepareReport();
    EXPECT_EQ(Texts().filter(QStringLiteral("group")),
              QStringList({QStringLiteral("group  A 0"), QStringLiteral("group 0 C 2"), QStringLiteral("total 3 groups 2")}));
}

TEST_F(ReportRun, EmptyDatasetPrintsNoGroupAndCountZero)
{
    report.PrepareReport();
    ASSERT_EQ(report.PreparedPageCount(), 1);
    EXPECT_EQ(Texts(), QStringList({QStringLiteral("page 1"), QStringLiteral("total 0 groups 0"), QStringLiteral("footer 1")}));
}

TEST_F(ReportRun, EmptyDatasetPrintsNothingWhenTheTemplateSaysSo)
{
    QByteArray xml = kGroupedTemplate;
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
    report.OnGetValue = [](const QString& name, QVariant& value) {
        if (name == QStringLiteral("gVar"))
            value = QStringLiteral("ok");
    };
    report.PrepareReport();
    ASSERT_EQ(report.PreparedPageCount(), 4);
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        const QStringList texts = PageTexts(report.PreparedPage(page));
        EXPECT_EQ(texts.front(), QStringLiteral("page %1").arg(page + 1));
        EXPECT_EQ(texts.back(), QStringLiteral("footer %1 ok").arg(page + 1));
        const TTextBox* footer = FindTextBox(report.PreparedPage(page), texts.back());
        ASSERT_TRUE(footer);
        EXPECT_DOUBLE_EQ(footer->Bounds.top(), 85.0); // 100 - 10 margin - 5 band
        for (const TPrimitive& primitive : report.PreparedPage(page).Primitives) {
            if (const auto* box = std::get_if<TTextBox>(&primitive)) {
                EXPECT_LE(box->Bounds.bottom(), 90.0 + 1e-9) << box->Lines.join(u' ').toStdString();
            }
        }
    }
    const QRegularExpression groupHeader(QStringLiteral("^group "));
    EXPECT_EQ(PageTexts(report.PreparedPage(0)).filter(groupHeader).size(), 3);
    EXPECT_EQ(PageTexts(report.PreparedPage(3)).filter(groupHeader).size(), 1);
    EXPECT_TRUE(PageTexts(report.PreparedPage(3)).contains(QStringLiteral("total 10 groups 10")));
    EXPECT_DOUBLE_EQ(FindTextBox(report.PreparedPage(1), QStringLiteral("group 4 N4 3"))->Bounds.top(), 20.0);
}

TEST_F(ReportRun, BeforePrintChangesTextsAndCanSkipABand)
{
    data.Append({1, QStringLiteral("A"), 1});
    data.Append({2, QStringLiteral("B"), 2});
    data.Append({3, QStringLiteral("C"), 3});
    TReportObject* row = report.FindObject(QStringLiteral("tRow"));
    report.FindBand(QStringLiteral("Master"))->BeforePrint = [&](TReportBand&, bool& print) {
        const int value = data.Value(QStringLiteral("VAL")).toInt();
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
    EXPECT_EQ(asked, QStringList({QStringLiteral("gVar")}));
    EXPECT_TRUE(Texts().contains(QStringLiteral("footer 1")));
}

TEST_F(ReportRun, MissingDatasetsAndFieldsAreClearErrors)
{
    report.SetDataSet(QStringLiteral("Ds"), nullptr);
    EXPECT_THROW(report.PrepareReport(), Exception);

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
    report.SetMasterDataSet(QStringLiteral("QryNmResce"));
    report.SetReportTitle(QStringLiteral("NOMINA"));
    TReportObject* label = report.FindObject(QStringLiteral("QRLabel9"));
    report.FindBand(QStringLiteral("ColumnHeaderBand1"))->BeforePrint = [&](TReportBand&, bool&) {
        if (rows.Value(QStringLiteral("COD_EMPL")).toDouble() > 0)
            label->SetText(rows.Value(QStringLiteral("NOMBRE")).toString());
    };
    report.PrepareReport();
    // 40 mm of body: header and column header take 10, each detail and its child 15.
    ASSERT_EQ(report.PreparedPageCount(), 2);
    EXPECT_EQ(PageTexts(report.PreparedPage(0)),
              QStringList({QStringLiteral("NOMINA"), QStringLiteral("ANA"), QStringLiteral("7"), QStringLiteral("child 7"),
                           QStringLiteral("0"), QStringLiteral("child 0")}));
    // The second page starts on the record of COD_EMPL 8.
    EXPECT_EQ(PageTexts(report.PreparedPage(1)),
              QStringList({QStringLiteral("NOMINA"), QStringLiteral("LUIS"), QStringLiteral("8"), QStringLiteral("child 8"),
                           QStringLiteral("3")}));
}

} // namespace
