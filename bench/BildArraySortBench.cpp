// Sorting the shown list by a text key: 50,000 pictures by their description, ascending,
// as the sort command does after a large search. Reference: the least any case-insensitive
// sort of these texts has to do: each text folded once, std::stable_sort of {folded text,
// index} entries, the texts taken in that order. After the timed runs both results are
// checked against the stable sort of the texts in their original order by Qt's
// case-insensitive comparison: the same texts in the same order.

#include "bench/BenchCheck.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"

#include <QtCore/QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kAnzahl = 50000;

// Short German descriptions with umlauts, many sharing long prefixes as real
// collections do ("Urlaub 2019 ...", "Urlaub 2020 ...").
std::vector<QString> beschreibungen()
{
    const QString orte[] = { QStringLiteral("Wörthersee"), QStringLiteral("Großglockner"),
        QStringLiteral("Ötztal"), QStringLiteral("Zugspitze"), QStringLiteral("Bodensee"),
        QStringLiteral("Übersee"), QStringLiteral("Straßburg"), QStringLiteral("Ähnlichkeit") };
    const QString arten[] = { QStringLiteral("Urlaub"), QStringLiteral("urlaub"), QStringLiteral("Ausflug"),
        QStringLiteral("Familienfeier"), QStringLiteral("Wanderung") };
    std::mt19937 zufall(4711);
    std::vector<QString> texte;
    texte.reserve(kAnzahl);
    for (int i = 0; i < kAnzahl; ++i) {
        texte.push_back(arten[zufall() % 5] + QLatin1Char(' ') + QString::number(1990 + zufall() % 35)
            + QLatin1Char(' ') + orte[zufall() % 8] + QStringLiteral(" Bild ")
            + QString::number(zufall() % 1000));
    }
    return texte;
}

bool kleiner(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

/// Checks `sortiert` against the stable sort of `texte`: same count, same texts in the same
/// order (case variants of one text keep their original order).
void pruefeOrdnung(benchmark::State& state, std::vector<QString> sortiert, const std::vector<QString>& texte)
{
    std::vector<QString> erwartet = texte;
    std::stable_sort(erwartet.begin(), erwartet.end(), kleiner);
    if (Planted("sort") && sortiert.size() > 1)
        std::swap(sortiert.front(), sortiert.back());
    if (CheckEqual(state, qint64(sortiert.size()), qint64(erwartet.size()), "sorted pictures"))
        Check(state, sortiert == erwartet, "the sorted texts are not in the order of a stable sort");
}

void sortOurs(benchmark::State& state)
{
    const std::vector<QString> texte = beschreibungen();
    CBildArray liste;
    std::vector<CBild*> ursprung;
    for (const QString& text : texte) {
        auto* pBild = new CBild;
        pBild->SetText(text, CBild::TEXT_BESCHREIBUNG);
        pBild->SetText(QStringLiteral("Herkunft"), CBild::TEXT_HERKUNFT);
        liste.Add(pBild);
        ursprung.push_back(pBild);
    }
    const int codes[] = { CBildArray::SORT_BESCHREIBUNG };
    const int aufsteigend[] = { 1 };
    for (auto _ : state) {
        state.PauseTiming();
        liste.RemoveAll(); // the pictures stay owned through `ursprung` meanwhile
        for (CBild* pBild : ursprung)
            liste.Add(pBild);
        state.ResumeTiming();
        liste.Sort(codes, aufsteigend, 1);
        benchmark::DoNotOptimize(liste.GetAt(0));
    }
    state.SetItemsProcessed(state.iterations() * kAnzahl);
    std::vector<QString> sortiert;
    for (const CBild* pBild : liste)
        sortiert.push_back(pBild->GetText(CBild::TEXT_BESCHREIBUNG));
    pruefeOrdnung(state, sortiert, texte);
}
BENCHMARK(sortOurs)->Name("sort_50000_by_text/ours")->Unit(benchmark::kMillisecond);

void sortReference(benchmark::State& state)
{
    const std::vector<QString> texte = beschreibungen();
    std::vector<QString> arbeit;
    for (auto _ : state) {
        std::vector<std::pair<QString, qsizetype>> eintraege;
        eintraege.reserve(texte.size());
        for (size_t i = 0; i < texte.size(); ++i)
            eintraege.emplace_back(texte[i].toCaseFolded(), qsizetype(i));
        std::stable_sort(eintraege.begin(), eintraege.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        arbeit.clear();
        arbeit.reserve(texte.size());
        for (const auto& e : eintraege)
            arbeit.push_back(texte[size_t(e.second)]);
        benchmark::DoNotOptimize(arbeit.data());
    }
    state.SetItemsProcessed(state.iterations() * kAnzahl);
    pruefeOrdnung(state, arbeit, texte);
}
BENCHMARK(sortReference)->Name("sort_50000_by_text/reference")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
