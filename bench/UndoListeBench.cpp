// The enable test of "Rückgängig ..." (CDlgUndo::CheckUndoList) as the idle timer asks it: 150
// undo entries over a shown list of 100,000 pictures.
//   undo_pruefen_geaendert/ours: the list changed before every test (a picture taken out and put
//     back), so every test walks it once to find the entries' pictures;
//   undo_pruefen_geaendert/reference: the least such a walk can do, one pass over the same list
//     looking each picture's key up in a hash of the 150 keys;
//   undo_pruefen_unveraendert/ours: the list stays as it is, as on nearly every idle tick.
// Checks: a test on a changed list takes at most 5 ms on average and walks the list exactly once;
// on an unchanged list no test walks it at all (counted by the store); every entry keeps its
// picture.

#include "bench/BenchCheck.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/UndoData.h"
#include "search/DlgUndo.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QHash>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qsizetype kBilder = 100000;
constexpr int kEintraege = 150;

/// The shown list: pictures with keys 1 to kBilder of the open database (slot 7 empty).
std::unique_ptr<CBildArray> liste()
{
    auto pListe = std::make_unique<CBildArray>();
    pListe->Reserve(kBilder);
    for (qsizetype i = 0; i < kBilder; ++i) {
        auto* pBild = new CBild;
        pBild->m_nKey = i + 1;
        pBild->SetText(QStringLiteral("Bild %1").arg(i + 1), CBild::TEXT_BESCHREIBUNG);
        pListe->Add(pBild);
    }
    return pListe;
}

/// The keys of the entries: spread over the whole list, the last near its end.
qint64 eintragsKey(int i)
{
    return 1 + qint64(i) * (kBilder - 1) / (kEintraege - 1);
}

std::unique_ptr<CDlgUndo> undoListe(CBildArray& bilder)
{
    auto pUndo
        = std::make_unique<CDlgUndo>(UndoDienste { .pListe = &bilder, .pKuvo = nullptr, .hinweis = {} });
    for (int i = 0; i < kEintraege; ++i) {
        auto pDaten = std::make_unique<CUndoData>();
        pDaten->m_nKey = eintragsKey(i);
        pDaten->m_strAlt[0] = QStringLiteral("alt");
        pDaten->m_strNeu[0] = QStringLiteral("neu %1").arg(i);
        pUndo->AddUndoData(std::move(pDaten));
    }
    return pUndo;
}

/// Changes the list's stand without changing what it shows.
void aendern(CBildArray& bilder)
{
    CBild* pLetztes = bilder[bilder.GetSize() - 1];
    bilder.RemoveBild(pLetztes);
    bilder.Add(pLetztes);
}

void BM_GeaendertOurs(benchmark::State& state)
{
    const auto pBilder = liste();
    const auto pUndo = undoListe(*pBilder);
    const quint64 nVorher = pUndo->AnzahlDurchlaeufe();
    qint64 nTests = 0;
    qint64 nNs = 0;
    bool bAlle = true;
    QElapsedTimer uhr;
    for (auto _ : state) {
        state.PauseTiming();
        aendern(*pBilder);
        state.ResumeTiming();
        uhr.start();
        bAlle = pUndo->CheckUndoList() && bAlle;
        nNs += uhr.nsecsElapsed();
        ++nTests;
    }
    qsizetype nGehalten = pUndo->GetAnzahl();
    if (Planted("count"))
        --nGehalten;
    const double dMs = nTests ? double(nNs) / double(nTests) / 1e6 : 0.0;
    state.counters["ms_je_test"] = dMs;
    if (!Check(state, bAlle, "an entry lost its picture"))
        return;
    if (!CheckEqual(state, qint64(nGehalten), qint64(kEintraege), "entries kept"))
        return;
    if (!CheckEqual(
            state, qint64(pUndo->AnzahlDurchlaeufe() - nVorher), nTests, "passes over the changed list"))
        return;
    Check(state, dMs <= 5.0, "a test on a changed list took more than 5 ms");
}

void BM_GeaendertReference(benchmark::State& state)
{
    EigeneReferenz(state);
    const auto pBilder = liste();
    QHash<qint64, int> keys;
    for (int i = 0; i < kEintraege; ++i)
        keys.insert(eintragsKey(i), i);
    int nGefunden = 0;
    for (auto _ : state) {
        state.PauseTiming();
        aendern(*pBilder);
        state.ResumeTiming();
        nGefunden = 0;
        for (const CBild* pBild : *pBilder)
            nGefunden += keys.contains(pBild->m_nKey) ? 1 : 0;
        benchmark::DoNotOptimize(nGefunden);
    }
    CheckEqual(state, qint64(nGefunden), qint64(kEintraege), "pictures found by the plain walk");
}

void BM_UnveraendertOurs(benchmark::State& state)
{
    const auto pBilder = liste();
    const auto pUndo = undoListe(*pBilder);
    pUndo->CheckUndoList();
    const quint64 nVorher = pUndo->AnzahlDurchlaeufe();
    bool bAlle = true;
    for (auto _ : state)
        bAlle = pUndo->CheckUndoList() && bAlle;
    quint64 nDurchlaeufe = pUndo->AnzahlDurchlaeufe() - nVorher;
    if (Planted("budget"))
        ++nDurchlaeufe;
    state.counters["durchlaeufe"] = double(nDurchlaeufe);
    if (!Check(state, bAlle && pUndo->GetAnzahl() == kEintraege, "an entry lost its picture"))
        return;
    CheckEqual(state, qint64(nDurchlaeufe), qint64(0), "passes over the unchanged list");
}

} // namespace

BENCHMARK(BM_GeaendertOurs)->Name("undo_pruefen_geaendert/ours");
BENCHMARK(BM_GeaendertReference)->Name("undo_pruefen_geaendert/reference");
BENCHMARK(BM_UnveraendertOurs)->Name("undo_pruefen_unveraendert/ours");
BENCHMARK_MAIN();
