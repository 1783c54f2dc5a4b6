#include "tests/db/DbFixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

// The request dataset with two calculated fields: the name upper-cased, and
// a label that a validation writes.
struct CalcFixture : ClientFixture {
    CalcFixture()
    {
        const zdb::RowSet rows = RequestRows();
        for (const zdb::ColumnDef& column : rows.columns) {
            if (column.name == "VAL_RESE")
                continue;
            TField* f = CreateField(&form, column.type);
            f->SetFieldName(column.name);
            f->SetDataSet(&dataSet);
        }
        upper = new TStringField(&form);
        upper->SetFieldName("DtfUpper");
        upper->SetFieldKind(TFieldKind::Calculated);
        upper->SetSize(40);
        upper->SetDataSet(&dataSet);
        label = new TStringField(&form);
        label->SetFieldName("DtfLabel");
        label->SetFieldKind(TFieldKind::Calculated);
        label->SetDataSet(&dataSet);
        dataSet.OnCalcFields = [this](TDataSet* ds) {
            calls.append(QString("%1:%2:%3").arg(int(ds->State())).arg(ds->FieldByName("RMT_COCE")->AsInteger())
                             .arg(label->AsString()));
            upper->SetAsString(ds->FieldByName("NOM_EMPL")->AsString().toUpper());
        };
    }
    TComponent form;
    TField* upper = nullptr;
    TField* label = nullptr;
    QStringList calls;
};

TEST(CalculatedFields, ComputedForEveryFetchedRowInTheirOwnState)
{
    CalcFixture f;
    f.dataSet.Open();
    EXPECT_EQ(f.calls, (QStringList{"4:1:", "4:2:", "4:3:", "4:4:"}));
    EXPECT_EQ(f.upper->AsString(), "ANA");
    EXPECT_EQ(f.dataSet.RowValue(1, f.upper).toString(), "ANDRÉS");
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Browse);
    EXPECT_THROW(f.upper->SetAsString("x"), EDatabaseError);

    f.calls.clear();
    f.dataSet.Refresh();
    EXPECT_EQ(f.calls.size(), 4);
}

TEST(CalculatedFields, RecomputedInEditKeepingValuesAlreadyWritten)
{
    CalcFixture f;
    TField* name = f.dataSet.FieldByName("NOM_EMPL");
    f.dataSet.FieldByName("COD_RETI")->OnValidate = [&](TField* field) { f.label->SetAsString("for " + field->AsString()); };
    f.dataSet.Open();
    f.calls.clear();

    f.dataSet.Edit();
    EXPECT_TRUE(f.calls.isEmpty());
    f.dataSet.FieldByName("COD_RETI")->SetAsString("R7");
    name->SetAsString("Carla");
    // Edit state (2), and the label written by the validation is still there
    // when the record is computed again after the name changes.
    EXPECT_EQ(f.calls, (QStringList{"2:1:for R7", "2:1:for R7"}));
    EXPECT_EQ(f.upper->AsString(), "CARLA");
    EXPECT_EQ(f.label->AsString(), "for R7");
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Edit);

    // Writing a calculated field itself does not recompute.
    f.calls.clear();
    f.label->SetAsString("manual");
    EXPECT_TRUE(f.calls.isEmpty());

    // Posting re-reads the row: computed again from empty values.
    f.dataSet.Post();
    EXPECT_EQ(f.calls, (QStringList{"4:1:"}));
    EXPECT_EQ(f.upper->AsString(), "CARLA");
    EXPECT_EQ(f.label->AsString(), "");
}

TEST(CalculatedFields, InsertComputesInInsertStateAndCancelRestores)
{
    CalcFixture f;
    f.dataSet.OnNewRecord = [](TDataSet* ds) { ds->FieldByName("NOM_EMPL")->SetAsString("nuevo"); };
    f.dataSet.Open();
    f.calls.clear();
    f.dataSet.Insert();
    EXPECT_EQ(f.calls, (QStringList{"3:0:"}));
    EXPECT_EQ(f.upper->AsString(), "NUEVO");
    f.dataSet.Cancel();
    EXPECT_EQ(f.upper->AsString(), "ANA");

    f.dataSet.Edit();
    f.dataSet.FieldByName("NOM_EMPL")->SetAsString("temp");
    f.calls.clear();
    f.dataSet.Cancel();
    EXPECT_EQ(f.calls, (QStringList{"4:1:"}));
    EXPECT_EQ(f.upper->AsString(), "ANA");
}

TEST(CalculatedFields, HiddenRowsAreComputedWhenTheyShow)
{
    CalcFixture f;
    f.dataSet.SetFilter("COD_EMPR > 0");
    f.dataSet.SetFiltered(true);
    f.dataSet.Open();
    EXPECT_EQ(f.calls.size(), 3);
    f.calls.clear();
    f.dataSet.SetFiltered(false);
    EXPECT_EQ(f.calls, (QStringList{"4:3:"}));
    f.dataSet.SetRecNo(3);
    EXPECT_EQ(f.upper->AsString(), "BRUNO");
}

} // namespace
