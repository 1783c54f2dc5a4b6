// The request report over 10,000 requests of 2,000 employees, exported to
// PDF, next to opening the same dataset through the real server (which
// computes every record's names). The goal: the export adds at most half to
// the time of opening. The ratio is printed after the runs.

#include "data/DNmResce.h"
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "platform/rtl/Fixups.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "server/Database.h"
#include "server/Registration.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kEmployees = 2000;
constexpr int kRequests = 10000;
constexpr int kCompany = 1;
const QString kUser = QStringLiteral("BENCH");
const QString kOrderedText = QStringLiteral(" SELECT * FROM NM_RESCE \r\nORDER BY COD_EMPL");

QByteArray Logo()
{
    QImage logo(200, 120, QImage::Format_RGB32);
    logo.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    return bytes;
}

struct BenchDatabase {
    QTemporaryDir dir;
    QString path;
    QString password = QUuid::createUuid().toString();

    BenchDatabase()
    {
        path = dir.filePath(QStringLiteral("reports-bench.db"));
        znmresce::CreateDatabase(path);
        znmresce::SqlConnection connection = znmresce::OpenDatabase(path);
        QSqlDatabase& db = connection.db();
        QSqlQuery query(db);
        db.transaction();
        query.prepare(QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA) VALUES (?, 'Banco', 'A')"));
        query.bindValue(0, kUser);
        query.exec();
        query.prepare(QStringLiteral("INSERT INTO GN_EMPRE VALUES (?, 'Empresa de Prueba S.A.', 900100200, ?)"));
        query.bindValue(0, kCompany);
        query.bindValue(1, Logo());
        query.exec();
        query.prepare(QStringLiteral("INSERT INTO NM_MRETI VALUES (?, ?, ?)"));
        for (int reason = 1; reason <= 12; ++reason) {
            query.bindValue(0, kCompany);
            query.bindValue(1, QStringLiteral("%1").arg(reason, 2, 10, QLatin1Char('0')));
            query.bindValue(2, QStringLiteral("Motivo %1").arg(reason));
            query.exec();
        }
        QSqlQuery contract(db);
        contract.prepare(QStringLiteral("INSERT INTO NM_CONTR (nro_cont, ind_acti, cod_empl, cod_empr) VALUES (?, 'A', ?, ?)"));
        query.prepare(QStringLiteral("INSERT INTO BI_EMPLE VALUES (?, ?, ?, ?, ?)"));
        for (int i = 1; i <= kEmployees; ++i) {
            const double employee = 70000000 + i;
            query.bindValue(0, kCompany);
            query.bindValue(1, employee);
            query.bindValue(2, QStringLiteral("APELLIDO%1 SEGUNDO").arg(i));
            query.bindValue(3, QStringLiteral("NOMBRE%1").arg(i));
            query.bindValue(4, QStringLiteral("I%1").arg(i, 5, 10, QLatin1Char('0')));
            query.exec();
            contract.bindValue(0, QStringLiteral("C-%1").arg(i));
            contract.bindValue(1, employee);
            contract.bindValue(2, kCompany);
            contract.exec();
        }
        query.prepare(QStringLiteral("INSERT INTO NM_RESCE (ACT_USUA, ACT_HORA, ACT_ESTA, COD_EMPR, COD_EMPL, NRO_CONT,"
                                     " FEC_RESE, RMT_COCE, VAL_RESE, COD_RETI, EST_SOLI, OBS_ERVA)"
                                     " VALUES ('BENCH', '2024-05-02 08:00:00.000', 'A', ?, ?, ?,"
                                     " '2024-04-30 00:00:00.000', ?, ?, ?, 'S', ?)"));
        for (int seq = 1; seq <= kRequests; ++seq) {
            const int i = (seq * 7919) % kEmployees + 1; // five requests per employee, spread over the table
            query.bindValue(0, kCompany);
            query.bindValue(1, 70000000.0 + i);
            query.bindValue(2, QStringLiteral("C-%1").arg(i));
            query.bindValue(3, seq);
            query.bindValue(4, 1000000.0 + seq);
            query.bindValue(5, QStringLiteral("%1").arg(seq % 12 + 1, 2, 10, QLatin1Char('0')));
            query.bindValue(6, QStringLiteral("Solicitud %1").arg(seq));
            query.exec();
        }
        db.commit();
        znmresce::SetUserPassword(path, kUser, password);
    }
};

// The data module on the bench database, its requests in the order a print leaves them.
struct Session {
    BenchDatabase db;
    std::unique_ptr<TComponent> mainForm;

    Session()
    {
        znmresce::RegisterServerClass();
        Application()->SetTag(kCompany);
        gStCodiUsua = kUser;
        Application()->CreateForm(DtmNmResce);
        mainForm = std::make_unique<TComponent>(nullptr);
        mainForm->SetName(QStringLiteral("FrmNmResce"));
        auto* connection = new TDispatchConnection(mainForm.get());
        connection->SetName(QStringLiteral("DCOMCnction"));
        connection->SetServerName(QString::fromLatin1(znmresce::kServerProgId));
        connection->SetLogin({{}, {}, db.path, kUser, db.password});
        ResolveGlobalFixups(mainForm.get());
        connection->Open();
        DtmNmResce->QryGnEmpre->Params().ParamByName(QStringLiteral("COD_EMPR")).SetAsSmallInt(kCompany);
        DtmNmResce->QryGnEmpre->Open();
        DtmNmResce->QryNmResce->SetCommandText(kOrderedText);
    }
};

Session& session()
{
    static Session s;
    return s;
}

void OpenRequests(benchmark::State& state)
{
    session();
    TDtmNmResce* dm = DtmNmResce;
    for (auto _ : state) {
        dm->QryNmResce->Close();
        dm->QryNmResce->Open();
    }
    if (dm->QryNmResce->RecordCount() != kRequests)
        state.SkipWithError("requests missing");
}

void ExportRequestReport(benchmark::State& state)
{
    session();
    TDtmNmResce* dm = DtmNmResce;
    if (!dm->QryNmResce->Active())
        dm->QryNmResce->Open();
    const QString path = session().db.dir.filePath(QStringLiteral("requests.pdf"));
    int pages = 0;
    for (auto _ : state) {
        dm->frxRNmResce->PrepareReport(true);
        dm->frxRNmResce->ExportToPdf(path);
        pages += dm->frxRNmResce->PreparedPageCount();
    }
    state.counters["pages"] = dm->frxRNmResce->PreparedPageCount();
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
    state.counters["MB"] = QFile(path).size() / 1e6;
    if (dm->frxRNmResce->PreparedPageCount() < kEmployees / 3)
        state.SkipWithError("employee blocks missing");
}

// The two halves of the export: the run through the dataset into pages, and
// writing the prepared pages.
void PrepareRequestReport(benchmark::State& state)
{
    session();
    TDtmNmResce* dm = DtmNmResce;
    if (!dm->QryNmResce->Active())
        dm->QryNmResce->Open();
    for (auto _ : state)
        dm->frxRNmResce->PrepareReport(true);
    state.counters["pages"] = dm->frxRNmResce->PreparedPageCount();
}

void WritePreparedPages(benchmark::State& state)
{
    session();
    TDtmNmResce* dm = DtmNmResce;
    if (!dm->QryNmResce->Active())
        dm->QryNmResce->Open();
    dm->frxRNmResce->PrepareReport(true);
    const QString path = session().db.dir.filePath(QStringLiteral("prepared.pdf"));
    for (auto _ : state)
        dm->frxRNmResce->ExportToPdf(path);
}

BENCHMARK(OpenRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(ExportRequestReport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PrepareRequestReport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(WritePreparedPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Keeps each benchmark's real time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / double(run.iterations);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto open = reporter.seconds.find("OpenRequests");
    const auto exported = reporter.seconds.find("ExportRequestReport");
    if (open != reporter.seconds.end() && exported != reporter.seconds.end() && open->second > 0) {
        const double ratio = exported->second / open->second;
        std::printf("export / open: %.3f (goal: at most 0.5) -> %s\n", ratio, ratio <= 0.5 ? "met" : "NOT met");
    }
    delete DtmNmResce;
    DtmNmResce = nullptr;
    benchmark::Shutdown();
    return 0;
}
