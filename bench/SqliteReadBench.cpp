// Filling the shown list walks every TEXT row of a database and makes a picture record
// of it; "alle Bilder anzeigen" on a large database is exactly this loop. Ours: the
// SQLite record set's cursor filling CBild (stored-text decoding, date parsing, option
// string). Reference: the same SELECT through the raw sqlite3 API into plain structs
// with byte strings, no decoding at all.

#include "core/db/KuvoSQLite.h"
#include "core/db/RecSetSQLite.h"
#include "core/record/Bild.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kZeilen = 20000;

// One database for the whole run, made through the engine itself.
const QString& datenbank()
{
    static QTemporaryDir s_dir;
    static QString s_datei;
    if (s_datei.isEmpty()) {
        s_datei = s_dir.filePath(QStringLiteral("Korvinax.db"));
        CKuvoSQLite::CreateDatenbank(s_datei);
        CKuvoSQLite db;
        db.Open(s_datei, false, false);
        db.BeginTransaction();
        for (int i = 0; i < kZeilen; ++i) {
            CBild b;
            b.SetText(QStringLiteral("Urlaub am Wörthersee %1").arg(i), CBild::TEXT_BESCHREIBUNG);
            b.SetText(QStringLiteral("Familienalbum"), CBild::TEXT_HERKUNFT);
            b.SetText(QStringLiteral("See"), CBild::TEXT_SUCH1);
            b.SetText(QStringLiteral("Berge"), CBild::TEXT_SUCH2);
            b.SetText(QStringLiteral("Blick über das Tal"), CBild::TEXT_BEMERKUNG);
            b.SetText(QStringLiteral("F=1;"), CBild::TEXT_OPTION);
            b.SetDatum(COleDateTime(2000 + i % 20, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0));
            b.SetBildSize(4000, 3000);
            b.SetExtention(u"jpg");
            b.m_nSort = i;
            db.AddBild(b);
        }
        db.CommitTransaction();
    }
    return s_datei;
}

void readAllOurs(benchmark::State& state)
{
    CKuvoSQLite db;
    db.Open(datenbank(), false, true);
    CRecSetTextSQLite* pText = db.GetRecSetText();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CBild>> bilder;
        bilder.reserve(kZeilen);
        for (bool ok = pText->MoveFirst(); ok; ok = pText->MoveNext()) {
            // As every walk over a database does: a record that is filled from its row
            // starts without a date instead of asking for the current local time.
            auto p = std::make_unique<CBild>(CBild::Fuellen::AusDatensatz);
            pText->FillCurrent(*p);
            bilder.push_back(std::move(p));
        }
        benchmark::DoNotOptimize(bilder.data());
        if (bilder.size() != size_t(kZeilen) || bilder.back()->m_nSort != kZeilen - 1) {
            state.SkipWithError("not every row was read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kZeilen);
}
BENCHMARK(readAllOurs)->Name("read_all_records/ours")->Unit(benchmark::kMillisecond);

struct Zeile
{
    sqlite3_int64 id;
    std::string beschreibung, herkunft, such1, such2, bemerkung, dateiname, datum;
    int pixelSize, breite, hoehe;
    std::string extention, option1, option2, memo1;
    int sort;
};

std::string text(sqlite3_stmt* p, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, i));
    return t ? std::string(t, size_t(sqlite3_column_bytes(p, i))) : std::string();
}

void readAllReference(benchmark::State& state)
{
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(datenbank()).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        std::vector<Zeile> zeilen;
        zeilen.reserve(kZeilen);
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB,
            "SELECT ID, Beschreibung, Herkunft, Such1, Such2, Bemerkung, Dateiname, Datum, PixelSize, "
            "Bildbreite, Bildhoehe, Extention, Option1, Option2, Memo1, Sort FROM [TEXT]",
            -1, &p, nullptr);
        while (sqlite3_step(p) == SQLITE_ROW) {
            zeilen.push_back({ sqlite3_column_int64(p, 0), text(p, 1), text(p, 2), text(p, 3), text(p, 4),
                text(p, 5), text(p, 6), text(p, 7), sqlite3_column_int(p, 8), sqlite3_column_int(p, 9),
                sqlite3_column_int(p, 10), text(p, 11), text(p, 12), text(p, 13), text(p, 14),
                sqlite3_column_int(p, 15) });
        }
        sqlite3_finalize(p);
        benchmark::DoNotOptimize(zeilen.data());
    }
    sqlite3_close(pDB);
    state.SetItemsProcessed(state.iterations() * kZeilen);
}
BENCHMARK(readAllReference)->Name("read_all_records/reference")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
