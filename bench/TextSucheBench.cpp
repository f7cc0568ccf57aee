// The text search "Bilder suchen" on a database of 100,000 pictures, and its filter over the
// shown list.
//
// text_zugspitze/ours: CKuvo::Search (scope 1) with a TextSuche whose Beschreibung text is
//   "zugspitze" (every fifth picture: 20,000 hits), the rows tested before records are made
//   and the hits read whole, with their additional data, into the shown list, against the
//   sqlite3 shell printing the rows of TEXT whose Beschreibung is LIKE '%zugspitze%' on the
//   same file (a child process: both sides are compared by wall time).
// text_bild9999/ours: the same with the Bemerkung text "bild 9999" (11 hits), against LIKE
//   '%bild 9999%' on Bemerkung.
// filter_100k, filter_1M: the filter of scope 3 (CBasisSearch::Search) over a shown list of
//   100,000 and 1,000,000 pictures whose first half it rejects (the Kurzfassung criterion;
//   the second half carries the mark), against std::stable_partition of the same pointers by
//   the same test and deleting the rejected pictures, which the filter does too. Both must
//   keep the second half in its order.
//
// The database is made once per run through the program's own engine, with the texts of
// KuvoScaleBench. With KORVINAX_BENCH_KUVO_DIR naming a folder it is kept there and made only
// when missing.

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
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBilder = 100000;

using Umgebung = EinzelSammlung;

// The database of kBilder pictures: descriptions naming five places in turn, a remark with
// the picture's number, an additional-data row each.
Umgebung& basis()
{
    static Umgebung u;
    u.einrichten(QStringLiteral("textsuche%1").arg(kBilder), kBilder);
    return u;
}

/// One text search of the table: the criterion, its column and the keys it must find.
struct Suchfall
{
    const char* name;
    const char* begriff;
    bool bemerkung; ///< the term goes into Bemerkung, else into Beschreibung
    std::vector<qint64> (*erwartet)();
};

// Every fifth picture from the fourth key on ("Zugspitze" is the fourth place).
std::vector<qint64> zugspitzeKeys()
{
    std::vector<qint64> keys;
    for (qint64 k = 4; k <= kBilder; k += 5)
        keys.push_back(k);
    return keys;
}

// "Bild 9999" and "Bild 99990" ... "Bild 99999" (keys are the numbers plus one).
std::vector<qint64> bild9999Keys()
{
    std::vector<qint64> keys = { 10000 };
    for (qint64 k = 99991; k <= 100000; ++k)
        keys.push_back(k);
    return keys;
}

const Suchfall kFaelle[] = {
    { "text_zugspitze", "zugspitze", false, zugspitzeKeys },
    { "text_bild9999", "bild 9999", true, bild9999Keys },
};

void textOurs(benchmark::State& state, const Suchfall& fall)
{
    Umgebung& u = basis();
    CKuvo kuvo;
    kuvo.OpenDatenbank(u.strKey);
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
    Check(state, keysRichtig(keys, fall.erwartet()),
        std::string("the search found other pictures for ") + fall.begriff);
    state.SetItemsProcessed(state.iterations() * kBilder);
}

void textReference(benchmark::State& state, const Suchfall& fall)
{
    Umgebung& u = basis();
    const QString strSql
        = QStringLiteral("SELECT * FROM [TEXT] WHERE %1 LIKE '%%2%';")
              .arg(fall.bemerkung ? QStringLiteral("Bemerkung") : QStringLiteral("Beschreibung"),
                  QString::fromUtf8(fall.begriff));
    std::vector<qint64> keys;
    for (auto _ : state) {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), { QStringLiteral("-readonly"), u.strDatei, strSql });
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
    Check(state, keysRichtig(keys, fall.erwartet()),
        std::string("the sqlite3 shell found other rows for ") + fall.begriff);
    state.SetItemsProcessed(state.iterations() * kBilder);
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
    basis();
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
    basis();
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
    for (const Suchfall& fall : kFaelle) {
        const std::string s = fall.name;
        benchmark::RegisterBenchmark((s + "/ours").c_str(), textOurs, fall)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((s + "/reference").c_str(), textReference, fall)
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
