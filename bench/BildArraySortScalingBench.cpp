// Sorting the shown list at 10,000, 100,000 and 1,000,000 pictures, each beside the least
// any sort of the same keys has to do.
//
// sort_<size>_codes_10_1: by sort number, then description (the sort dialog's codes 10
//   and 1, ascending); 500 sort numbers, so every picture ties with others in its number.
// sort_10k_codes_10_1_eindeutig: the same with a sort number of its own for every picture (a
//   renumbered collection): the number decides alone.
// sort_<size>_code_6: by the path of the picture file (code 6); the paths come from the
//   document, laid out in numbered store folders ("<folder>/0123/0456.jpg") as the
//   database layer lays them out, without asking the disk.
// sort_<size>_code_101: by signature (additional-data text, code 101).
//
// What is timed. Ours: the whole CBildArray::Sort call on a list in its original order,
// so copying the keys out of the pictures (paths from the document included), folding the
// texts and writing the sorted pictures back all count. Reference: the least a sort by
// case-insensitive text has to do, on keys extracted outside the timing (plain {number,
// QString} pairs, or QStrings): each text folded once, then std::stable_sort of {folded
// key, index} entries (the number first for codes 10 and 1), and the keys taken in that
// order. Restoring the original order before each run is outside the timing of both.
// After the timed runs both results are checked against the stable sort of the keys in their
// original order by Qt's case-insensitive comparison: the same keys in the same order.
//
// The pictures are made in memory, one collection per size at a time: German texts with
// umlauts, ß, numbers and long shared beginnings, some empty, in mixed case.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/db/Kuvo.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/services/CoreServices.h"
#include "tests/support/FakeBildDokument.h"

#include <QtCore/QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Lays out store paths in memory as the database does; nothing else of a document is needed
// by a sort (tests/support/FakeBildDokument.h).
class PfadDokument : public FakeBildDokument
{
public:
    PfadDokument() { writable = false; }

    QString strOrdner = QStringLiteral("/srv/bildarchiv/Fotosammlung/");

    QString GetBildPath(const QString&, qint64 key, const QString& extension) const override
    {
        return key == 0 ? QString() : strOrdner + CKuvo::GetRelativeBildPath(key, extension);
    }
    QString GetDBPath(const QString&) const override { return strOrdner; }
};

QString beschreibung(std::mt19937& zufall)
{
    static const QString arten[] = { QStringLiteral("Urlaub"), QStringLiteral("urlaub"),
        QStringLiteral("Ausflug"), QStringLiteral("Familienfeier"), QStringLiteral("Hochzeit"),
        QStringLiteral("Geburtstag"), QStringLiteral("Wanderung"), QStringLiteral("Weihnachten"),
        QStringLiteral("Übungsabend"), QStringLiteral("Ärztetag") };
    static const QString orte[]
        = { QStringLiteral("Wörthersee"), QStringLiteral("Großglockner"), QStringLiteral("Ötztal"),
              QStringLiteral("Zugspitze"), QStringLiteral("Bodensee"), QStringLiteral("Übersee"),
              QStringLiteral("Straßburg"), QStringLiteral("Müritz"), QStringLiteral("Rügen"),
              QStringLiteral("Düsseldorf"), QStringLiteral("Köln"), QStringLiteral("MÜNCHEN") };
    static const QString motive[] = { QStringLiteral("Kirche"), QStringLiteral("Brücke"),
        QStringLiteral("Schloss"), QStringLiteral("Marktplatz"), QStringLiteral("Strand"),
        QStringLiteral("Hafen"), QStringLiteral("Gipfelkreuz"), QStringLiteral("Blumenwiese"),
        QStringLiteral("Großmutter"), QStringLiteral("Straße") };
    if (zufall() % 20 == 0)
        return QString();
    return arten[zufall() % 10] + QLatin1Char(' ') + QString::number(1970 + zufall() % 55) + QLatin1Char(' ')
        + orte[zufall() % 12] + QLatin1Char(' ') + motive[zufall() % 10] + QLatin1Char(' ')
        + QString::number(zufall() % 1000);
}

QString signatur(std::mt19937& zufall)
{
    static const QString vorsaetze[]
        = { QStringLiteral("Dia"), QStringLiteral("Neg."), QStringLiteral("Inv."), QStringLiteral("Abz."),
              QStringLiteral("dia"), QStringLiteral("Fremdbestand Ü") };
    if (zufall() % 10 == 0)
        return QString();
    return vorsaetze[zufall() % 6] + QLatin1Char(' ') + QString::number(1950 + zufall() % 75)
        + QLatin1Char('/') + QStringLiteral("%1").arg(zufall() % 10000, 4, 10, QLatin1Char('0'));
}

// One collection of pictures and the keys the references sort, extracted from them.
struct Bestand
{
    int anzahl = 0;
    bool eindeutig = false; // a sort number of its own for every picture
    std::vector<CBild*> bilder; // original order; owned here
    struct Paar
    {
        int sortNr;
        QString text;
        bool operator==(const Paar&) const = default;
    };
    std::vector<Paar> nummerUndText;
    std::vector<QString> pfade;
    std::vector<QString> signaturen;

    ~Bestand()
    {
        for (CBild* pBild : bilder)
            delete pBild;
    }
};

PfadDokument& dokument()
{
    static PfadDokument d;
    return d;
}

// The collection of `anzahl` pictures; the one of another size is freed first, so that
// only one is held (a million pictures take some hundred megabytes).
const Bestand& bestand(int anzahl, bool eindeutig = false)
{
    static std::unique_ptr<Bestand> aktuell;
    if (aktuell && aktuell->anzahl == anzahl && aktuell->eindeutig == eindeutig)
        return *aktuell;
    aktuell.reset();
    auto b = std::make_unique<Bestand>();
    b->anzahl = anzahl;
    b->eindeutig = eindeutig;
    std::mt19937 zufall(4711);
    std::vector<qint64> keys(static_cast<size_t>(anzahl));
    for (int i = 0; i < anzahl; ++i)
        keys[size_t(i)] = i + 1;
    std::shuffle(keys.begin(), keys.end(), zufall);
    b->bilder.reserve(size_t(anzahl));
    for (int i = 0; i < anzahl; ++i) {
        auto* pBild = new CBild(CBild::Fuellen::AusDatensatz);
        pBild->m_nKey = keys[size_t(i)];
        pBild->m_nSort = int(zufall() % 500);
        if (eindeutig)
            pBild->m_nSort = int(keys[size_t(anzahl - 1 - i)]);
        pBild->SetExtention(u"jpg");
        const QString text = beschreibung(zufall);
        const QString sig = signatur(zufall);
        pBild->SetTexte({ { CBild::TEXT_BESCHREIBUNG, text }, { CBild::TEXT_SIGNATUR, sig } });
        b->bilder.push_back(pBild);
        b->nummerUndText.push_back({ pBild->m_nSort, pBild->GetText(CBild::TEXT_BESCHREIBUNG) });
        b->pfade.push_back(dokument().GetBildPath(QString(), pBild->m_nKey, pBild->GetExtention()));
        b->signaturen.push_back(pBild->GetText(CBild::TEXT_SIGNATUR));
    }
    aktuell = std::move(b);
    return *aktuell;
}

bool textKleiner(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

bool paarKleiner(const Bestand::Paar& a, const Bestand::Paar& b)
{
    if (a.sortNr != b.sortNr)
        return a.sortNr < b.sortNr;
    return textKleiner(a.text, b.text);
}

/// Checks `sortiert` against the stable sort of `original` by `kleiner`: the same keys in
/// the same order.
template<typename T, typename Kleiner>
void pruefeOrdnung(
    benchmark::State& state, std::vector<T> sortiert, const std::vector<T>& original, Kleiner kleiner)
{
    std::vector<T> erwartet = original;
    std::stable_sort(erwartet.begin(), erwartet.end(), kleiner);
    if (Planted("sort") && sortiert.size() > 1)
        std::swap(sortiert.front(), sortiert.back());
    if (CheckEqual(state, qint64(sortiert.size()), qint64(erwartet.size()), "sorted keys"))
        Check(state, sortiert == erwartet, "the keys are not in the order of a stable sort");
}

/// The keys of the sorted list in its order, checked against the collection's keys.
using Pruefung = std::function<void(benchmark::State&, const CBildArray&, const Bestand&)>;

template<typename T, typename Kleiner>
Pruefung pruefungFuer(std::vector<T> Bestand::*keys, T (*key)(const CBild&), Kleiner kleiner)
{
    return [keys, key, kleiner](benchmark::State& state, const CBildArray& liste, const Bestand& b) {
        std::vector<T> sortiert;
        sortiert.reserve(size_t(liste.GetSize()));
        for (const CBild* pBild : liste)
            sortiert.push_back(key(*pBild));
        pruefeOrdnung(state, std::move(sortiert), b.*keys, kleiner);
    };
}

Bestand::Paar nummerUndText(const CBild& bild)
{
    return { bild.m_nSort, bild.GetText(CBild::TEXT_BESCHREIBUNG) };
}

QString pfad(const CBild& bild)
{
    return dokument().GetBildPath(QString(), bild.m_nKey, bild.GetExtention());
}

QString signaturVon(const CBild& bild)
{
    return bild.GetText(CBild::TEXT_SIGNATUR);
}

void sortOurs(benchmark::State& state, int anzahl, std::vector<int> codes, const Pruefung& pruefe,
    bool eindeutig = false)
{
    const Bestand& b = bestand(anzahl, eindeutig);
    CoreServices mitDokument = CoreServices::current();
    mitDokument.document.pictureDocument = &dokument();
    const CoreServices::Scope installiert(mitDokument);
    const std::vector<int> aufsteigend(codes.size(), 1);
    CBildArray liste;
    for (auto _ : state) {
        state.PauseTiming();
        liste.RemoveAll(); // the pictures stay owned by the collection
        liste.Reserve(anzahl);
        for (CBild* pBild : b.bilder)
            liste.Add(pBild);
        state.ResumeTiming();
        liste.Sort(codes.data(), aufsteigend.data(), int(codes.size()));
        benchmark::DoNotOptimize(liste.GetAt(0));
    }
    pruefe(state, liste, b);
    liste.RemoveAll();
    state.SetItemsProcessed(state.iterations() * anzahl);
}

/// An entry of the reference's sort: the folded key, the number before it (codes 10 and 1;
/// 0 otherwise) and the key's place in the original order.
struct Gefaltet
{
    int sortNr = 0;
    QString text;
    qsizetype index = 0;
};

int sortNrVon(const Bestand::Paar& paar)
{
    return paar.sortNr;
}
int sortNrVon(const QString&)
{
    return 0;
}
const QString& textVon(const Bestand::Paar& paar)
{
    return paar.text;
}
const QString& textVon(const QString& text)
{
    return text;
}

template<typename T, typename Kleiner>
void sortReference(benchmark::State& state, const std::vector<T>& original, Kleiner kleiner)
{
    std::vector<T> ergebnis;
    for (auto _ : state) {
        std::vector<Gefaltet> eintraege;
        eintraege.reserve(original.size());
        for (size_t i = 0; i < original.size(); ++i)
            eintraege.push_back(
                { sortNrVon(original[i]), textVon(original[i]).toCaseFolded(), qsizetype(i) });
        std::stable_sort(eintraege.begin(), eintraege.end(), [](const Gefaltet& a, const Gefaltet& b) {
            if (a.sortNr != b.sortNr)
                return a.sortNr < b.sortNr;
            return a.text < b.text;
        });
        // Written back in the new order, as ours writes its pictures back.
        ergebnis.clear();
        ergebnis.reserve(original.size());
        for (const Gefaltet& e : eintraege)
            ergebnis.push_back(original[size_t(e.index)]);
        benchmark::DoNotOptimize(ergebnis.data());
    }
    state.SetItemsProcessed(state.iterations() * qint64(original.size()));
    pruefeOrdnung(state, std::move(ergebnis), original, kleiner);
}

void registriere(const std::string& name, int anzahl)
{
    const std::string vorn = "sort_" + name;
    benchmark::RegisterBenchmark((vorn + "_codes_10_1/ours").c_str(), [anzahl](benchmark::State& state) {
        sortOurs(state, anzahl, { CBildArray::SORT_SORTNR, CBildArray::SORT_BESCHREIBUNG },
            pruefungFuer(&Bestand::nummerUndText, nummerUndText, paarKleiner));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((vorn + "_codes_10_1/reference").c_str(), [anzahl](benchmark::State& state) {
        sortReference(state, bestand(anzahl).nummerUndText, paarKleiner);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((vorn + "_code_6/ours").c_str(), [anzahl](benchmark::State& state) {
        sortOurs(state, anzahl, { CBildArray::SORT_PFAD }, pruefungFuer(&Bestand::pfade, pfad, textKleiner));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((vorn + "_code_6/reference").c_str(), [anzahl](benchmark::State& state) {
        sortReference(state, bestand(anzahl).pfade, textKleiner);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((vorn + "_code_101/ours").c_str(), [anzahl](benchmark::State& state) {
        sortOurs(state, anzahl, { CBildArray::SORT_SIGNATUR },
            pruefungFuer(&Bestand::signaturen, signaturVon, textKleiner));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((vorn + "_code_101/reference").c_str(), [anzahl](benchmark::State& state) {
        sortReference(state, bestand(anzahl).signaturen, textKleiner);
    })->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    // Size by size, so that one collection is made and freed at a time.
    registriere("10k", 10000);
    benchmark::RegisterBenchmark("sort_10k_codes_10_1_eindeutig/ours", [](benchmark::State& state) {
        sortOurs(state, 10000, { CBildArray::SORT_SORTNR, CBildArray::SORT_BESCHREIBUNG },
            pruefungFuer(&Bestand::nummerUndText, nummerUndText, paarKleiner), true);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sort_10k_codes_10_1_eindeutig/reference", [](benchmark::State& state) {
        sortReference(state, bestand(10000, true).nummerUndText, paarKleiner);
    })->Unit(benchmark::kMillisecond);
    registriere("100k", 100000);
    registriere("1M", 1000000);
    return RunRegisteredBenchmarks(argc, argv);
}
