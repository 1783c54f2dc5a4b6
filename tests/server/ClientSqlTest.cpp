#include "platform/rtl/Exceptions.h"
#include "tests/server/ServerFixture.h"

#include <QFileInfo>

namespace servertest {
namespace {

struct RefusedText {
    const char* what;
    QString sql;
};

QList<RefusedText> refusedTexts(const QString& attachPath)
{
    return {
        {"delete", QStringLiteral("DELETE FROM NM_RESCE")},
        {"update", QStringLiteral("UPDATE NM_RESCE SET VAL_RESE = 0")},
        {"insert", QStringLiteral("INSERT INTO NM_MRETI VALUES (1, '99', 'Nuevo')")},
        {"replace", QStringLiteral("REPLACE INTO NM_MRETI VALUES (1, '3', 'Otro')")},
        {"two statements", QStringLiteral("SELECT * FROM NM_RESCE; DELETE FROM NM_RESCE")},
        {"two reads", QStringLiteral("SELECT 1; SELECT 2")},
        {"drop", QStringLiteral("DROP TABLE NM_RESCE")},
        {"create", QStringLiteral("CREATE TABLE INTRUSO (A INTEGER)")},
        {"alter", QStringLiteral("ALTER TABLE NM_RESCE ADD COLUMN X INTEGER")},
        {"pragma", QStringLiteral("PRAGMA journal_mode=DELETE")},
        {"pragma read", QStringLiteral("PRAGMA table_info(NM_RESCE)")},
        {"attach", QStringLiteral("ATTACH DATABASE '%1' AS otra").arg(attachPath)},
        {"block comment hides a statement", QStringLiteral("SELECT 1 /* nada */; DELETE FROM NM_RESCE")},
        {"line comment hides a statement", QStringLiteral("SELECT 1 -- nada\r\n; DROP TABLE NM_RESCE")},
        {"with that deletes", QStringLiteral("WITH t AS (SELECT 1) DELETE FROM NM_RESCE")},
        {"with that updates", QStringLiteral("WITH t AS (SELECT 5 AS v) UPDATE NM_RESCE SET RMT_COCE = (SELECT v FROM t)")},
        {"transaction", QStringLiteral("BEGIN IMMEDIATE")},
        {"vacuum", QStringLiteral("VACUUM")},
    };
}

TEST_F(ServerTest, ClientTextsThatAreNoSingleReadAreRefusedAndChangeNothing)
{
    auto server = login();
    const QString attachPath = dir_.filePath(QStringLiteral("otra.db"));
    const QString before = snapshot();
    for (const char* provider : {"DtsPTemporal", "DtsPNmResce", "DtsPMreti"}) {
        for (const RefusedText& text : refusedTexts(attachPath)) {
            SCOPED_TRACE(std::string(provider) + ": " + text.what);
            try {
                fetch(*server, QString::fromLatin1(provider), {}, text.sql);
                ADD_FAILURE() << "the text ran";
            } catch (const EDatabaseError& e) {
                EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Consulta no permitida"))) << e.what();
            }
        }
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(QFileInfo::exists(attachPath));
    // The server still answers after the refusals.
    EXPECT_EQ(fetch(*server, QStringLiteral("DtsPNmResce"), {}, QStringLiteral("SELECT * FROM NM_RESCE")).rows.size(), 2);
}

TEST_F(ServerTest, LookupQueryWithJoinRunsWithItsDeclaredColumns)
{
    auto server = login();
    const QString lookup = QStringLiteral(
        "select nro_cont,a.cod_empl,a.ape_empl,a.nom_empl,cod_inte \r\nfrom Bi_emple a,NM_contr b \r\n"
        " where a.cod_empr = 1\r\n and a.cod_empr = b.cod_empr \r\n and a.cod_empl = b.cod_empl and b.ind_acti = 'A'\r\n");
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPTemporal"), {}, lookup);
    ASSERT_EQ(rows.columns.size(), 5);
    EXPECT_EQ(rows.columns.at(0).type, zdb::FieldType::String);
    EXPECT_EQ(rows.columns.at(0).size, 12);
    EXPECT_EQ(rows.columns.at(1).type, zdb::FieldType::Float);
    EXPECT_EQ(rows.columns.at(2).size, 25);
    EXPECT_EQ(rows.columns.at(4).size, 6);
    ASSERT_EQ(rows.rows.size(), 1) << "only the active contract of company 1";
    EXPECT_EQ(rows.rows.at(0).at(0).toString(), QStringLiteral("C-1"));
    ExpectValuesTyped(rows);

    const zdb::RowSet none = fetch(*server, QStringLiteral("DtsPTemporal"), {}, lookup + QStringLiteral(" AND 1=0"));
    EXPECT_EQ(none.columns.size(), 5);
    EXPECT_EQ(none.columns.at(1).type, zdb::FieldType::Float) << "columns come from the declarations, not the rows";
    EXPECT_TRUE(none.rows.isEmpty());
}

TEST_F(ServerTest, ClientTextParametersAreBoundNeverSpliced)
{
    auto server = login();
    const QString sql = QStringLiteral("SELECT COD_RETI,NOM_RETI FROM NM_MRETI\r\nWHERE COD_EMPR = :Empresa AND NOM_RETI <> :nombre\r\n");
    const QString hostile = QStringLiteral("x' OR 1=1; DELETE FROM NM_MRETI; --");
    const QString before = snapshot();
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPTemporal"),
                                   {{QStringLiteral("EMPRESA"), zdb::ParamType::SmallInt, 1},
                                    {QStringLiteral("NOMBRE"), zdb::ParamType::String, hostile}},
                                   sql);
    EXPECT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ServerTest, ExpressionColumnsTakeTheTypeOfTheirValues)
{
    auto server = login();
    const zdb::RowSet rows = fetch(*server, QStringLiteral("DtsPTemporal"), {},
                                   QStringLiteral("SELECT COUNT(*) AS N, MAX(NOM_RETI) AS M FROM NM_MRETI"));
    ASSERT_EQ(rows.columns.size(), 2);
    EXPECT_EQ(rows.columns.at(0).type, zdb::FieldType::Integer);
    EXPECT_EQ(rows.rows.at(0).at(0).toInt(), 2);
    EXPECT_EQ(rows.columns.at(1).type, zdb::FieldType::String);
    EXPECT_EQ(rows.columns.at(1).size, 8);
}

TEST_F(ServerTest, SyntaxErrorsAreReportedAsQueryErrors)
{
    auto server = login();
    try {
        fetch(*server, QStringLiteral("DtsPTemporal"), {}, QStringLiteral("SELEC nada"));
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Error en la consulta"))) << e.what();
    }
}

} // namespace
} // namespace servertest
