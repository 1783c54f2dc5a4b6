/*
 * Checks when a dataset runs its OnCalcFields handler and which state and values the handler
 * finds. Both fixtures extend ClientFixture: they attach data and calculated fields to the still
 * closed dataset and install the handler, and each test then opens the dataset itself. One fixture
 * logs its handler calls as text, so tests compare call lists; the other opens a second dataset
 * from inside the handler, so tests count provider requests. The call log is cleared between
 * steps, while request counts are running totals.
 */
#include "tests/db/DbFixtures.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

// A field for every column of the request rows but `except`.
void AddDataFields(TComponent& owner, TDataSet& dataSet, const QString& except = {})
{
    // A skipped column is still fetched but has no field object, so FieldByName has no declared
    // field for it.
    for (const zdb::ColumnDef& column : RequestRows().columns) {
        if (column.name == except)
            continue;
        TField* f = CreateField(&owner, column.type);
        f->SetFieldName(column.name);
        f->SetDataSet(&dataSet);
    }
}

TField* AddCalculatedText(TComponent& owner, TDataSet& dataSet, const QString& name)
{
    // The kind and size are set before the field joins the dataset, so it is already a calculated
    // field when attached and is not taken for a column of the provider.
    auto* field = new TStringField(&owner);
    field->SetFieldName(name);
    field->SetFieldKind(TFieldKind::Calculated);
    field->SetSize(40);
    field->SetDataSet(&dataSet);
    return field;
}

// The request dataset with two calculated fields: the name upper-cased, and
// a label that a validation writes.
struct CalcFixture : ClientFixture {
    CalcFixture()
    {
        // The form is a member of the derived struct, so it is destroyed before the dataset in the
        // base.
        AddDataFields(form, dataSet, "VAL_RESE");
        upper = AddCalculatedText(form, dataSet, "DtfUpper");
        label = new TStringField(&form);
        label->SetFieldName("DtfLabel");
        label->SetFieldKind(TFieldKind::Calculated);
        label->SetDataSet(&dataSet);
        // Each entry is state:RMT_COCE:label, taken before anything is written. The label part
        // therefore shows whether the record's calculated values were emptied before the call:
        // "4:1:" is state 4, row 1, empty label.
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
    // One call per fetched row, in row order, with the label empty each time.
    EXPECT_EQ(f.calls, (QStringList{"4:1:", "4:2:", "4:3:", "4:4:"}));
    EXPECT_EQ(f.upper->AsString(), "ANA");
    // RowValue counts rows from 0, so 1 is "andrés", whose calculated value is kept although the
    // cursor is on Ana.
    EXPECT_EQ(f.dataSet.RowValue(1, f.upper).toString(), "ANDRÉS");
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Browse);
    // Outside the handler, a calculated field cannot be written while browsing.
    EXPECT_THROW(f.upper->SetAsString("x"), EDatabaseError);

    f.calls.clear();
    f.dataSet.Refresh();
    EXPECT_EQ(f.calls.size(), 4);
}

TEST(CalculatedFields, RecomputedInEditKeepingValuesAlreadyWritten)
{
    CalcFixture f;
    TField* name = f.dataSet.FieldByName("NOM_EMPL");
    // The validation writes a calculated field while another field is being set, so its text has
    // to survive the recomputation that follows.
    f.dataSet.FieldByName("COD_RETI")->OnValidate = [&](TField* field) { f.label->SetAsString("for " + field->AsString()); };
    f.dataSet.Open();
    f.calls.clear();

    f.dataSet.Edit();
    // Entering edit computes nothing; the values from the load stay until a data field changes.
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
    // If this recomputed, the write to upper inside the handler would call the handler again.
    f.label->SetAsString("manual");
    EXPECT_TRUE(f.calls.isEmpty());

    // Posting re-reads the row: computed again from empty values.
    f.dataSet.Post();
    // Only the posted row is computed. Its label is emptied first, so "manual" is lost, while
    // upper comes back from the stored name.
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
    // State 3 is insert, and the 0 is the null RMT_COCE read as an integer. The single call comes
    // after OnNewRecord, so "nuevo" is already there to be upper-cased.
    EXPECT_EQ(f.calls, (QStringList{"3:0:"}));
    EXPECT_EQ(f.upper->AsString(), "NUEVO");
    f.dataSet.Cancel();
    EXPECT_EQ(f.upper->AsString(), "ANA");

    f.dataSet.Edit();
    f.dataSet.FieldByName("NOM_EMPL")->SetAsString("temp");
    // Clearing here drops the call caused by "temp", leaving just the one made by Cancel, which
    // computes the row again from the restored name.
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
    // The filter hides Bruno, whose COD_EMPR is 0, and the handler does not run for him.
    EXPECT_EQ(f.calls.size(), 3);
    f.calls.clear();
    f.dataSet.SetFiltered(false);
    // Dropping the filter computes just the row that was hidden; the other three keep their
    // values.
    EXPECT_EQ(f.calls, (QStringList{"4:3:"}));
    f.dataSet.SetRecNo(3);
    EXPECT_EQ(f.upper->AsString(), "BRUNO");
}

// The request dataset with a calculated reason name that a second dataset
// on the same connection looks up by each row's reason code: R1, R2, R1, X9.
struct ReasonLookupFixture : ClientFixture {
    ReasonLookupFixture() : ClientFixture(RowsWithRepeatedReason())
    {
        AddDataFields(form, dataSet);
        reason = AddCalculatedText(form, dataSet, "DtfReason");

        reasons = serverClass.Server().AddMemoryProvider("DtsPReason");
        // The answer is read from names at the time of the request, so changing the map shows
        // whether a later lookup reached the provider. A code missing from the map, such as X9,
        // gives the column but no rows.
        reasons->responder = [this](const zdb::ProviderRequest& request) {
            zdb::RowSet rows;
            rows.columns = {{"NOM_RETI", FieldType::String, 40, false, false}};
            const QString code = request.findParam("P_COD_RETI")->value.toString();
            if (names.contains(code))
                rows.rows = {{names.value(code)}};
            return rows;
        };
        lookup.SetRemoteServer(&connection);
        lookup.SetProviderName("DtsPReason");
        lookup.Params().CreateParam(zdb::ParamType::String, "P_COD_RETI");
        dataSet.OnCalcFields = [this](TDataSet* ds) {
            // Closing first makes the Open below fetch for this row's code instead of keeping the
            // previous row's result.
            lookup.Close();
            lookup.Params().ParamByName("P_COD_RETI").SetAsString(ds->FieldByName("COD_RETI")->AsString());
            lookup.Open();
            reason->SetAsString(lookup.IsEmpty() ? QString() : lookup.FieldByName("NOM_RETI")->AsString());
        };
    }
    static zdb::RowSet RowsWithRepeatedReason()
    {
        zdb::RowSet rows = RequestRows();
        // Third row, third column: R3 becomes R1, which gives the load a repeated code.
        rows.rows[2][2] = "R1";
        return rows;
    }
    QString reasonAt(int row) { return dataSet.RowValue(row, reason).toString(); }

    TComponent form;
    TField* reason = nullptr;
    TClientDataSet lookup;
    std::shared_ptr<zdbtest::MemoryProvider> reasons;
    QMap<QString, QString> names{{"R1", "Renuncia"}, {"R2", "Despido"}};
};

TEST(CalculatedFields, LookupsOfOneLoadAskOncePerRequestAndEveryLoadAfresh)
{
    ReasonLookupFixture f;
    f.dataSet.Open();
    // Four rows but three distinct codes: the second R1 reuses the first answer. X9 costs a
    // request too, though it finds nothing.
    EXPECT_EQ(f.reasons->requests.size(), 3);
    EXPECT_EQ((QStringList{f.reasonAt(0), f.reasonAt(1), f.reasonAt(2), f.reasonAt(3)}),
              (QStringList{"Renuncia", "Despido", "Renuncia", ""}));

    // A value changed between two loads is what the second one shows.
    f.names["R1"] = "Jubilación";
    // Answers are shared within one load only, so each new load asks three times again: 3, then 6,
    // then 9 after Refresh.
    f.dataSet.Close();
    f.dataSet.Open();
    EXPECT_EQ(f.reasons->requests.size(), 6);
    EXPECT_EQ(f.reasonAt(0), "Jubilación");
    EXPECT_EQ(f.reasonAt(2), "Jubilación");

    f.names["R2"] = "Traslado";
    f.dataSet.Refresh();
    EXPECT_EQ(f.reasons->requests.size(), 9);
    EXPECT_EQ(f.reasonAt(1), "Traslado");

    // Outside a load every open of the lookup asks the server.
    f.dataSet.Edit();
    // Each assignment recomputes the record and opens the lookup, even for the same code twice: 9
    // + 2 = 11.
    f.dataSet.FieldByName("COD_RETI")->SetAsString("R2");
    f.dataSet.FieldByName("COD_RETI")->SetAsString("R2");
    EXPECT_EQ(f.reasons->requests.size(), 11);
    EXPECT_EQ(f.reason->AsString(), "Traslado");
}

TEST(CalculatedFields, AConnectionLeftDuringALoadKeepsNothingAfterIt)
{
    ReasonLookupFixture f;
    TDispatchConnection other;
    other.SetServerName("DbTests.Server");
    // The handler is copied first because the next statement replaces it.
    const auto lookUp = f.dataSet.OnCalcFields;
    // The dataset changes connection in the middle of its own load, while the lookup stays on the
    // first one. The first connection must still notice that the load has ended.
    f.dataSet.OnCalcFields = [&](TDataSet* ds) {
        lookUp(ds);
        f.dataSet.SetRemoteServer(&other);
    };
    f.dataSet.Open();
    // Sharing holds for the whole load, although the dataset left the connection after the first
    // row.
    ASSERT_EQ(f.reasons->requests.size(), 3);

    // The first connection answers afresh once the load that began on it is over.
    f.names["R1"] = "Jubilación";
    f.lookup.Close();
    f.lookup.Params().ParamByName("P_COD_RETI").SetAsString("R1");
    f.lookup.Open();
    // A kept answer for R1 would leave the count at 3 and show "Renuncia".
    EXPECT_EQ(f.reasons->requests.size(), 4);
    EXPECT_EQ(f.lookup.FieldByName("NOM_RETI")->AsString(), "Jubilación");
}

} // namespace
