// The request report over 10,000 requests of 2,000 employees, exported to
// PDF, next to opening the same dataset through the real server (which
// computes every record's names). The goal: the export adds at most half to
// the time of opening. The ratio is printed after the runs.
//
// The user's path: the print/preview preparation with the main form created,
// shown and bound to the requests, beside the same preparation without it.
// The goal: at most a tenth more with the form.

#include "bench/support/RatioReporter.h"
#include "data/DNmResce.h"
#include "forms/UNmResce.h"
#include "lookup/DLLUFORM.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/report/Report.h"
#include "platform/rtl/Fixups.h"
#include "platform/suite/frm/Ugnnorma.h"
#include "platform/vcl/Application.h"
#include "server/Registration.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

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

struct BenchDatabase : zelvartest::TestDatabase {
    QString password = QUuid::createUuid().toString();

    BenchDatabase() : TestDatabase(zelvartest::Backend::Sqlite, QStringLiteral("reports-bench.db"))
    {
        QSqlDatabase& db = connection().db();
        QSqlQuery query(db);
        db.transaction();
        query.prepare(QStringLiteral("INSERT INTO GN_USUAR (COD_USUA, NOM_USUA, TIP_USUA) VALUES (?, 'Banco', 'A')"));
        query.bindValue(0, kUser);
        query.exec();
        query.prepare(QStringLiteral("INSERT INTO GN_EMPRE VALUES (?, 'Empresa de Prueba S.A.', 900100200, ?)"));
        query.bindValue(0, kCompany);
        query.bindValue(1, Logo());
        query.exec();
        // What the main form asks of the server when it opens.
        for (const char* program : {"ZNmContr", "ZNmMreti", "ZBiEmple"}) {
            query.prepare(QStringLiteral("INSERT INTO GN_PROGR VALUES (?, ?)"));
            query.bindValue(0, QString::fromLatin1(program));
            query.bindValue(1, QStringLiteral("C:\\Zelvar\\nm\\%1.odzl").arg(QString::fromLatin1(program)));
            query.exec();
        }
        query.exec(QStringLiteral("INSERT INTO GN_DIGIF VALUES ('Z0000030', 'Numeración de solicitudes', 'S')"));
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
        query.finish();
        contract.finish();
        CloseConnection();
        SetPassword(kUser, password);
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
        connection->SetLogin({{}, {}, db.location(), kUser, db.password});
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
    const QString path = session().db.FilePath(QStringLiteral("requests.pdf"));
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
    const QString path = session().db.FilePath(QStringLiteral("prepared.pdf"));
    for (auto _ : state)
        dm->frxRNmResce->ExportToPdf(path);
}

// The main form as the module shows it, bound to the data module, in place
// of the stand-in the other benchmarks use; made once, after them.
void CreateMainForm()
{
    static bool created = false;
    if (created)
        return;
    created = true;
    Session& s = session();
    // The data module's references to the main form's connection resolve
    // when the form is created after it, as at the module's start.
    delete DtmNmResce;
    DtmNmResce = nullptr;
    s.mainForm.reset();
    gStProtocolo = QStringLiteral("SQLITE");
    gStAliasCnx = QStringLiteral("ZELVAR");
    gStParSrv = s.db.location();
    gStParUsu = kUser;
    gStParPas = s.db.password;
    gStParEmp = QString::number(kCompany);
    Application()->CreateForm(DtmNmResce);
    Application()->CreateForm(Captura);
    Application()->CreateForm(FrmNmResce);
    FrmNmResce->Show();
    TDtmNmResce* dm = DtmNmResce;
    dm->QryNmResce->Close();
    dm->QryNmResce->SetCommandText(kOrderedText);
    dm->QryNmResce->Open();
}

// What a print or preview prepares before its window opens: the run through
// the requests into pages, the user's record current again afterwards.
void PrepareForPrint(benchmark::State& state)
{
    TDtmNmResce* dm = DtmNmResce;
    if (!dm->QryNmResce->Active())
        dm->QryNmResce->Open();
    dm->QryNmResce->SetRecNo(kRequests / 2);
    for (auto _ : state)
        dm->frxRNmResce->PrepareReport(true);
    state.counters["pages"] = dm->frxRNmResce->PreparedPageCount();
    if (dm->QryNmResce->RecNo() != kRequests / 2)
        state.SkipWithError("the user's record was not restored");
}

void PreparePrintWithoutForm(benchmark::State& state)
{
    session();
    PrepareForPrint(state);
}

void PreparePrintWithForm(benchmark::State& state)
{
    CreateMainForm();
    if (!FrmNmResce || FrmNmResce->dtsFrm->DataSet() != DtmNmResce->QryNmResce) {
        state.SkipWithError("the main form is not bound to the requests");
        return;
    }
    PrepareForPrint(state);
}

BENCHMARK(OpenRequests)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(ExportRequestReport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PrepareRequestReport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(WritePreparedPages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(PreparePrintWithoutForm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(PreparePrintWithForm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Prints the export against the open and the preparation with the main form against without it.
void PrintRatios(const zelvarbench::RatioReporter& reporter)
{
    if (const auto ratio = reporter.Ratio("ExportRequestReport", "OpenRequests"))
        std::printf("export / open: %.3f (goal: at most 0.5) -> %s\n", *ratio, *ratio <= 0.5 ? "met" : "NOT met");
    if (const auto ratio = reporter.Ratio("PreparePrintWithForm", "PreparePrintWithoutForm"))
        std::printf("ratio with form / without form: %.3f (goal: at most 1.1) -> %s\n", *ratio,
                    *ratio <= 1.1 ? "met" : "NOT met");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    zelvarbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    delete FrmNmResce;
    FrmNmResce = nullptr;
    delete Captura;
    Captura = nullptr;
    delete DtmNmResce;
    DtmNmResce = nullptr;
    benchmark::Shutdown();
    return 0;
}
