// The bridge from the platform to the report engine, over a client dataset
// answered from memory.

#include "platform/reportdb/DataSetReport.h"
#include "platform/reportdb/ReportDBDataset.h"
#include "platform/vcl/Interaction.h"
#include "tests/db/DbFixtures.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using dbtest::ClientFixture;

TEST(ReportDBDataset, ReadsTheOfferedFieldsAndComesBackToTheUsersRecord)
{
    ClientFixture fixture;
    TReportDBDataset report;
    report.SetDataSet(&fixture.dataSet);
    report.SetUserName(QStringLiteral("QryTest"));
    report.SetFieldNames({QStringLiteral("RMT_COCE"), QStringLiteral("NOM_EMPL")});
    IReportDataset& view = *report.Dataset();

    EXPECT_EQ(view.Name(), QStringLiteral("QryTest"));
    EXPECT_EQ(view.RecordCount(), -1); // closed: not known yet
    view.BeginReport();
    view.First(); // opens the closed source
    ASSERT_TRUE(fixture.dataSet.Active());
    fixture.dataSet.SetRecNo(3);
    EXPECT_EQ(view.Value(QStringLiteral("nom_empl")), QVariant(QStringLiteral("Bruno")));
    EXPECT_FALSE(view.Value(QStringLiteral("COD_RETI")).isValid()); // not offered
    EXPECT_FALSE(view.Value(QStringLiteral("RMT_COCE")).isNull());
    view.EndReport();

    // Every field when none is named; a run restores the record it found.
    report.SetFieldNames({});
    EXPECT_EQ(view.FieldNames().size(), 5);
    fixture.dataSet.SetRecNo(2);
    view.BeginReport();
    EXPECT_TRUE(fixture.dataSet.ControlsDisabled());
    for (view.First(); !view.Eof(); view.Next()) {
    }
    view.EndReport();
    EXPECT_FALSE(fixture.dataSet.ControlsDisabled());
    EXPECT_EQ(fixture.dataSet.RecNo(), 2);
    EXPECT_EQ(view.RecordCount(), 4);
}

// A freed source leaves neither holder pointing at it: the report dataset
// reads nothing and the dataset report runs over nothing.
TEST(ReportDBDataset, AFreedSourceClearsEveryReferenceToIt)
{
    ClientFixture fixture;
    auto source = std::make_unique<TClientDataSet>();
    source->SetName(QStringLiteral("QryGone"));
    source->SetRemoteServer(&fixture.connection);
    source->SetProviderName(QStringLiteral("DtsPTest"));
    source->Open();

    TReportDBDataset reportDataSet;
    reportDataSet.SetDataSet(source.get());
    TDataSetReport report;
    report.SetDataSet(source.get());
    ASSERT_EQ(report.DataSet(), source.get());
    EXPECT_FALSE(reportDataSet.Dataset()->Eof());

    source.reset();

    EXPECT_EQ(reportDataSet.DataSet(), nullptr);
    EXPECT_EQ(report.DataSet(), nullptr);
    IReportDataset& view = *reportDataSet.Dataset();
    EXPECT_TRUE(view.Eof());
    EXPECT_EQ(view.RecordCount(), -1);
    EXPECT_FALSE(view.Value(QStringLiteral("RMT_COCE")).isValid());
    view.BeginReport();
    view.EndReport();
    EXPECT_THROW(view.First(), Exception);

    // Pointing them elsewhere later works as before.
    reportDataSet.SetDataSet(&fixture.dataSet);
    report.SetDataSet(&fixture.dataSet);
    EXPECT_EQ(reportDataSet.DataSet(), &fixture.dataSet);
    EXPECT_EQ(report.DataSet(), &fixture.dataSet);
}

} // namespace

namespace {

// A dataset report shows itself on the application's screen: under the
// scripted interaction seam the preview is recorded, not waited on.
TEST(DataSetReport, ThePreviewGoesThroughTheInteractionSeam)
{
    ClientFixture fixture;
    TDataSetReport report;
    report.LoadFromXml(R"(<report name="r" title="Solicitudes">
  <datasets><dataset name="QryTest"/></datasets>
  <page paperWidth="100" paperHeight="60">
    <band name="Master" kind="masterData" height="10">
      <text name="tRow" width="80" height="10">[QryTest."NOM_EMPL"]</text></band>
  </page>
</report>)");
    report.SetDataSet(&fixture.dataSet);
    TScriptedInteraction seam;
    report.ShowReport();
    ASSERT_EQ(Interaction().Shown().size(), 1);
    const TShownDialog& shown = Interaction().Shown().front();
    EXPECT_EQ(shown.Kind, TShownKind::ReportPreview);
    EXPECT_EQ(shown.Caption, QStringLiteral("Solicitudes"));
    EXPECT_EQ(shown.Text, QStringLiteral("%1 páginas").arg(report.PreparedPageCount()));
    EXPECT_EQ(shown.Result, mrOk);
    EXPECT_GE(report.PreparedPageCount(), 1);
}

} // namespace
