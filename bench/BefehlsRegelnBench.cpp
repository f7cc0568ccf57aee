// The enable rules of every command of the main window, asked as the idle timer asks them
// (one snapshot of the program's state per row, then the row's rule), on a shown list of
// 100,000 pictures (ours) against the same on 10 pictures (reference). One picture near the
// end of the list is selected and one near the start is a metafile-free JPEG path, so a
// rule that walked the list or read a file on every tick would show at once. The ratio
// should stay near 1: the document keeps the selected count and the first selected
// picture, and the metafile test reads a file once per picture. Both lists must enable
// the same commands, the same in every evaluation.

#include "bench/BenchCheck.h"
#include "core/record/Bild.h"
#include "shell/befehle/BefehlsRegeln.h"
#include "shell/befehle/BefehlsTabelle.h"
#include "shell/doc/KorvinaxDoc.h"

#include <QtCore/QString>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

void fuelle(CKorvinaxDoc& doc, qsizetype n)
{
    CBildArray& bilder = doc.GetBilder();
    bilder.Reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        auto* pBild = new CBild;
        pBild->m_nKey = i + 1;
        pBild->SetText(QStringLiteral("/nicht/da/%1.jpg").arg(i), CBild::TEXT_DATEINAME);
        bilder.Add(pBild);
    }
    doc.SetMarkiert(*bilder[n - 2 >= 0 ? n - 2 : 0], true);
}

/// The number of enabled commands of the last evaluation by list length.
std::map<qsizetype, int>& ergebnisse()
{
    static std::map<qsizetype, int> e;
    return e;
}

void alleRegeln(benchmark::State& state, qsizetype n)
{
    CKorvinaxDoc doc;
    fuelle(doc, n);
    CMetafileTest metafile;
    const CBefehlsRegeln::MetafileFrage frage
        = [&metafile](const CBild& b) { return metafile.IstMetafile(b); };
    const QList<BEFEHL_ZEILE>& zeilen = CBefehlsTabelle::Zeilen();
    int nErstes = -1;
    bool bGleich = true;
    for (auto _ : state) {
        int nAn = 0;
        for (const BEFEHL_ZEILE& zeile : zeilen) {
            const REGEL_ZUSTAND z
                = CBefehlsRegeln::ZustandVon(doc, false, nullptr, zeile.regel == Regel::Reg);
            nAn += CBefehlsRegeln::Erfuellt(zeile.regel, z, frage) ? 1 : 0;
        }
        benchmark::DoNotOptimize(nAn);
        bGleich = bGleich && (nErstes < 0 || nAn == nErstes);
        if (nErstes < 0)
            nErstes = nAn;
    }
    state.counters["zeilen"] = double(zeilen.size());
    state.counters["an"] = nErstes;
    if (Planted("count"))
        --nErstes;
    if (!Check(state, bGleich, "the enabled commands changed between evaluations"))
        return;
    // The other list's result, when it ran before: a rule that depended on the list's
    // length would enable other commands.
    ergebnisse()[n] = nErstes;
    for (const auto& [nAndere, nAnAndere] : ergebnisse())
        if (nAndere != n)
            CheckEqual(state, nErstes, nAnAndere, "commands enabled beside those of the other list");
}

void BM_RegelnOurs(benchmark::State& state)
{
    alleRegeln(state, 100000);
}

void BM_RegelnReference(benchmark::State& state)
{
    alleRegeln(state, 10);
}

} // namespace

BENCHMARK(BM_RegelnOurs)->Name("regeln_alle/ours");
BENCHMARK(BM_RegelnReference)->Name("regeln_alle/reference");
BENCHMARK_MAIN();
