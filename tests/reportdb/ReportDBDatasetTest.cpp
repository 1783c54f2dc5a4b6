// The bridge from the platform's datasets to the report engine, over a
// client dataset answered from memory.

#include "platform/reportdb/DataSetReport.h"
#include "platform/reportdb/ReportDBDataset.h"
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
