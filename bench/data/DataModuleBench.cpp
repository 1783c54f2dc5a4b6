// Opening QryNmResce on 10,000 requests of the demo schema: every record's
// calculated fields look up a withdrawal reason, an employee and a contract
// through the real server; one open asks the server once per distinct
// lookup. Next to it, the same 3n prepared lookups (and the one read of the
// requests) run directly on the SQLite file, and the same open through a
// znmresce-server over loopback gRPC is set beside the in-process open
// (goal: within twice both).

#include "bench/support/DemoDatabase.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/ServerProcess.h"
#include "data/DNmResce.h"
#include "platform/db/Connection.h"
#include "platform/rtl/Fixups.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/transport/RemoteAppServer.h"
#include "platform/vcl/Application.h"
#include "server/Registration.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>

namespace {

// Times the opening of one dataset against hand-written SQLite work and against its own remote
// form. The benchmarks share one database, built by database() on first use and reached afterwards
// through its location. openOn() builds the data module, a connection and the name-based links
// between them, then times Close and Open in its loop; DirectLookups() works on the same file
// through prepared Lookup statements. main() runs the benchmarks in the order they are registered
// and hands the collected times to PrintRatios(), which finds them by benchmark name.
constexpr int kRequests = 10000;
constexpr int kCompany = 1;

struct Contract {
    double employee;
    QString number;
};

// The demo database with its requests replaced by kRequests requests of one
// company, spread over its employees, contracts and withdrawal reasons.
struct BenchDatabase : zelvarbench::DemoDatabase {
    BenchDatabase() : DemoDatabase(zelvartest::Backend::Sqlite)
    {
        QSqlDatabase& db = connection().db();
        QList<Contract> contracts;
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT cod_empl, nro_cont FROM NM_CONTR WHERE cod_empr = ? ORDER BY 1, 2"));
        query.bindValue(0, kCompany);
        query.exec();
        // The list must end up with at least one contract: the insert loop below takes its size as
        // a divisor.
        while (query.next())
            contracts.append({query.value(0).toDouble(), query.value(1).toString()});
        query.finish();

        // One transaction covers the delete and all the inserts; without it SQLite would commit
        // each of the 10,000 rows on its own.
        db.transaction();
        query.exec(QStringLiteral("DELETE FROM NM_RESCE"));
        query.prepare(QStringLiteral("INSERT INTO NM_RESCE (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT,"
                                     " RMT_COCE, VAL_RESE, COD_RETI, EST_SOLI, OBS_ERVA)"
                                     " VALUES ('ADMIN', '2024-05-02 08:00:00.000', 'A', ?, ?, ?, ?, ?, ?, 'S', ?)"));
        for (int seq = 1; seq <= kRequests; ++seq) {
            // Walks the contracts round and round: with three of them, requests 1, 2, 3 and 4 take
            // entries 1, 2, 0 and 1.
            const Contract& c = contracts.at(seq % contracts.size());
            query.bindValue(0, kCompany);
            query.bindValue(1, c.employee);
            query.bindValue(2, c.number);
            query.bindValue(3, seq);
            query.bindValue(4, 1000000.0 + seq);
            // Codes run from 0 to 12, so 769 of the 10,000 requests (13, 26, up to 9997) carry the
            // code 0 and exercise a lookup that finds nothing.
            query.bindValue(5, QString::number(seq % 13)); // 0 names no reason
            query.bindValue(6, QStringLiteral("Solicitud %1").arg(seq));
            query.exec();
        }
        db.commit();
        query.finish();
        // The connection used for filling ends here; the benchmarks reach the file through
        // location() on connections of their own.
        CloseConnection();
    }
};

BenchDatabase& database()
{
    // Built on the first call, which the benchmarks make ahead of their timed loops, so filling
    // the tables is not measured.
    static BenchDatabase db;
    return db;
}

// Opens the data module's requests on the server that `location` names (a
// database file: in-process; HOST:PORT: remote) once per iteration.
void openOn(benchmark::State& state, const QString& location)
{
    BenchDatabase& db = database();
    znmresce::RegisterServerClass();
    Application()->SetTag(kCompany);
    gStCodiUsua = QStringLiteral("ADMIN");
    Application()->CreateForm(DtmNmResce);
    // A plain component takes the main form's name and owns a connection under the name the data
    // module refers to. ResolveGlobalFixups() ties the two together by these names, so it has to
    // run after both are set and before the first open.
    auto mainForm = std::make_unique<TComponent>(nullptr);
    mainForm->SetName(QStringLiteral("FrmNmResce"));
    auto* connection = new TDispatchConnection(mainForm.get());
    connection->SetName(QStringLiteral("DCOMCnction"));
    connection->SetServerName(QString::fromLatin1(znmresce::kServerProgId));
    connection->SetLogin({{}, {}, location, QStringLiteral("ADMIN"), db.password()});
    ResolveGlobalFixups(mainForm.get());
    // Connecting comes before the loop, which keeps the login out of the measured time.
    connection->Open();

    for (auto _ : state) {
        DtmNmResce->QryNmResce->Close();
        DtmNmResce->QryNmResce->Open();
        if (DtmNmResce->QryNmResce->RecordCount() != kRequests)
            state.SkipWithError("requests missing");
    }
    // Reads a calculated field of the last record: an open that left the names out would be quick
    // but would not be the work being compared.
    DtmNmResce->QryNmResce->Last();
    if (DtmNmResce->QryNmResceDtfNmEmpleado->AsString().isEmpty())
        state.SkipWithError("names not computed");
    // The module goes before mainForm, which owns the connection the module's datasets use.
    // Clearing the global lets the next openOn() start without a module.
    delete DtmNmResce;
    DtmNmResce = nullptr;
}

void DataModuleOpen(benchmark::State& state) { openOn(state, database().location()); }

void RemoteDataModuleOpen(benchmark::State& state)
{
    // Declared first so that the server process outlives the module and the connection, both of
    // which openOn() destroys before it returns.
    zelvarbench::ServerProcess process(database().location());
    if (process.address().isEmpty()) {
        state.SkipWithError("znmresce-server did not start");
        return;
    }
    ztransport::InstallRemoteServers({});
    openOn(state, process.address());
}

// One prepared statement, read into values as a provider answers them.
class Lookup {
public:
    Lookup(sqlite3* handle, const char* sql)
    {
        // The persistent flag tells SQLite that the statement will be kept and run many times. If
        // preparing fails, stmt_ stays null, run() gives no rows and the destructor's finalize
        // does nothing.
        sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    ~Lookup() { sqlite3_finalize(stmt_); }
    // A copy would finalize the same statement twice.
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    sqlite3_stmt* stmt() { return stmt_; }

    // Runs the statement with whatever is bound at the time and collects every row. Parameters
    // must be bound beforehand through stmt().
    QList<QVariantList> run()
    {
        QList<QVariantList> rows;
        const int columns = sqlite3_column_count(stmt_);
        while (sqlite3_step(stmt_) == SQLITE_ROW) {
            QVariantList row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row.append(value(i));
            rows.append(std::move(row));
        }
        // SQLite refuses new bindings on a statement that is still being stepped, so it is reset
        // here, ready for the next request. The reset keeps the old bindings.
        sqlite3_reset(stmt_);
        return rows;
    }

private:
    // Chooses the type by what the cell holds, not by the column's declaration; NULL becomes an
    // invalid QVariant. Text and blobs are copied because SQLite's pointers last only until the
    // next step or reset.
    QVariant value(int i) const
    {
        switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER: return int(sqlite3_column_int64(stmt_, i));
        case SQLITE_FLOAT: return sqlite3_column_double(stmt_, i);
        case SQLITE_TEXT:
            return QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)), sqlite3_column_bytes(stmt_, i));
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)), sqlite3_column_bytes(stmt_, i));
        default: return QVariant();
        }
    }

    sqlite3_stmt* stmt_ = nullptr;
};

void DirectLookups(benchmark::State& state)
{
    BenchDatabase& db = database();
    sqlite3* handle = nullptr;
    sqlite3_open_v2(db.location().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    {
        // The statements live in an inner block so that they are finalized before sqlite3_close(),
        // which refuses to close a handle with open statements.
        Lookup requests(handle, "SELECT * FROM NM_RESCE");
        Lookup reason(handle, "SELECT NOM_RETI FROM NM_MRETI WHERE COD_EMPR = ? AND COD_RETI = ?");
        Lookup employee(handle,
            "SELECT COD_EMPL, APE_EMPL, NOM_EMPL, COD_INTE FROM BI_EMPLE"
            " WHERE COD_EMPR = ? AND COD_EMPL = ?");
        Lookup contract(handle, "SELECT * FROM NM_CONTR WHERE cod_empr = ? AND cod_empl = ? AND nro_cont = ?");
        for (auto _ : state) {
            const QList<QVariantList> rows = requests.run();
            int named = 0;
            for (const QVariantList& row : rows) {
                // The fields are taken by their position in SELECT *: 4 is the employee, 5 the
                // contract number and 9 the reason. A change in the table's column order must be
                // followed here.
                const QByteArray code = row.at(9).toString().toUtf8();
                sqlite3_bind_int(reason.stmt(), 1, kCompany);
                // SQLITE_TRANSIENT makes SQLite copy the bytes, since the binding stays on the
                // statement after this QByteArray is gone.
                sqlite3_bind_text(reason.stmt(), 2, code.constData(), int(code.size()), SQLITE_TRANSIENT);
                benchmark::DoNotOptimize(reason.run());

                sqlite3_bind_int(employee.stmt(), 1, kCompany);
                sqlite3_bind_double(employee.stmt(), 2, row.at(4).toDouble());
                const QList<QVariantList> found = employee.run();
                // Each request took its employee from a contract, so all 10,000 should be found.
                // The count shows that the baseline really did its lookups; reasons are left out
                // of it because code 0 has no match.
                named += found.isEmpty() ? 0 : 1;

                const QByteArray number = row.at(5).toString().toUtf8();
                sqlite3_bind_int(contract.stmt(), 1, kCompany);
                sqlite3_bind_double(contract.stmt(), 2, row.at(4).toDouble());
                sqlite3_bind_text(contract.stmt(), 3, number.constData(), int(number.size()), SQLITE_TRANSIENT);
                benchmark::DoNotOptimize(contract.run());
            }
            if (rows.size() != kRequests || named != kRequests)
                state.SkipWithError("requests or employees missing");
        }
    }
    sqlite3_close(handle);
}

// Prints the data module's time per open against the direct lookups.
void PrintRatios(const zelvarbench::RatioReporter& reporter)
{
    if (const auto ratio = reporter.Ratio("DataModuleOpen", "DirectLookups"))
        std::printf("ratio QryNmResce open / direct lookups: %.2f (goal: within 2x)\n", *ratio);
    if (const auto ratio = reporter.Ratio("RemoteDataModuleOpen", "DataModuleOpen"))
        std::printf("ratio remote QryNmResce open / in-process open: %.2f (goal: within 2x)\n", *ratio);
}

} // namespace

// A fixed count of five keeps the library from calling the function repeatedly to find a suitable
// number of iterations, which would repeat the costly setup.
BENCHMARK(DataModuleOpen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(DirectLookups)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RemoteDataModuleOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Demo users only: keep the hashing of their passwords cheap.
    qputenv("ZELVAR_PWHASH_LIMITS", "min");
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    zelvarbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
