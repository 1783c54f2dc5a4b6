/*
 * Checks the order of dataset events, the state and cursor position seen while they run, and what
 * data links are told. A parameterized test runs one action per case and compares the full log, in
 * which the provider's fetches and stores are mixed with the events. The remaining tests drive a
 * dataset directly, some through a TDataSource with a recording link attached. In those, the order
 * of steps matters, because each step starts from the state and row left by the one before.
 */
#include "tests/db/DbFixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

struct EventCase {
    const char* name;
    // Null leaves the dataset closed; otherwise the test opens it before calling this.
    std::function<void(TDataSet&)> prepare;   // runs before the log starts
    // The one action whose events are compared.
    std::function<void(TDataSet&)> act;
    QStringList expected;
};

// GoogleTest picks this overload to print a case by name; without it, it would fall back to
// dumping the bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class EventOrder : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventOrder, RunsEventsInTheFrameworkOrder)
{
    const EventCase& c = GetParam();
    ClientFixture f;
    f.dataSet.SetApplyOnPost(true);
    QStringList log;
    // The provider writes to the same log as the events, which fixes the place of each store or
    // fetch among them, for example "store" between BeforePost and AfterPost.
    f.provider->applier = [&log](const zdb::RowChange& change) {
        log.append(change.kind == zdb::ChangeKind::Delete ? "store-delete" : "store");
        return zdb::ApplyResult{true, {}, {}};
    };
    f.provider->responder = [&log, rows = RequestRows()](const zdb::ProviderRequest&) {
        log.append("fetch");
        return rows;
    };
    // The dataset is already open when prepare runs, so a case that passes Open as its preparation
    // needs nothing more than an open dataset.
    if (c.prepare) {
        f.dataSet.Open();
        c.prepare(f.dataSet);
    }
    // Drops the "fetch" logged by the preparation. The hooks are attached only now, so events from
    // the preparation are not seen either.
    log.clear();
    RecordEvents(f.dataSet, log);
    c.act(f.dataSet);
    EXPECT_EQ(log, c.expected) << c.name;
}

void Open(TDataSet& ds) { ds.Open(); }
void SetName(TDataSet& ds) { ds.FieldByName("NOM_EMPL")->SetAsString("Zoe"); }

// Some rows are easy to get wrong: insert and cancelling an insert scroll, but edit, post and
// cancelling an edit do not. Delete reports BeforeScroll before the provider is asked. Refresh
// does not scroll. Next on the last row runs no event at all, and a move during an edit completes
// the whole post before its own scroll events.
INSTANTIATE_TEST_SUITE_P(
    DataSet, EventOrder,
    ::testing::Values(
        EventCase{"open", nullptr, Open, {"BeforeOpen", "fetch", "AfterOpen", "AfterScroll"}},
        EventCase{"close", Open, [](TDataSet& ds) { ds.Close(); }, {"BeforeClose", "AfterClose"}},
        EventCase{"insert", Open, [](TDataSet& ds) { ds.Insert(); },
                  {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        EventCase{"append", Open, [](TDataSet& ds) { ds.Append(); },
                  {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll"}},
        EventCase{"edit", Open, [](TDataSet& ds) { ds.Edit(); }, {"BeforeEdit", "AfterEdit"}},
        EventCase{"post an edit", [](TDataSet& ds) { ds.Edit(); SetName(ds); }, [](TDataSet& ds) { ds.Post(); },
                  {"BeforePost", "store", "AfterPost"}},
        EventCase{"post an insert",
                  [](TDataSet& ds) {
                      // NOM_EMPL and VAL_RESE stay null, and the post still goes through.
                      ds.Insert();
                      ds.FieldByName("COD_EMPR")->SetAsInteger(9);
                      ds.FieldByName("RMT_COCE")->SetAsInteger(9);
                      ds.FieldByName("COD_RETI")->SetAsString("Z");
                  },
                  [](TDataSet& ds) { ds.Post(); }, {"BeforePost", "store", "AfterPost"}},
        EventCase{"cancel an insert", [](TDataSet& ds) { ds.Insert(); }, [](TDataSet& ds) { ds.Cancel(); },
                  {"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"}},
        EventCase{"cancel an edit", [](TDataSet& ds) { ds.Edit(); }, [](TDataSet& ds) { ds.Cancel(); },
                  {"BeforeCancel", "AfterCancel"}},
        EventCase{"delete", Open, [](TDataSet& ds) { ds.Delete(); },
                  {"BeforeDelete", "BeforeScroll", "store-delete", "AfterDelete", "AfterScroll"}},
        EventCase{"refresh", Open, [](TDataSet& ds) { ds.Refresh(); }, {"BeforeRefresh", "fetch", "AfterRefresh"}},
        EventCase{"next", Open, [](TDataSet& ds) { ds.Next(); }, {"BeforeScroll", "AfterScroll"}},
        EventCase{"next at the end", [](TDataSet& ds) { ds.Last(); }, [](TDataSet& ds) { ds.Next(); }, {}},
        EventCase{"locate", Open, [](TDataSet& ds) { ds.Locate("RMT_COCE", 3); }, {"BeforeScroll", "AfterScroll"}},
        EventCase{"move while editing posts first", [](TDataSet& ds) { ds.Edit(); SetName(ds); },
                  [](TDataSet& ds) { ds.Next(); }, {"BeforePost", "store", "AfterPost", "BeforeScroll", "AfterScroll"}}),
    [](const ::testing::TestParamInfo<EventCase>& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "post an edit"
        // becomes "post_an_edit".
        QString n = QString::fromLatin1(info.param.name);
        n.replace(u' ', u'_');
        return n.toStdString();
    });

TEST(DataSetStates, HandlersSeeTheStateTheyRunIn)
{
    ClientFixture f;
    QList<TDataSetState> seen;
    // All four handlers append to one list, so it shows both the order and the state.
    f.dataSet.OnNewRecord = [&](TDataSet* ds) { seen.append(ds->State()); };
    f.dataSet.AfterEdit = [&](TDataSet* ds) { seen.append(ds->State()); };
    f.dataSet.AfterPost = [&](TDataSet* ds) { seen.append(ds->State()); };
    f.dataSet.AfterScroll = [&](TDataSet* ds) { seen.append(ds->State()); };
    f.dataSet.Open();
    f.dataSet.Edit();
    f.dataSet.Post();
    f.dataSet.Insert();
    // In order: scroll after Open, AfterEdit, AfterPost already back in browse, then OnNewRecord
    // and the scroll of the insert.
    EXPECT_EQ(seen, (QList<TDataSetState>{TDataSetState::Browse, TDataSetState::Edit, TDataSetState::Browse,
                                           TDataSetState::Insert, TDataSetState::Insert}));
}

TEST(DataSetCursor, InsertAndCancelKeepTheCurrentRecord)
{
    ClientFixture f;
    f.dataSet.Open();
    f.dataSet.SetRecNo(2);
    f.dataSet.Insert();
    // The new row takes position 2 and pushes the old second row to 3, so the count is 5 until the
    // insert is cancelled.
    EXPECT_EQ(f.dataSet.RecNo(), 2);
    EXPECT_EQ(f.dataSet.RecordCount(), 5);
    EXPECT_TRUE(f.dataSet.FieldByName("RMT_COCE")->IsNull());
    f.dataSet.Cancel();
    EXPECT_EQ(f.dataSet.RecordCount(), 4);
    // Cancel returns to the record that was current before the insert, not to the first one.
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 2);

    f.dataSet.Insert();
    f.dataSet.FieldByName("COD_EMPR")->SetAsInteger(7);
    f.dataSet.FieldByName("RMT_COCE")->SetAsInteger(99);
    f.dataSet.FieldByName("COD_RETI")->SetAsString("N");
    f.dataSet.Post();
    // A posted row stays where it was inserted, so Next reaches the old second row.
    EXPECT_EQ(f.dataSet.RecNo(), 2);
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 99);
    f.dataSet.Next();
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 2);
}

TEST(DataSetCursor, EofBofAndDeleteOfTheLastRow)
{
    ClientFixture f;
    f.dataSet.Open();
    EXPECT_TRUE(f.dataSet.Bof());
    EXPECT_FALSE(f.dataSet.Eof());
    int visited = 0;
    // Reaching the last row does not set Eof; only the Next that cannot move any further does. The
    // loop thus visits all four rows and ends with the cursor still on row 4.
    while (!f.dataSet.Eof()) {
        ++visited;
        f.dataSet.Next();
    }
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(f.dataSet.RecNo(), 4);
    f.dataSet.Delete();
    EXPECT_EQ(f.dataSet.RecordCount(), 3);
    // With no row after the deleted one, the cursor falls back to the new last row.
    EXPECT_EQ(f.dataSet.RecNo(), 3);
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 3);
    // MoveBy returns the distance really moved: from row 3 only two steps back are possible.
    EXPECT_EQ(f.dataSet.MoveBy(-10), -2);
    EXPECT_TRUE(f.dataSet.Bof());
    // Ends because each Delete removes the current row and leaves the cursor on a remaining one.
    while (!f.dataSet.IsEmpty())
        f.dataSet.Delete();
    // An empty dataset is at both ends at once, and there is nothing left to delete.
    EXPECT_TRUE(f.dataSet.Eof() && f.dataSet.Bof());
    EXPECT_THROW(f.dataSet.Delete(), EDatabaseError);
}

TEST(DataSetCursor, RowValueReadsRowsWithoutMoving)
{
    ClientFixture f;
    f.dataSet.Open();
    TField* name = f.dataSet.FieldByName("NOM_EMPL");
    int scrolls = 0;
    f.dataSet.AfterScroll = [&](TDataSet*) { ++scrolls; };
    // Rows count from 0 here but from 1 in RecNo, so 3 is the fourth row and 4 is past the end,
    // which gives an invalid value instead of an exception.
    EXPECT_EQ(f.dataSet.RowValue(3, name).toString(), "Beatriz");
    EXPECT_FALSE(f.dataSet.RowValue(4, name).isValid());
    EXPECT_EQ(f.dataSet.RecNo(), 1);
    f.dataSet.Edit();
    name->SetAsString("Pending");
    // For the row being edited, the unposted value is returned.
    EXPECT_EQ(f.dataSet.RowValue(0, name).toString(), "Pending");
    f.dataSet.Cancel();
    f.dataSet.Last();
    f.dataSet.Insert();
    name->SetAsString("New");
    // Inserting at the last row puts the new record at index 3 and moves Beatriz to 4.
    EXPECT_EQ(f.dataSet.RowValue(3, name).toString(), "New");
    EXPECT_EQ(f.dataSet.RowValue(4, name).toString(), "Beatriz");
    // One scroll from Last and one from Insert; the reads and the cancelled edit add none.
    EXPECT_EQ(scrolls, 2);
}

// A control that records what its link is told.
class RecordingLink : public TDataLink {
public:
    QStringList log;
    // Plays the text typed in a control but not yet written to its field.
    QString pendingText;
    TField* target = nullptr;

protected:
    void ActiveChanged() override { log.append(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { log.append("dataset"); }
    // A null field is logged as "-".
    void RecordChanged(TField* field) override { log.append("record:" + (field ? field->FieldName() : QString("-"))); }
    void EditingChanged() override { log.append(Editing() ? "editing" : "not-editing"); }
    void UpdateData() override
    {
        // Logged before the write, so the record change that the write causes appears after
        // "update".
        log.append("update");
        if (target && !pendingText.isEmpty())
            target->SetAsString(pendingText);
    }
};

TEST(DataSourceNotifications, LinksAndSourceFollowStateAndData)
{
    ClientFixture f;
    TDataSource source;
    source.SetDataSet(&f.dataSet);
    QStringList sourceLog;
    source.OnStateChange = [&](TDataSource* s) { sourceLog.append(QString("state:%1").arg(int(s->State()))); };
    source.OnDataChange = [&](TDataSource*, TField* field) { sourceLog.append("data:" + (field ? field->FieldName() : QString("-"))); };
    RecordingLink link;
    link.SetDataSource(&source);

    f.dataSet.Open();
    // The link first learns that the dataset is active and only then that there is data to show.
    // The numbers in the source's log are states: 1 is browse, 2 is edit.
    EXPECT_EQ(link.log, (QStringList{"active", "dataset"}));
    EXPECT_EQ(sourceLog, (QStringList{"state:1", "data:-"}));

    link.log.clear();
    sourceLog.clear();
    // Editing starts from the link, as when a user begins to type, and puts the dataset itself in
    // edit.
    EXPECT_TRUE(link.Edit());
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Edit);
    link.target = f.dataSet.FieldByName("NOM_EMPL");
    link.pendingText = "Typed";
    f.dataSet.Post();
    // Post asks the link for its pending text while the dataset is still in edit, so "Typed" is
    // stored with the row. Only then does editing end and the data get shown again.
    EXPECT_EQ(link.log, (QStringList{"editing", "update", "record:NOM_EMPL", "not-editing", "dataset"}));
    EXPECT_EQ(sourceLog, (QStringList{"state:2", "data:NOM_EMPL", "state:1", "data:-"}));
    EXPECT_EQ(f.dataSet.FieldByName("NOM_EMPL")->AsString(), "Typed");

    link.log.clear();
    // Two moves while disabled tell the link nothing, and EnableControls makes up for them with a
    // single notification.
    f.dataSet.DisableControls();
    f.dataSet.Next();
    f.dataSet.Next();
    EXPECT_TRUE(link.log.isEmpty());
    f.dataSet.EnableControls();
    EXPECT_EQ(link.log, (QStringList{"dataset"}));

    link.log.clear();
    f.dataSet.Close();
    // Closing sends no "dataset" entry, so a control has to clear itself when it is told it is
    // inactive.
    EXPECT_EQ(link.log, (QStringList{"inactive"}));
    EXPECT_FALSE(link.Edit());
}

QString CursorText(const TDataSet& ds)
{
    // Gives the record number followed by the flags that are set, such as "1 bof", "3" or "4 eof".
    return QString("%1%2%3").arg(ds.RecNo()).arg(ds.Bof() ? " bof" : "").arg(ds.Eof() ? " eof" : "");
}

// A control that notes where the cursor stands each time it is told of a move.
class CursorLink : public TDataLink {
public:
    QStringList seen;

protected:
    // The text is taken during the notification, so it shows the flags as a control would see
    // them, not as they are after the move returns.
    void DataSetChanged() override { seen.append(CursorText(*DataSet())); }
};

TEST(DataSourceNotifications, LinksSeeTheCursorFlagsOfTheMove)
{
    ClientFixture f;
    TDataSource source;
    source.SetDataSet(&f.dataSet);
    CursorLink link;
    link.SetDataSource(&source);
    f.dataSet.Open();

    struct Step {
        const char* name;
        std::function<void(TDataSet&)> move;
        QString cursor;
    };
    // Each move starts from the row the previous one reached, so the order of the steps cannot be
    // changed freely. "MoveBy past the end" goes from 2 and stops at 4 with eof; "MoveBy before
    // the start" goes from 3 and stops at 1 with bof.
    const QList<Step> steps = {
        {"Last", [](TDataSet& ds) { ds.Last(); }, "4 eof"},
        {"Prior", [](TDataSet& ds) { ds.Prior(); }, "3"},
        {"First", [](TDataSet& ds) { ds.First(); }, "1 bof"},
        {"Next", [](TDataSet& ds) { ds.Next(); }, "2"},
        {"MoveBy past the end", [](TDataSet& ds) { ds.MoveBy(5); }, "4 eof"},
        {"First from the end", [](TDataSet& ds) { ds.First(); }, "1 bof"},
        {"SetRecNo", [](TDataSet& ds) { ds.SetRecNo(3); }, "3"},
        {"MoveBy before the start", [](TDataSet& ds) { ds.MoveBy(-5); }, "1 bof"},
        {"Locate", [](TDataSet& ds) { ds.Locate("RMT_COCE", 2); }, "2"},
        {"Last from a located row", [](TDataSet& ds) { ds.Last(); }, "4 eof"},
    };
    for (const Step& step : steps) {
        link.seen.clear();
        step.move(f.dataSet);
        EXPECT_EQ(CursorText(f.dataSet), step.cursor) << step.name;
        // Joining the entries also checks their number: a second notification for the same move
        // would give "4 eof / 4 eof" and fail.
        EXPECT_EQ(link.seen.join(" / ").toStdString(), step.cursor.toStdString()) << step.name;
    }
}

TEST(DataSourceNotifications, FreeingTheDataSetLeavesTheSourceEmpty)
{
    TDataSource source;
    RecordingLink link;
    link.SetDataSource(&source);
    {
        // The fixture lives only in this block, so its dataset is destroyed while still open and
        // attached, and the source and link outlive it.
        ClientFixture f;
        source.SetDataSet(&f.dataSet);
        f.dataSet.Open();
        EXPECT_TRUE(link.Active());
    }
    // The source must forget the freed dataset and report itself inactive, since its State is
    // still read below.
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
    EXPECT_EQ(source.State(), TDataSetState::Inactive);
}

} // namespace
