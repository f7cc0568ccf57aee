// Showing every picture of a database ("Alle Bilder anzeigen"), a text search over it and
// freeing the shown list again, at 10,000, 100,000 and 1,000,000 pictures.
//
// readall_<n>: CKuvo::ReadAll into a CBildArray (picture records with their texts, dates,
//   option string and additional data; read in bands on all cores) against a plain sqlite3 loop that reads
//   the same columns of TEXT and TEXTZUSATZ into plain structs of byte strings, both by wall time. The
//   counter peak_bytes_per_picture is the rise of the process's peak resident size during one ReadAll, per
//   picture (the list, the walk's buffers and SQLite's cache together).
// search_<n>: CKuvo::Search (scope 1) with a search object that tests the description of
//   each row for a term (case-insensitive; a fifth of the rows match) and keeps the
//   records of the hits, against a plain loop over the same rows of TEXT that decodes the
//   description, tests it with QString::contains and keeps the hits' rows as structs. The
//   search object needs no additional data, so neither side reads TEXTZUSATZ. Both must
//   find the same pictures in the same order.
// free_<n>: CBildArray::DeleteAll of the filled shown list against freeing the reference's
//   rows.
//
// The largest database is made once per run through the program's own engine in one
// transaction; the smaller ones are copies of it cut to their first rows. With
// KORVINAX_BENCH_KUVO_DIR naming a folder, the databases are kept there and made only when
// missing (for profiling one benchmark again and again).

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/BasisSearch.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/db/RecordView.h"
#include "core/diag/MyWaitCursor.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/StoredText.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kGroesste = 1000000;

struct Umgebung : SammlungsUmgebung
{
    std::map<int, QString> keys; // registry key by picture count
    std::map<int, QString> dateien; // database file by picture count
};

Umgebung& basis()
{
    static Umgebung u;
    u.einrichten();
    return u;
}

QString registrieren(const QString& strOrdner, int nBilder)
{
    return sammlungRegistrieren(QStringLiteral("Bench %1").arg(nBilder), strOrdner);
}

// The largest database: texts as a real collection has them, a date, a size, an option
// string, and an additional-data row per picture (as every picture the program adds
// gets one).
void grossAnlegen(Umgebung& u)
{
    const QString strOrdner = u.dir.filePath(QStringLiteral("bilder%1").arg(kGroesste));
    QDir().mkpath(strOrdner);
    const QString strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
    sammlungAnlegen(strDatei, kGroesste);
    u.dateien[kGroesste] = strDatei;
    u.keys[kGroesste] = registrieren(strOrdner, kGroesste);
}

// The database of `nBilder` pictures, made at its first use.
const QString& datei(int nBilder)
{
    Umgebung& u = basis();
    if (u.dateien.count(nBilder))
        return u.dateien[nBilder];
    if (!u.dateien.count(kGroesste))
        grossAnlegen(u);
    if (nBilder != kGroesste) {
        const QString strOrdner = u.dir.filePath(QStringLiteral("bilder%1").arg(nBilder));
        QDir().mkpath(strOrdner);
        const QString strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
        if (QFile::exists(strDatei)) {
            u.dateien[nBilder] = strDatei;
            u.keys[nBilder] = registrieren(strOrdner, nBilder);
            return u.dateien[nBilder];
        }
        // The database file and the info file beside it.
        const QDir gross(u.dir.filePath(QStringLiteral("bilder%1").arg(kGroesste)));
        for (const QString& strName : gross.entryList(QDir::Files))
            QFile::copy(gross.filePath(strName), strOrdner + u'/' + strName);
        sqlite3* pDB = nullptr;
        sqlite3_open_v2(QFile::encodeName(strDatei).constData(), &pDB, SQLITE_OPEN_READWRITE, nullptr);
        const std::string sql = "DELETE FROM [TEXT] WHERE ID > " + std::to_string(nBilder)
            + "; DELETE FROM [TEXTZUSATZ] WHERE ID > " + std::to_string(nBilder)
            + "; DELETE FROM [THUMBNAIL] WHERE ID > " + std::to_string(nBilder) + "; VACUUM;";
        sqlite3_exec(pDB, sql.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(pDB);
        u.dateien[nBilder] = strDatei;
        u.keys[nBilder] = registrieren(strOrdner, nBilder);
    }
    return u.dateien[nBilder];
}

const QString& key(int nBilder)
{
    datei(nBilder);
    return basis().keys[nBilder];
}

// The process's resident size now and at its peak, in bytes; the peak is set back to
// now first when `zuruecksetzen` (as far as the kernel lets a process do that).
long long statusWert(const char* pszFeld)
{
    std::ifstream status("/proc/self/status");
    std::string zeile;
    const std::string feld = pszFeld;
    while (std::getline(status, zeile)) {
        if (zeile.compare(0, feld.size(), feld) == 0)
            return std::stoll(zeile.substr(feld.size())) * 1024;
    }
    return 0;
}

bool spitzeZuruecksetzen()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

void readAllOurs(benchmark::State& state, int nBilder)
{
    CKuvo kuvo;
    kuvo.OpenDatenbank(key(nBilder));
    // The peak is measured once, before the timed runs: giving the heap back to the system
    // first would make every timed run fault its pages in anew, which the reference's
    // runs do not pay either.
    double dSpitze = 0;
    {
        CBildArray liste;
        malloc_trim(0);
        const bool bMessen = spitzeZuruecksetzen();
        const long long nVorher = statusWert("VmRSS:");
        kuvo.ReadAll(liste, 0);
        if (bMessen)
            dSpitze = double(statusWert("VmHWM:") - nVorher) / nBilder;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto pListe = std::make_unique<CBildArray>();
        state.ResumeTiming();
        kuvo.ReadAll(*pListe, 0);
        state.PauseTiming();
        if (pListe->GetSize() != nBilder) {
            state.SkipWithError("not every picture was read");
            break;
        }
        pListe.reset(); // freeing the pictures is not part of reading them
        state.ResumeTiming();
    }
    state.counters["peak_bytes_per_picture"] = dSpitze;
    state.SetItemsProcessed(state.iterations() * nBilder);
}

struct Zeile
{
    sqlite3_int64 id;
    std::string beschreibung, herkunft, such1, such2, bemerkung, dateiname, datum;
    int pixelSize, breite, hoehe;
    std::string extention, option1, option2, memo1;
    int sort;
    std::string signatur, bestellnummer, benutzername, erfBemerkung, erfDatum;
    int medium, bildtyp, aufnahme, bewertung, fotograf, rechte;
    std::string thesaurus;
};

std::string text(sqlite3_stmt* p, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, i));
    return t ? std::string(t, size_t(sqlite3_column_bytes(p, i))) : std::string();
}

Zeile zeile(sqlite3_stmt* p)
{
    return { sqlite3_column_int64(p, 0), text(p, 1), text(p, 2), text(p, 3), text(p, 4), text(p, 5),
        text(p, 6), text(p, 7), sqlite3_column_int(p, 8), sqlite3_column_int(p, 9), sqlite3_column_int(p, 10),
        text(p, 11), text(p, 12), text(p, 13), text(p, 14), sqlite3_column_int(p, 15), text(p, 16),
        text(p, 17), text(p, 18), text(p, 19), text(p, 20), sqlite3_column_int(p, 21),
        sqlite3_column_int(p, 22), sqlite3_column_int(p, 23), sqlite3_column_int(p, 24),
        sqlite3_column_int(p, 25), sqlite3_column_int(p, 26), text(p, 27) };
}

constexpr const char* kSelectAlles
    = "SELECT t.ID, t.Beschreibung, t.Herkunft, t.Such1, t.Such2, t.Bemerkung, t.Dateiname, t.Datum, "
      "t.PixelSize, t.Bildbreite, t.Bildhoehe, t.Extention, t.Option1, t.Option2, t.Memo1, t.Sort, "
      "z.Signatur, z.Bestellnummer, z.Benutzername, z.ErfBemerkung, z.ErfDatum, z.Medium, z.Bildtyp, "
      "z.Aufnahme, z.Bewertung, z.Fotograf, z.Rechte, z.Thesaurus "
      "FROM [TEXT] t LEFT JOIN [TEXTZUSATZ] z ON z.ID = t.ID";

// The columns of TEXT alone, as a search that needs no additional data reads them.
constexpr const char* kSelectText
    = "SELECT t.ID, t.Beschreibung, t.Herkunft, t.Such1, t.Such2, t.Bemerkung, t.Dateiname, t.Datum, "
      "t.PixelSize, t.Bildbreite, t.Bildhoehe, t.Extention, t.Option1, t.Option2, t.Memo1, t.Sort "
      "FROM [TEXT] t";

Zeile textZeile(sqlite3_stmt* p)
{
    Zeile z {};
    z.id = sqlite3_column_int64(p, 0);
    z.beschreibung = text(p, 1);
    z.herkunft = text(p, 2);
    z.such1 = text(p, 3);
    z.such2 = text(p, 4);
    z.bemerkung = text(p, 5);
    z.dateiname = text(p, 6);
    z.datum = text(p, 7);
    z.pixelSize = sqlite3_column_int(p, 8);
    z.breite = sqlite3_column_int(p, 9);
    z.hoehe = sqlite3_column_int(p, 10);
    z.extention = text(p, 11);
    z.option1 = text(p, 12);
    z.option2 = text(p, 13);
    z.memo1 = text(p, 14);
    z.sort = sqlite3_column_int(p, 15);
    return z;
}

// Every row into plain structs: the reference of reading all, and what it frees.
std::vector<Zeile> alleZeilen(sqlite3* pDB, int nBilder)
{
    std::vector<Zeile> zeilen;
    zeilen.reserve(size_t(nBilder));
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(pDB, kSelectAlles, -1, &p, nullptr);
    while (sqlite3_step(p) == SQLITE_ROW)
        zeilen.push_back(zeile(p));
    sqlite3_finalize(p);
    return zeilen;
}

sqlite3* oeffnen(int nBilder)
{
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(datei(nBilder)).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    return pDB;
}

void readAllReference(benchmark::State& state, int nBilder)
{
    sqlite3* pDB = oeffnen(nBilder);
    for (auto _ : state) {
        std::vector<Zeile> zeilen = alleZeilen(pDB, nBilder);
        benchmark::DoNotOptimize(zeilen.data());
        if (zeilen.size() != size_t(nBilder)) {
            state.SkipWithError("not every row was read");
            break;
        }
        state.PauseTiming();
        zeilen = {};
        state.ResumeTiming();
    }
    sqlite3_close(pDB);
    state.SetItemsProcessed(state.iterations() * nBilder);
}

// Keeps the pictures whose description holds the term; tests the rows before records
// are made and needs no additional data.
class TextSuche : public CBasisSearch
{
public:
    bool PretestsRows() const override { return true; }
    bool NeedsAdditionalData() const override { return false; }
    bool MatchRow(const RecordView& row) override
    {
        return row.text(CBild::TEXT_BESCHREIBUNG).contains(m_strBegriff, Qt::CaseInsensitive);
    }
    bool AddRecordIfMatch(CBild* pBild) override
    {
        treffer.emplace_back(pBild);
        return true;
    }
    bool MatchPicture(const CBild&) override { return true; }
    QString m_strBegriff = QStringLiteral("ötztal");
    std::vector<std::unique_ptr<CBild>> treffer;
};

// The keys of the hits a search must find: every fifth picture from the third on (the
// descriptions name the five places in turn), in the table's order.
bool trefferRichtig(std::vector<qint64> keys, int nBilder)
{
    if (Planted("count") && !keys.empty())
        keys.pop_back();
    if (Planted("sort") && keys.size() > 1)
        std::swap(keys.front(), keys.back());
    if (keys.size() != size_t(nBilder / 5))
        return false;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] != qint64(i) * 5 + 3)
            return false;
    return true;
}

void searchOurs(benchmark::State& state, int nBilder)
{
    CKuvo kuvo;
    kuvo.OpenDatenbank(key(nBilder));
    CMyWaitCursor warten;
    std::vector<qint64> keys;
    for (auto _ : state) {
        TextSuche suche;
        kuvo.Search(suche, warten);
        state.PauseTiming();
        keys.clear();
        for (const auto& pBild : suche.treffer)
            keys.push_back(pBild->m_nKey);
        suche.treffer.clear();
        state.ResumeTiming();
    }
    Check(state, trefferRichtig(keys, nBilder),
        "the search found other pictures than every fifth from the third");
    state.SetItemsProcessed(state.iterations() * nBilder);
}

void searchReference(benchmark::State& state, int nBilder)
{
    sqlite3* pDB = oeffnen(nBilder);
    const QString strBegriff = QStringLiteral("ötztal");
    std::vector<qint64> keys;
    for (auto _ : state) {
        std::vector<Zeile> treffer;
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB, kSelectText, -1, &p, nullptr);
        while (sqlite3_step(p) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
            const QString strText = StoredText::decode(t, sqlite3_column_bytes(p, 1));
            if (strText.contains(strBegriff, Qt::CaseInsensitive))
                treffer.push_back(textZeile(p));
        }
        sqlite3_finalize(p);
        benchmark::DoNotOptimize(treffer.data());
        state.PauseTiming();
        keys.clear();
        for (const Zeile& z : treffer)
            keys.push_back(z.id);
        treffer = {};
        state.ResumeTiming();
    }
    sqlite3_close(pDB);
    Check(state, trefferRichtig(keys, nBilder),
        "the reference found other rows than every fifth from the third");
    state.SetItemsProcessed(state.iterations() * nBilder);
}

void freeOurs(benchmark::State& state, int nBilder)
{
    CKuvo kuvo;
    kuvo.OpenDatenbank(key(nBilder));
    CBildArray liste;
    for (auto _ : state) {
        state.PauseTiming();
        kuvo.ReadAll(liste, 0);
        if (liste.GetSize() != nBilder) {
            state.SkipWithError("not every picture was read");
            break;
        }
        state.ResumeTiming();
        liste.DeleteAll(true);
    }
    state.SetItemsProcessed(state.iterations() * nBilder);
}

void freeReference(benchmark::State& state, int nBilder)
{
    sqlite3* pDB = oeffnen(nBilder);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Zeile> zeilen = alleZeilen(pDB, nBilder);
        if (zeilen.size() != size_t(nBilder)) {
            state.SkipWithError("not every row was read");
            break;
        }
        state.ResumeTiming();
        zeilen = {};
        benchmark::DoNotOptimize(zeilen.data());
    }
    sqlite3_close(pDB);
    state.SetItemsProcessed(state.iterations() * nBilder);
}

void registrierenAlle()
{
    // Freeing needs a filled list before each timed run, which takes far longer than the
    // run itself: a fixed number of runs keeps the whole program to a few minutes.
    struct Groesse
    {
        int n;
        const char* name;
        int freiLaeufe;
    };
    const Groesse groessen[] = { { 10000, "10k", 10 }, { 100000, "100k", 3 }, { kGroesste, "1M", 1 } };
    for (const Groesse& g : groessen) {
        const std::string s = g.name;
        // Reading all splits a large table over the cores: wall time on both sides.
        benchmark::RegisterBenchmark(("readall_" + s + "/ours").c_str(), readAllOurs, g.n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("readall_" + s + "/reference").c_str(), readAllReference, g.n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("search_" + s + "/ours").c_str(), searchOurs, g.n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("search_" + s + "/reference").c_str(), searchReference, g.n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("free_" + s + "/ours").c_str(), freeOurs, g.n)
            ->Iterations(g.freiLaeufe)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("free_" + s + "/reference").c_str(), freeReference, g.n)
            ->Iterations(g.freiLaeufe)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    registrierenAlle();
    return RunRegisteredBenchmarks(argc, argv);
}
