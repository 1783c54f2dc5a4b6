// Opening a 100,000 x 15 dataset from a memory provider against a plain loop
// copying the same values, and a partial case-insensitive Locate over it.

#include "bench/support/RatioReporter.h"
#include "platform/db/ClientDataSet.h"
#include "tests/support/MemoryServer.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <cstdio>
#include <vector>

namespace {

// Measures how long a client dataset takes to open, filter and search a large in-memory table.
// MakeRows() generates the same values on each call, and Setup passes them along the path a real
// open takes: memory provider, registered server class, connection, dataset. Each benchmark builds
// its data before its timed loop. PrintRatios() then sets the opens against BM_PlainCopy, which
// copies the same values with no dataset involved.
constexpr int kRows = 100000;

// 15 columns: 5 text, 3 integer, 2 small integer, 3 double, 2 date-time.
zdb::RowSet MakeRows(bool foreignTypes)
{
    using zdb::FieldType;
    zdb::RowSet rs;
    const FieldType types[] = {FieldType::String,   FieldType::Integer, FieldType::Float,    FieldType::String,
                               FieldType::SmallInt, FieldType::DateTime, FieldType::String,  FieldType::Integer,
                               FieldType::Float,    FieldType::String,   FieldType::SmallInt, FieldType::DateTime,
                               FieldType::Integer,  FieldType::Float,    FieldType::String};
    for (int c = 0; c < 15; ++c)
        rs.columns.append(zdb::ColumnDef{QStringLiteral("C%1").arg(c), types[c], 40, false, false});
    const QDateTime base(QDate(2024, 1, 1), QTime(8, 0));
    rs.rows.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        QVariantList row;
        row.reserve(15);
        for (int c = 0; c < 15; ++c) {
            switch (types[c]) {
            case FieldType::String: row.append(QStringLiteral("Nombre %1 col %2").arg(r).arg(c)); break;
            case FieldType::Integer:
                // Both variants hold the same number and differ only in the QVariant's type: row
                // 3, column 1 gives 22 as an int or as a 64-bit integer.
                row.append(foreignTypes ? QVariant(qlonglong(r * 7 + c)) : QVariant(r * 7 + c));
                break;
            // The remainder keeps values within 16 bits, at most 29999; row 99999 gives 9999.
            case FieldType::SmallInt: row.append(foreignTypes ? QVariant(qlonglong(r % 30000)) : QVariant(r % 30000)); break;
            case FieldType::Float: row.append(r * 1.25 + c); break;
            case FieldType::DateTime: row.append(base.addSecs(r * 60)); break;
            default: row.append(QVariant()); break;
            }
        }
        rs.rows.append(std::move(row));
    }
    return rs;
}

struct Setup {
    explicit Setup(bool foreignTypes) : provider(MakeRows(foreignTypes))
    {
        // The registry is shared by the whole process and the library may call a benchmark
        // function several times, so each Setup registers its server class under a fresh name:
        // Bench.Server1, Bench.Server2 and so on.
        static int serial = 0;
        const QString progId = QStringLiteral("Bench.Server%1").arg(++serial);
        auto server = std::make_shared<zdbtest::MemoryAppServer>();
        // The provider is a member of this Setup, so the shared pointer gets a deleter that does
        // nothing. The registered class keeps the server alive but not the provider, so its name
        // must not be opened once the Setup is gone.
        server->AddProvider("DtsPBench", std::shared_ptr<zdb::IProvider>(&provider, [](zdb::IProvider*) {}));
        zdb::ServerRegistry::instance().registerClass(progId, {}, [server](const zdb::ServerLogin&) {
            // The factory has to hand over a server of its own at each login, while the provider
            // sits in one shared MemoryAppServer. Forward is the object given away; it passes each
            // call on to the shared one.
            struct Forward : zdb::IAppServer {
                std::shared_ptr<zdbtest::MemoryAppServer> s;
                zdb::IProvider* provider(const QString& n) override { return s->provider(n); }
                void invoke(const QString& m, QVariantList& a) override { s->invoke(m, a); }
            };
            auto f = std::make_unique<Forward>();
            f->s = server;
            return std::unique_ptr<zdb::IAppServer>(std::move(f));
        });
        connection.SetServerName(progId);
        dataSet.SetRemoteServer(&connection);
        dataSet.SetProviderName("DtsPBench");
    }
    // Members are destroyed in reverse order: the dataset first, then the connection it uses, and
    // last the provider that holds the rows.
    zdbtest::MemoryProvider provider;
    TDispatchConnection connection;
    TClientDataSet dataSet;
};

void BM_PlainCopy(benchmark::State& state)
{
    const zdb::RowSet rows = MakeRows(false);
    for (auto _ : state) {
        // Allocating and freeing the vector is part of the measured copy, but reserving room for
        // all 1,500,000 values avoids regrowth. Copying a text QVariant shares its characters
        // instead of duplicating them.
        std::vector<QVariant> values;
        values.reserve(static_cast<size_t>(kRows) * 15);
        for (const QVariantList& row : rows.rows)
            for (const QVariant& v : row)
                values.push_back(v);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

void BM_OpenDataSet(benchmark::State& state)
{
    Setup s(false);
    for (auto _ : state) {
        s.dataSet.Open();
        benchmark::DoNotOptimize(s.dataSet.RecordCount());
        // Closing counts towards the measured time; it makes the next iteration start from a
        // closed dataset.
        s.dataSet.Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenDataSet)->Unit(benchmark::kMillisecond);

// The provider answers 64-bit integers for the integer columns: those values convert.
void BM_OpenDataSetConverting(benchmark::State& state)
{
    Setup s(true);
    for (auto _ : state) {
        s.dataSet.Open();
        benchmark::DoNotOptimize(s.dataSet.RecordCount());
        s.dataSet.Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenDataSetConverting)->Unit(benchmark::kMillisecond);

void BM_OpenDataSetFiltered(benchmark::State& state)
{
    Setup s(false);
    // Every row passes, so the record count matches the unfiltered open and all three terms must
    // be evaluated for each row. Row 0, the lowest, has C1 = 1.
    s.dataSet.SetFilter("C1 > 0 AND C0 <> 'x' AND C4 IS NOT NULL");
    s.dataSet.SetFiltered(true);
    for (auto _ : state) {
        s.dataSet.Open();
        benchmark::DoNotOptimize(s.dataSet.RecordCount());
        s.dataSet.Close();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_OpenDataSetFiltered)->Unit(benchmark::kMillisecond);

void BM_LocatePartialCaseInsensitive(benchmark::State& state)
{
    Setup s(false);
    s.dataSet.Open();
    bool flip = false;
    for (auto _ : state) {
        // Alternate between two rows near the end so every call moves.
        const QString key = flip ? QStringLiteral("nombre 99990 COL 0") : QStringLiteral("NOMBRE 99995");
        flip = !flip;
        // The first key is a prefix in other letter case and matches only "Nombre 99995 col 0";
        // the second spells out the whole text of row 99990. Each key thus needs case folding, and
        // the first needs the partial match too.
        benchmark::DoNotOptimize(s.dataSet.Locate("C0", key, TLocateOption::CaseInsensitive | TLocateOption::PartialKey));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LocatePartialCaseInsensitive)->Unit(benchmark::kMillisecond);

// Prints each open's time against the plain copy of the same rows.
void PrintRatios(const zelvarbench::RatioReporter& reporter)
{
    // These names must equal those of the registered functions. The Locate benchmark is absent
    // because a copy of the rows is no measure for a search.
    for (const char* name : {"BM_OpenDataSet", "BM_OpenDataSetConverting", "BM_OpenDataSetFiltered"})
        if (const auto ratio = reporter.Ratio(name, "BM_PlainCopy"))
            std::printf("%s / BM_PlainCopy = %.2f (goal <= 1.50)\n", name, *ratio);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    zelvarbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
