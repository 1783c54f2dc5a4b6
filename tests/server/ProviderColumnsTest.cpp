#include "platform/rtl/Exceptions.h"
#include "tests/server/ServerFixture.h"

#include <QDateTime>

namespace servertest {
namespace {

// "name Type [size] [fixed] [required]"; required marks the table's NOT NULL columns.
QString describe(const zdb::ColumnDef& column)
{
    QString text = column.name + QLatin1Char(' ') + FieldTypeName(column.type);
    if (column.type == zdb::FieldType::String)
        text += QLatin1Char(' ') + QString::number(column.size);
    if (column.fixedChar)
        text += QStringLiteral(" fixed");
    if (column.required)
        text += QStringLiteral(" required");
    return text;
}

QStringList describeAll(const zdb::RowSet& rows)
{
    QStringList texts;
    for (const zdb::ColumnDef& column : rows.columns)
        texts.append(describe(column));
    return texts;
}

zdb::Param param(const char* name, const QVariant& value, zdb::ParamType type = zdb::ParamType::Unknown)
{
    return zdb::Param{QString::fromLatin1(name), type, value};
}

struct ProviderCase {
    const char* provider;
    QString commandText;
    QList<zdb::Param> params;  // names in another letter case than the client's
    QStringList columns;
    int rows;
};

const QStringList kNmResceColumns = {
    "ACT_USUA String 8", "ACT_HORA DateTime", "ACT_ESTA String 1 fixed", "COD_EMPR SmallInt required",
    "COD_EMPL Float", "NRO_CONT String 12", "FEC_RESE DateTime", "RMT_COCE Integer required", "VAL_RESE Float",
    "COD_RETI String 12 required", "FEC_EXPI DateTime", "EST_SOLI String 1 fixed", "FEC_APRO DateTime",
    "OBS_ERVA String 255", "CAS_CONT Integer"};

const QStringList kGnWebseColumns = {
    "ACT_USUA String 8", "ACT_HORA DateTime", "ACT_ESTA String 1 fixed", "COD_EMPR SmallInt required",
    "TIP_SERV String 1 fixed required", "WES_WSDL String 100", "WES_URLU String 100", "WES_SERV String 100",
    "WES_PEUR String 100", "BDE_SERV String 50", "BDE_NOBD String 20", "BDE_USER String 20", "BDE_PASS String 20",
    "BDE_MOTO String 1 fixed", "CAS_CONT Integer", "EMP_CODA String 32", "MAN_CONT String 1 fixed",
    "MAN_PROX String 1 fixed", "RUT_CONT String 255", "DIR_PROX String 255"};

QList<ProviderCase> providerCases()
{
    using zdb::ParamType;
    return {
        {"DtsPBiEmple", {}, {param("p_cod_empr", 1, ParamType::SmallInt), param("P_Cod_Empl", 5001.0, ParamType::Float)},
         {"cod_empl Float required", "ape_empl String 25", "nom_empl String 25", "cod_inte String 6"}, 1},
        {"DtsPGnEmpre", {}, {param("cod_empr", 1, ParamType::SmallInt)},
         {"COD_EMPR SmallInt required", "NOM_EMPR String 80", "NIT_EMPR Float", "BMP_REPO Blob"}, 1},
        {"DtsPGnDigif", {}, {param("cod_vari", "Z0000030", ParamType::String)}, {"VAL_VARI String 20 required"}, 1},
        {"DtsPGnUsuari", {}, {param("p_cod_usua", "admin", ParamType::String)}, {"COD_EMPL Float"}, 1},
        {"DtsPWfNhtar", {}, {param("p_cas_cont", 77, ParamType::Integer)},
         {"CAS_CONT Integer required", "COD_RESP Float required", "COD_FLUJ SmallInt required"}, 1},
        {"DtsPGnWebse", {}, {param("P_cod_EMPR", 1, ParamType::SmallInt)}, kGnWebseColumns, 1},
        {"DtsPEmpleado", {}, {param("codempr", 1), param("CodEmpl", 5001)},
         {"COD_EMPL Float required", "NOM_EMPL String 25", "APE_EMPL String 25"}, 1},
        {"DtsPProto", {}, {param("CodEmpr", 1), param("codprot", 2)}, {"COD_PROT SmallInt required", "NOM_PROT String 40"}, 1},
        {"DtsPNmResce", QStringLiteral(" SELECT * FROM NM_RESCE \r\n"), {}, kNmResceColumns, 2},
        {"DtsPMreti",
         QStringLiteral(" SELECT NOM_RETI FROM NM_MRETI  WHERE COD_EMPR = :P_COD_EMPR AND                "
                        "COD_RETI =  :P_COD_RETI \r\n"),
         {param("p_cod_empr", 1, ParamType::SmallInt), param("p_cod_reti", QStringLiteral("3"), ParamType::SmallInt)},
         {"NOM_RETI String 30"}, 1},
        {"DtsPTemporal", {}, {}, {}, 0},
    };
}

TEST_P(ServerTest, EachProviderAnswersItsColumnsWithTypedValues)
{
    auto server = login();
    for (const ProviderCase& c : providerCases()) {
        SCOPED_TRACE(c.provider);
        const zdb::RowSet rows = fetch(*server, QString::fromLatin1(c.provider), c.params, c.commandText);
        EXPECT_EQ(describeAll(rows), c.columns);
        EXPECT_EQ(rows.rows.size(), c.rows);
        ExpectValuesTyped(rows);
    }
}

TEST_P(ServerTest, RowValuesComeBackInTheirColumnTypes)
{
    auto server = login();
    const zdb::RowSet resce = fetch(*server, QStringLiteral("DtsPNmResce"), {}, QStringLiteral("SELECT * FROM NM_RESCE ORDER BY RMT_COCE"));
    ASSERT_EQ(resce.rows.size(), 2);
    const QVariantList& first = resce.rows.at(0);
    EXPECT_EQ(first.at(1).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    EXPECT_EQ(first.at(4).toDouble(), 5001.0);
    EXPECT_EQ(first.at(8).toDouble(), 1250000.5);
    EXPECT_EQ(first.at(14).toInt(), 77);
    const QVariantList& second = resce.rows.at(1);
    EXPECT_FALSE(second.at(1).isValid()) << "NULL stays an invalid QVariant";
    EXPECT_FALSE(second.at(14).isValid());

    const zdb::RowSet company = fetch(*server, QStringLiteral("DtsPGnEmpre"), {param("COD_EMPR", 1)});
    EXPECT_EQ(company.rows.at(0).at(3).toByteArray(), QByteArray("\x89PNG"));
    EXPECT_EQ(company.rows.at(0).at(1).toString(), QStringLiteral("Empresa Uno"));
}

TEST_P(ServerTest, ContractProviderAnswersAllEightyNineFields)
{
    const QStringList text = {"nro_cont 12", "ind_acti 1", "TIP_SALA 1", "tip_remu 1*", "tip_cont 1*", "man_turn 1*",
                              "ind_sind 1*", "cod_carg 6*", "cod_esca 5*", "ide_arbo 2*", "tip_rete 1*", "reg_cesa 1*",
                              "cod_mdej 5*", "for_pago 1*", "mar_tarj 1*", "res_nomb 10*", "tip_pago 1*", "dia_toma 1*",
                              "tip_ende 1*", "tip_dirf 1*", "obs_erva 120*", "cal_liqc 1*", "cal_liqi 1*",
                              "cal_liqp 1*", "cal_liqv 1*", "tip_pens 1*"};
    const QString doubles = "cod_empl con_fij1 con_fij2 con_fij3 sue_basi por_remu sue_ante ant_fij1 ant_fij2 ant_fij3 "
                            "por_ende val_ende val_dirf ing_gra1 ing_gra2 por_sem1 por_sem2 dia_sem1 dia_sem2 por_inte";
    const QString smallints = "cod_tnom cod_gpro cod_empr cod_cenp cod_ccos cod_arbo cal_norm cod_pare per_uno1 "
                              "per_dos2 per_tres per_cuat per_cinc pro_ret2 pro_cesa pro_pri1 pro_pri2 num_peri "
                              "dia_peri pro_cesd pro_adic pro_parc";
    const QString integers = "cod_niv1 cod_niv2 cod_niv3 cod_niv4 cod_niv5 cod_niv6 cod_niv7 rmt_nive";
    const QString dates = "fec_ingr fec_cont fec_venc fec_deja fec_suel fec_fij1 fec_fij2 fec_fij3 fec_cesa fec_vaca "
                          "fec_anti fec_nomb fec_vige";
    QStringList expected;
    for (const QString& t : text) {
        const QStringList parts = t.split(QLatin1Char(' '));
        const bool fixed = parts[1].endsWith(QLatin1Char('*'));
        expected.append(parts[0] + QStringLiteral(" String ") + QString(parts[1]).remove(QLatin1Char('*')) +
                        (fixed ? QStringLiteral(" fixed") : QString()));
    }
    auto add = [&](const QString& names, const char* type) {
        for (const QString& name : names.split(QLatin1Char(' ')))
            expected.append(name + QLatin1Char(' ') + QLatin1String(type));
    };
    add(doubles, "Float");
    add(smallints, "SmallInt");
    add(integers, "Integer");
    add(dates, "DateTime");

    auto server = login();
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPNmContr"),
                                   {param("P_COD_EMPR", 1), param("p_cod_empl", 5001.0), param("p_nro_cont", "C-1")});
    QStringList actual;
    for (const zdb::ColumnDef& column : rows.columns)
        actual.append(describe(column).remove(QStringLiteral(" required")));
    EXPECT_EQ(actual.size(), 89);
    QStringList sortedActual = actual, sortedExpected = expected;
    sortedActual.sort();
    sortedExpected.sort();
    EXPECT_EQ(sortedActual, sortedExpected);
    ASSERT_EQ(rows.rows.size(), 1);
    ExpectValuesTyped(rows);
}

TEST_P(ServerTest, ParameterOnlyProviderIgnoresCommandText)
{
    auto server = login();
    const QString before = snapshot();
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPBiEmple"), {param("P_COD_EMPR", 1), param("P_COD_EMPL", 5002)},
                                   QStringLiteral("DELETE FROM NM_RESCE"));
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows.at(0).at(2).toString(), QStringLiteral("Luis"));
    EXPECT_EQ(snapshot(), before);
}

TEST_P(ServerTest, MissingParameterAndUnknownProviderAreNamed)
{
    auto server = login();
    try {
        fetch(*server, QStringLiteral("DtsPBiEmple"), {param("P_COD_EMPR", 1)});
        FAIL() << "a missing parameter must be refused";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("P_COD_EMPL"))) << e.what();
    }
    try {
        server->provider(QStringLiteral("DtsPNoExiste"));
        FAIL() << "an unknown provider must be refused";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("DtsPNoExiste"))) << e.what();
    }
    EXPECT_NE(server->provider(QStringLiteral("dtspbiemple")), nullptr);
}

} // namespace
} // namespace servertest

namespace servertest {
// Every ServerTest case of the server tests runs on both backends.
INSTANTIATE_TEST_SUITE_P(Backends, ServerTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);
} // namespace servertest
