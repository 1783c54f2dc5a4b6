// The data module's datasets as its resource declares them, and each of them
// answered by the real server's provider.

#include "tests/data/DataModuleFixture.h"

#include "platform/db/Connection.h"

namespace datatest {
namespace {

// Expected settings of one dataset. An empty filter also means that filtering is off, and
// commandText leaves out the line break the dataset puts after it.
struct DataSetRow {
    const char* name;
    const char* provider;
    const char* filter;
    const char* commandText;
    QList<QPair<QString, zdb::ParamType>> params;
};

// The list has the order in which the module owns its datasets, because the test pairs both lists
// by position. Texts are compared character by character, so the leading space and the runs of
// spaces inside the SQL belong to the expectation.
QList<DataSetRow> ExpectedDataSets()
{
    using T = zdb::ParamType;
    // P_COD_RETI is declared as a number although withdrawal codes are text such as 'AB'; the
    // validation test in FieldRulesTest shows that the text goes out unconverted.
    return {
        {"QryNmResce", "DtsPNmResce", "COD_EMPR > 0", " SELECT * FROM NM_RESCE ", {}},
        {"QryBiEmple", "DtsPBiEmple", "cod_empl > 0", "", {{"P_COD_EMPR", T::SmallInt}, {"P_COD_EMPL", T::Float}}},
        {"QryNmContr", "DtsPNmContr", "cod_empl > 0", "",
         {{"P_COD_EMPR", T::SmallInt}, {"P_COD_EMPL", T::Float}, {"P_NRO_CONT", T::String}}},
        {"QryMreti", "DtsPMreti", "",
         " SELECT NOM_RETI FROM NM_MRETI  WHERE COD_EMPR = :P_COD_EMPR AND                COD_RETI =  :P_COD_RETI ",
         {{"P_COD_EMPR", T::SmallInt}, {"P_COD_RETI", T::SmallInt}}},
        {"QryGnEmpre", "DtsPGnEmpre", "", "", {{"COD_EMPR", T::SmallInt}}},
        {"QryGnDigif", "DtsPGnDigif", "", "", {{"COD_VARI", T::String}}},
        {"QryGnUsuar", "DtsPGnUsuari", "", "", {{"P_COD_USUA", T::String}}},
        {"QryWfNhtar", "DtsPWfNhtar", "", "", {{"P_CAS_CONT", T::Integer}}},
        {"QryEmpleado", "DtsPEmpleado", "COD_EMPL > 0",
         " SELECT COD_EMPL, NOM_EMPL, APE_EMPL  FROM BI_EMPLE  WHERE COD_EMPR = :CODEMPR   AND COD_EMPL = :CODEMPL",
         {{"CODEMPR", T::Unknown}, {"CODEMPL", T::Unknown}}},
        {"QryProto", "DtsPProto", "",
         " SELECT COD_PROT, NOM_PROT  FROM NM_TPROT  WHERE COD_EMPR = :CODEMPR   AND COD_PROT= :CODPROT ",
         {{"CODEMPR", T::Unknown}, {"CODPROT", T::Unknown}}},
        {"QryGnWebse", "DtsPGnWebse", "", "", {{"P_COD_EMPR", T::SmallInt}}},
        {"QryTemporal", "DtsPTemporal", "", "", {}},
    };
}

// Walks the module's components in ownership order and keeps the datasets. The cast is needed
// because the module owns its fields as components too.
QList<XClientDataSet*> DataSetsInOrder(const TDtmNmResce& dm)
{
    QList<XClientDataSet*> out;
    for (int i = 0; i < dm.ComponentCount(); ++i)
        if (auto* ds = dynamic_cast<XClientDataSet*>(dm.Components(i)))
            out.append(ds);
    return out;
}

TEST_P(DataModuleTest, DeclaresTheTwelveDataSetsInOrderWithTheirSettings)
{
    const QList<DataSetRow> expected = ExpectedDataSets();
    const QList<XClientDataSet*> actual = DataSetsInOrder(*dm());
    // Stops the test on a different count, since the loop below reads both lists with the same
    // index.
    ASSERT_EQ(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const DataSetRow& row = expected.at(i);
        const XClientDataSet* ds = actual.at(i);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ds->Name(), QString::fromLatin1(row.name));
        EXPECT_EQ(ds->Owner(), dm());
        EXPECT_EQ(ds->ProviderName(), QString::fromLatin1(row.provider));
        EXPECT_EQ(ds->RemoteServer(), connection_);
        // The datasets' own company stays 0 even though the application's company is already 7 at
        // this point.
        EXPECT_EQ(ds->Company(), 0);
        EXPECT_TRUE(ds->XAuditFields());
        // Only the first dataset, QryNmResce, names a main table; the others must leave it empty.
        EXPECT_EQ(ds->XMainTable(), i == 0 ? QStringLiteral("NM_RESCE") : QString());
        EXPECT_FALSE(ds->Active());
        EXPECT_EQ(ds->Filter(), QString::fromLatin1(row.filter));
        // Filtering is on exactly where a filter text exists, which is the case for four of the
        // twelve datasets.
        EXPECT_EQ(ds->Filtered(), *row.filter != '\0');
        const QString text = QString::fromLatin1(row.commandText);
        if (text.isEmpty()) {
            EXPECT_TRUE(ds->CommandText().isEmpty());
            EXPECT_EQ(ds->SQL().Count(), 0);
        } else {
            // The command text is the SQL list joined with a line break after each line, so a
            // single line reads back with one at its end, while the list entry itself has none.
            EXPECT_EQ(ds->CommandText(), text + QStringLiteral("\r\n"));
            ASSERT_EQ(ds->SQL().Count(), 1);
            EXPECT_EQ(ds->SQL().Strings(0), text);
        }
        ASSERT_EQ(ds->Params().Count(), row.params.size());
        for (int p = 0; p < row.params.size(); ++p) {
            EXPECT_EQ(ds->Params().Items(p).Name(), row.params.at(p).first);
            EXPECT_EQ(ds->Params().Items(p).DataType(), row.params.at(p).second);
        }
    }
    // This parameter starts with a real 0; an unset value would not compare equal to it.
    const TParam& company = dm()->QryGnEmpre->Params().ParamByName(QStringLiteral("COD_EMPR"));
    EXPECT_EQ(company.Value(), QVariant(0));

    ASSERT_EQ(dm()->QryNmResce->IndexDefs().size(), 1);
    // The unique index covers the same three columns that GoTo searches, in the same order.
    const TIndexDef& key = dm()->QryNmResce->IndexDefs().first();
    EXPECT_EQ(key.Name, QStringLiteral("QryNmRescePkey"));
    EXPECT_EQ(key.Fields, (QStringList{"COD_EMPR", "RMT_COCE", "COD_RETI"}));
    EXPECT_TRUE(key.Unique);
}

// Expected settings of one field. size is compared for text fields only, and origin tells whether
// the field names its table column, whose full text the test builds from the field name.
struct FieldRow {
    const char* name;
    zdb::FieldType type;
    int size;
    const char* label;
    bool origin;
    bool required;
    bool fixed;
    bool calculated;
};

TEST_P(DataModuleTest, RequestFieldsFollowTheRequestRecord)
{
    using F = zdb::FieldType;
    // Fifteen stored fields come first and six calculated ones after them, compared by position.
    // COD_EMPR and RMT_COCE are required but COD_RETI is not, though it belongs to the key: a post
    // without it therefore gets as far as the server, as
    // RefusedInsertIsAbsorbedAndStoredOnceCorrected relies on.
    const FieldRow rows[] = {
        {"ACT_USUA", F::String, 8, "ACT_USUA", true, false, false, false},
        {"ACT_HORA", F::DateTime, 0, "ACT_HORA", true, false, false, false},
        {"ACT_ESTA", F::String, 1, "ACT_ESTA", true, false, true, false},
        {"CAS_CONT", F::Integer, 0, "Caso", false, false, false, false},
        {"COD_EMPR", F::SmallInt, 0, "Empresa", false, true, false, false},
        {"COD_EMPL", F::Float, 0, "Identificación", true, false, false, false},
        {"NRO_CONT", F::String, 12, "Contrato", true, false, false, false},
        {"FEC_RESE", F::DateTime, 0, "Fecha Reserva", true, false, false, false},
        {"RMT_COCE", F::Integer, 0, "Secuencial", false, true, false, false},
        {"VAL_RESE", F::Float, 0, "Valor", false, false, false, false},
        {"COD_RETI", F::String, 12, "Código Retiro", true, false, false, false},
        {"FEC_EXPI", F::DateTime, 0, "Fecha Expiración", true, false, false, false},
        {"EST_SOLI", F::String, 1, "Estado Solicitud", false, false, true, false},
        {"FEC_APRO", F::DateTime, 0, "Fecha Aprobación", true, false, false, false},
        {"OBS_ERVA", F::String, 255, "Observaciones", true, false, false, false},
        {"DtfNmEmpleado", F::String, 40, "Nombres", false, false, false, true},
        {"DtfApEmpleado", F::String, 40, "Apellidos", false, false, false, true},
        {"DtfCodInterno", F::String, 6, "Cod. Inte.", false, false, false, true},
        {"DtfNmRetiro", F::String, 30, "Nombre", false, false, false, true},
        {"DtfNroRadicado", F::String, 60, "Nro Radicado", false, false, false, true},
        {"DtfIndCont", F::String, 1, "Indicador Contingencia", false, false, false, true},
    };
    const XClientDataSet* ds = dm()->QryNmResce;
    ASSERT_EQ(ds->FieldCount(), int(std::size(rows)));
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const FieldRow& row = rows[i];
        const TField* f = ds->Fields(i);
        const QString name = QString::fromLatin1(row.name);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(f->FieldName(), name);
        // Component names join dataset and field, for example QryNmResce and COD_EMPL give
        // QryNmResceCOD_EMPL, which is also the name of the module's member.
        EXPECT_EQ(f->Name(), QStringLiteral("QryNmResce") + name);
        EXPECT_EQ(f->Owner(), dm());
        EXPECT_EQ(f->DataType(), row.type);
        if (row.type == F::String) {
            EXPECT_EQ(f->Size(), row.size);
        }
        // Labels hold accented letters and need UTF-8; the other texts of the row are plain ASCII.
        EXPECT_EQ(f->DisplayLabel(), QString::fromUtf8(row.label));
        EXPECT_EQ(f->Origin(), row.origin ? QStringLiteral("DBZELVAR.NM_RESCE.") + name : QString());
        EXPECT_EQ(f->Required(), row.required);
        EXPECT_EQ(f->FixedChar(), row.fixed);
        EXPECT_EQ(f->IsCalculated(), row.calculated);
    }
    // The module's members must point to the very field objects of the dataset, not to others of
    // the same name.
    EXPECT_EQ(dm()->QryNmResceCOD_EMPL, ds->FieldByName(QStringLiteral("COD_EMPL")));
    EXPECT_EQ(dm()->QryNmResceDtfNmEmpleado, ds->FieldByName(QStringLiteral("DtfNmEmpleado")));
}

// Opening each dataset with parameters of the fixture finds every declared
// field among the provider's columns, with the declared type.
TEST_P(DataModuleTest, EveryDataSetOpensOnTheRealServer)
{
    // Returns a reference so that the setters below change the dataset's own parameters; with a
    // copy the values would be lost.
    auto params = [](XClientDataSet* ds) -> TParams& { return ds->Params(); };
    params(dm()->QryBiEmple).ParamByName("P_COD_EMPR").SetAsSmallInt(kCompany);
    params(dm()->QryBiEmple).ParamByName("P_COD_EMPL").SetAsFloat(1001);
    params(dm()->QryNmContr).ParamByName("P_COD_EMPR").SetAsSmallInt(kCompany);
    params(dm()->QryNmContr).ParamByName("P_COD_EMPL").SetAsFloat(1001);
    params(dm()->QryNmContr).ParamByName("P_NRO_CONT").SetAsString("C-1001");
    params(dm()->QryMreti).ParamByName("P_COD_EMPR").SetAsSmallInt(kCompany);
    // Sent as text in spite of the declared number type: as a number, '01' would lose its leading
    // zero.
    params(dm()->QryMreti).ParamByName("P_COD_RETI").SetAsString("01");
    params(dm()->QryGnEmpre).ParamByName("COD_EMPR").SetAsSmallInt(kCompany);
    params(dm()->QryGnDigif).ParamByName("COD_VARI").SetAsString("Z0000030");
    params(dm()->QryGnUsuar).ParamByName("P_COD_USUA").SetAsString(kUser);
    params(dm()->QryWfNhtar).ParamByName("P_CAS_CONT").SetAsInteger(55);
    params(dm()->QryEmpleado).ParamByName("CODEMPR").SetAsInteger(kCompany);
    params(dm()->QryEmpleado).ParamByName("CODEMPL").SetAsFloat(1001);
    params(dm()->QryProto).ParamByName("CODEMPR").SetAsInteger(kCompany);
    // kFixture has no row for NM_TPROT, so this dataset is checked for opening and for its fields,
    // not for a value.
    params(dm()->QryProto).ParamByName("CODPROT").SetAsInteger(1);
    params(dm()->QryGnWebse).ParamByName("P_COD_EMPR").SetAsSmallInt(kCompany);

    // QryTemporal is not opened in this test at all, and QryNmResce waits until the values of the
    // other datasets have been checked.
    for (XClientDataSet* ds : DataSetsInOrder(*dm())) {
        // The requests' own lookups would move the companions' parameters.
        if (ds == dm()->QryTemporal || ds == dm()->QryNmResce)
            continue;
        SCOPED_TRACE(ds->Name().toStdString());
        // Taken before opening, because the provider's columns must neither add fields to the
        // declared ones nor remove any.
        const int declared = ds->FieldCount();
        EXPECT_NO_THROW(ds->Open());
        EXPECT_EQ(ds->FieldCount(), declared);
    }
    EXPECT_EQ(dm()->QryNmContr->FieldCount(), 89);
    EXPECT_EQ(dm()->QryGnWebse->FieldCount(), 20);
    // Employee 1001 also exists in company 3, as Carlos, so this name shows that the company
    // parameter took part in the search.
    EXPECT_EQ(dm()->QryBiEmplenom_empl->AsString(), QStringLiteral("Ana María"));
    EXPECT_EQ(dm()->QryNmContrnro_cont->AsString(), QStringLiteral("C-1001"));
    // The table name keeps the letter case of the field's declaration, unlike NM_RESCE in the
    // request's fields.
    EXPECT_EQ(dm()->QryNmContrtip_remu->Origin(), QStringLiteral("DBZELVAR.Nm_contr.tip_remu"));
    EXPECT_EQ(dm()->QryMretiNOM_RETI->AsString(), QStringLiteral("Renuncia voluntaria"));
    EXPECT_EQ(dm()->QryGnEmpreNOM_EMPR->AsString(), QStringLiteral("Empresa Siete"));
    EXPECT_EQ(dm()->QryGnDigifVAL_VARI->AsString(), QStringLiteral("N"));
    EXPECT_EQ(dm()->QryGnUsuarCOD_EMPL->AsFloat(), 1001.0);
    // Comes from the fixture's workflow row 55, 1001, 2.
    EXPECT_EQ(dm()->QryWfNhtarCOD_FLUJ->AsInteger(), 2);

    const int declared = dm()->QryNmResce->FieldCount();
    // Opening the requests runs their lookups, which set new parameters on the datasets checked
    // above; no value of those is read after this line.
    EXPECT_NO_THROW(dm()->QryNmResce->Open());
    EXPECT_EQ(dm()->QryNmResce->FieldCount(), declared);
}

} // namespace
} // namespace datatest
