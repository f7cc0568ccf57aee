// Filling the shown list with every picture of a database of 100,000 pictures ("Alle
// Bilder anzeigen"), and a text search through a search object over the same database.
//
// readall_100k: CKuvo::ReadAll into a CBildArray (picture records with their texts,
//   dates, option string and additional data) against a plain sqlite3 loop that reads
//   the same columns of TEXT and TEXTZUSATZ into plain structs of byte strings. The
//   counters give the process's peak resident size (making the database included) and
//   the heap the filled list holds.
// search_100k: CKuvo::Search (scope 1) with a search object that keeps the pictures
//   whose description contains a term (case-insensitive) against a plain loop over the
//   same rows that decodes the description and tests it with QString::contains.
//
// The database is made once per run through the program's own engine.

#include "core/db/BasisSearch.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoIni.h"
#include "core/db/KuvoSQLite.h"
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
#include <malloc.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kBilder = 100000;

struct Umgebung
{
    QTemporaryDir dir;
    std::unique_ptr<PrivateProfile> ini;
    std::unique_ptr<CoreServices::Scope> services; // the program INI, for the whole run
    QString strKey;
    QString strDatei;
};

// One database for the whole run: texts as a real collection has them, a date, a size,
// an option string, and an additional-data row per picture (as every picture the
// program adds gets one).
Umgebung& umgebung()
{
    static Umgebung u;
    if (!u.strDatei.isEmpty())
        return u;
    const QString strOrdner = u.dir.filePath(QStringLiteral("bilder"));
    QDir().mkpath(strOrdner);
    u.ini = std::make_unique<PrivateProfile>(u.dir.filePath(QStringLiteral("Korvinax.ini")));
    CoreServices services;
    services.programProfile = u.ini.get();
    u.services = std::make_unique<CoreServices::Scope>(services);
    u.strDatei = CKuvo::MakeDatenbankFileName(strOrdner, true);
    CKuvo::CreateDatenbank(u.strDatei, 36, QStringLiteral("Bench"), true, QString(), true);
    {
        CKuvoSQLite db;
        db.Open(u.strDatei, false, false);
        db.BeginTransaction();
        const QString orte[] = { QStringLiteral("Wörthersee"), QStringLiteral("Großglockner"),
            QStringLiteral("Ötztal"), QStringLiteral("Zugspitze"), QStringLiteral("Bodensee") };
        for (int i = 0; i < kBilder; ++i) {
            CBild b;
            b.SetText(QStringLiteral("Urlaub %1 am %2").arg(1990 + i % 35).arg(orte[i % 5]),
                CBild::TEXT_BESCHREIBUNG);
            b.SetText(QStringLiteral("Familienalbum %1").arg(i % 100), CBild::TEXT_HERKUNFT);
            b.SetText(QStringLiteral("See"), CBild::TEXT_SUCH1);
            b.SetText(QStringLiteral("Berge"), CBild::TEXT_SUCH2);
            b.SetText(QStringLiteral("Blick über das Tal, Bild %1").arg(i), CBild::TEXT_BEMERKUNG);
            b.SetText(QStringLiteral("F=1;"), CBild::TEXT_OPTION);
            b.SetText(QStringLiteral("Signatur %1").arg(i), CBild::TEXT_SIGNATUR);
            b.SetDatum(COleDateTime(2000 + i % 20, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0));
            b.SetBildSize(4000, 3000);
            b.SetExtention(u"jpg");
            b.m_nSort = i % 1000;
            b.m_nBewertung = quint8(i % 5);
            db.AddBild(b);
        }
        db.CommitTransaction();
    }
    DB_EINTRAG eintrag;
    eintrag.m_strDB = QStringLiteral("Bench");
    eintrag.m_strPath = strOrdner;
    eintrag.m_strReadOnly = QStringLiteral("0");
    eintrag.m_strNoDup = QStringLiteral("0");
    eintrag.m_strDAOVersion = QStringLiteral("36");
    eintrag.m_bSQLite = true;
    CKuvoIni::AddDB_Eintrag(eintrag);
    u.strKey = eintrag.m_strKey;
    return u;
}

double peakRssMb()
{
    struct rusage nutzung
    {
    };
    getrusage(RUSAGE_SELF, &nutzung);
    return double(nutzung.ru_maxrss) / 1024.0; // KB on Linux
}

// Bytes the allocator has handed out and not got back: what the filled list holds,
// whatever the process's resident size kept from earlier work.
double belegtMb()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void readAllOurs(benchmark::State& state)
{
    CKuvo kuvo;
    kuvo.OpenDatenbank(umgebung().strKey);
    double dListeMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pListe = std::make_unique<CBildArray>();
        const double dVorher = belegtMb();
        state.ResumeTiming();
        kuvo.ReadAll(*pListe, 0);
        state.PauseTiming();
        dListeMb = std::max(dListeMb, belegtMb() - dVorher);
        if (pListe->GetSize() != kBilder) {
            state.SkipWithError("not every picture was read");
            break;
        }
        pListe.reset(); // freeing 100,000 pictures is not part of reading them
        state.ResumeTiming();
    }
    state.counters["peak_rss_mb"] = peakRssMb();
    state.counters["list_mb"] = dListeMb;
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(readAllOurs)->Name("readall_100k/ours")->Unit(benchmark::kMillisecond);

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

constexpr const char* kSelectAlles
    = "SELECT t.ID, t.Beschreibung, t.Herkunft, t.Such1, t.Such2, t.Bemerkung, t.Dateiname, t.Datum, "
      "t.PixelSize, t.Bildbreite, t.Bildhoehe, t.Extention, t.Option1, t.Option2, t.Memo1, t.Sort, "
      "z.Signatur, z.Bestellnummer, z.Benutzername, z.ErfBemerkung, z.ErfDatum, z.Medium, z.Bildtyp, "
      "z.Aufnahme, z.Bewertung, z.Fotograf, z.Rechte, z.Thesaurus "
      "FROM [TEXT] t LEFT JOIN [TEXTZUSATZ] z ON z.ID = t.ID";

void readAllReference(benchmark::State& state)
{
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(umgebung().strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        std::vector<Zeile> zeilen;
        zeilen.reserve(kBilder);
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB, kSelectAlles, -1, &p, nullptr);
        while (sqlite3_step(p) == SQLITE_ROW) {
            zeilen.push_back({ sqlite3_column_int64(p, 0), text(p, 1), text(p, 2), text(p, 3), text(p, 4),
                text(p, 5), text(p, 6), text(p, 7), sqlite3_column_int(p, 8), sqlite3_column_int(p, 9),
                sqlite3_column_int(p, 10), text(p, 11), text(p, 12), text(p, 13), text(p, 14),
                sqlite3_column_int(p, 15), text(p, 16), text(p, 17), text(p, 18), text(p, 19), text(p, 20),
                sqlite3_column_int(p, 21), sqlite3_column_int(p, 22), sqlite3_column_int(p, 23),
                sqlite3_column_int(p, 24), sqlite3_column_int(p, 25), sqlite3_column_int(p, 26),
                text(p, 27) });
        }
        sqlite3_finalize(p);
        benchmark::DoNotOptimize(zeilen.data());
        if (zeilen.size() != size_t(kBilder)) {
            state.SkipWithError("not every row was read");
            break;
        }
        state.PauseTiming();
        zeilen = {};
        state.ResumeTiming();
    }
    sqlite3_close(pDB);
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(readAllReference)->Name("readall_100k/reference")->Unit(benchmark::kMillisecond);

// Keeps the pictures whose description holds the term.
class TextSuche : public CBasisSearch
{
public:
    bool AddRecordIfMatch(CBild* pBild) override
    {
        std::unique_ptr<CBild> p(pBild);
        if (p->TextView(CBild::TEXT_BESCHREIBUNG).contains(m_strBegriff, Qt::CaseInsensitive))
            treffer.push_back(std::move(p));
        return true;
    }
    bool MatchPicture(const CBild&) override { return true; }
    QString m_strBegriff = QStringLiteral("ötztal");
    std::vector<std::unique_ptr<CBild>> treffer;
};

void searchOurs(benchmark::State& state)
{
    CKuvo kuvo;
    kuvo.OpenDatenbank(umgebung().strKey);
    CMyWaitCursor warten;
    for (auto _ : state) {
        TextSuche suche;
        kuvo.Search(suche, warten);
        if (suche.treffer.size() != size_t(kBilder / 5)) {
            state.SkipWithError("wrong number of hits");
            break;
        }
        state.PauseTiming();
        suche.treffer.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(searchOurs)->Name("search_100k/ours")->Unit(benchmark::kMillisecond);

void searchReference(benchmark::State& state)
{
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(umgebung().strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    const QString strBegriff = QStringLiteral("ötztal");
    for (auto _ : state) {
        std::vector<Zeile> treffer;
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(pDB, kSelectAlles, -1, &p, nullptr);
        while (sqlite3_step(p) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, 1));
            const QString strText = StoredText::decode(t, sqlite3_column_bytes(p, 1));
            if (strText.contains(strBegriff, Qt::CaseInsensitive)) {
                treffer.push_back({ sqlite3_column_int64(p, 0), text(p, 1), text(p, 2), text(p, 3),
                    text(p, 4), text(p, 5), text(p, 6), text(p, 7), sqlite3_column_int(p, 8),
                    sqlite3_column_int(p, 9), sqlite3_column_int(p, 10), text(p, 11), text(p, 12),
                    text(p, 13), text(p, 14), sqlite3_column_int(p, 15), text(p, 16), text(p, 17),
                    text(p, 18), text(p, 19), text(p, 20), sqlite3_column_int(p, 21),
                    sqlite3_column_int(p, 22), sqlite3_column_int(p, 23), sqlite3_column_int(p, 24),
                    sqlite3_column_int(p, 25), sqlite3_column_int(p, 26), text(p, 27) });
            }
        }
        sqlite3_finalize(p);
        if (treffer.size() != size_t(kBilder / 5)) {
            state.SkipWithError("wrong number of hits");
            break;
        }
        benchmark::DoNotOptimize(treffer.data());
    }
    sqlite3_close(pDB);
    state.SetItemsProcessed(state.iterations() * kBilder);
}
BENCHMARK(searchReference)->Name("search_100k/reference")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
