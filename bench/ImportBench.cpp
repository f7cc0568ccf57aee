// Importing a camera's folder: 200 pictures of 24 megapixels (6000 x 4000 JPEG, a few MB
// each) stored with copies into a fresh database by the import pipeline (CBildImport: the
// thumbnail maker decoding at reduced size on every core, the copy worker, records added
// and committed in batches on the GUI thread).
//
// import_camera_folder/ours: the import, from the empty database to the last commit.
// import_camera_folder/reference: what the import cannot do without, in the same run on the
//     same cores: a plain copy of the same files into a folder on the same file system
//     (copy_file_range, as cp does), then the thumbnail maker alone over the same files.
//
// import_camera_folder/reference_cp_vipsthumbnail: the same work by outside programs on the same
//     cores: one `cp` of the files into a fresh folder on the same file system, then
//     `vipsthumbnail -s 200` of the same files on as many processes as cores. Checked: every file
//     copied whole and every thumbnail written at the size ours has.
//
// show_camera_folder/ours: "Bilder anzeigen" over the same files, no database.
// show_camera_folder/reference: the thumbnail maker alone over the same files, what showing
//     them cannot do without.
//
// Checks after the timed runs: the import stored every picture and put each in the shown
// list; showing put every picture in the list; the references made every
// thumbnail and copied every file.
//
// Counters of ours: ratio_to_reference (ours / reference, both in this run; the goal is at
// most 1.3), cpu_per_core (process CPU time / wall time / cores: near 1 when the decoding
// keeps every core busy) and transactions (committed batches).
//
// KORVINAX_BENCH_IMPORT_BILDER sets the number of pictures (default 200). The pictures are
// made once per run in a temporary folder, on all cores. Run it pinned, e.g.
// taskset -c 5 build/bench/korvinax_bench_import.

#include "admin/BildImport.h"
#include "admin/ImportBefehl.h"
#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/db/KuvoIni.h"
#include "core/image/ThumbnailMaker.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/FakeKuvoDokument.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

int anzahl()
{
    return BildAnzahl("KORVINAX_BENCH_IMPORT_BILDER", 200);
}

QImage macheBild(int index)
{
    return VerlaufsBild(QSize(kWidth, kHeight), index,
        { QColor::fromHsv((index * 37) % 360, 160, 150),
            QColor::fromHsv((index * 37 + 150) % 360, 180, 90) });
}

struct Stapel
{
    QTemporaryDir ordner;
    QStringList dateien;
    bool ok = false;
};

Stapel& stapel()
{
    static Stapel s = [] {
        Stapel st;
        for (int i = 0; i < anzahl(); ++i)
            st.dateien.append(
                st.ordner.filePath(QStringLiteral("DSC_%1.JPG").arg(i, 4, 10, QLatin1Char('0'))));
        st.ok = SchreibeJpegStapel(st.dateien, macheBild);
        return st;
    }();
    return s;
}

/// Seconds per run of the reference in this process; 0 until it has run.
double g_referenzSekunden = 0;

/// False (and the run skipped) when the pictures could not be made.
bool stapelBereit(benchmark::State& state)
{
    if (!stapel().ok)
        state.SkipWithError("the pictures could not be made");
    return stapel().ok;
}

/// The counter ratio_to_reference: the run's seconds per iteration (`wand` over all of them)
/// to the reference's, once the reference has run.
void verhaeltnisZurReferenz(benchmark::State& state, double wand)
{
    if (g_referenzSekunden > 0 && state.iterations() > 0)
        state.counters["ratio_to_reference"] = wand / double(state.iterations()) / g_referenzSekunden;
}

double cpuSekunden()
{
    rusage r {};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void importieren(benchmark::State& state)
{
    if (!stapelBereit(state))
        return;
    double cpu = 0;
    double wand = 0;
    int transaktionen = 0;
    qsizetype gespeichert = 0;
    qsizetype gelistet = 0;
    bool offen = true;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh database in a fresh folder beside the pictures (same file system).
        QTemporaryDir ziel(stapel().ordner.path() + QStringLiteral("/db-XXXXXX"));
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
        const QString strPfad = ziel.path() + u'/';
        CKuvo::CreateDatenbank(
            CKuvo::MakeDatenbankFileName(strPfad, true), 36, QStringLiteral("Kamera"), true, QString(), true);
        CKuvoIni::SetDefaultDB(sammlungRegistrieren(QStringLiteral("Kamera"), ziel.path()));
        if (!kuvo.Open()) {
            offen = false;
            state.ResumeTiming();
            break;
        }
        const double cpu0 = cpuSekunden();
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();

        CBildImport import(kuvo, liste);
        const CBildImport::Ergebnis ergebnis = import.ImportBilder(stapel().dateien);

        state.PauseTiming();
        wand += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += cpuSekunden() - cpu0;
        transaktionen = ergebnis.transaktionen;
        gespeichert = ergebnis.gespeichert;
        gelistet = liste.GetSize();
        liste.DeleteAll(false);
        kuvo.Close();
        state.ResumeTiming();
    }
    state.counters["cpu_per_core"] = wand > 0 ? cpu / wand / std::max(1, QThread::idealThreadCount()) : 0;
    state.counters["transactions"] = transaktionen;
    verhaeltnisZurReferenz(state, wand);
    state.counters["pictures"] = double(stapel().dateien.size());
    if (Planted("count"))
        --gespeichert;
    Check(state, offen, "the database could not be opened")
        && CheckEqual(state, gespeichert, stapel().dateien.size(), "pictures stored")
        && CheckEqual(state, gelistet, stapel().dateien.size(), "pictures in the list after the import");
}

/// Runs the thumbnail maker over every picture of the batch; the number of thumbnails made.
int thumbnailsAllein()
{
    CThumbnailMaker maker;
    QEventLoop schleife;
    int gemacht = 0;
    QObject::connect(&maker, &CThumbnailMaker::thumbnailMade, &schleife,
        [&gemacht](qint64, const FileThumbnail::Result& ergebnis) {
            gemacht += ergebnis.reason == FileThumbnail::Reason::Made && !ergebnis.thumbnail.isNull();
        });
    QObject::connect(&maker, &CThumbnailMaker::allMade, &schleife, &QEventLoop::quit);
    for (int i = 0; i < stapel().dateien.size(); ++i) {
        FileThumbnail::Input input;
        input.path = stapel().dateien[i];
        maker.queue(i, input);
    }
    schleife.exec();
    return gemacht;
}

bool kopiere(const QString& von, const QString& nach)
{
    const int in = ::open(QFile::encodeName(von).constData(), O_RDONLY);
    const int out = ::open(QFile::encodeName(nach).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    struct stat st
    {
    };
    bool ok = in >= 0 && out >= 0 && ::fstat(in, &st) == 0;
    off_t rest = ok ? st.st_size : 0;
    while (ok && rest > 0) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(rest), 0);
        ok = n > 0;
        rest -= n;
    }
    if (in >= 0)
        ::close(in);
    if (out >= 0)
        ::close(out);
    return ok;
}

void referenz(benchmark::State& state)
{
    EigeneReferenz(state);
    if (!stapelBereit(state))
        return;
    double wand = 0;
    qsizetype kopiert = 0;
    int gemacht = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir ziel(stapel().ordner.path() + QStringLiteral("/cp-XXXXXX"));
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        kopiert = 0;
        for (const QString& datei : stapel().dateien)
            kopiert += kopiere(datei, ziel.filePath(QFileInfo(datei).fileName()));
        gemacht = thumbnailsAllein();
        state.PauseTiming();
        wand += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ziel.remove();
        state.ResumeTiming();
    }
    if (state.iterations() > 0)
        g_referenzSekunden = wand / double(state.iterations());
    CheckEqual(state, kopiert, stapel().dateien.size(), "files copied")
        && CheckEqual(state, gemacht, stapel().dateien.size(), "thumbnails made");
}

/// The size of a picture of `breite` x `hoehe` fitted into `rand` x `rand`, as both sides fit it.
QSize eingepasst(int breite, int hoehe, int rand)
{
    return QSize(breite, hoehe).scaled(rand, rand, Qt::KeepAspectRatio);
}

/// Runs the programs side by side and waits for all; false when one could not run or failed.
bool alleLaufen(const std::vector<std::pair<QString, QStringList>>& aufrufe)
{
    std::vector<std::unique_ptr<QProcess>> prozesse;
    for (const auto& [programm, argumente] : aufrufe) {
        prozesse.push_back(std::make_unique<QProcess>());
        prozesse.back()->setStandardOutputFile(QProcess::nullDevice());
        prozesse.back()->setStandardErrorFile(QProcess::nullDevice());
        prozesse.back()->start(programm, argumente);
    }
    bool ok = true;
    for (const auto& prozess : prozesse)
        ok = prozess->waitForFinished(600000) && prozess->exitStatus() == QProcess::NormalExit
            && prozess->exitCode() == 0 && ok;
    return ok;
}

// The outside reference: `cp` of the files, then vipsthumbnail of the same pictures on every core.
void referenzCpVips(benchmark::State& state)
{
    const QString cp = QStandardPaths::findExecutable(QStringLiteral("cp"));
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (cp.isEmpty() || vips.isEmpty()) {
        state.SkipWithError("cp or vipsthumbnail not found (package libvips-tools)");
        return;
    }
    if (!stapelBereit(state))
        return;
    const int nProzesse = std::max(1, QThread::idealThreadCount());
    const QStringList& dateien = stapel().dateien;
    bool ok = true;
    int kopiert = 0;
    int gemacht = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir ziel(stapel().ordner.path() + QStringLiteral("/cp-XXXXXX"));
        QTemporaryDir klein(stapel().ordner.path() + QStringLiteral("/tn-XXXXXX"));
        std::vector<std::pair<QString, QStringList>> thumbnails;
        for (int p = 0; p < nProzesse && p < dateien.size(); ++p) {
            QStringList argumente { QStringLiteral("-s"), QString::number(CBild::THUMBNAIL_MAX),
                QStringLiteral("-o"), klein.filePath(QStringLiteral("%s.jpg")) };
            for (int i = p; i < dateien.size(); i += nProzesse)
                argumente.append(dateien[i]);
            thumbnails.emplace_back(vips, argumente);
        }
        state.ResumeTiming();

        ok = alleLaufen({ { cp, QStringList(dateien) << ziel.path() } }) && ok;
        ok = alleLaufen(thumbnails) && ok;

        state.PauseTiming();
        kopiert = 0;
        for (const QString& datei : dateien)
            kopiert
                += QFileInfo(ziel.filePath(QFileInfo(datei).fileName())).size() == QFileInfo(datei).size();
        gemacht = 0;
        const QSize soll = eingepasst(kWidth, kHeight, CBild::THUMBNAIL_MAX);
        for (const QString& datei : dateien)
            gemacht
                += QImage(klein.filePath(QFileInfo(datei).completeBaseName() + QStringLiteral(".jpg"))).size()
                == soll;
        ziel.remove();
        klein.remove();
        state.ResumeTiming();
        if (!ok)
            break;
    }
    if (Planted("count"))
        --gemacht;
    Check(state, ok, "cp or vipsthumbnail failed")
        && CheckEqual(state, kopiert, dateien.size(), "files copied whole")
        && CheckEqual(state, gemacht, dateien.size(), "thumbnails of the thumbnail size");
}

// What showing the folder cannot do without: the thumbnails alone.
void anzeigenReferenz(benchmark::State& state)
{
    EigeneReferenz(state);
    if (!stapelBereit(state))
        return;
    int gemacht = 0;
    for (auto _ : state)
        gemacht = thumbnailsAllein();
    CheckEqual(state, gemacht, stapel().dateien.size(), "thumbnails made");
}

// "Bilder anzeigen" over the same folder: the pictures loaded into the list without a
// database (thumbnails at reduced size on every core, metadata beside them). Its ratio is to
// the reference's thumbnail part and copy together, as for the import.
void anzeigen(benchmark::State& state)
{
    if (!stapelBereit(state))
        return;
    double wand = 0;
    qsizetype gezeigt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CBildArray liste;
        CoreServices dienste;
        dienste.settings.thumbnailBudget = qint64(1) << 30;
        CoreServices::Scope scope(dienste);
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();

        CImportBefehl::ZeigeBilddateien(liste, stapel().dateien, QString(), QString(), {});

        state.PauseTiming();
        wand += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        gezeigt = liste.GetSize();
        liste.DeleteAll(false);
        state.ResumeTiming();
    }
    verhaeltnisZurReferenz(state, wand);
    state.counters["pictures"] = double(stapel().dateien.size());
    if (Planted("count"))
        --gezeigt;
    CheckEqual(state, gezeigt, stapel().dateien.size(), "pictures shown");
}

// The reference runs first, so the import can print its ratio to it.
BENCHMARK(referenz)->Name("import_camera_folder/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(referenzCpVips)
    ->Name("import_camera_folder/reference_cp_vipsthumbnail")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(importieren)->Name("import_camera_folder/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(anzeigen)->Name("show_camera_folder/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(anzeigenReferenz)
    ->Name("show_camera_folder/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
