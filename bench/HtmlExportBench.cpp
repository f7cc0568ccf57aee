// The web gallery's picture work: 50 pictures of 24 megapixels (6000 x 4000 JPEG) with the
// default settings, each turned into an 800 x 800 picture JPEG and an 80 x 80 thumbnail at
// quality 90, the way "HTML Seite erzeugen" makes them: one decode per picture, shrunk by the
// decoder, both JPEGs made on the run's worker pool and taken in export order on the GUI thread.
//
// html_export_50x24mp/ours: CHtmlExport::ExportiereBilder over the 50 pictures.
// html_export_50x24mp/reference: `vipsthumbnail -s 800` and then `vipsthumbnail -s 80`
//     (both "[Q=90]") over the same files, as many processes side by side as there are cores,
//     each over its share of the files, start-up included: the same two files per picture.
//
// Wall time on both sides (the work runs on workers and in children). After the timed runs
// every picture JPEG and thumbnail must be there at 800 x 533 and 80 x 53 on both sides.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/HtmlExport.h"
#include "platform/ini/PrivateProfile.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

const int kBilder = BildAnzahl("KORVINAX_BENCH_HTML_BILDER", 50);

struct HtmlStapel
{
    QTemporaryDir dir;
    QStringList dateien;
    bool ok = true;

    HtmlStapel()
    {
        for (int i = 0; i < kBilder; ++i)
            dateien.append(dir.filePath(QStringLiteral("foto%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
        ok = dir.isValid() && SchreibeJpegStapel(dateien, [](int i) {
            return VerlaufsBild(QSize(6000, 4000), i,
                { QColor::fromHsv((i * 37) % 360, 160, 150),
                    QColor::fromHsv((i * 37 + 150) % 360, 180, 90) });
        });
    }
};

HtmlStapel& stapel()
{
    static HtmlStapel gemacht;
    return gemacht;
}

/// True when `strOrdner` holds `nAnzahl` files matching `muster` of size `groesse`.
bool HtmlAlleDa(const QString& strOrdner, const QString& muster, QSize groesse, int nAnzahl)
{
    const QStringList dateien = QDir(strOrdner).entryList({ muster }, QDir::Files);
    if (dateien.size() != nAnzahl)
        return false;
    for (const QString& name : dateien)
        if (QImageReader(strOrdner + u'/' + name).size() != groesse)
            return false;
    return true;
}

void ours(benchmark::State& state)
{
    if (!stapel().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir aus;
    PrivateProfile ini(aus.filePath(QStringLiteral("Korvinax.ini")));
    const QString strWeb = aus.filePath(QStringLiteral("web"));
    QDir().mkpath(strWeb);
    ini.WriteString(QStringLiteral("HTML"), QStringLiteral("VerzSeiten"), strWeb);
    CBildArray liste;
    QList<CBild*> bilder;
    for (const QString& strDatei : std::as_const(stapel().dateien)) {
        auto* pBild = new CBild;
        pBild->SetText(strDatei, CBild::TEXT_DATEINAME);
        pBild->SetBildSize(6000, 4000);
        liste.Add(pBild);
        bilder.append(pBild);
    }
    HtmlExportAnschluss anschluss;
    anschluss.pListe = &liste;
    anschluss.pIni = &ini;
    CHtmlExport blatt(std::move(anschluss));
    blatt.OnInitDialog();
    if (!Check(
            state, blatt.AlleSeitenUebernehmen() && blatt.ExportBild(nullptr, 0), "the run could not start"))
        return;
    int nGenommen = 0;
    for (auto _ : state) {
        nGenommen = blatt.ExportiereBilder(bilder, {});
        benchmark::DoNotOptimize(nGenommen);
        state.PauseTiming();
        blatt.BilderLoeschen();
        state.ResumeTiming();
    }
    if (!CheckEqual(state, qint64(nGenommen), kBilder, "pictures exported"))
        return;
    int nTn = kBilder;
    if (Planted("count"))
        --nTn;
    Check(state,
        HtmlAlleDa(strWeb, QStringLiteral("pic*.jpg"), QSize(800, 533), kBilder)
            && HtmlAlleDa(strWeb, QStringLiteral("tn*.jpg"), QSize(80, 53), nTn),
        "a picture JPEG or thumbnail is missing or has the wrong size");
}
BENCHMARK(ours)->Name("html_export_50x24mp/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void reference(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (program.isEmpty()) {
        state.SkipWithError("vipsthumbnail not found (package libvips-tools)");
        return;
    }
    if (!stapel().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir aus;
    const int nProzesse = std::max(1, QThread::idealThreadCount());
    bool failed = false;
    for (auto _ : state) {
        for (const char* groesse : { "800", "80" }) {
            std::vector<std::unique_ptr<QProcess>> prozesse;
            for (int p = 0; p < nProzesse; ++p) {
                QStringList argumente { QStringLiteral("-s"), QString::fromLatin1(groesse),
                    QStringLiteral("-o"),
                    aus.filePath(QStringLiteral("%s_") + QString::fromLatin1(groesse)
                        + QStringLiteral(".jpg[Q=90]")) };
                for (int i = p; i < kBilder; i += nProzesse)
                    argumente.append(stapel().dateien[i]);
                if (argumente.size() == 4)
                    continue;
                prozesse.push_back(std::make_unique<QProcess>());
                prozesse.back()->setStandardOutputFile(QProcess::nullDevice());
                prozesse.back()->setStandardErrorFile(QProcess::nullDevice());
                prozesse.back()->start(program, argumente);
            }
            for (const auto& prozess : prozesse)
                if (!prozess->waitForFinished(600000) || prozess->exitStatus() != QProcess::NormalExit
                    || prozess->exitCode() != 0)
                    failed = true;
        }
        if (failed)
            break;
    }
    if (!Check(state, !failed, "vipsthumbnail failed"))
        return;
    Check(state,
        HtmlAlleDa(aus.path(), QStringLiteral("*_800.jpg"), QSize(800, 533), kBilder)
            && HtmlAlleDa(aus.path(), QStringLiteral("*_80.jpg"), QSize(80, 53), kBilder),
        "a file of vipsthumbnail is missing or has the wrong size");
}
BENCHMARK(reference)->Name("html_export_50x24mp/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
