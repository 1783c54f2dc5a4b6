/*
 * Checks what becomes of a row when its post or delete is refused. The post tests arm the provider
 * to refuse one apply, let the OnPostError handler answer Fail, Abort or Retry, and then look at
 * the dataset's state, its values and the provider's rows. In the index tests the dataset itself
 * finds the duplicate key, and that error goes through the same handler. A failed post leaves the
 * dataset in its insert or edit state with the entered values, and a failed delete keeps the row.
 */
#include "tests/db/DbFixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

// Inserting a row while the provider refuses the first store.
struct PostErrorFixture : ClientFixture {
    // Leaves the dataset in Insert with an unposted row, so a test has to do no more than choose
    // the answer and call Post.
    PostErrorFixture()
    {
        dataSet.SetApplyOnPost(true);
        // The handler notes the action it is given before overwriting it, so presets shows the
        // default the dataset proposes. answer is read at call time, so a test can set it after
        // construction.
        dataSet.OnPostError = [this](TDataSet* ds, EDatabaseError& e, TDataAction& action) {
            errors.append(e.Message());
            presets.append(action);
            stateInHandler = ds->State();
            action = answer;
        };
        dataSet.Open();
        dataSet.Insert();
        dataSet.FieldByName("COD_EMPR")->SetAsInteger(7);
        dataSet.FieldByName("RMT_COCE")->SetAsInteger(50);
        dataSet.FieldByName("COD_RETI")->SetAsString("NEW");
        // One apply is refused and the next goes through, which is what lets Retry and a second
        // Post succeed.
        provider->FailNextApply("ORA-00001: restricción única violada");
    }
    TDataAction answer = TDataAction::Fail;
    QStringList errors;
    QList<TDataAction> presets;
    TDataSetState stateInHandler = TDataSetState::Inactive;
};

TEST(PostError, FailPassesTheErrorOn)
{
    PostErrorFixture f;
    f.answer = TDataAction::Fail;
    try {
        f.dataSet.Post();
        FAIL();
    } catch (const EAbort&) {
        FAIL() << "fail must not turn into a silent abort";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "ORA-00001: restricción única violada");
    }
    EXPECT_EQ(f.presets, (QList<TDataAction>{TDataAction::Fail}));
    EXPECT_EQ(f.stateInHandler, TDataSetState::Insert);
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Insert);
    EXPECT_EQ(f.dataSet.FieldByName("COD_RETI")->AsString(), "NEW");
}

TEST(PostError, AbortStopsQuietlyKeepingTheValuesAndAPostAgainStores)
{
    PostErrorFixture f;
    f.answer = TDataAction::Abort;
    int afterPost = 0;
    f.dataSet.AfterPost = [&](TDataSet*) { ++afterPost; };
    EXPECT_THROW(f.dataSet.Post(), EAbort);
    EXPECT_EQ(f.errors, (QStringList{"ORA-00001: restricción única violada"}));
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Insert);
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 50);
    EXPECT_EQ(f.dataSet.RecordCount(), 5);   // the pending insert
    EXPECT_EQ(afterPost, 0);
    EXPECT_EQ(f.provider->rows.rows.size(), 4);

    // The same values go again without a new Insert; the refusal was used up by the first try.
    f.dataSet.Post();
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Browse);
    EXPECT_EQ(afterPost, 1);
    EXPECT_EQ(f.provider->rows.rows.size(), 5);
    EXPECT_EQ(f.dataSet.FieldByName("COD_RETI")->AsString(), "NEW");
}

TEST(PostError, RetryStoresAgain)
{
    PostErrorFixture f;
    f.answer = TDataAction::Retry;
    f.dataSet.Post();
    EXPECT_EQ(f.errors.size(), 1);
    // applied holds the refused try as well as the one that went through, while the handler ran
    // once.
    EXPECT_EQ(f.provider->applied.size(), 2);
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Browse);
    EXPECT_EQ(f.dataSet.RecordCount(), 5);
}

TEST(PostError, ErrorsOutsideTheStoreDoNotReachTheHandler)
{
    PostErrorFixture f;
    f.dataSet.BeforePost = [](TDataSet*) { throw EDatabaseError("before post"); };
    EXPECT_THROW(f.dataSet.Post(), EDatabaseError);
    // BeforePost throws before the provider is called, so the error goes straight to the caller
    // and the provider records no try.
    EXPECT_TRUE(f.errors.isEmpty());
    EXPECT_TRUE(f.provider->applied.isEmpty());
}

struct IndexFixture : ClientFixture {
    IndexFixture()
    {
        // The three fields together make up the key, so rows may share COD_EMPR and RMT_COCE as
        // long as COD_RETI differs.
        dataSet.AddIndex("QryNmRescePkey", "COD_EMPR;RMT_COCE;COD_RETI", true);
        dataSet.AddIndex("ByName", "NOM_EMPL", false);
        dataSet.OnPostError = [this](TDataSet*, EDatabaseError& e, TDataAction& action) {
            errors.append(e.Message());
            action = answer;
        };
        dataSet.Open();
    }
    void InsertKey(int empr, int seq, const QString& reti)
    {
        dataSet.Append();
        dataSet.FieldByName("COD_EMPR")->SetAsInteger(empr);
        dataSet.FieldByName("RMT_COCE")->SetAsInteger(seq);
        dataSet.FieldByName("COD_RETI")->SetAsString(reti);
        dataSet.FieldByName("NOM_EMPL")->SetAsString("Ana");
    }
    TDataAction answer = TDataAction::Fail;
    QStringList errors;
};

TEST(UniqueIndex, DuplicateKeyIsADatabaseErrorOfTheStore)
{
    IndexFixture f;
    f.InsertKey(7, 1, "R1");
    EXPECT_THROW(f.dataSet.Post(), EDatabaseError);
    ASSERT_EQ(f.errors.size(), 1);
    EXPECT_TRUE(f.errors.first().contains("QryNmRescePkey"));
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Insert);
    // Changing one part is enough: (7, 1, R1b) no longer equals the key (7, 1, R1) that is already
    // there.
    f.dataSet.FieldByName("COD_RETI")->SetAsString("R1b");
    f.dataSet.Post();
    EXPECT_EQ(f.dataSet.RecordCount(), 5);
}

TEST(UniqueIndex, EditingARowKeepingItsKeyIsNoViolation)
{
    IndexFixture f;
    f.dataSet.Edit();
    f.dataSet.FieldByName("NOM_EMPL")->SetAsString("Otra");
    f.dataSet.Post();
    f.dataSet.Edit();
    // The first post kept the key and must not collide with the row itself. Now the key becomes
    // (7, 2, R2), which belongs to another row.
    f.dataSet.FieldByName("RMT_COCE")->SetAsInteger(2);
    f.dataSet.FieldByName("COD_RETI")->SetAsString("R2");
    f.answer = TDataAction::Abort;
    EXPECT_THROW(f.dataSet.Post(), EAbort);
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Edit);
    // Cancel brings back the values from before Edit, so RMT_COCE goes from 2 to 1.
    f.dataSet.Cancel();
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 1);
}

TEST(UniqueIndex, RowsHiddenByTheFilterStillCount)
{
    ClientFixture f;
    f.dataSet.AddIndex("Pk", "RMT_COCE", true);
    f.dataSet.SetFilter("COD_EMPR > 0");
    f.dataSet.SetFiltered(true);
    f.dataSet.Open();
    f.dataSet.Append();
    f.dataSet.FieldByName("RMT_COCE")->SetAsInteger(3);
    EXPECT_THROW(f.dataSet.Post(), EDatabaseError);
}

TEST(UniqueIndex, UnknownFieldIsReportedAtOpen)
{
    ClientFixture f;
    // AddIndex takes the unknown name without complaint; the error comes when the dataset opens.
    f.dataSet.AddIndex("Bad", "COD_EMPR;NOPE", true);
    EXPECT_THROW(f.dataSet.Open(), EDatabaseError);
    EXPECT_FALSE(f.dataSet.Active());
}

TEST(DeleteStore, RefusedDeleteKeepsTheRow)
{
    ClientFixture f;
    f.dataSet.SetApplyOnPost(true);
    f.dataSet.Open();
    f.provider->FailNextApply("registro en uso");
    EXPECT_THROW(f.dataSet.Delete(), EDatabaseError);
    EXPECT_EQ(f.dataSet.RecordCount(), 4);
    // The refused try is recorded too, with the old values of the row that was to go.
    ASSERT_EQ(f.provider->applied.size(), 1);
    EXPECT_EQ(f.provider->applied.first().kind, zdb::ChangeKind::Delete);
    EXPECT_EQ(f.provider->applied.first().oldValues.value(1), QVariant(1));
    f.dataSet.Delete();
    EXPECT_EQ(f.dataSet.RecordCount(), 3);
    EXPECT_EQ(f.provider->rows.rows.size(), 3);
}

} // namespace
