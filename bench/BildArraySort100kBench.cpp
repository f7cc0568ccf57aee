// Sorting a shown list of 100,000 pictures.
//
// sort_100k_codes_10_1: by sort number, then description (the sort dialog's codes 10 and
//   1, ascending), against std::stable_sort of plain {number, text} pairs with Qt's
//   case-insensitive comparison.
// sort_100k_code_6: by the path of the picture file (code 6), the paths coming from the
//   document's database layer for pictures in its store (files on disk, as in a real
//   database), against std::stable_sort of the same paths as plain QStrings.

#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/record/BildServices.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int kAnzahl = 100000;

// Puts one text together from four draws, such as "urlaub 1994 Bodensee Bild 17". C++ does not fix
// the order of draws within one expression, so texts may differ between compilers, but not between
// the two sides of one run.
QString beschreibung(std::mt19937& zufall)
{
    static const QString orte[] = { QStringLiteral("Wörthersee"), QStringLiteral("Großglockner"),
        QStringLiteral("Ötztal"), QStringLiteral("Zugspitze"), QStringLiteral("Bodensee") };
    // "Urlaub" and "urlaub" differ only in case, so the comparison has to fold case to treat them
    // as equal.
    static const QString arten[] = { QStringLiteral("Urlaub"), QStringLiteral("urlaub"),
        QStringLiteral("Ausflug"), QStringLiteral("Feier") };
    return arten[zufall() % 4] + QLatin1Char(' ') + QString::number(1990 + zufall() % 35) + QLatin1Char(' ')
        + orte[zufall() % 5] + QStringLiteral(" Bild ") + QString::number(zufall() % 1000);
}

// The same shuffled pictures for ours and the reference.
struct Daten
{
    // Numbers from 0 to 499 over 100,000 entries: about 200 pictures share each number, so the
    // second sort key has real work to do.
    std::vector<int> sortNr;
    std::vector<QString> texte;
    // The numbers 1 to kAnzahl, each once, in shuffled order; the same range ablage() creates
    // files for.
    std::vector<qint64> keys;
};

// Built on the first call and kept. The callers fetch it before their timed loops, so the building
// is not measured.
const Daten& daten()
{
    static const Daten d = [] {
        Daten ergebnis;
        std::mt19937 zufall(4711);
        for (int i = 0; i < kAnzahl; ++i) {
            ergebnis.sortNr.push_back(int(zufall() % 500));
            ergebnis.texte.push_back(beschreibung(zufall));
            ergebnis.keys.push_back(i + 1);
        }
        // Without the shuffle the keys would reach the path sort in ascending order.
        std::shuffle(ergebnis.keys.begin(), ergebnis.keys.end(), zufall);
        return ergebnis;
    }();
    return d;
}

// Runs `sortiere` on a list of the pictures in their original order each iteration.
template<typename Sortiere>
void sortiereListe(benchmark::State& state, std::vector<CBild*>& bilder, Sortiere sortiere)
{
    // Takes over the pictures: they are deleted at the end and `bilder` is left with dangling
    // pointers, so each vector serves for one call only.
    CBildArray liste;
    for (auto _ : state) {
        // Refilling undoes the previous iteration's sort, which would otherwise hand the next one
        // a sorted list; the pause keeps this out of the time.
        state.PauseTiming();
        liste.RemoveAll(); // the pictures stay owned by `bilder`
        liste.Reserve(kAnzahl);
        for (CBild* pBild : bilder)
            liste.Add(pBild);
        state.ResumeTiming();
        sortiere(liste);
        benchmark::DoNotOptimize(liste.GetAt(0));
    }
    // The list lets go of its pointers before the pictures they point to are deleted.
    liste.RemoveAll();
    for (CBild* pBild : bilder)
        delete pBild;
    state.SetItemsProcessed(state.iterations() * kAnzahl);
}

void sortCodes10und1Ours(benchmark::State& state)
{
    const Daten& d = daten();
    std::vector<CBild*> bilder;
    for (int i = 0; i < kAnzahl; ++i) {
        auto* pBild = new CBild;
        pBild->m_nSort = d.sortNr[size_t(i)];
        pBild->SetText(d.texte[size_t(i)], CBild::TEXT_BESCHREIBUNG);
        bilder.push_back(pBild);
    }
    const int codes[] = { CBildArray::SORT_SORTNR, CBildArray::SORT_BESCHREIBUNG };
    // Runs parallel to `codes`, one direction per code; the last argument of Sort is their common
    // length.
    const int aufsteigend[] = { 1, 1 };
    sortiereListe(state, bilder, [&](CBildArray& liste) { liste.Sort(codes, aufsteigend, 2); });
}
BENCHMARK(sortCodes10und1Ours)->Name("sort_100k_codes_10_1/ours")->Unit(benchmark::kMillisecond);

void sortCodes10und1Reference(benchmark::State& state)
{
    const Daten& d = daten();
    struct Paar
    {
        int sortNr;
        QString text;
    };
    std::vector<Paar> original;
    for (int i = 0; i < kAnzahl; ++i)
        original.push_back({ d.sortNr[size_t(i)], d.texte[size_t(i)] });
    std::vector<Paar> arbeit;
    for (auto _ : state) {
        state.PauseTiming();
        // Restores the unsorted order outside the timing, as the refilling does for our list.
        arbeit = original;
        state.ResumeTiming();
        // The text decides only between equal numbers: {3, "Urlaub"} and {3, "urlaub"} compare
        // equal and keep their original order, while {2, "Zugspitze"} comes before both.
        std::stable_sort(arbeit.begin(), arbeit.end(), [](const Paar& a, const Paar& b) {
            if (a.sortNr != b.sortNr)
                return a.sortNr < b.sortNr;
            return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
        });
        benchmark::DoNotOptimize(arbeit.front());
    }
    state.SetItemsProcessed(state.iterations() * kAnzahl);
}
BENCHMARK(sortCodes10und1Reference)->Name("sort_100k_codes_10_1/reference")->Unit(benchmark::kMillisecond);

// A database folder with a store file for every key, opened by path.
struct Ablage
{
    // Members are destroyed in reverse order: the services scope goes first, then the profile it
    // points to, and the folder with its files last. Keep this order.
    QTemporaryDir dir;
    std::unique_ptr<PrivateProfile> ini;
    std::unique_ptr<CoreServices::Scope> services; // the program INI, for the whole run
    QString strOrdner;
};

// The first call creates the folder, the database and 100,000 files; later calls return at once
// because strOrdner is set. It also installs the program services, which stay until the static
// object is destroyed at exit.
Ablage& ablage()
{
    static Ablage a;
    if (!a.strOrdner.isEmpty())
        return a;
    a.ini = std::make_unique<PrivateProfile>(a.dir.filePath(QStringLiteral("Korvinax.ini")));
    CoreServices services;
    services.programProfile = a.ini.get();
    a.services = std::make_unique<CoreServices::Scope>(services);
    a.strOrdner = a.dir.filePath(QStringLiteral("bilder")) + u'/';
    QDir().mkpath(a.strOrdner);
    CKuvo::CreateDatenbank(
        CKuvo::MakeDatenbankFileName(a.strOrdner, true), 36, QStringLiteral("Pfade"), true, QString(), true);
    for (int i = 1; i <= kAnzahl; ++i) {
        const QString strPfad = a.strOrdner + CKuvo::GetRelativeBildPath(i, QStringLiteral("jpg"));
        // Folders are made only for keys 1, 1000, 2000 and so on, which saves a call per file. A
        // key in between, such as 1500, needs a folder that already exists.
        if (i % 1000 == 0 || i == 1)
            QDir().mkpath(strPfad.left(strPfad.lastIndexOf(u'/')));
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(strPfad).open(QIODevice::WriteOnly);
    }
    return a;
}

void sortCode6Ours(benchmark::State& state)
{
    const Daten& d = daten();
    CKuvo kuvo;
    // Calling ablage() here also installs the program profile, so it has to come before the
    // current services are copied below.
    kuvo.OpenExtern(ablage().strOrdner, true);
    CBildArray liste;
    CKuvoDokument dokument(kuvo, liste);
    // Starts from a copy of the installed services, so the program profile stays available and
    // only the document is added.
    CoreServices mitDokument = CoreServices::current();
    mitDokument.pictureDocument = &dokument;
    // Declared after `dokument`, so the scope ends before the document it points to is destroyed.
    const CoreServices::Scope installiert(mitDokument);
    std::vector<CBild*> bilder;
    for (int i = 0; i < kAnzahl; ++i) {
        auto* pBild = new CBild;
        // Only key and extension are set and no path text.
        pBild->m_nKey = d.keys[size_t(i)];
        pBild->SetExtention(u"jpg");
        bilder.push_back(pBild);
    }
    const int codes[] = { CBildArray::SORT_PFAD };
    const int aufsteigend[] = { 1 };
    sortiereListe(state, bilder, [&](CBildArray& sortiert) { sortiert.Sort(codes, aufsteigend, 1); });
}
BENCHMARK(sortCode6Ours)->Name("sort_100k_code_6/ours")->Unit(benchmark::kMillisecond);

void sortCode6Reference(benchmark::State& state)
{
    const Daten& d = daten();
    std::vector<QString> original;
    // Builds each path from the same folder, keys and extension as our side. This happens before
    // the timed loop, so the reference measures sorting and comparing alone, not the making of
    // paths.
    for (int i = 0; i < kAnzahl; ++i)
        original.push_back(
            ablage().strOrdner + CKuvo::GetRelativeBildPath(d.keys[size_t(i)], QStringLiteral("jpg")));
    std::vector<QString> arbeit;
    for (auto _ : state) {
        state.PauseTiming();
        arbeit = original;
        state.ResumeTiming();
        std::stable_sort(arbeit.begin(), arbeit.end(), [](const QString& a, const QString& b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        benchmark::DoNotOptimize(arbeit.front());
    }
    state.SetItemsProcessed(state.iterations() * kAnzahl);
}
BENCHMARK(sortCode6Reference)->Name("sort_100k_code_6/reference")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
