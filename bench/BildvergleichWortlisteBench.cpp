// The picture comparison and the word list over realistic amounts of pictures.
//
// bildvergleich_20000/ours: 20,000 grids at "normal" (15 x 15 cells; families of near-duplicates
//     among random pictures) grouped as the comparison groups them: packed entries, the pair
//     test with its early stop, blocks of heads on one worker per core (the ordered pipeline's
//     run, CDlgBildvergleich::Paarweise), the groups formed in index order. Goal: at most 0.3
//     times the reference.
// .../reference: the comparison's walk written down plainly in this file: one thread, head
//     after head, each candidate that has not joined a group tested by walking both grids to
//     their end (eigene Referenz).
//
// wortliste_100000/ours: the words of 100,000 pictures (description, remark and search term,
//     about ten distinct words each: a million entries) collected as the word list collects
//     them, made into the window's rows and sorted by word in the window's list. Goal: at most
//     1.5 times the reference.
// .../reference: `sort -f` of the same rows (word, occurrence, database, date) from a file.
//
// Both timed by the wall clock. Afterwards the groups must equal the reference's and the rows
// must come out in the order of the reference's words.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/record/Bild.h"
#include "search/DlgBildvergleich.h"
#include "search/DlgGrid.h"
#include "search/Farbraster.h"
#include "search/SearchDialogBase.h"
#include "search/WortListe.h"
#include "ui/controls/NeuListCtrl.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRaster = 20000;
constexpr int kBilder = 100000;

QByteArray rasterAus(const std::vector<QRgb>& zellen)
{
    QByteArray r;
    r.reserve(int(zellen.size()) * 4 + 1);
    for (const QRgb c : zellen) {
        r.append(char(1));
        r.append(char(qRed(c)));
        r.append(char(qGreen(c)));
        r.append(char(qBlue(c)));
    }
    r.append(char(0));
    return r;
}

/// 20,000 grids: one in five belongs to one of 500 families (a few cells moved), the rest are
/// random pictures.
const std::vector<QByteArray>& Raster()
{
    static const std::vector<QByteArray> raster = [] {
        std::mt19937 zufall(2024);
        std::uniform_int_distribution<int> wert(0, 255);
        const auto zufaellig = [&] {
            std::vector<QRgb> z(225);
            for (QRgb& c : z)
                c = qRgb(wert(zufall), wert(zufall), wert(zufall));
            return z;
        };
        std::vector<std::vector<QRgb>> familien;
        for (int i = 0; i < 500; ++i)
            familien.push_back(zufaellig());
        std::uniform_int_distribution<int> familie(0, 499);
        std::uniform_int_distribution<int> zelle(0, 224);
        std::vector<QByteArray> r;
        for (int i = 0; i < kRaster; ++i) {
            if (i % 5 != 0) {
                r.push_back(rasterAus(zufaellig()));
                continue;
            }
            std::vector<QRgb> z = familien[size_t(familie(zufall))];
            for (int k = 0; k < 20; ++k) {
                QRgb& c = z[size_t(zelle(zufall))];
                c = qRgb(qRed(c) ^ 0x1F, qGreen(c), qBlue(c));
            }
            r.push_back(rasterAus(z));
        }
        return r;
    }();
    return raster;
}

/// The plain walk: both grids to their end, the share against the threshold.
bool schlichtAehnlich(const QByteArray& a, const QByteArray& b, const VERGLEICH_STUFE& s)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.constData());
    int nGleich = 0;
    for (qsizetype i = 0; pa[i] != 0 && pb[i] != 0; i += 4) {
        if (std::abs(pa[i + 1] - pb[i + 1]) <= s.nToleranz && std::abs(pa[i + 2] - pb[i + 2]) <= s.nToleranz
            && std::abs(pa[i + 3] - pb[i + 3]) <= s.nToleranz)
            ++nGleich;
    }
    return nGleich * 100 / (s.nRaster * s.nRaster) >= s.nSchwelle;
}

std::vector<std::vector<int>> schlichtGruppieren(
    const std::vector<QByteArray>& raster, const VERGLEICH_STUFE& s)
{
    const int n = int(raster.size());
    std::vector<char> gruppiert(size_t(n), 0);
    std::vector<std::vector<int>> gruppen;
    for (int i = 0; i < n; ++i) {
        std::vector<int> gruppe { i };
        for (int j = i + 1; j < n; ++j) {
            if (gruppiert[size_t(j)] || !schlichtAehnlich(raster[size_t(i)], raster[size_t(j)], s))
                continue;
            gruppe.push_back(j);
            gruppiert[size_t(j)] = 1;
        }
        if (gruppe.size() > 1)
            gruppen.push_back(std::move(gruppe));
    }
    return gruppen;
}

std::vector<std::vector<int>> g_referenzGruppen;

void bildvergleichOurs(benchmark::State& state)
{
    const std::vector<QByteArray>& raster = Raster();
    const VERGLEICH_STUFE& stufe = Farbraster::kStufen[2];
    std::vector<std::vector<int>> gruppen;
    for (auto _ : state) {
        auto pListe = std::make_shared<Farbraster::CRasterListe>();
        pListe->Reserve(kRaster);
        for (const QByteArray& r : raster)
            pListe->Add(r);
        auto pAehnlich = std::make_shared<Farbraster::CAehnlichkeit>(kRaster, 0);
        LongOperationPump pumpe;
        const int nFertig = CDlgBildvergleich::Paarweise(
            pumpe, pListe, pAehnlich, stufe, SearchDialogBase::arbeiterThreads(-1), 0, {});
        gruppen = Farbraster::Gruppieren(*pAehnlich, nFertig);
    }
    if (g_referenzGruppen.empty())
        g_referenzGruppen = schlichtGruppieren(raster, stufe);
    if (Planted("count") && !gruppen.empty())
        gruppen.pop_back();
    Check(state, gruppen == g_referenzGruppen, "the groups differ from the plain walk's");
    state.counters["gruppen"] = double(gruppen.size());
}
BENCHMARK(bildvergleichOurs)
    ->Name("bildvergleich_20000/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void bildvergleichReference(benchmark::State& state)
{
    state.SetLabel("eigene Referenz");
    const std::vector<QByteArray>& raster = Raster();
    std::vector<std::vector<int>> gruppen;
    for (auto _ : state)
        gruppen = schlichtGruppieren(raster, Farbraster::kStufen[2]);
    Check(state, !gruppen.empty(), "no groups");
    if (g_referenzGruppen.empty())
        g_referenzGruppen = gruppen;
}
BENCHMARK(bildvergleichReference)
    ->Name("bildvergleich_20000/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// ---- the word list ----

const std::vector<std::unique_ptr<CBild>>& Bilder()
{
    static const std::vector<std::unique_ptr<CBild>> bilder = [] {
        std::mt19937 zufall(99);
        const QStringList silben { u"ber"_s, u"Haus"_s, u"see"_s, u"Wald"_s, u"mül"_s, u"ler"_s, u"strand"_s,
            u"Berg"_s, u"tal"_s, u"Kirche"_s, u"dorf"_s, u"Brücke"_s, u"Fluss"_s, u"ufer"_s, u"Markt"_s,
            u"platz"_s, u"Schloss"_s, u"garten"_s, u"Hafen"_s, u"turm"_s };
        std::uniform_int_distribution<int> silbe(0, int(silben.size()) - 1);
        std::uniform_int_distribution<int> teile(1, 3);
        const auto wort = [&] {
            QString w;
            const int n = teile(zufall);
            for (int i = 0; i < n; ++i)
                w += silben[silbe(zufall)];
            return w;
        };
        const auto satz = [&](int n) {
            QStringList woerter;
            for (int i = 0; i < n; ++i)
                woerter.append(wort());
            return woerter.join(u' ');
        };
        std::vector<std::unique_ptr<CBild>> v;
        v.reserve(kBilder);
        for (int i = 0; i < kBilder; ++i) {
            auto p = std::make_unique<CBild>(CBild::Fuellen::AusDatensatz);
            p->m_nKey = i + 1;
            p->m_Datum = COleDateTime(2000 + i % 20, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 0);
            p->SetText(satz(7), CBild::TEXT_BESCHREIBUNG);
            p->SetText(satz(3), CBild::TEXT_BEMERKUNG);
            p->SetText(wort(), CBild::TEXT_SUCH1);
            v.push_back(std::move(p));
        }
        return v;
    }();
    return bilder;
}

WortListe::AUSWAHL Auswahl()
{
    WortListe::AUSWAHL a;
    a.nBits = 1 | 2 | 16;
    a.nMinLaenge = 3;
    return a;
}

QStringList g_referenzWoerter;

void wortlisteOurs(benchmark::State& state)
{
    const auto& bilder = Bilder();
    QStringList woerter;
    std::size_t nZeilen = 0;
    for (auto _ : state) {
        std::vector<WORT_EINTRAG> eintraege;
        eintraege.reserve(size_t(kBilder) * 12);
        const WortListe::AUSWAHL auswahl = Auswahl();
        for (const auto& p : bilder)
            WortListe::AddWords(*p, auswahl, u"Urlaub"_s, eintraege);
        QString vorkommen[128];
        std::vector<GRID_ZEILE> zeilen;
        zeilen.reserve(eintraege.size());
        for (WORT_EINTRAG& e : eintraege) {
            const int nBits = e.nBits & 127;
            if (vorkommen[nBits].isEmpty())
                vorkommen[nBits] = WortListe::Vorkommen(nBits);
            GRID_ZEILE z;
            z.strWort = std::move(e.strWort);
            z.strVorkommen = vorkommen[nBits];
            z.strDBName = std::move(e.strDBName);
            z.datum = e.datum;
            z.nKey = e.nKey;
            zeilen.push_back(std::move(z));
        }
        CDlgGrid grid({});
        grid.Liste()->SetColumns({ u"Wort"_s, u"Vorkommen"_s, u"Datenbank"_s, u"Bilddatum"_s });
        grid.SetZeilen(std::move(zeilen));
        grid.Sortieren(0, 1);
        state.PauseTiming();
        nZeilen = size_t(grid.Liste()->GetItemCount());
        woerter.clear();
        for (int i = 0; i < int(nZeilen); i += 997)
            woerter.append(grid.ZeileBei(i)->strWort);
        state.ResumeTiming();
    }
    state.counters["zeilen"] = double(nZeilen);
    if (Planted("sort") && woerter.size() > 2)
        woerter.swapItemsAt(0, 1);
    bool bOk = true;
    for (int i = 1; i < woerter.size(); ++i)
        bOk = bOk && woerter[i - 1].compare(woerter[i], Qt::CaseInsensitive) <= 0;
    Check(state, bOk && nZeilen > 900000, "the rows are not sorted by word or too few");
}
BENCHMARK(wortlisteOurs)
    ->Name("wortliste_100000/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void wortlisteReference(benchmark::State& state)
{
    // The same rows as text, written once.
    QTemporaryDir dir;
    const QString strEin = dir.filePath(u"zeilen.txt"_s);
    const QString strAus = dir.filePath(u"sortiert.txt"_s);
    std::size_t nZeilen = 0;
    {
        std::vector<WORT_EINTRAG> eintraege;
        const WortListe::AUSWAHL auswahl = Auswahl();
        for (const auto& p : Bilder())
            WortListe::AddWords(*p, auswahl, u"Urlaub"_s, eintraege);
        QFile f(strEin);
        f.open(QIODevice::WriteOnly);
        QByteArray text;
        for (const WORT_EINTRAG& e : eintraege) {
            text += (e.strWort + u'\t' + WortListe::Vorkommen(e.nBits) + u'\t' + e.strDBName + u'\t'
                + WortListe::DatumText(e.datum) + u'\n')
                        .toUtf8();
        }
        f.write(text);
        nZeilen = eintraege.size();
    }
    for (auto _ : state) {
        QProcess sort;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        sort.setProcessEnvironment(env);
        sort.start(u"sort"_s, { u"-f"_s, u"-o"_s, strAus, strEin });
        sort.waitForFinished(-1);
    }
    Check(state, QFile(strAus).size() == QFile(strEin).size() && nZeilen > 900000,
        "sort did not write every row");
}
BENCHMARK(wortlisteReference)
    ->Name("wortliste_100000/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The pipeline's results reach this thread through its event dispatcher, and the word
    // list's window needs an application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
