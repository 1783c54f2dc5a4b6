// Point fetches through the provider DtsPBiEmple next to the same prepared
// lookup run directly on the SQLite file (sqlite3 API and Qt SQL). The
// provider keeps its statement prepared and caches no rows; the goal is to
// stay within twice the direct lookup. The same fetches through a
// znmresce-server over loopback gRPC are set beside the in-process fetch.
// With ZELVAR_PG_URI set, the same on a PostgreSQL database of that cluster
// beside the lookup done with libpq on the same connection settings (goal:
// within 1.5 times). With ZELVAR_PG_TCP_URI also set (scripts/with-postgres.sh
// --tcp), a znmresce-server serves that database reached over loopback TCP,
// beside the same lookup done with libpq over loopback TCP (goal: within
// twice). Beside them, the same messages answered at once by a bare gRPC
// listener: what any server over gRPC costs a fetch before it does any work.

#include "bench/server/ImmediateAnswers.h"
#include "bench/support/DemoDatabase.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/ServerProcess.h"
#include "platform/protocol/AppServer.h"
#include "platform/transport/RemoteAppServer.h"
#include "platform/transport/WireValues.h"
#include "server/Registration.h"
#include "server/PostgresUri.h"
#include "server/SqliteConnection.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <grpcpp/create_channel.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFetches = 10000;
const char* kLookup = "SELECT COD_EMPL AS cod_empl, APE_EMPL AS ape_empl, NOM_EMPL AS nom_empl, COD_INTE AS cod_inte"
                      " FROM BI_EMPLE WHERE COD_EMPR = :P_COD_EMPR AND COD_EMPL = :P_COD_EMPL";

struct Employee {
    int company;
    double code;
};

// The demo database on either backend with the keys of its employees.
struct BenchDatabase : zelvarbench::DemoDatabase {
    QString tcpUri;  // the PostgreSQL database over loopback TCP, when the cluster listens there
    QList<Employee> employees;

    explicit BenchDatabase(zelvartest::Backend backend) : DemoDatabase(backend)
    {
        if (onPostgres() && !qEnvironmentVariableIsEmpty("ZELVAR_PG_TCP_URI")) {
            znmresce::PostgresTarget target = znmresce::ParsePostgresUri(qEnvironmentVariable("ZELVAR_PG_TCP_URI"));
            target.database = znmresce::ParsePostgresUri(location()).database;
            tcpUri = znmresce::ToPostgresUri(target);
        }
        QSqlQuery query(connection().db());
        query.exec(QStringLiteral("SELECT COD_EMPR, COD_EMPL FROM BI_EMPLE ORDER BY 1, 2"));
        while (query.next())
            employees.append({query.value(0).toInt(), query.value(1).toDouble()});
        query.finish();
        CloseConnection();
    }
};

BenchDatabase& database()
{
    static BenchDatabase db(zelvartest::Backend::Sqlite);
    return db;
}

BenchDatabase& postgresDatabase()
{
    static BenchDatabase db(zelvartest::Backend::Postgres);
    return db;
}

zdb::ProviderRequest EmployeeRequest(const Employee& e)
{
    zdb::ProviderRequest request;
    request.params = {{QStringLiteral("P_COD_EMPR"), zdb::ParamType::SmallInt, e.company},
                      {QStringLiteral("P_COD_EMPL"), zdb::ParamType::Float, e.code}};
    return request;
}

void FetchEveryEmployeeInTurn(benchmark::State& state, zdb::IAppServer& server, BenchDatabase& db = database())
{
    zdb::IProvider* provider = server.provider(QStringLiteral("DtsPBiEmple"));
    zdb::ProviderRequest request = EmployeeRequest(db.employees.first());
    qsizetype next = 0;
    for (auto _ : state) {
        const Employee& e = db.employees.at(next++ % db.employees.size());
        request.params[0].value = e.company;
        request.params[1].value = e.code;
        zdb::RowSet rows = provider->fetch(request);
        if (rows.rows.size() != 1)
            state.SkipWithError("employee not found");
        benchmark::DoNotOptimize(rows);
    }
}

void providerPointFetch(benchmark::State& state, BenchDatabase& db)
{
    znmresce::RegisterServerClass();
    auto server = zdb::ServerRegistry::instance().create(QString::fromLatin1(znmresce::kServerProgId), QString(),
                                                         {{}, {}, db.location(), QStringLiteral("ADMIN"), db.password()});
    FetchEveryEmployeeInTurn(state, *server, db);
}

void ProviderPointFetch(benchmark::State& state) { providerPointFetch(state, database()); }

void PostgresProviderPointFetch(benchmark::State& state) { providerPointFetch(state, postgresDatabase()); }

void directLibpqLookup(benchmark::State& state, const QString& uri)
{
    BenchDatabase& db = postgresDatabase();
    PGconn* connection = PQconnectdb(uri.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(connection));
        PQfinish(connection);
        return;
    }
    const char* lookup = "SELECT COD_EMPL AS cod_empl, APE_EMPL AS ape_empl, NOM_EMPL AS nom_empl, COD_INTE AS cod_inte"
                         " FROM BI_EMPLE WHERE COD_EMPR = $1 AND COD_EMPL = $2";
    PQclear(PQprepare(connection, "lookup", lookup, 0, nullptr));
    qsizetype next = 0;
    for (auto _ : state) {
        const Employee& e = db.employees.at(next++ % db.employees.size());
        const QByteArray company = QByteArray::number(e.company);
        const QByteArray code = QByteArray::number(e.code, 'g', 17);
        const char* values[] = {company.constData(), code.constData()};
        PGresult* result = PQexecPrepared(connection, "lookup", 2, values, nullptr, nullptr, 0);
        QVariantList row;
        for (int r = 0; r < PQntuples(result); ++r) {
            row.append(QByteArray(PQgetvalue(result, r, 0)).toDouble());
            for (int i = 1; i < 4; ++i)
                row.append(QString::fromUtf8(PQgetvalue(result, r, i), PQgetlength(result, r, i)));
        }
        PQclear(result);
        if (row.size() != 4)
            state.SkipWithError("employee not found");
        benchmark::DoNotOptimize(row);
    }
    PQfinish(connection);
}

void DirectLibpqLookup(benchmark::State& state) { directLibpqLookup(state, postgresDatabase().location()); }

void DirectLibpqTcpLookup(benchmark::State& state) { directLibpqLookup(state, postgresDatabase().tcpUri); }

// The fetches through a znmresce-server serving `location`, the database of `db`.
void remotePointFetch(benchmark::State& state, BenchDatabase& db, const QString& location)
{
    zelvarbench::ServerProcess process(location);
    const std::optional<zdb::ServerAddress> address = zdb::ParseServerAddress(process.address());
    if (!address) {
        state.SkipWithError("znmresce-server did not start");
        return;
    }
    ztransport::RemoteAppServer server(*address, {}, QString::fromLatin1(znmresce::kServerProgId), QString(),
                                       {{}, {}, process.address(), QStringLiteral("ADMIN"), db.password()});
    FetchEveryEmployeeInTurn(state, server, db);
}

void RemotePointFetch(benchmark::State& state) { remotePointFetch(state, database(), database().location()); }

void RemotePostgresTcpPointFetch(benchmark::State& state)
{
    remotePointFetch(state, postgresDatabase(), postgresDatabase().tcpUri);
}

// Each fetch's call and answer, in their wire form, on one stream to a
// listener that answers at once with the answer of a real fetch.
void GrpcStreamRoundTrip(benchmark::State& state)
{
    BenchDatabase& db = database();
    znmresce::RegisterServerClass();
    auto inProcess = zdb::ServerRegistry::instance().create(QString::fromLatin1(znmresce::kServerProgId), QString(),
                                                            {{}, {}, db.location(), QStringLiteral("ADMIN"), db.password()});
    zelvar::appserver::Answer answer;
    ztransport::ToWire(inProcess->provider(QStringLiteral("DtsPBiEmple"))->fetch(EmployeeRequest(db.employees.first())),
                       answer.mutable_fetch()->mutable_rows());
    zelvarbench::ImmediateAnswers listener(answer);
    const auto stub = zelvar::appserver::AppServer::NewStub(
        grpc::CreateChannel(listener.address(), grpc::InsecureChannelCredentials()));
    grpc::ClientContext context;
    const auto stream = stub->Calls(&context);
    qsizetype next = 0;
    for (auto _ : state) {
        zelvar::appserver::Call call;
        zelvar::appserver::FetchRequest* fetch = call.mutable_fetch();
        fetch->set_provider("DtsPBiEmple");
        ztransport::ToWire(EmployeeRequest(db.employees.at(next++ % db.employees.size())), fetch);
        zelvar::appserver::Answer reply;
        if (!stream->Write(call) || !stream->Read(&reply)) {
            state.SkipWithError("the listener did not answer");
            break;
        }
        zdb::RowSet rows = ztransport::FromWire(reply.fetch().rows());
        benchmark::DoNotOptimize(rows);
    }
    stream->WritesDone();
    stream->Finish();
}

void DirectSqliteLookup(benchmark::State& state)
{
    BenchDatabase& db = database();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(db.location().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v3(handle, kLookup, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    qsizetype next = 0;
    for (auto _ : state) {
        const Employee& e = db.employees.at(next++ % db.employees.size());
        sqlite3_bind_int(stmt, 1, e.company);
        sqlite3_bind_double(stmt, 2, e.code);
        QVariantList row;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            row.append(sqlite3_column_double(stmt, 0));
            for (int i = 1; i < 4; ++i)
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                             sqlite3_column_bytes(stmt, i)));
        }
        sqlite3_reset(stmt);
        if (row.size() != 4)
            state.SkipWithError("employee not found");
        benchmark::DoNotOptimize(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
}

void DirectQtSqlLookup(benchmark::State& state)
{
    BenchDatabase& db = database();
    znmresce::SqlConnection connection = znmresce::OpenSqliteFile(db.location(), znmresce::SqliteOpen::ReadOnly);
    {
        QSqlQuery query(connection.db());
        query.setForwardOnly(true);
        query.prepare(QString::fromLatin1(kLookup));
        qsizetype next = 0;
        for (auto _ : state) {
            const Employee& e = db.employees.at(next++ % db.employees.size());
            query.bindValue(0, e.company);
            query.bindValue(1, e.code);
            query.exec();
            QVariantList row;
            while (query.next())
                for (int i = 0; i < 4; ++i)
                    row.append(query.value(i));
            query.finish();
            if (row.size() != 4)
                state.SkipWithError("employee not found");
            benchmark::DoNotOptimize(row);
        }
    }
}

// Prints the provider's time per fetch against each direct lookup.
void PrintRatios(const zelvarbench::RatioReporter& reporter)
{
    for (const char* direct : {"DirectSqliteLookup", "DirectQtSqlLookup"})
        if (const auto ratio = reporter.Ratio("ProviderPointFetch", direct))
            std::printf("ratio DtsPBiEmple / %s: %.2f (goal: within 2x)\n", direct, *ratio);
    if (const auto ratio = reporter.Ratio("RemotePointFetch", "ProviderPointFetch"))
        std::printf("ratio remote DtsPBiEmple / in-process DtsPBiEmple: %.2f (goal: within 2x of libpq over "
                    "TCP, which SQLite has not)\n",
                    *ratio);
    if (const auto ratio = reporter.Ratio("PostgresProviderPointFetch", "DirectLibpqLookup"))
        std::printf("ratio DtsPBiEmple / DirectLibpqLookup: %.2f (goal: at most 1.5)\n", *ratio);
    if (const auto ratio = reporter.Ratio("RemotePostgresTcpPointFetch", "DirectLibpqTcpLookup"))
        std::printf("ratio remote DtsPBiEmple / DirectLibpqTcpLookup: %.2f (goal: at most 2)\n", *ratio);
    // No server over gRPC answers a fetch sooner than a bare stream round
    // trip plus the lookup it does on the database.
    if (const auto ratio = reporter.Ratio("GrpcStreamRoundTrip", "DirectLibpqTcpLookup"))
        std::printf("floor over gRPC: (GrpcStreamRoundTrip + DirectLibpqTcpLookup) / DirectLibpqTcpLookup: %.2f\n",
                    1 + *ratio);
}

} // namespace

BENCHMARK(ProviderPointFetch)->Iterations(kFetches);
BENCHMARK(DirectSqliteLookup)->Iterations(kFetches);
BENCHMARK(DirectQtSqlLookup)->Iterations(kFetches);
BENCHMARK(RemotePointFetch)->Iterations(kFetches);
BENCHMARK(GrpcStreamRoundTrip)->Iterations(kFetches);

int main(int argc, char** argv)
{
    // Fixture users only: keep the hashing of the demo passwords cheap.
    qputenv("ZELVAR_PWHASH_LIMITS", "min");
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsEmpty("ZELVAR_PG_URI")) {
        benchmark::RegisterBenchmark("PostgresProviderPointFetch", PostgresProviderPointFetch)->Iterations(kFetches);
        benchmark::RegisterBenchmark("DirectLibpqLookup", DirectLibpqLookup)->Iterations(kFetches);
        if (!qEnvironmentVariableIsEmpty("ZELVAR_PG_TCP_URI")) {
            benchmark::RegisterBenchmark("RemotePostgresTcpPointFetch", RemotePostgresTcpPointFetch)
                ->Iterations(kFetches);
            benchmark::RegisterBenchmark("DirectLibpqTcpLookup", DirectLibpqTcpLookup)->Iterations(kFetches);
        }
    }
    benchmark::Initialize(&argc, argv);
    zelvarbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
