// znmresce-load: load on one znmresce-server. Starts the server on a fresh
// demo database, runs client processes for a bounded time (half inserting
// requests, half editing a few shared ones), then prints operations per
// second, p50 and p99 latency and conflicts, and checks that no
// acknowledged row was lost or stored twice and that every sequence number
// is distinct. Exits 1 when a check fails.
//   znmresce-load [--clients N] [--seconds S]      (20 clients, 30 s)

#include "platform/rtl/Exceptions.h"
#include "platform/transport/RemoteAppServer.h"
#include "server/Database.h"
#include "server/tool/DemoData.h"
#include "server/Registration.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Puts concurrent clients on one server and then compares what they were told with what the
// database holds. The same executable plays both parts: RunLoad() prepares the data, starts the
// server and launches copies of itself, each of which runs RunClient() against the address it is
// given. A client reports on standard output in lines that ParseReport() reads back, so the two
// must change together. Once the clients and the server have ended, RunLoad() opens the database
// itself and makes its checks there.
constexpr int kSharedRequests = 5;
// The password reaches the clients through this environment variable, which keeps it out of their
// command-line arguments.
const char* kPasswordVariable = "ZELVAR_PASSWORD";
// InsertOne() lists its values in this same order; the two are matched by position.
const QStringList kInsertColumns{"ACT_USUA", "COD_EMPR", "COD_EMPL", "NRO_CONT", "RMT_COCE",
                                 "COD_RETI", "EST_SOLI", "OBS_ERVA"};

// Holds one client's results and, in RunLoad(), the sums. Failed operations count in operations
// and have a latency as well, so the two stay equal in number. Conflicts are not failures.
// RunLoad() gathers the inserted numbers in a list of its own, not in its total.
struct ClientReport {
    int operations = 0;
    int conflicts = 0;
    int failures = 0;
    QList<qint64> latenciesUs;
    QList<int> inserted;
};

// ------------------------------------------------------------- one client

zdb::RowSet FetchRequest(zdb::IProvider& provider, int sequence)
{
    return provider.fetch({QStringLiteral("SELECT * FROM NM_RESCE WHERE COD_EMPR = 1 AND RMT_COCE = :S"),
                           {{QStringLiteral("S"), zdb::ParamType::Integer, sequence}}});
}

// Reads the request, changes its note and sends both versions of the row. A refused update is an
// expected outcome when several clients edit the same request: it adds a conflict and still
// returns true. False means that the request was not found or that the provider did not give
// exactly one result.
bool EditShared(zdb::IProvider& provider, int sequence, const QString& note, ClientReport& report)
{
    const zdb::RowSet rows = FetchRequest(provider, sequence);
    if (rows.rows.size() != 1)
        return false;
    const QStringList columns = rows.columnNames();
    QVariantList changed = rows.rows.first();
    changed[columns.indexOf(QStringLiteral("OBS_ERVA"))] = note;
    const QList<zdb::ApplyResult> results =
        provider.apply({{zdb::ChangeKind::Update, columns, rows.rows.first(), changed}});
    if (results.size() == 1 && !results[0].ok)
        ++report.conflicts;
    return results.size() == 1;
}

bool InsertOne(zdb::IProvider& provider, const QVariantList& contract, const QString& note, ClientReport& report)
{
    // The 0 stands in the place of RMT_COCE; the number the row really received comes back in the
    // result's assigned values.
    const QVariantList values{QStringLiteral("ADMIN"), 1, contract.value(0), contract.value(1), 0,
                              QStringLiteral("3"), QStringLiteral("S"), note};
    const QList<zdb::ApplyResult> results = provider.apply({{zdb::ChangeKind::Insert, kInsertColumns, {}, values}});
    // Unlike in an edit, a refusal here is a failure, because inserts do not compete for a row.
    if (results.size() != 1 || !results[0].ok)
        return false;
    report.inserted.append(results[0].assigned.value(QStringLiteral("RMT_COCE")).toInt());
    return true;
}

int RunClient(const QStringList& args)
{
    // The arguments come by position: mode, address, seconds, employee, contract number and the
    // shared sequence numbers joined by commas. RunLoad() passes them in this order.
    const bool inserts = args.value(0) == QLatin1String("insert");
    const QString address = args.value(1);
    const int seconds = args.value(2).toInt();
    const QVariantList contract{args.value(3).toDouble(), args.value(4)};
    QList<int> shared;
    for (const QString& s : args.value(5).split(u','))
        shared.append(s.toInt());
    const zdb::ServerLogin login{QStringLiteral("DCOM"), QStringLiteral("DBZelvar"), address, QStringLiteral("ADMIN"),
                                 qEnvironmentVariable(kPasswordVariable)};
    ztransport::RemoteAppServer server(*zdb::ParseServerAddress(address), {},
                                       QString::fromLatin1(znmresce::kServerProgId), QString(), login);
    zdb::IProvider& provider = *server.provider(QStringLiteral("DtsPNmResce"));
    ClientReport report;
    QElapsedTimer clock;
    clock.start();
    // The time is checked between operations, so the last one may end after the limit. The long
    // long factor keeps the product from overflowing an int.
    for (int i = 0; clock.elapsed() < seconds * 1000LL; ++i) {
        // Process id and counter make each note different from those of the other running clients,
        // so an edit really changes the row.
        const QString note = QStringLiteral("carga %1 %2").arg(QCoreApplication::applicationPid()).arg(i);
        const qint64 start = clock.nsecsElapsed();
        // Stays false when the call throws; the client then logs the error, counts a failure and
        // goes on with the next operation.
        bool answered = false;
        try {
            // Editors all walk the shared requests in the same order from the first one, which
            // makes them meet on the same rows.
            answered = inserts ? InsertOne(provider, contract, note, report)
                               : EditShared(provider, shared.at(i % shared.size()), note, report);
        } catch (const Exception& e) {
            std::fprintf(stderr, "client: %s\n", e.what());
        }
        report.latenciesUs.append((clock.nsecsElapsed() - start) / 1000);
        ++report.operations;
        report.failures += answered ? 0 : 1;
    }
    QStringList latencies, inserted;
    for (qint64 l : report.latenciesUs)
        latencies << QString::number(l);
    for (int s : report.inserted)
        inserted << QString::number(s);
    // Standard output carries nothing but this report; error messages go to standard error.
    std::printf("ops %d\nconflicts %d\nfailures %d\nlatency %s\ninserted %s\n", report.operations, report.conflicts,
                report.failures, qPrintable(latencies.join(u',')), qPrintable(inserted.join(u',')));
    return 0;
}

// ------------------------------------------------------------- the run

ClientReport ParseReport(const QString& output)
{
    ClientReport report;
    // Splits at the first space: "latency 120,95" gives the key latency and two values. An editing
    // client has an empty inserted list, and skipping empty parts keeps that from being read as
    // sequence number 0.
    for (const QString& line : output.split(u'\n')) {
        const QString key = line.section(u' ', 0, 0);
        const QString value = line.section(u' ', 1);
        if (key == QLatin1String("ops"))
            report.operations = value.toInt();
        else if (key == QLatin1String("conflicts"))
            report.conflicts = value.toInt();
        else if (key == QLatin1String("failures"))
            report.failures = value.toInt();
        else if (key == QLatin1String("latency"))
            for (const QString& v : value.split(u',', Qt::SkipEmptyParts))
                report.latenciesUs.append(v.toLongLong());
        else if (key == QLatin1String("inserted"))
            for (const QString& v : value.split(u',', Qt::SkipEmptyParts))
                report.inserted.append(v.toInt());
    }
    return report;
}

int ScalarOf(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    // A failed query or an empty answer gives -1, which count(*) cannot yield.
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

bool Check(bool ok, const char* what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    return ok;
}

int RunLoad(int clients, int seconds)
{
    // Set before the demo users are created and before the server starts, since the server process
    // inherits it.
    qputenv("ZELVAR_PWHASH_LIMITS", "min");
    // Declared ahead of the processes and the connections, so the directory and the database in it
    // are removed after those are gone.
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("load.sqlite"));
    const QString password = QUuid::createUuid().toString();
    znmresce::CreateDatabase(database);
    znmresce::LoadDemoData(database, password);

    QStringList shared;
    QVariantList contract;
    int rowsBefore = 0;
    {
        // The block ends this connection before the server starts. The row count is taken here,
        // while nobody else writes, and covers all companies, as the later check does.
        znmresce::SqlConnection connection = znmresce::OpenDatabase(database);
        QSqlQuery query(connection.db());
        query.exec(QStringLiteral("SELECT RMT_COCE FROM NM_RESCE WHERE COD_EMPR = 1 ORDER BY RMT_COCE LIMIT %1")
                       .arg(kSharedRequests));
        while (query.next())
            shared << query.value(0).toString();
        query.exec(QStringLiteral("SELECT COD_EMPL, NRO_CONT FROM NM_CONTR WHERE COD_EMPR = 1 LIMIT 1"));
        if (query.next())
            contract = {query.value(0), query.value(1)};
        rowsBefore = ScalarOf(connection.db(), QStringLiteral("SELECT count(*) FROM NM_RESCE"));
    }

    QProcess server;
    server.setStandardErrorFile(dir.filePath(QStringLiteral("server.log")));
    // Port 0 lets the system choose a free port, so the real address has to be read from the
    // server's output. The server program is expected in the same directory as this one.
    server.start(QCoreApplication::applicationDirPath() + QStringLiteral("/znmresce-server"),
                 {QStringLiteral("--database"), database, QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")});
    QString output;
    // Output may arrive in pieces, so it is gathered until a whole line is there. The loop also
    // ends when the server exits or stays silent for 60 seconds; the address then comes out empty
    // and the run stops below.
    while (!output.contains(u'\n') && server.waitForReadyRead(60000))
        output += QString::fromUtf8(server.readAllStandardOutput());
    const QString address = output.section(QStringLiteral("escuchando en "), 1).trimmed();
    if (address.isEmpty() || contract.isEmpty() || shared.isEmpty()) {
        std::fputs("znmresce-load: the server or the demo data did not start\n", stderr);
        return 1;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kPasswordVariable), password);
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < clients; ++i) {
        auto child = std::make_unique<QProcess>();
        child->setProcessEnvironment(environment);
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Even numbers insert and odd ones edit: 20 clients make ten of each, 21 make eleven
        // inserters and ten editors.
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--client"), i % 2 ? QStringLiteral("edit") : QStringLiteral("insert"), address,
                      QString::number(seconds), contract[0].toString(), contract[1].toString(), shared.join(u',')});
        children.push_back(std::move(child));
    }
    ClientReport total;
    QList<int> inserted;
    for (auto& child : children) {
        // Waiting in starting order is enough, as each client stops by its own clock. One whose
        // report fills the pipe before its turn just waits to finish writing, with its
        // measurements already done.
        child->waitForFinished(-1);
        const ClientReport report = ParseReport(QString::fromUtf8(child->readAllStandardOutput()));
        total.operations += report.operations;
        total.conflicts += report.conflicts;
        total.failures += report.failures;
        total.latenciesUs += report.latenciesUs;
        inserted += report.inserted;
    }
    server.terminate();
    // The server must have exited before the database is examined, so that no write is still under
    // way.
    server.waitForFinished(-1);

    std::sort(total.latenciesUs.begin(), total.latenciesUs.end());
    auto percentile = [&](double p) {
        // Takes the element at the truncated position in the sorted list: for 1,000 latencies, p99
        // is index 989 (0.99 x 999 = 989.01). With no latencies the result is 0.
        return total.latenciesUs.isEmpty() ? 0 : total.latenciesUs.at(qsizetype(p * (total.latenciesUs.size() - 1)));
    };
    std::printf("clients %d, %d s: %d operations, %.1f ops/s, p50 %lld us, p99 %lld us, %d conflicts, %d failures\n",
                clients, seconds, total.operations, double(total.operations) / seconds, percentile(0.50),
                percentile(0.99), total.conflicts, total.failures);

    znmresce::SqlConnection connection = znmresce::OpenDatabase(database);
    // The set drops repeats: acknowledged numbers 7, 8, 8 leave two elements against three in the
    // list, and the check fails.
    const QSet<int> distinct(inserted.cbegin(), inserted.cend());
    bool ok = Check(distinct.size() == inserted.size(), "every acknowledged sequence number is distinct");
    // Edits add no rows, so the table must have grown by exactly the acknowledged inserts. Using
    // &= instead of && makes each check run and print its line even after one has failed.
    ok &= Check(ScalarOf(connection.db(), QStringLiteral("SELECT count(*) FROM NM_RESCE")) ==
                    rowsBefore + inserted.size(),
                "no row lost or stored twice (rows before + acknowledged inserts)");
    // The total alone could hide one lost row behind one doubled row, so each acknowledged number
    // is looked up by itself.
    int missing = 0;
    for (int sequence : inserted)
        missing += ScalarOf(connection.db(),
                            QStringLiteral("SELECT count(*) FROM NM_RESCE WHERE COD_EMPR = 1 AND RMT_COCE = %1")
                                .arg(sequence)) == 1
                       ? 0
                       : 1;
    ok &= Check(missing == 0, "every acknowledged insert is stored exactly once");
    // Covers the whole table, including rows that were there before the run.
    ok &= Check(ScalarOf(connection.db(), QStringLiteral("SELECT count(*) FROM (SELECT COD_EMPR, RMT_COCE FROM "
                                                         "NM_RESCE GROUP BY COD_EMPR, RMT_COCE HAVING count(*) > 1)")) == 0,
                "no sequence number stored twice in a company");
    // Conflicts do not fail the run. The first condition catches a run from which no client
    // reported any work.
    ok &= Check(total.operations > 0 && total.failures == 0, "every operation was answered");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        // Must come before the option parser, which does not know --client and would end the
        // program with an error. mid(2) drops the program name and the flag itself.
        if (args.value(1) == QLatin1String("--client"))
            return RunClient(args.mid(2));
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral("Carga sobre un znmresce-server"));
        parser.addHelpOption();
        const QCommandLineOption clients("clients", "Client processes.", "n", "20");
        const QCommandLineOption seconds("seconds", "How long the clients run.", "s", "30");
        parser.addOptions({clients, seconds});
        parser.process(app);
        // Two clients is the least that gives both an inserter and an editor, and one second keeps
        // the rate from dividing by zero. Text that is not a number reads as 0 and is raised to
        // these minimums.
        return RunLoad(std::max(2, parser.value(clients).toInt()), std::max(1, parser.value(seconds).toInt()));
    } catch (const Exception& e) {
        std::fprintf(stderr, "znmresce-load: %s\n", e.what());
        return 1;
    }
}
