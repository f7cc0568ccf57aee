// "Mehrere Bilder drehen": 50 camera JPEGs of 12 megapixels (4000 x 3000) turned by 90 degrees into
// new pictures of a fresh SQLite database, the way the dialog's run does it (imaging/DrehLauf.h):
// each picture decoded, turned, its metadata fitted, its thumbnail made and its JPEG encoded at the
// quality [Write] BitmapQuality gives (99) on the ordered pipeline's workers, the records added and
// the files moved onto their store names in list order on the GUI thread.
//
// mehrere_drehen_50x12mp/ours: the run, from the opened empty database to the last record. The
//     counter rss_mb is the growth of the resident memory's peak over the run; it must stay below
//     two pictures per worker plus 200 MB. ratio_to_reference is ours / reference in this process
//     (goal: at most 1.5).
// mehrere_drehen_50x12mp/reference: libvips in this process doing the same files: vips_jpegload,
//     vips_rot (90 degrees), vips_jpegsave at Q 99 into a folder on the same file system, one file
//     per core at a time (vips' own concurrency 1), as many threads as ours has workers.
//
// After the timed runs: 50 records and 50 files of 3000 x 4000 on our side, 50 files of that size
// on the reference's. KORVINAX_BENCH_DREHEN_BILDER sets the number of pictures.

// GLib names a member "signals": libvips comes before Qt defines that word.
#include <vips/vips.h>

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/db/KuvoIni.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "core/util/WorkQueue.h"
#include "imaging/DrehLauf.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/FakeKuvoDokument.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const int kMdBilder = BildAnzahl("KORVINAX_BENCH_DREHEN_BILDER", 50);
constexpr int kMdBreite = 4000;
constexpr int kMdHoehe = 3000;

struct MdStapel
{
    QTemporaryDir ordner;
    QStringList dateien;
    bool ok = true;

    MdStapel()
    {
        for (int i = 0; i < kMdBilder; ++i)
            dateien.append(ordner.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))));
        ok = ordner.isValid() && SchreibeJpegStapel(dateien, [](int i) {
            return VerlaufsBild(QSize(kMdBreite, kMdHoehe), i,
                { QColor::fromHsv((i * 53) % 360, 160, 150),
                    QColor::fromHsv((i * 53 + 140) % 360, 170, 90) });
        });
    }
};

MdStapel& mdStapel()
{
    static MdStapel gemacht;
    return gemacht;
}

double g_mdReferenzSekunden = 0;

long long mdStatusWert(const char* pszFeld)
{
    std::ifstream status("/proc/self/status");
    std::string zeile;
    const std::string feld = pszFeld;
    while (std::getline(status, zeile))
        if (zeile.compare(0, feld.size(), feld) == 0)
            return std::stoll(zeile.substr(feld.size())) * 1024;
    return 0;
}

void mdSpitzeZuruecksetzen()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

/// True when every file in `dateien` is a JPEG of 3000 x 4000.
bool mdAlleGedreht(const QStringList& dateien)
{
    if (dateien.size() != kMdBilder)
        return false;
    for (const QString& datei : dateien) {
        QImageReader leser(datei);
        if (leser.size() != QSize(kMdHoehe, kMdBreite) || leser.format() != "jpeg")
            return false;
    }
    return true;
}

void ours(benchmark::State& state)
{
    if (!mdStapel().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    const int nArbeiter = WorkQueueBase::Workers(0);
    double wand = 0;
    double spitzeMb = 0;
    int gespeichert = 0;
    QStringList neueDateien;
    bool offen = true;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir ziel(mdStapel().ordner.path() + QStringLiteral("/db-XXXXXX"));
        PrivateProfile ini(ziel.filePath(QStringLiteral("Korvinax.ini")));
        CKuvo kuvo;
        CBildArray liste;
        FakeKuvoDokument dokument(kuvo);
        CKuvoDokument bildDokument(kuvo, liste);
        CoreServices dienste;
        dienste.document.programProfile = &ini;
        dienste.document.databaseDocument = &dokument;
        dienste.document.pictureDocument = &bildDokument;
        dienste.settings.thumbnailBudget = qint64(1) << 30;
        CoreServices::Scope scope(dienste);
        CKuvo::CreateDatenbank(CKuvo::MakeDatenbankFileName(ziel.path() + u'/', true), 36,
            QStringLiteral("Kamera"), true, QString(), true);
        CKuvoIni::SetDefaultDB(sammlungRegistrieren(QStringLiteral("Kamera"), ziel.path()));
        if (!kuvo.Open()) {
            offen = false;
            state.ResumeTiming();
            break;
        }
        // The camera's pictures as the shown list holds them after "Bilder anzeigen".
        for (const QString& strDatei : std::as_const(mdStapel().dateien)) {
            auto* pBild = new CBild;
            pBild->SetText(strDatei, CBild::TEXT_DATEINAME);
            pBild->SetBildSize(kMdBreite, kMdHoehe);
            pBild->SetExtention(u"jpg");
            liste.Add(pBild);
        }
        CDrehLauf::Einstellung einstellung;
        einstellung.nTyp = 1;
        einstellung.nFormat = 5;
        LongOperationPump pumpe;
        const long long nVorher = mdStatusWert("VmRSS:");
        mdSpitzeZuruecksetzen();
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();

        const CDrehLauf::Bilanz bilanz
            = CDrehLauf::Ausfuehren(liste, liste.GetSize(), einstellung, pumpe, [](int) { return false; });

        state.PauseTiming();
        wand += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        spitzeMb = std::max(spitzeMb, double(mdStatusWert("VmHWM:") - nVorher) / (1024.0 * 1024.0));
        gespeichert = bilanz.nGespeichert;
        neueDateien.clear();
        for (qsizetype i = kMdBilder; i < liste.GetSize(); ++i)
            neueDateien.append(liste.GetAt(i)->GetBildPath());
        if (!mdAlleGedreht(neueDateien))
            neueDateien.clear();
        liste.DeleteAll(false);
        kuvo.Close();
        state.ResumeTiming();
    }
    const double bild = double(kMdBreite) * kMdHoehe * 4 / (1024.0 * 1024.0);
    const double budget = 2 * nArbeiter * bild + 200;
    state.counters["rss_mb"] = spitzeMb;
    state.counters["rss_budget_mb"] = budget;
    state.counters["workers"] = nArbeiter;
    if (g_mdReferenzSekunden > 0 && state.iterations() > 0)
        state.counters["ratio_to_reference"] = wand / double(state.iterations()) / g_mdReferenzSekunden;
    if (Planted("count"))
        --gespeichert;
    if (Planted("budget"))
        spitzeMb = budget + 1;
    Check(state, offen, "the database could not be opened")
        && CheckEqual(state, gespeichert, kMdBilder, "pictures stored")
        && Check(state, !neueDateien.isEmpty(), "a new file is missing or not turned")
        && CheckAtMost(state, spitzeMb, budget, "peak memory growth in MB");
}

void reference(benchmark::State& state)
{
    if (!mdStapel().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    const int nArbeiter = WorkQueueBase::Workers(0);
    QTemporaryDir aus(mdStapel().ordner.path() + QStringLiteral("/vips-XXXXXX"));
    std::atomic<bool> fehler { false };
    double wand = 0;
    vips_concurrency_set(1);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::atomic<int> naechste { 0 };
        std::vector<std::thread> faeden;
        for (int t = 0; t < nArbeiter; ++t)
            faeden.emplace_back([&] {
                for (int i = naechste++; i < kMdBilder; i = naechste++) {
                    const QByteArray von = QFile::encodeName(mdStapel().dateien[i]);
                    const QByteArray nach = QFile::encodeName(aus.filePath(QStringLiteral("%1.jpg").arg(i)));
                    VipsImage* bild = nullptr;
                    VipsImage* gedreht = nullptr;
                    if (vips_jpegload(von.constData(), &bild, nullptr) != 0
                        || vips_rot(bild, &gedreht, VIPS_ANGLE_D90, nullptr) != 0
                        || vips_jpegsave(gedreht, nach.constData(), "Q", 99, nullptr) != 0)
                        fehler = true;
                    if (gedreht)
                        g_object_unref(gedreht);
                    if (bild)
                        g_object_unref(bild);
                    vips_thread_shutdown();
                }
            });
        for (std::thread& faden : faeden)
            faden.join();
        wand += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    if (state.iterations() > 0)
        g_mdReferenzSekunden = wand / double(state.iterations());
    QStringList dateien;
    for (const QString& name : QDir(aus.path()).entryList({ QStringLiteral("*.jpg") }, QDir::Files))
        dateien.append(aus.filePath(name));
    Check(state, !fehler, "libvips failed")
        && Check(state, mdAlleGedreht(dateien), "a file of libvips is missing or not turned");
}

// The reference first, so ours can state its ratio.
BENCHMARK(reference)->Name("mehrere_drehen_50x12mp/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ours)->Name("mehrere_drehen_50x12mp/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (VIPS_INIT(argv[0]))
        return 1;
    return RunRegisteredBenchmarks(argc, argv);
}
