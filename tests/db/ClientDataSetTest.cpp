/*
 * Checks what a client dataset exchanges with its provider: the command text and params sent on
 * open, the conversion of fetched values, and the row changes sent on post. Most tests open the
 * dataset of a ClientFixture and then inspect what the memory provider recorded. ApplyFixture adds
 * declared fields and posting through the provider, and its tests may swap the provider's applier
 * to assign values or refuse a row. Failure cases also check the state the dataset is left in.
 */
#include "tests/db/DbFixtures.h"

#include "tests/support/CountingProvider.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace {

TEST(ClientRequest, SendsCommandTextAndTypedParamsAsGiven)
{
    ClientFixture f;
    // The double blank, the outer blanks and the line break must all reach the provider, since the
    // text is compared whole.
    f.dataSet.SetCommandText(" SELECT NOM_RETI FROM NM_MRETI  WHERE COD_EMPR = :P_COD_EMPR AND COD_RETI = :P_COD_RETI \r\n");
    f.dataSet.Params().CreateParam(zdb::ParamType::SmallInt, "P_COD_EMPR");
    f.dataSet.Params().CreateParam(zdb::ParamType::SmallInt, "P_COD_RETI");
    f.dataSet.Params().CreateParam(zdb::ParamType::Unknown, "CODEMPL");
    f.dataSet.Params().ParamByName("p_cod_empr").SetAsSmallInt(7);
    // A string is put in a SmallInt param on purpose: the value travels as a string and is not
    // converted to the declared type.
    f.dataSet.Params().ParamByName("P_COD_RETI").SetAsString("AB");
    f.dataSet.Open();

    const zdb::ProviderRequest& r = f.provider->LastRequest();
    EXPECT_EQ(r.commandText, f.dataSet.CommandText());
    ASSERT_EQ(r.params.size(), 3);
    EXPECT_EQ(r.params.at(0).name, "P_COD_EMPR");
    EXPECT_EQ(r.params.at(0).type, zdb::ParamType::SmallInt);
    EXPECT_EQ(r.params.at(0).value, QVariant(7));
    EXPECT_EQ(r.params.at(1).value.typeId(), QMetaType::QString);
    EXPECT_EQ(r.params.at(1).value.toString(), "AB");
    EXPECT_EQ(r.params.at(2).type, zdb::ParamType::Unknown);
    // A param that was never assigned is sent as null, not left out.
    EXPECT_TRUE(r.params.at(2).value.isNull());
    ASSERT_NE(r.findParam("p_cod_reti"), nullptr);

    f.dataSet.Close();
    // Empty text is sent as empty, not replaced by the previous command. The params outlive Close,
    // so only the changed one needs setting.
    f.dataSet.SetCommandText("");
    f.dataSet.Params().ParamByName("P_COD_EMPR").SetAsSmallInt(8);
    f.dataSet.Open();
    EXPECT_EQ(f.provider->requests.size(), 2);
    EXPECT_TRUE(f.provider->LastRequest().commandText.isEmpty());
    EXPECT_EQ(f.provider->LastRequest().params.at(0).value, QVariant(8));
}

TEST(ClientParams, LookupIgnoresCaseAndNamesTheMissingOne)
{
    TParams params;
    TParam* p = params.CreateParam(zdb::ParamType::Float, "P_COD_EMPL");
    EXPECT_EQ(params.FindParam("p_cod_empl"), p);
    // FindParam reports a missing name with null, while ParamByName throws and puts the name in
    // the message.
    EXPECT_EQ(params.FindParam("x"), nullptr);
    try {
        params.ParamByName("P_OTRO");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Parameter 'P_OTRO' not found");
    }
    p->SetAsFloat(1234.5);
    EXPECT_EQ(p->AsString(), "1234.5");
    // The integer reading rounds 1234.5 up to 1235 instead of cutting it to 1234.
    EXPECT_EQ(p->AsInteger(), 1235);
    p->SetAsString("12");
    EXPECT_EQ(p->AsSmallInt(), 12);
    p->Clear();
    EXPECT_TRUE(p->IsNull());
    // A cleared param is null but still reads as 0, so only IsNull tells it from a real zero.
    EXPECT_EQ(p->AsInteger(), 0);
    EXPECT_EQ(params.Count(), 1);
    EXPECT_EQ(&params.Items(0), p);
}

TEST(ClientOpen, ConvertsOnlyValuesOfAnotherType)
{
    zdb::RowSet rs = RequestRows();
    // The first row holds 64-bit integers and a number as text, which differ from the column
    // types; the second has plain ints and nulls.
    rs.rows = {{qlonglong(7), qlonglong(1), "R1", "Ana", "10.5"}, {7, 2, QVariant(), QVariant(), QVariant()}};
    ClientFixture f(rs);
    f.dataSet.Open();
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->Value().typeId(), QMetaType::Int);
    EXPECT_EQ(f.dataSet.FieldByName("VAL_RESE")->Value().typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(f.dataSet.FieldByName("VAL_RESE")->AsFloat(), 10.5);
    f.dataSet.Next();
    // A null string column stays null and does not become an empty string.
    EXPECT_TRUE(f.dataSet.FieldByName("COD_RETI")->IsNull());
}

TEST(ClientOpen, FailuresLeaveTheDataSetClosed)
{
    ClientFixture f;
    // The provider's message has to reach the caller unchanged, and the dataset must not stay half
    // open.
    f.provider->FailNextFetch("servidor caído");
    try {
        f.dataSet.Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "servidor caído");
    }
    EXPECT_FALSE(f.dataSet.Active());
    // The server is found here but has no such provider; the orphan below has no connection at
    // all. Both fail with the same exception type.
    f.dataSet.SetProviderName("DtsPNone");
    EXPECT_THROW(f.dataSet.Open(), EDatabaseError);
    TClientDataSet orphan;
    orphan.SetProviderName("DtsPTest");
    EXPECT_THROW(orphan.Open(), EDatabaseError);
}

TEST(ClientOpen, ConnectionFreedBeforeTheDataSet)
{
    TClientDataSet ds;
    {
        // The inner block destroys the connection first, so the dataset has to drop its pointer to
        // it.
        TDispatchConnection connection;
        ds.SetRemoteServer(&connection);
    }
    EXPECT_EQ(ds.RemoteServer(), nullptr);
}

// A request dataset with declared fields, one calculated, posting through the provider.
struct ApplyFixture : ClientFixture {
    ApplyFixture()
    {
        // VAL_RESE gets no field, which keeps it out of the changes sent on post.
        for (const char* name : {"COD_EMPR", "RMT_COCE", "COD_RETI", "NOM_EMPL"}) {
            // Wrapping the literal in QString makes this a comparison of text; two char pointers
            // would be compared by address.
            TField* field = CreateField(&form, name == QString("COD_RETI") || name == QString("NOM_EMPL")
                                                   ? FieldType::String
                                                   : FieldType::Integer);
            field->SetFieldName(name);
            field->SetDataSet(&dataSet);
        }
        auto* calc = new TStringField(&form);
        calc->SetFieldName("DtfNmRetiro");
        calc->SetFieldKind(TFieldKind::Calculated);
        calc->SetDataSet(&dataSet);
        // ClientFixture leaves this off, and without it Post never reaches the provider.
        dataSet.SetApplyOnPost(true);
        dataSet.Open();
    }
    TComponent form;
};

TEST(ClientApply, UpdateSendsOriginalAndNewValuesOfDataFields)
{
    ApplyFixture f;
    f.dataSet.Edit();
    f.dataSet.FieldByName("NOM_EMPL")->SetAsString("Ana María");
    // Written only to show that a calculated value is not part of the change.
    f.dataSet.FieldByName("DtfNmRetiro")->SetAsString("calc");
    f.dataSet.Post();
    ASSERT_EQ(f.provider->applied.size(), 1);
    const zdb::RowChange& c = f.provider->applied.first();
    EXPECT_EQ(c.kind, zdb::ChangeKind::Update);
    // Columns that did not change are sent as well, with equal old and new values; the lists run
    // parallel, in field order.
    EXPECT_EQ(c.columns, (QStringList{"COD_EMPR", "RMT_COCE", "COD_RETI", "NOM_EMPL"}));
    EXPECT_EQ(c.oldValues, (QVariantList{7, 1, "R1", "Ana"}));
    EXPECT_EQ(c.newValues, (QVariantList{7, 1, "R1", "Ana María"}));
    EXPECT_EQ(f.provider->rows.rows.first().at(3), QVariant("Ana María"));
}

TEST(ClientApply, InsertTakesBackTheAssignedValues)
{
    ApplyFixture f;
    // Stands in for the provider's own storing and returns a value the server assigned. The name
    // in another case must still match its field, and the unknown one must be ignored.
    f.provider->applier = [](const zdb::RowChange& change) {
        EXPECT_EQ(change.kind, zdb::ChangeKind::Insert);
        EXPECT_TRUE(change.oldValues.isEmpty());
        // Index 1 is RMT_COCE, sent as the 0 the user entered.
        EXPECT_EQ(change.newValues.value(1), QVariant(0));
        return zdb::ApplyResult{true, {}, {{"rmt_coce", qlonglong(123)}, {"NOT_A_FIELD", 1}}};
    };
    f.dataSet.Append();
    f.dataSet.FieldByName("COD_EMPR")->SetAsInteger(7);
    f.dataSet.FieldByName("RMT_COCE")->SetAsInteger(0);
    f.dataSet.FieldByName("COD_RETI")->SetAsString("R9");
    f.dataSet.Post();
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->AsInteger(), 123);
    // The assigned 64-bit 123 is converted to the field's own type, as fetched values are.
    EXPECT_EQ(f.dataSet.FieldByName("RMT_COCE")->Value().typeId(), QMetaType::Int);
    // Append puts the row after the four fetched ones.
    EXPECT_EQ(f.dataSet.RecNo(), 5);
}

TEST(ClientApply, RefusedRowStaysInEditWithTheUserValues)
{
    ApplyFixture f;
    f.provider->applier = [](const zdb::RowChange&) {
        return zdb::ApplyResult{false, "El registro fue modificado por otro usuario", {}};
    };
    QString handled;
    // The handler receives the provider's message and picks the outcome. With Abort, Post ends in
    // EAbort instead of the original error.
    f.dataSet.OnPostError = [&](TDataSet*, EDatabaseError& e, TDataAction& action) {
        handled = e.Message();
        action = TDataAction::Abort;
    };
    f.dataSet.Edit();
    f.dataSet.FieldByName("NOM_EMPL")->SetAsString("Cambiado");
    EXPECT_THROW(f.dataSet.Post(), EAbort);
    EXPECT_EQ(handled, "El registro fue modificado por otro usuario");
    // The refused row keeps its edit state and the typed values, so the user can correct it and
    // post again, or cancel back to "Ana".
    EXPECT_EQ(f.dataSet.State(), TDataSetState::Edit);
    EXPECT_TRUE(f.dataSet.Modified());
    EXPECT_EQ(f.dataSet.FieldByName("NOM_EMPL")->AsString(), "Cambiado");
    f.dataSet.Cancel();
    EXPECT_EQ(f.dataSet.FieldByName("NOM_EMPL")->AsString(), "Ana");
}

TEST(ClientApply, WithoutApplyOnPostRowsStayOnTheClient)
{
    ClientFixture f;
    f.dataSet.Open();
    f.dataSet.Edit();
    f.dataSet.FieldByName("NOM_EMPL")->SetAsString("Local");
    f.dataSet.Post();
    // The change lives in the dataset alone; the provider never hears of it.
    EXPECT_TRUE(f.provider->applied.isEmpty());
    EXPECT_EQ(f.dataSet.FieldByName("NOM_EMPL")->AsString(), "Local");
}

TEST(CountingProviderWrapper, CountsAndFailsOnDemand)
{
    ClientFixture f;
    // The wrapper forwards to the fixture's provider and is registered under a second name, so
    // both can be inspected.
    auto counting = std::make_shared<zdbtest::CountingProvider>(*f.provider);
    f.serverClass.Server().AddProvider("DtsPCounted", counting);
    f.dataSet.SetProviderName("DtsPCounted");
    f.dataSet.Params().CreateParam(zdb::ParamType::Integer, "P_CAS_CONT")->SetAsInteger(0);
    f.dataSet.Open();
    f.dataSet.Refresh();
    EXPECT_EQ(counting->FetchCount(), 2);
    ASSERT_TRUE(counting->LastRequest().has_value());
    EXPECT_EQ(counting->LastRequest()->params.first().name, "P_CAS_CONT");
    counting->FailNextFetch("sin conexión");
    EXPECT_THROW(f.dataSet.Refresh(), EDatabaseError);
    // A failed refresh keeps the four rows already loaded.
    EXPECT_EQ(f.dataSet.RecordCount(), 4);
    f.dataSet.SetApplyOnPost(true);
    counting->FailNextApply("rechazado");
    f.dataSet.Edit();
    // The failed post leaves the dataset in edit, so the next Post can simply retry. Both attempts
    // are counted, 2, but the inner provider applied only the second, 1.
    EXPECT_THROW(f.dataSet.Post(), EDatabaseError);
    f.dataSet.Post();
    EXPECT_EQ(counting->ApplyCount(), 2);
    EXPECT_EQ(f.provider->applied.size(), 1);
}

} // namespace
