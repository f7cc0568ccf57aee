#pragma once
// The timed part of a search benchmark: one search of the open database per iteration, over a
// fresh list, and the check of the keys it found (with the planted faults of BenchCheck.h).

#include "bench/BenchCheck.h"
#include "core/db/Kuvo.h"
#include "core/diag/MyWaitCursor.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <utility>
#include <vector>

/// Runs a search of type `Suche` over the open database of `kuvo` for each iteration of
/// `state`; `kriterien(suche)` sets its criteria. Untimed after each run: `keys` gets the keys
/// found, in order, and `bVortest` whether the search tested the rows before making records.
template<typename Suche, typename Kriterien>
void suchLaeufe(
    benchmark::State& state, CKuvo& kuvo, Kriterien kriterien, std::vector<qint64>& keys, bool& bVortest)
{
    CMyWaitCursor warten;
    for (auto _ : state) {
        auto pListe = std::make_unique<CBildArray>();
        Suche suche(*pListe);
        kriterien(suche);
        suche.PrepareSearch();
        kuvo.Search(suche, warten);
        suche.ShowResult();
        state.PauseTiming();
        bVortest = suche.PretestsRows();
        keys.clear();
        for (const CBild* p : *pListe)
            keys.push_back(p->m_nKey);
        pListe.reset();
        state.ResumeTiming();
    }
}

/// True when `keys` are `erwartet`; the planted faults "count" and "sort" spoil them first.
inline bool keysRichtig(std::vector<qint64> keys, const std::vector<qint64>& erwartet)
{
    if (Planted("count") && !keys.empty())
        keys.pop_back();
    if (Planted("sort") && keys.size() > 1)
        std::swap(keys.front(), keys.back());
    return keys == erwartet;
}
