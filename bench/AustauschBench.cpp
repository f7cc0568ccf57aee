// Carrying 2,000 camera JPEGs (about 1 GB) through an exchange-file pair.
//
// exchange_export/ours: the pair written as "Export in eine Datei ..." writes it: per picture the
//     packed record and the file streamed into the data file (CAustauschPaar).
// exchange_export/reference: `tar -cf` of the same files into the same folder: one archive of
//     the same bytes with a header per file, what any carrier of the files cannot do without.
// exchange_import/ours: that pair read into a fresh database that keeps copies (CFileImport:
//     the bytes streamed into the database folder, thumbnails on every core, batches).
// exchange_import/reference: the folder import (CBildImport) of the same 2,000 files into a
//     fresh database, the work the pair's import does besides reading the pair.
//
// Goals: each ours at most 1.2 x its reference (counter ratio_to_reference, both in this run).
// Checks after the timed runs: every picture written, archived, and stored.
//
// KORVINAX_BENCH_AUSTAUSCH_BILDER sets the number of pictures (default 2,000). The pictures are
// made once per run in a temporary folder, on all cores. Run it pinned, e.g.
// taskset -c 4-7 build/bench/korvinax_bench_austausch.

#include "admin/BildImport.h"
#include "admin/FileImport.h"
#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "bench/SammlungsDatenbank.h"
#include "core/db/Kuvo.h"
#include "core/db/KuvoDokument.h"
#include "core/db/KuvoIni.h"
#include "core/exchange/AustauschPaar.h"
#include "core/exchange/ExportBild.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "core/services/CoreServices.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/support/FakeKuvoDokument.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

namespace {

int anzahl()
{
    return BildAnzahl("KORVINAX_BENCH_AUSTAUSCH_BILDER", 2000);
}

QImage macheBild(int index)
{
    // About half a megabyte as a JPEG with the sensor's noise (the counter megabytes says how much).
    return VerlaufsBild(QSize(2500, 1875), index,
        { QColor::fromHsv((index * 37) % 360, 160, 150),
            QColor::fromHsv((index * 37 + 150) % 360, 180, 90) });
}

struct Stapel
{
    QTemporaryDir ordner;
    QStringList dateien;
    QStringList namen;
    qint64 bytes = 0;
    bool ok = false;
};

Stapel& stapel()
{
    static Stapel s = [] {
        Stapel st;
        for (int i = 0; i < anzahl(); ++i) {
            st.namen.append(QStringLiteral("bilder/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            st.dateien.append(st.ordner.filePath(st.namen.back()));
        }
        QDir().mkpath(st.ordner.filePath(QStringLiteral("bilder")));
        st.ok = SchreibeJpegStapel(st.dateien, macheBild);
        for (const QString& strDatei : st.dateien)
            st.bytes += QFileInfo(strDatei).size();
        return st;
    }();
    return s;
}

bool stapelBereit(benchmark::State& state)
{
    if (!stapel().ok)
        state.SkipWithError("the pictures could not be made");
    return stapel().ok;
}

/// Seconds per run of each reference in this process; 0 until it has run.
double g_exportReferenz = 0;
double g_importReferenz = 0;

void verhaeltnis(benchmark::State& state, double wand, double referenz)
{
    if (referenz > 0 && state.iterations() > 0)
        state.counters["ratio_to_reference"] = wand / double(state.iterations()) / referenz;
}

/// Writes the pair `strText` of every picture; the pictures written.
int paarSchreiben(const QString& strText)
{
    CAustauschPaar paar;
    QString strPfad;
    QString strFehler;
    if (!paar.Anlegen(strText, 0x65A0B2C0, qint32(stapel().dateien.size()), strPfad, strFehler))
        return 0;
    int n = 0;
    for (const QString& strDatei : stapel().dateien) {
        CBild bild;
        bild.SetText(strDatei, CBild::TEXT_DATEINAME);
        bild.SetText(QStringLiteral("Urlaub am Wörthersee"), CBild::TEXT_BESCHREIBUNG);
        QByteArray record;
        if (CUtilExport::MakeExportBild(bild, record) == ExportBildFehler::Ok
            && paar.SchreibeBild(record, strDatei, strFehler) == CAustauschPaar::Schreiben::Ok)
            ++n;
    }
    return paar.Schliessen() ? n : 0;
}

void exportReferenz(benchmark::State& state)
{
    if (!stapelBereit(state))
        return;
    double wand = 0;
    int rc = -1;
    for (auto _ : state) {
        state.PauseTiming();
        const QString strTar = stapel().ordner.filePath(QStringLiteral("bilder.tar"));
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        rc = QProcess::execute(QStringLiteral("tar"),
            QStringList { QStringLiteral("-C"), stapel().ordner.path(), QStringLiteral("-cf"), strTar }
                + stapel().namen);
        state.PauseTiming();
        wand += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        QFile::remove(strTar);
        state.ResumeTiming();
    }
    if (state.iterations() > 0)
        g_exportReferenz = wand / double(state.iterations());
    CheckEqual(state, rc, 0, "tar's exit code");
}

void exportieren(benchmark::State& state)
{
    if (!stapelBereit(state))
        return;
    double wand = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString strText = stapel().ordner.filePath(QStringLiteral("bilder.krx"));
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        n = paarSchreiben(strText);
        state.PauseTiming();
        wand += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        QFile::remove(strText);
        QFile::remove(CAustauschPaar::DatenName(strText));
        state.ResumeTiming();
    }
    verhaeltnis(state, wand, g_exportReferenz);
    state.counters["pictures"] = double(stapel().dateien.size());
    state.counters["megabytes"] = double(stapel().bytes) / 1e6;
    if (Planted("count"))
        --n;
    CheckEqual(state, qsizetype(n), stapel().dateien.size(), "pictures written");
}

/// Runs `lauf` against a fresh database that keeps copies, beside the pictures; the seconds it
/// took, and the pictures stored into `gespeichert`.
double inFrischeDatenbank(const std::function<CBildImport::Ergebnis(CKuvo&, CBildArray&)>& lauf,
    qsizetype& gespeichert, bool& offen)
{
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
    CKuvo::CreateDatenbank(CKuvo::MakeDatenbankFileName(ziel.path() + u'/', true), 36, QStringLiteral("Ziel"),
        true, QString(), true);
    CKuvoIni::SetDefaultDB(sammlungRegistrieren(QStringLiteral("Ziel"), ziel.path()));
    offen = kuvo.Open();
    if (!offen)
        return 0;
    const auto t0 = std::chrono::steady_clock::now();
    gespeichert = lauf(kuvo, liste).gespeichert;
    const double sekunden = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    liste.DeleteAll(false);
    kuvo.Close();
    return sekunden;
}

void importReferenz(benchmark::State& state)
{
    if (!stapelBereit(state))
        return;
    double wand = 0;
    qsizetype gespeichert = 0;
    bool offen = true;
    for (auto _ : state) {
        wand += inFrischeDatenbank(
            [](CKuvo& kuvo, CBildArray& liste) {
                return CBildImport(kuvo, liste).ImportBilder(stapel().dateien);
            },
            gespeichert, offen);
    }
    if (state.iterations() > 0)
        g_importReferenz = wand / double(state.iterations());
    Check(state, offen, "the database could not be opened")
        && CheckEqual(state, gespeichert, stapel().dateien.size(), "pictures stored");
}

void importieren(benchmark::State& state)
{
    if (!stapelBereit(state))
        return;
    const QString strText = stapel().ordner.filePath(QStringLiteral("import.krx"));
    if (!QFileInfo::exists(strText) && paarSchreiben(strText) != stapel().dateien.size()) {
        state.SkipWithError("the pair could not be written");
        return;
    }
    double wand = 0;
    qsizetype gespeichert = 0;
    bool offen = true;
    for (auto _ : state) {
        wand += inFrischeDatenbank(
            [&strText](
                CKuvo& kuvo, CBildArray& liste) { return CFileImport(kuvo, liste).ImportPaar(strText); },
            gespeichert, offen);
    }
    verhaeltnis(state, wand, g_importReferenz);
    state.counters["pictures"] = double(stapel().dateien.size());
    if (Planted("count"))
        --gespeichert;
    Check(state, offen, "the database could not be opened")
        && CheckEqual(state, gespeichert, stapel().dateien.size(), "pictures stored");
}

// The references run first, so each ours can print its ratio to its reference.
BENCHMARK(exportReferenz)->Name("exchange_export/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(exportieren)->Name("exchange_export/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(importReferenz)->Name("exchange_import/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(importieren)->Name("exchange_import/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
