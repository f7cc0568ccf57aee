// Reading a Jet database the Windows program left behind: is reading it directly fast
// enough, or should it be mirrored into an SQLite cache file first? Measured on the
// largest table of the sample file nwind.mdb ("Orders": 830 rows of 14 columns, 51 data
// pages, texts with umlauts, dates, money), the closest thing to a `Text` table.
//
// jet_walk_table: one full walk reading every column.
//   Ours: MdbDatei/MdbTabelle, each column read in its own type into Qt values (texts
//   decoded to QString, dates to COleDateTime).
//   Reference: libmdb's own row walk, mdb_fetch_row with every column bound to a
//   buffer, which is the least libmdb can do to hand out all values.
// jet_blob_by_key: the thumbnail path, a long binary value found by its key (the nine
//   photos of "Employees", each several pages long).
//   Ours: findKey (one walk builds the key map, then one page per lookup) and blob.
//   Reference: libmdb's walk to the row with the key, then mdb_ole_read_full.

#include "bench/BenchPaths.h"
#include "platform/jet/MdbDatei.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <mdbtools.h>
#include <vector>

namespace {

// The sample file, copied once to a private folder (the original is read-only and
// shared).
const QString& probe()
{
    static QTemporaryDir s_dir;
    static QString s_datei;
    if (s_datei.isEmpty()) {
        const QString quelle = benchpaths::fixturesDir() + QStringLiteral("/jet/nwind.mdb");
        const QString ziel = s_dir.filePath(QStringLiteral("nwind.mdb"));
        if (QFileInfo::exists(quelle) && QFile::copy(quelle, ziel))
            s_datei = ziel;
    }
    return s_datei;
}

void walkOurs(benchmark::State& state)
{
    MdbDatei datei;
    if (probe().isEmpty() || !datei.open(probe())) {
        state.SkipWithError("nwind.mdb not found (shared/fixtures/jet beside the clone)");
        return;
    }
    auto t = datei.openTable(QStringLiteral("Orders"));
    std::vector<MdbTabelle::Typ> typen;
    for (int c = 0; c < t->columnCount(); ++c)
        typen.push_back(t->columnType(c));
    qint64 zeilen = 0;
    for (auto _ : state) {
        qint64 summe = 0;
        t->rewind();
        while (t->next()) {
            for (int c = 0; c < int(typen.size()); ++c) {
                switch (typen[size_t(c)]) {
                case MdbTabelle::Typ::DateTime:
                    summe += qint64(t->date(c).m_dt);
                    break;
                case MdbTabelle::Typ::Text:
                case MdbTabelle::Typ::Memo:
                    summe += t->text(c).size();
                    break;
                default:
                    summe += t->integer64(c);
                }
            }
            ++zeilen;
        }
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(zeilen);
}

struct MdbReferenz
{
    MdbHandle* mdb = nullptr;
    MdbTableDef* tabelle = nullptr;
    std::vector<std::vector<char>> puffer;
    std::vector<int> laengen;

    bool open(const char* tabellenName)
    {
        mdb = mdb_open(QFile::encodeName(probe()).constData(), MDB_NOFLAGS);
        if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE))
            return false;
        tabelle = mdb_read_table_by_name(mdb, const_cast<gchar*>(tabellenName), MDB_TABLE);
        if (!tabelle || !mdb_read_columns(tabelle))
            return false;
        puffer.assign(tabelle->num_cols, std::vector<char>(MDB_BIND_SIZE));
        laengen.assign(tabelle->num_cols, 0);
        for (unsigned int c = 0; c < tabelle->num_cols; ++c)
            mdb_bind_column(tabelle, int(c) + 1, puffer[c].data(), &laengen[c]);
        return true;
    }
    ~MdbReferenz()
    {
        if (tabelle)
            mdb_free_tabledef(tabelle);
        if (mdb)
            mdb_close(mdb);
    }
};

void walkReference(benchmark::State& state)
{
    MdbReferenz ref;
    if (probe().isEmpty() || !ref.open("Orders")) {
        state.SkipWithError("nwind.mdb not found (shared/fixtures/jet beside the clone)");
        return;
    }
    qint64 zeilen = 0;
    for (auto _ : state) {
        qint64 summe = 0;
        mdb_rewind_table(ref.tabelle);
        while (mdb_fetch_row(ref.tabelle)) {
            for (int laenge : ref.laengen)
                summe += laenge;
            ++zeilen;
        }
        benchmark::DoNotOptimize(summe);
    }
    state.SetItemsProcessed(zeilen);
}

void blobOurs(benchmark::State& state)
{
    MdbDatei datei;
    if (probe().isEmpty() || !datei.open(probe())) {
        state.SkipWithError("nwind.mdb not found (shared/fixtures/jet beside the clone)");
        return;
    }
    for (auto _ : state) {
        // A fresh table each round, so the key map is built inside the measurement.
        auto t = datei.openTable(QStringLiteral("Employees"));
        const int id = t->columnIndex(QStringLiteral("EmployeeID"));
        const int foto = t->columnIndex(QStringLiteral("Photo"));
        qint64 bytes = 0;
        for (int key = 1; key <= 9; ++key)
            if (t->findKey(id, key))
                bytes += t->blob(foto).size();
        benchmark::DoNotOptimize(bytes);
    }
}

void blobReference(benchmark::State& state)
{
    MdbReferenz ref;
    if (probe().isEmpty() || !ref.open("Employees")) {
        state.SkipWithError("nwind.mdb not found (shared/fixtures/jet beside the clone)");
        return;
    }
    int id = -1;
    int foto = -1;
    for (unsigned int c = 0; c < ref.tabelle->num_cols; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(ref.tabelle->columns, c));
        if (!g_ascii_strcasecmp(col->name, "EmployeeID"))
            id = int(c);
        if (!g_ascii_strcasecmp(col->name, "Photo"))
            foto = int(c);
    }
    auto* fotoSpalte = static_cast<MdbColumn*>(g_ptr_array_index(ref.tabelle->columns, guint(foto)));
    for (auto _ : state) {
        qint64 bytes = 0;
        for (int key = 1; key <= 9; ++key) {
            mdb_rewind_table(ref.tabelle);
            while (mdb_fetch_row(ref.tabelle)) {
                if (std::atoi(ref.puffer[size_t(id)].data()) != key)
                    continue;
                size_t groesse = 0;
                void* daten = mdb_ole_read_full(ref.mdb, fotoSpalte, &groesse);
                bytes += qint64(groesse);
                std::free(daten);
                break;
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

BENCHMARK(walkOurs)->Name("jet_walk_table/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(walkReference)->Name("jet_walk_table/reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(blobOurs)->Name("jet_blob_by_key/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(blobReference)->Name("jet_blob_by_key/reference")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
