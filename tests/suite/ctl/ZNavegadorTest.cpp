/*
 * Checks that the navigator's buttons drive the dataset behind its data source, from moving and
 * editing to deleting after a confirmation. Clicks go through BtnClick, and the effect is read
 * from the dataset and from the provider, which keeps the requests and applied changes it
 * received. A separate test covers the grid's colours, columns and cell text.
 */
#include "platform/suite/ctl/ZNavegador.h"

#include "platform/db/DataSource.h"
#include "platform/suite/ctl/ZelvarDBgrid.h"
#include "platform/vcl/Interaction.h"
#include "tests/suite/ctl/CtlFixtures.h"

#include <gtest/gtest.h>

namespace {

// The navigator over the suite's dataset, whose posted and deleted rows go
// to the server's provider.
class ZNavegadorTest : public ::testing::Test {
protected:
    ZNavegadorTest()
    {
        served.dataSet.SetXMainTable(QStringLiteral("BI_EMPLE"));
        source.SetDataSet(&served.dataSet);
        navegador.SetDataSource(&source);
        // Opening leaves the cursor on the first record, code 7, where the tests begin.
        served.dataSet.Open();
    }

    int Code() const { return served.dataSet.FieldByName(QStringLiteral("COD_EMPL"))->AsInteger(); }

    TScriptedInteraction scripted;
    ctltest::ServedEmployees served;
    TDataSource source;
    TZNavegador navegador;
};

TEST_F(ZNavegadorTest, MovesThroughTheRecords)
{
    // On the first record there is nothing to go back to, and after nbLast nothing to go on to.
    // With two rows each move has only one place to land, 7 or 9.
    EXPECT_FALSE(navegador.ButtonEnabled(nbPrior));
    navegador.BtnClick(nbLast);
    EXPECT_EQ(Code(), 9);
    EXPECT_FALSE(navegador.ButtonEnabled(nbNext));
    navegador.BtnClick(nbPrior);
    EXPECT_EQ(Code(), 7);
    navegador.BtnClick(nbNext);
    EXPECT_EQ(Code(), 9);
    navegador.BtnClick(nbFirst);
    EXPECT_EQ(Code(), 7);
}

TEST_F(ZNavegadorTest, EditsPostsCancelsAndRefreshes)
{
    navegador.BtnClick(nbEdit);
    EXPECT_EQ(served.dataSet.State(), TDataSetState::Edit);
    EXPECT_TRUE(navegador.ButtonEnabled(nbPost));
    served.dataSet.FieldByName(QStringLiteral("NOM_EMPL"))->SetAsString(QStringLiteral("ANA MARIA"));
    navegador.BtnClick(nbPost);
    EXPECT_EQ(served.dataSet.State(), TDataSetState::Browse);
    // The post alone sends the change: the provider has one update although nothing here asks for
    // changes to be applied.
    ASSERT_EQ(served.provider->applied.size(), 1);
    EXPECT_EQ(served.provider->applied.first().kind, zdb::ChangeKind::Update);

    navegador.BtnClick(nbInsert);
    EXPECT_EQ(served.dataSet.State(), TDataSetState::Insert);
    navegador.BtnClick(nbCancel);
    EXPECT_EQ(served.dataSet.State(), TDataSetState::Browse);
    // The cancelled insert leaves no row behind, so the count is two again.
    EXPECT_EQ(served.dataSet.RecordCount(), 2);

    // Counted just before the click, so the difference of one is the refresh alone. The name is
    // still ANA MARIA afterwards, which shows that the rows fetched again include the posted
    // update.
    const int fetches = static_cast<int>(served.provider->requests.size());
    navegador.BtnClick(nbRefresh);
    EXPECT_EQ(static_cast<int>(served.provider->requests.size()), fetches + 1);
    EXPECT_EQ(served.dataSet.FieldByName(QStringLiteral("NOM_EMPL"))->AsString(), QStringLiteral("ANA MARIA"));
}

TEST_F(ZNavegadorTest, DeleteAsksFirst)
{
    // The answer has to be queued before the click, because the question is asked inside it.
    // Cancel keeps both rows and Ok removes one, so two dialogs lead to a single applied change.
    Interaction().QueueAnswer(mrCancel);
    navegador.BtnClick(nbDelete);
    EXPECT_EQ(served.dataSet.RecordCount(), 2);

    Interaction().QueueAnswer(mrOk);
    navegador.BtnClick(nbDelete);
    EXPECT_EQ(served.dataSet.RecordCount(), 1);
    ASSERT_EQ(served.provider->applied.size(), 1);
    EXPECT_EQ(served.provider->applied.first().kind, zdb::ChangeKind::Delete);
    ASSERT_EQ(Interaction().Shown().size(), 2);
    EXPECT_EQ(Interaction().Shown().at(0).DlgType, mtConfirmation);
}

TEST_F(ZNavegadorTest, VisibleButtonsAndHints)
{
    // The set replaces the whole choice of buttons: one that is not named, such as nbDelete, is
    // hidden.
    navegador.SetVisibleButtons({nbFirst, nbLast});
    EXPECT_TRUE(navegador.ButtonVisible(nbFirst));
    EXPECT_FALSE(navegador.ButtonVisible(nbDelete));
    // Hints are matched to buttons by position, so the first line belongs to nbFirst.
    navegador.Hints().Add(QStringLiteral("Primero"));
    EXPECT_EQ(navegador.ButtonHint(nbFirst), QStringLiteral("Primero"));
}

TEST(ZelvarDBgridTest, ColoursAndColumns)
{
    ctltest::ServedEmployees served;
    TDataSource source;
    source.SetDataSet(&served.dataSet);
    TZelvarDBgrid grid;
    EXPECT_EQ(grid.ColorFilaA(), clWhite);
    EXPECT_EQ(grid.ColorFilaB(), clInfoBk);
    EXPECT_EQ(grid.ColorFoco(), clHighlight);
    // Setting one row colour must not disturb the other, which is read again below.
    grid.SetColorFilaB(clSilver);
    EXPECT_EQ(grid.ColorFilaA(), clWhite);
    EXPECT_EQ(grid.ColorFilaB(), clSilver);

    grid.SetDataSource(&source);
    served.dataSet.Open();
    // Without columns of its own the grid follows the fields of the open dataset, in their order.
    EXPECT_EQ(grid.Columns(), (QStringList{QStringLiteral("COD_EMPL"), QStringLiteral("NOM_EMPL"),
                                           QStringLiteral("SUELDO"), QStringLiteral("FEC_INGR")}));
    grid.SetColumns({QStringLiteral("NOM_EMPL"), QStringLiteral("COD_EMPL")});
    EXPECT_EQ(grid.ColumnCount(), 2);
    // The row comes first and then the column, both from 0: (1, 0) is the second record under
    // NOM_EMPL. The other way round it would be the code 7 of the first record.
    EXPECT_EQ(grid.CellText(1, 0), QStringLiteral("O'BRIEN"));
}

} // namespace
