// A remote server answers every provider, method and posted row exactly as
// the in-process server does on the same database.

#include "platform/rtl/Exceptions.h"
#include "server/ProviderCatalog.h"
#include "tests/remote/RemoteFixture.h"

namespace remotetest {
namespace {

using zdb::ParamType;

// One list goes to every provider, whatever parameters each of them uses. The types are mixed on
// purpose of the comparison: numbers, strings and Unknown values given as text all have to cross
// the connection.
const QList<zdb::Param> kParams = {
    {QStringLiteral("P_COD_EMPR"), ParamType::SmallInt, 1},      {QStringLiteral("P_COD_EMPL"), ParamType::Float, 5001.0},
    {QStringLiteral("P_NRO_CONT"), ParamType::String, QStringLiteral("C-1")},
    {QStringLiteral("P_COD_RETI"), ParamType::SmallInt, 3},      {QStringLiteral("P_COD_USUA"), ParamType::String, QStringLiteral("admin")},
    {QStringLiteral("P_CAS_CONT"), ParamType::Integer, 77},      {QStringLiteral("COD_EMPR"), ParamType::SmallInt, 1},
    {QStringLiteral("COD_VARI"), ParamType::String, QStringLiteral("Z0000030")},
    {QStringLiteral("CODEMPR"), ParamType::Unknown, QStringLiteral("1")},
    {QStringLiteral("CODEMPL"), ParamType::Unknown, QStringLiteral("5001")},
    {QStringLiteral("CODPROT"), ParamType::Unknown, QStringLiteral("2")},
};

// Holds either a failure or rows: when the fetch throws, the assignment never happens and rows
// stays empty; when it succeeds, failure stays empty.
struct Answer {
    Outcome failure;
    zdb::RowSet rows;
};

Answer AnswerOf(zdb::IAppServer& server, const QString& provider, const QList<zdb::Param>& params,
                const QString& commandText)
{
    Answer answer;
    answer.failure = OutcomeOf([&] { answer.rows = RemoteTest::fetch(server, provider, params, commandText); });
    return answer;
}

// Compares failure, column definitions and then values. The size checks are ASSERTs because the
// loops index both sides with the local counts; they leave only this function, so the caller goes
// on with its next case.
void ExpectSame(const Answer& remote, const Answer& local, const std::string& what)
{
    EXPECT_EQ(remote.failure.kind, local.failure.kind) << what;
    EXPECT_EQ(remote.failure.message, local.failure.message) << what;
    ASSERT_EQ(remote.rows.columns.size(), local.rows.columns.size()) << what;
    for (int i = 0; i < local.rows.columns.size(); ++i) {
        const zdb::ColumnDef& r = remote.rows.columns[i];
        const zdb::ColumnDef& l = local.rows.columns[i];
        EXPECT_TRUE(r.name == l.name && r.type == l.type && r.size == l.size && r.required == l.required &&
                    r.fixedChar == l.fixedChar)
            << what << " column " << l.name.toStdString();
    }
    ASSERT_EQ(remote.rows.rows.size(), local.rows.rows.size()) << what;
    for (int i = 0; i < local.rows.rows.size(); ++i) {
        EXPECT_EQ(remote.rows.rows[i], local.rows.rows[i]) << what << " row " << i;
        // Compared separately because QVariant equality converts between number types: an int 1
        // equals a double 1.0, although a client would see a different type.
        for (int c = 0; c < local.rows.rows[i].size(); ++c)
            EXPECT_EQ(remote.rows.rows[i][c].typeId(), local.rows.rows[i][c].typeId()) << what << " row " << i;
    }
}

// Only equality is checked, not what the answer should be: a provider that fails in the same way
// on both sides passes. So a refusal has to match in exception class and message just as rows have
// to match in type and value.
TEST_F(RemoteTest, EveryProviderAndEveryRefusalAnswersAsInProcess)
{
    auto local = login();
    auto remote = remoteLogin();
    for (const znmresce::ProviderDefinition& provider : znmresce::ProviderDefinitions())
        ExpectSame(AnswerOf(*remote, provider.name, kParams, {}), AnswerOf(*local, provider.name, kParams, {}),
                   provider.name.toStdString());

    // These cases reach beyond the plain provider call: SQL sent by the client, a blob column, and
    // requests expected to fail, whose class and message have to survive the trip.
    const struct {
        const char* what;
        QString provider;
        QList<zdb::Param> params;
        QString commandText;
    } cases[] = {
        {"client SQL", QStringLiteral("DtsPNmResce"), {}, QStringLiteral("SELECT * FROM NM_RESCE ORDER BY RMT_COCE")},
        {"client SQL with a parameter", QStringLiteral("DtsPNmResce"), {{QStringLiteral("E"), ParamType::Integer, 1}},
         QStringLiteral("SELECT RMT_COCE, VAL_RESE, FEC_RESE FROM NM_RESCE WHERE COD_EMPR = :E")},
        {"blob column", QStringLiteral("DtsPGnEmpre"), {{QStringLiteral("COD_EMPR"), ParamType::SmallInt, 1}}, {}},
        {"unknown provider", QStringLiteral("DtsPNoExiste"), {}, {}},
        {"write refused", QStringLiteral("DtsPNmResce"), {}, QStringLiteral("DELETE FROM NM_RESCE")},
        {"bad SQL", QStringLiteral("DtsPNmResce"), {}, QStringLiteral("SELECT FROM")},
        {"missing parameter", QStringLiteral("DtsPBiEmple"), {}, {}},
    };
    for (const auto& c : cases)
        ExpectSame(AnswerOf(*remote, c.provider, c.params, c.commandText),
                   AnswerOf(*local, c.provider, c.params, c.commandText), c.what);
}

// Arguments are passed by reference and can come back changed, so the lists are compared after the
// call as well as the outcome. That covers results handed back through an argument, such as the
// empty last one of LeerNota.
TEST_F(RemoteTest, MethodsGiveBackTheirArgumentsAsInProcess)
{
    auto local = login();
    auto remote = remoteLogin();
    const QVariantList paths{QVariantList{QStringLiteral("\"ZNmContr\", \"ZBiEmple\"")},
                             QStringLiteral("ADMIN %1 1A").arg(servertest::kAdminPassword), QStringLiteral("X"),
                             QStringLiteral("x"), QVariant()};
    const struct {
        const char* what;
        QString method;
        QVariantList args;
    } cases[] = {
        {"program paths", QStringLiteral("BuscarPathProgramaArreglo"), paths},
        {"refused credentials", QStringLiteral("BuscarPathProgramaArreglo"),
         QVariantList{QVariantList{QStringLiteral("\"ZNmContr\"")}, QStringLiteral("ADMIN mala 1A"), {}, {}, {}}},
        {"save a note", QStringLiteral("GuardarNota"), {QStringLiteral("FrmNmResce"), QStringLiteral("1-5001"), QStringLiteral("nota ñ")}},
        {"read it back", QStringLiteral("LeerNota"), {QStringLiteral("FrmNmResce"), QStringLiteral("1-5001"), QVariant()}},
        {"too few arguments", QStringLiteral("LeerNota"), {QStringLiteral("F")}},
        {"unknown method", QStringLiteral("NoExiste"), {}},
    };
    for (const auto& c : cases) {
        // Each side gets its own copy, so that values written by the remote call do not become
        // input of the in-process one.
        QVariantList remoteArgs = c.args;
        QVariantList localArgs = c.args;
        const Outcome remoteOutcome = OutcomeOf([&] { remote->invoke(c.method, remoteArgs); });
        const Outcome localOutcome = OutcomeOf([&] { local->invoke(c.method, localArgs); });
        EXPECT_EQ(remoteOutcome.kind, localOutcome.kind) << c.what;
        EXPECT_EQ(remoteOutcome.message, localOutcome.message) << c.what;
        EXPECT_EQ(remoteArgs, localArgs) << c.what;
    }
}

// Both clients send an update built on the same old row. The first one changes the note, so the
// old values in the second update no longer match the stored row, and it must be refused with the
// conflict message while the first text stays.
TEST_F(RemoteTest, PostsFromTwoClientsOneWinsTheOtherGetsTheConflict)
{
    auto first = remoteLogin();
    auto second = remoteLogin();
    const QString all = QStringLiteral("SELECT * FROM NM_RESCE ORDER BY RMT_COCE");
    const zdb::RowSet rows = fetch(*first, QStringLiteral("DtsPNmResce"), {}, all);
    ASSERT_FALSE(rows.rows.isEmpty());
    const QStringList columns = rows.columnNames();
    // Looked up by name, as the query selects all columns and their positions are not fixed here.
    const int observation = int(columns.indexOf(QStringLiteral("OBS_ERVA")));
    const QVariantList old = rows.rows.first();
    // Changes only the note and sends the row as first read as the old values, which is what lets
    // the server notice that someone else has changed it.
    auto edited = [&](const QString& text) {
        QVariantList values = old;
        values[observation] = text;
        return zdb::RowChange{zdb::ChangeKind::Update, columns, old, values};
    };

    const QList<zdb::ApplyResult> won = first->provider(QStringLiteral("DtsPNmResce"))->apply({edited("de uno")});
    const QList<zdb::ApplyResult> lost = second->provider(QStringLiteral("DtsPNmResce"))->apply({edited("de dos")});
    ASSERT_EQ(won.size(), 1);
    ASSERT_EQ(lost.size(), 1);
    EXPECT_TRUE(won[0].ok) << won[0].error.toStdString();
    EXPECT_FALSE(lost[0].ok);
    EXPECT_EQ(lost[0].error, QStringLiteral("La solicitud fue modificada o eliminada por otro usuario. Vuelva a "
                                            "consultar los datos antes de guardar."));

    QVariantList inserted = old;
    // The copied row still carries the number of an existing request; 0 takes its place so that
    // the server assigns a new one, which must come back greater than 0.
    inserted[columns.indexOf(QStringLiteral("RMT_COCE"))] = 0;
    const QList<zdb::ApplyResult> insert =
        second->provider(QStringLiteral("DtsPNmResce"))->apply({{zdb::ChangeKind::Insert, columns, {}, inserted}});
    ASSERT_EQ(insert.size(), 1);
    EXPECT_TRUE(insert[0].ok) << insert[0].error.toStdString();
    EXPECT_GT(insert[0].assigned.value(QStringLiteral("RMT_COCE")).toInt(), 0) << "the server's sequence comes back";

    // Read through a new in-process login, so the check sees what the database holds and not what
    // either remote client remembers. One row more than at the start means that the insert was
    // stored and the refused update added nothing.
    const zdb::RowSet after = fetch(*login(), QStringLiteral("DtsPNmResce"), {}, all);
    EXPECT_EQ(after.rows.first()[observation], QVariant(QStringLiteral("de uno")));
    EXPECT_EQ(after.rows.size(), rows.rows.size() + 1);
}

} // namespace
} // namespace remotetest
