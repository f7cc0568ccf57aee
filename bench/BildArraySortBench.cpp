// Sorting the shown list by a text key: 50,000 pictures by their description, ascending,
// as the sort command does after a large search. Reference: std::stable_sort of the same
// texts as plain QStrings with Qt's case-insensitive comparison, the least any sort of
// these texts has to do. After the timed runs both results are checked against that stable
// sort of the texts in their original order: the same texts in the same order.

#include "bench/BenchCheck.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"

#include <QtCore/QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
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
        state.PauseTiming();
        arbeit = texte;
        state.ResumeTiming();
        std::stable_sort(arbeit.begin(), arbeit.end(), kleiner);
        benchmark::DoNotOptimize(arbeit.front());
    }
    state.SetItemsProcessed(state.iterations() * kAnzahl);
    pruefeOrdnung(state, arbeit, texte);
}
BENCHMARK(sortReference)->Name("sort_50000_by_text/reference")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
