// Paging through the grid's thumbnails with the shown list's memory limit: one page of 88
// cells (1280 x 800 at edge 100) after another, each cell getting its thumbnail and
// reporting it (CBildArray::LimitThumbnails, as drawing a cell does), then the page's
// window kept (FreeThumbnailsOutside, as the grid does before it paints).
//
// blaettern/ours: 100,000 pictures. blaettern/reference: the same pages over 1,000
// pictures (our own code: the ratio shows what the list's length alone costs a page; goal at
// most 1.2). Held thumbnails are limited to 200 of 100 x 100 pixels, a fifth of the shorter
// list, so both make and free thumbnails on every page (with half of it held, the shorter list
// would still hold some cells of a page from its last round and make fewer). Every page is a
// whole page: one that would run past the end of the list starts again at its top, so both
// sides page 88 cells each time.
//
// Checked after every page, outside the timing: what the list holds, summed over the pictures
// the pages gave a thumbnail (never a walk of the whole list, whose misses would fall on the
// next page of the longer list only). Counter "ueber_budget": pages after which the list held
// more than the budget; a run with any fails. After the run: every cell of every page was
// given a new thumbnail on both sides (the same work of making and freeing).
//
// Thumbnails are not decoded here: every cell gets a copy of one shared 100 x 100 image,
// which weighs its full 40,000 bytes for the limit without 40,000 bytes of work.

#include "bench/BenchCheck.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"

#include <QtGui/QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr qsizetype kZellenJeSeite = 88;
constexpr qint64 kBudget = 200LL * 100 * 100 * 4;

// A picture's thumbnail slot, reached from a derived class as the bitmap code fills it.
struct ThumbnailSlot : CBild
{
    static void Give(CBild& bild, const QImage& bildchen)
    {
        (bild.*(&ThumbnailSlot::m_pThumbnail)) = std::make_unique<QImage>(bildchen);
    }
};

void blaettern(benchmark::State& state, qsizetype nBilder)
{
    CoreServices mitBudget = CoreServices::current();
    mitBudget.settings.thumbnailBudget = kBudget;
    const CoreServices::Scope installiert(mitBudget);
    const QImage bildchen(100, 100, QImage::Format_ARGB32);
    CBildArray liste;
    liste.Reserve(nBilder);
    for (qsizetype i = 0; i < nBilder; ++i)
        liste.Add(new CBild);

    // Places of the pictures a page gave a thumbnail, each once, dropped once freed.
    std::vector<qsizetype> gegeben;
    std::vector<char> gezaehlt(size_t(nBilder), 0);
    qsizetype erste = 0;
    qint64 ueber = 0;
    qint64 neu = 0; // thumbnails given
    for (auto _ : state) {
        if (erste + kZellenJeSeite > nBilder)
            erste = 0;
        const qsizetype letzte = erste + kZellenJeSeite - 1;
        liste.FreeThumbnailsOutside(erste, letzte);
        for (qsizetype i = erste; i <= letzte; ++i) {
            CBild* pBild = liste[i];
            if (!pBild->HasThumbnail()) {
                ThumbnailSlot::Give(*pBild, bildchen);
                if (!gezaehlt[size_t(i)]) {
                    gezaehlt[size_t(i)] = 1;
                    gegeben.push_back(i);
                }
                ++neu;
            }
            liste.LimitThumbnails(pBild);
        }
        state.PauseTiming();
        qint64 gehalten = 0;
        std::erase_if(gegeben, [&](qsizetype i) {
            const CBild& bild = *liste[i];
            gehalten += BildThumbnailBytes(bild);
            gezaehlt[size_t(i)] = bild.HasThumbnail();
            return !gezaehlt[size_t(i)];
        });
        ueber += gehalten > kBudget;
        state.ResumeTiming();
        erste = letzte + 1;
    }
    state.counters["ueber_budget"] = double(ueber);
    state.SetItemsProcessed(state.iterations() * kZellenJeSeite);
    if (Planted("budget"))
        ++ueber;
    if (Planted("count"))
        --neu;
    if (CheckAtMost(state, double(ueber), 0, "pages after which the list held more than its budget"))
        CheckEqual(state, neu, qint64(state.iterations()) * kZellenJeSeite, "cells given a new thumbnail");
}

void BM_blaettern_ours(benchmark::State& state)
{
    blaettern(state, 100000);
}

void BM_blaettern_reference(benchmark::State& state)
{
    EigeneReferenz(state);
    blaettern(state, 1000);
}

} // namespace

BENCHMARK(BM_blaettern_ours)->Name("blaettern/ours");
BENCHMARK(BM_blaettern_reference)->Name("blaettern/reference");
BENCHMARK_MAIN();
