// The text search "Bilder suchen" on databases of 10,000, 100,000 and 1,000,000 pictures, and
// its filter over the shown list.
//
// text_zugspitze_<n>/ours: CKuvo::Search (scope 1) with a TextSuche whose Beschreibung text is
//   "zugspitze" (every fifth picture), the rows tested before records are made and the hits
//   read whole, with their additional data, into the shown list. Compared by wall time (the
//   search splits the table over the cores) with two references:
//   /reference: the sqlite3 shell printing the rows of TEXT whose Beschreibung is LIKE
//     '%zugspitze%' on the same file (a child process);
//   /reference_capi: the same LIKE query through the library's C API in this process, on a
//     connection opened once, with the additional-data row of each hit joined, every column
//     of each row copied into a plain struct (the work our records do, without the records).
// text_bild9999_<n>: the same with the Bemerkung text "bild 9999" (1, 11 and 111 hits).
// filter_100k, filter_1M: the filter of scope 3 (CBasisSearch::Search) over a shown list of
//   100,000 and 1,000,000 pictures whose first half it rejects (the Kurzfassung criterion;
//   the second half carries the mark), against std::stable_partition of the same pointers by
//   the same test and deleting the rejected pictures, which the filter does too. Both must
//   keep the second half in its order.
//
// The databases are made once per run through the program's own engine, with the texts of
// KuvoScaleBench. With KORVINAX_BENCH_KUVO_DIR naming a folder they are kept there and made
// only when missing.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/SammlungsDatenbank.h"
#include "bench/SuchLauf.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
#include "core/diag/MyWaitCursor.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/search/TextSuche.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

using Umgebung = SammlungsUmgebung;

Umgebung& umgebung()
{
    static Umgebung u;
    u.einrichten();
    return u;
}

/// A registered database of `n` pictures: descriptions naming five places in turn, a remark
/// with the picture's number, an additional-data row each.
struct Datenbank
{
    QString strDatei;
    QString strKey;
};

const Datenbank& basis(int n)
{
    static std::map<int, Datenbank> datenbanken;
    auto it = datenbanken.find(n);
    if (it != datenbanken.end())
        return it->second;
    Umgebung& u = umgebung();
    const QString strOrdner = u.dir.filePath(QStringLiteral("textsuche%1").arg(n));
    QDir().mkpath(strOrdner);
    Datenbank db;
    db.strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
    sammlungAnlegen(db.strDatei, n);
    db.strKey = sammlungRegistrieren(QStringLiteral("Bench %1").arg(n), strOrdner);
    return datenbanken.emplace(n, db).first->second;
}

/// One text search of the table: the criterion, its column and the keys it must find.
struct Suchfall
{
    const char* name;
    const char* begriff;
    bool bemerkung; ///< the term goes into Bemerkung, else into Beschreibung
    std::vector<qint64> (*erwartet)(int n);
    int n; ///< pictures in the database
    const char* groesse; ///< `n` in the benchmark's name
};

// Every fifth picture from the fourth key on ("Zugspitze" is the fourth place).
std::vector<qint64> zugspitzeKeys(int n)
{
    std::vector<qint64> keys;
    for (qint64 k = 4; k <= n; k += 5)
        keys.push_back(k);
    return keys;
}

// The pictures whose number starts with 9999 ("Bild 9999", "Bild 99990" ...); keys are the
// numbers plus one.
std::vector<qint64> bild9999Keys(int n)
{
    std::vector<qint64> keys;
    for (int i = 0; i < n; ++i) {
        if (std::to_string(i).rfind("9999", 0) == 0)
            keys.push_back(i + 1);
    }
    return keys;
}

QString spalte(const Suchfall& fall)
{
    return fall.bemerkung ? QStringLiteral("Bemerkung") : QStringLiteral("Beschreibung");
}

void textOurs(benchmark::State& state, const Suchfall& fall)
{
    const Datenbank& db = basis(fall.n);
    CKuvo kuvo;
    kuvo.OpenDatenbank(db.strKey);
    std::vector<qint64> keys;
    bool bVortest = false;
    suchLaeufe<TextSuche>(
        state, kuvo,
        [&fall](TextSuche& suche) {
            (fall.bemerkung ? suche.Kriterien().m_bemerkung : suche.Kriterien().m_beschreibung)
                = QString::fromUtf8(fall.begriff);
        },
        keys, bVortest);
    Check(state, bVortest, "the search did not test the rows");
    Check(state, keysRichtig(keys, fall.erwartet(fall.n)),
        std::string("the search found other pictures for ") + fall.begriff);
    state.SetItemsProcessed(state.iterations() * fall.n);
}

void textReference(benchmark::State& state, const Suchfall& fall)
{
    const Datenbank& db = basis(fall.n);
    const QString strSql = QStringLiteral("SELECT * FROM [TEXT] WHERE %1 LIKE '%%2%';")
                               .arg(spalte(fall), QString::fromUtf8(fall.begriff));
    std::vector<qint64> keys;
    for (auto _ : state) {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), { QStringLiteral("-readonly"), db.strDatei, strSql });
        sqlite.waitForFinished(-1);
        const QByteArray ausgabe = sqlite.readAllStandardOutput();
        state.PauseTiming();
        keys.clear();
        for (const QByteArray& zeile : ausgabe.split('\n')) {
            if (!zeile.isEmpty())
                keys.push_back(zeile.left(zeile.indexOf('|')).toLongLong());
        }
        state.ResumeTiming();
    }
    Check(state, keysRichtig(keys, fall.erwartet(fall.n)),
        std::string("the sqlite3 shell found other rows for ") + fall.begriff);
    state.SetItemsProcessed(state.iterations() * fall.n);
}

/// A hit as the C-API reference keeps it: every column of the picture row and of its
/// additional-data row, as the library gives them.
struct Zeile
{
    std::vector<std::string> texte;
    std::vector<sqlite3_int64> zahlen;
};

void textReferenceCapi(benchmark::State& state, const Suchfall& fall)
{
    const Datenbank& db = basis(fall.n);
    const QByteArray sql = QStringLiteral("SELECT * FROM [TEXT] t LEFT JOIN [TEXTZUSATZ] z ON z.ID = t.ID "
                                          "WHERE t.%1 LIKE '%%2%'")
                               .arg(spalte(fall), QString::fromUtf8(fall.begriff))
                               .toUtf8();
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(db.strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    std::vector<qint64> keys;
    for (auto _ : state) {
        std::vector<Zeile> treffer;
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB, sql.constData(), -1, &p, nullptr);
        const int nSpalten = sqlite3_column_count(p);
        while (sqlite3_step(p) == SQLITE_ROW) {
            Zeile z;
            z.texte.reserve(size_t(nSpalten));
            z.zahlen.reserve(size_t(nSpalten));
            for (int i = 0; i < nSpalten; ++i) {
                if (sqlite3_column_type(p, i) == SQLITE_INTEGER) {
                    z.zahlen.push_back(sqlite3_column_int64(p, i));
                } else {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, i));
                    z.texte.emplace_back(t ? t : "", t ? size_t(sqlite3_column_bytes(p, i)) : 0);
                }
            }
            treffer.push_back(std::move(z));
        }
        sqlite3_finalize(p);
        benchmark::DoNotOptimize(treffer.data());
        state.PauseTiming();
        keys.clear();
        for (const Zeile& z : treffer)
            keys.push_back(z.zahlen.empty() ? 0 : z.zahlen.front());
        treffer = {};
        state.ResumeTiming();
    }
    sqlite3_close(pDB);
    Check(state, keysRichtig(keys, fall.erwartet(fall.n)),
        std::string("the C-API reference found other rows for ") + fall.begriff);
    state.SetItemsProcessed(state.iterations() * fall.n);
}

// A shown list of `n` pictures numbered by their sort number; the second half carries the
// Kurzfassung mark.
void fuellen(CBildArray& liste, int n)
{
    liste.Reserve(n);
    for (int i = 0; i < n; ++i) {
        auto* pBild = new CBild;
        pBild->m_nSort = i;
        if (i >= n / 2)
            pBild->m_nFlags |= CBild::FLAG_MARKED;
        liste.Add(pBild);
    }
}

bool zweiteHaelfte(std::vector<qint32> sortNr, int n)
{
    if (Planted("count") && !sortNr.empty())
        sortNr.pop_back();
    if (Planted("sort") && sortNr.size() > 1)
        std::swap(sortNr.front(), sortNr.back());
    if (sortNr.size() != size_t(n - n / 2))
        return false;
    for (size_t i = 0; i < sortNr.size(); ++i) {
        if (sortNr[i] != qint32(n / 2 + i))
            return false;
    }
    return true;
}

void filterOurs(benchmark::State& state, int n)
{
    umgebung();
    CMyWaitCursor warten;
    std::vector<qint32> sortNr;
    for (auto _ : state) {
        state.PauseTiming();
        auto pListe = std::make_unique<CBildArray>();
        fuellen(*pListe, n);
        TextSuche suche(*pListe);
        suche.m_nSearchScope = SEARCH_ANGEZEIGTE;
        suche.SetOnlyKurzfassung();
        suche.PrepareSearch();
        state.ResumeTiming();
        suche.Search(warten);
        state.PauseTiming();
        sortNr.clear();
        for (const CBild* p : *pListe)
            sortNr.push_back(p->m_nSort);
        pListe.reset();
        state.ResumeTiming();
    }
    Check(state, zweiteHaelfte(sortNr, n), "the filter kept other pictures than the second half, in order");
    state.SetItemsProcessed(state.iterations() * n);
}

void filterReference(benchmark::State& state, int n)
{
    umgebung();
    std::vector<qint32> sortNr;
    for (auto _ : state) {
        state.PauseTiming();
        CBildArray liste;
        fuellen(liste, n);
        TextSuche suche(liste);
        suche.m_nSearchScope = SEARCH_ANGEZEIGTE;
        suche.SetOnlyKurzfassung();
        suche.PrepareSearch();
        std::vector<CBild*> zeiger(liste.begin(), liste.end());
        liste.RemoveAll();
        state.ResumeTiming();
        const auto grenze = std::stable_partition(
            zeiger.begin(), zeiger.end(), [&](const CBild* p) { return suche.MatchPicture(*p); });
        for (auto it = grenze; it != zeiger.end(); ++it)
            delete *it;
        zeiger.erase(grenze, zeiger.end());
        state.PauseTiming();
        sortNr.clear();
        for (const CBild* p : zeiger) {
            sortNr.push_back(p->m_nSort);
            delete p;
        }
        state.ResumeTiming();
    }
    Check(
        state, zweiteHaelfte(sortNr, n), "the reference kept other pictures than the second half, in order");
    state.SetItemsProcessed(state.iterations() * n);
}

void registrierenAlle()
{
    static std::vector<Suchfall> faelle;
    const std::pair<int, const char*> datenbanken[]
        = { { 10000, "10k" }, { 100000, "100k" }, { 1000000, "1M" } };
    for (const auto& [n, name] : datenbanken) {
        faelle.push_back({ "text_zugspitze", "zugspitze", false, zugspitzeKeys, n, name });
        faelle.push_back({ "text_bild9999", "bild 9999", true, bild9999Keys, n, name });
    }
    for (const Suchfall& fall : faelle) {
        const std::string s = std::string(fall.name) + '_' + fall.groesse;
        benchmark::RegisterBenchmark((s + "/ours").c_str(), textOurs, fall)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((s + "/reference").c_str(), textReference, fall)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((s + "/reference_capi").c_str(), textReferenceCapi, fall)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    const std::pair<int, const char*> groessen[] = { { 100000, "100k" }, { 1000000, "1M" } };
    for (const auto& [n, name] : groessen) {
        const std::string s = std::string("filter_") + name;
        benchmark::RegisterBenchmark((s + "/ours").c_str(), filterOurs, n)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((s + "/reference").c_str(), filterReference, n)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    registrierenAlle();
    return RunRegisteredBenchmarks(argc, argv);
}
