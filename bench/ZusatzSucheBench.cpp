// The extended search "Bilder suchen (erweiterte Suche)" on a database of 100,000 pictures.
//
// zusatz_codes_thesaurus/ours: CKuvo::Search (scope 1) with a ZusatzSuche asking for picture
//   type 2, rating 3 and thesaurus id 17 with UND (every picture has a type, a rating and two
//   thesaurus ids; 125 hits), the rows tested before records are made and the hits read whole
//   into the shown list, against a plain sqlite3 loop over TEXTZUSATZ on the same file that
//   reads each row's two codes and Thesaurus text and keeps the keys of the rows with the same
//   codes whose text holds the field 17.
// zusatz_shell/ours: the same search, against the sqlite3 shell printing the keys of those rows
//   (a child process: both sides are compared by wall time).
//
// The database is made once per run through the program's own engine. With
// KORVINAX_BENCH_KUVO_DIR naming a folder it is kept there and made only when missing.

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
#include "core/search/ZusatzSuche.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kBilder = 100000;
constexpr quint8 kBildtyp = 2;
constexpr quint8 kBewertung = 3;
constexpr quint16 kThesaurus = 17;

using Umgebung = EinzelSammlung;

// Picture i (key i + 1): picture type i % 4, rating i % 5, thesaurus ids i % 40 + 1 and
// (i / 40) % 40 + 1, texts as a collection has them.
quint8 bildtypVon(int i)
{
    return quint8(i % 4);
}
quint8 bewertungVon(int i)
{
    return quint8(i % 5);
}
QList<quint16> thesaurusVon(int i)
{
    return { quint16(i % 40 + 1), quint16((i / 40) % 40 + 1) };
}

Umgebung& basis()
{
    static Umgebung u;
    u.einrichten(QStringLiteral("zusatzsuche%1").arg(kBilder), [](const QString& strDatei) {
        CKuvo::CreateDatenbank(strDatei, 36, QStringLiteral("Bench"), true, QString(), true);
        CKuvoSQLite db;
        db.Open(strDatei, false, false);
        db.BeginTransaction();
        CBild b;
        for (int i = 0; i < kBilder; ++i) {
            b.SetTexte({ { CBild::TEXT_BESCHREIBUNG, QStringLiteral("Urlaub %1").arg(1990 + i % 35) },
                { CBild::TEXT_BEMERKUNG, QStringLiteral("Blick über das Tal, Bild %1").arg(i) },
                { CBild::TEXT_OPTION, u"F=1;" },
                { CBild::TEXT_SIGNATUR, QStringLiteral("Signatur %1").arg(i) },
                { CBild::TEXT_BENUTZERNAME, u"Meier" } });
            b.SetDatum(COleDateTime(2000 + i % 20, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0));
            b.SetErfDatum(COleDateTime(2010 + i % 10, 1 + i % 12, 1 + i % 28, 0, 0, 0));
            b.SetBildSize(4000, 3000);
            b.SetExtention(u"jpg");
            b.m_nSort = i % 1000;
            b.m_nMedium = quint8(1 << (i % 3));
            b.m_nBildtyp = bildtypVon(i);
            b.m_nBewertung = bewertungVon(i);
            b.m_Thesaurus = thesaurusVon(i);
            b.m_nKey = 0;
            db.AddBild(b);
        }
        db.CommitTransaction();
    });
    return u;
}

// The keys the search must find, in key order.
std::vector<qint64> erwarteteKeys()
{
    std::vector<qint64> keys;
    for (int i = 0; i < kBilder; ++i) {
        if (bildtypVon(i) == kBildtyp && bewertungVon(i) == kBewertung
            && thesaurusVon(i).contains(kThesaurus))
            keys.push_back(i + 1);
    }
    return keys;
}

void zusatzOurs(benchmark::State& state)
{
    Umgebung& u = basis();
    CKuvo kuvo;
    kuvo.OpenDatenbank(u.strKey);
    std::vector<qint64> keys;
    bool bVortest = false;
    suchLaeufe<ZusatzSuche>(
        state, kuvo,
        [](ZusatzSuche& suche) {
            ZusatzSuchKriterien& k = suche.Kriterien();
            k.m_bildtyp = kBildtyp;
            k.m_bewertung = kBewertung;
            k.m_thesaurus = { kThesaurus };
        },
        keys, bVortest);
    Check(state, bVortest, "the search did not test the rows");
    Check(state, keysRichtig(keys, erwarteteKeys()), "the search found other pictures");
    state.SetItemsProcessed(state.iterations() * kBilder);
}

void zusatzLoopReference(benchmark::State& state)
{
    Umgebung& u = basis();
    sqlite3* pDB = nullptr;
    sqlite3_open_v2(QFile::encodeName(u.strDatei).constData(), &pDB, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray feld = QByteArray::number(kThesaurus);
    std::vector<qint64> keys;
    for (auto _ : state) {
        keys.clear();
        sqlite3_stmt* p = nullptr;
        sqlite3_prepare_v2(
            pDB, "SELECT ID, Bildtyp, Bewertung, Thesaurus FROM [TEXTZUSATZ] ORDER BY ID", -1, &p, nullptr);
        while (sqlite3_step(p) == SQLITE_ROW) {
            if (sqlite3_column_int(p, 1) != kBildtyp || sqlite3_column_int(p, 2) != kBewertung)
                continue;
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(p, 3));
            const QByteArrayView text(t, t ? sqlite3_column_bytes(p, 3) : 0);
            for (QByteArrayView rest = text; !rest.isEmpty();) {
                const qsizetype komma = rest.indexOf(',');
                const QByteArrayView f = komma < 0 ? rest : rest.first(komma);
                if (f == feld) {
                    keys.push_back(sqlite3_column_int64(p, 0));
                    break;
                }
                rest = komma < 0 ? QByteArrayView() : rest.sliced(komma + 1);
            }
        }
        sqlite3_finalize(p);
    }
    sqlite3_close(pDB);
    Check(state, keysRichtig(keys, erwarteteKeys()), "the sqlite3 loop found other rows");
    state.SetItemsProcessed(state.iterations() * kBilder);
}

void zusatzReference(benchmark::State& state)
{
    Umgebung& u = basis();
    const QString strSql = QStringLiteral("SELECT ID FROM [TEXTZUSATZ] WHERE Bildtyp = %1 AND Bewertung = %2 "
                                          "AND ',' || Thesaurus || ',' LIKE '%,%3,%' ORDER BY ID;")
                               .arg(kBildtyp)
                               .arg(kBewertung)
                               .arg(kThesaurus);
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
                keys.push_back(zeile.toLongLong());
        }
        state.ResumeTiming();
    }
    Check(state, keysRichtig(keys, erwarteteKeys()), "the sqlite3 shell found other rows");
    state.SetItemsProcessed(state.iterations() * kBilder);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("zusatz_codes_thesaurus/ours", zusatzOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("zusatz_codes_thesaurus/reference", zusatzLoopReference)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("zusatz_shell/ours", zusatzOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("zusatz_shell/reference", zusatzReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return RunRegisteredBenchmarks(argc, argv);
}
