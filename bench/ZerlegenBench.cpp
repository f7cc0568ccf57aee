// Splitting and composing pictures as "Bild zerlegen ..." and "Bild zusammensetzen ..." do.
//
// zerlegen_24mp_10x10/ours: a 24-megapixel PNG (6000 x 4000) loaded by the program's loader and
//     cut into 10 x 10 tiles of 600 x 400, each written as a JPEG at quality 92 on the work
//     pipeline under the long-operation pump (CZerlegenRechnung::SchreibeKacheln).
// zerlegen_24mp_10x10/reference: ImageMagick `convert in.png -quality 92 -crop 10x10@ +repage
//     tile_%02d.jpg` (92 is its own default quality for a PNG source), start-up included.
// zusammensetzen_16x12mp/ours: 16 JPEGs of 12 megapixels (4000 x 3000) loaded and placed into a
//     4 x 4 composition on the work pipeline (CZusammensetzenRechnung::Komponiere).
// zusammensetzen_16x12mp/reference: `vips resize` of each file to the cell size (factor 1) into
//     vips' own format, then `vips arrayjoin` of the 16 with `--across 4`, each process on all
//     cores as vips runs it.
//
// Wall time on both sides. After the timed runs: 100 tiles of 600 x 400 on both sides, the
// composition 16000 x 12000 on both sides.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "core/image/UtilBitmap.h"
#include "imaging/ZerlegenRechnung.h"
#include "imaging/ZusammensetzenRechnung.h"
#include "platform/gdi/GdiBitmap.h"
#include "ui/work/LongOperationPump.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

namespace {

// Source pictures shared by the four benchmarks. The files exist as long as this object, because
// QTemporaryDir deletes its folder when destroyed. When `ok` is false a picture is missing and
// each benchmark skips itself.
struct ZlQuelle
{
    QTemporaryDir dir;
    QString strPng;
    QStringList jpegs;
    bool ok = true;

    ZlQuelle()
    {
        strPng = dir.filePath(QStringLiteral("gross.png"));
        // An invalid folder short-circuits the save. PNG is lossless, so the 90 sets compression
        // effort, not picture quality.
        ok = dir.isValid()
            && VerlaufsBild(
                QSize(6000, 4000), 3, { QColor(200, 120, 40), QColor(30, 90, 170), QColor(240, 230, 200) })
                   .save(strPng, "PNG", 90);
        for (int i = 0; i < 16; ++i)
            jpegs.append(dir.filePath(QStringLiteral("zelle%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
        // Not attempted once the PNG failed. The modulo keeps hues within the 0 to 359 that
        // fromHsv accepts: for i = 15, 615 becomes 255 and 735 becomes 15.
        ok = ok && SchreibeJpegStapel(jpegs, [](int i) {
            return VerlaufsBild(QSize(4000, 3000), i,
                { QColor::fromHsv((i * 41) % 360, 170, 160),
                    QColor::fromHsv((i * 41 + 120) % 360, 150, 80) });
        });
    }
};

// Makes the pictures on the first call and reuses them afterwards. Every benchmark calls this
// before its timed loop, so making them is never measured.
ZlQuelle& zlQuelle()
{
    static ZlQuelle gemacht;
    return gemacht;
}

/// True when `strOrdner` holds `nAnzahl` JPEGs of `groesse`.
bool ZlKachelnDa(const QString& strOrdner, QSize groesse, int nAnzahl)
{
    const QStringList dateien = QDir(strOrdner).entryList({ QStringLiteral("*.jpg") }, QDir::Files);
    if (dateien.size() != nAnzahl)
        return false;
    // QImageReader::size takes the size from the JPEG header without decoding the picture. An
    // unreadable file yields an invalid size, which differs from `groesse` and so fails the test.
    for (const QString& name : dateien)
        if (QImageReader(strOrdner + u'/' + name).size() != groesse)
            return false;
    return true;
}

// Removes the files directly inside the folder; subfolders stay. Run before each iteration so that
// the final count sees only tiles of the last run.
void leere(const QString& strOrdner)
{
    for (const QString& strName : QDir(strOrdner).entryList(QDir::Files))
        QFile::remove(strOrdner + u'/' + strName);
}

// Runs a child process to its end without a shell, discarding its output. True only if it finished
// within ten minutes, did not crash and returned 0; a program that cannot start also gives false.
bool laufe(const QString& program, const QStringList& argumente)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, argumente);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void zerlegenOurs(benchmark::State& state)
{
    if (!zlQuelle().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir aus;
    CZerlegenRechnung::Ergebnis ergebnis;
    for (auto _ : state) {
        state.PauseTiming();
        leere(aus.path());
        state.ResumeTiming();
        // Loading belongs to the timed part, since `convert` has to read the same PNG in its own
        // run.
        const std::unique_ptr<GdiBitmap> bild = CUtilBitmap::LoadBitmapFile(zlQuelle().strPng);
        if (!bild) {
            state.SkipWithError("the PNG does not load");
            return;
        }
        // Ten columns and ten rows: 6000 / 10 = 600 and 4000 / 10 = 400, the tile size checked
        // after the loop.
        const ZerlegenRaster raster = CZerlegenRechnung::BerechneRaster(
            bild->image.size(), CZerlegenRechnung::MODUS_ANZAHL, 100, 100, 10, 10);
        LongOperationPump pumpe;
        ergebnis = CZerlegenRechnung::SchreibeKacheln(pumpe, bild->image, raster.arrX, raster.arrY,
            aus.filePath(QStringLiteral("tile")), QStringLiteral(".jpg"), 92);
    }
    if (!CheckEqual(state, ergebnis.nGeschrieben, 100, "tiles written"))
        return;
    // Looks at the files of the last iteration. With "count" planted, 99 is expected while 100
    // tiles lie there, so the check has to fail.
    Check(state, ZlKachelnDa(aus.path(), QSize(600, 400), Planted("count") ? 99 : 100),
        "a tile is missing or has the wrong size");
}
// Real time is needed because CPU time of the benchmark thread would leave out work done on other
// threads.
BENCHMARK(zerlegenOurs)->Name("zerlegen_24mp_10x10/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void zerlegenReference(benchmark::State& state)
{
    // Looked up before zlQuelle(), so a missing tool skips the benchmark without first making the
    // large pictures.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (program.isEmpty()) {
        state.SkipWithError("convert not found (ImageMagick)");
        return;
    }
    if (!zlQuelle().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir aus;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        leere(aus.path());
        state.ResumeTiming();
        // `@` makes 10x10 a tile count instead of a pixel size, and `+repage` drops each tile's
        // offset on the old canvas. ImageMagick itself expands %02d, giving tile_00.jpg to
        // tile_99.jpg.
        ok = laufe(program,
            { zlQuelle().strPng, QStringLiteral("-quality"), QStringLiteral("92"), QStringLiteral("-crop"),
                QStringLiteral("10x10@"), QStringLiteral("+repage"),
                aus.filePath(QStringLiteral("tile_%02d.jpg")) });
        // Stop at the first failure, or a later successful run would overwrite `ok`.
        if (!ok)
            break;
    }
    if (!Check(state, ok, "convert failed"))
        return;
    Check(state, ZlKachelnDa(aus.path(), QSize(600, 400), 100),
        "a tile of convert is missing or has the wrong size");
}
BENCHMARK(zerlegenReference)
    ->Name("zerlegen_24mp_10x10/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void zusammensetzenOurs(benchmark::State& state)
{
    if (!zlQuelle().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    const QSize zelle(4000, 3000);
    QSize gesamt;
    // Fills `gesamt` for 4 x 4 cells: 4 * 4000 = 16000 by 4 * 3000 = 12000.
    if (!CZusammensetzenRechnung::GesamtGroesse(zelle, 4, 4, gesamt)) {
        state.SkipWithError("the composition is refused");
        return;
    }
    BRUSHDATEN brush;
    brush.Farbe1 = Argb(0xFFFF00FFu);
    QSize ergebnisGroesse;
    for (auto _ : state) {
        LongOperationPump pumpe;
        CZusammensetzenRechnung::Ergebnis ergebnis
            = CZusammensetzenRechnung::Komponiere(pumpe, zlQuelle().jpegs, zelle, 4, gesamt, brush);
        // Only the size outlives the iteration, as the picture is released below. A single failed
        // path turns it into an invalid size, which fails the final check.
        ergebnisGroesse = ergebnis.gesamt.size();
        if (!ergebnis.fehlerPfade.isEmpty())
            ergebnisGroesse = QSize();
        state.PauseTiming();
        // Releases the 192-megapixel result while the clock stands; left to the end of the scope,
        // freeing it would be timed.
        ergebnis = {};
        state.ResumeTiming();
    }
    if (Planted("budget"))
        ergebnisGroesse = QSize();
    Check(state, ergebnisGroesse == QSize(16000, 12000), "the composition is missing or has the wrong size");
}
BENCHMARK(zusammensetzenOurs)
    ->Name("zusammensetzen_16x12mp/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void zusammensetzenReference(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (program.isEmpty()) {
        state.SkipWithError("vips not found (package libvips-tools)");
        return;
    }
    if (!zlQuelle().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir aus;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        leere(aus.path());
        state.ResumeTiming();
        QStringList zellen;
        // The first failing `resize` ends the loop through `ok`, and the join below is then
        // skipped too.
        for (int i = 0; ok && i < 16; ++i) {
            zellen.append(aus.filePath(QStringLiteral("zelle%1.v").arg(i, 2, 10, QLatin1Char('0'))));
            ok = laufe(program,
                { QStringLiteral("resize"), zlQuelle().jpegs[i], zellen.last(), QStringLiteral("1") });
        }
        // arrayjoin expects its inputs as one argument separated by spaces, hence the join. With 4
        // across, 16 cells make 4 rows.
        ok = ok
            && laufe(program,
                { QStringLiteral("arrayjoin"), zellen.join(u' '), aus.filePath(QStringLiteral("gesamt.v")),
                    QStringLiteral("--across"), QStringLiteral("4") });
        if (!ok)
            break;
    }
    if (!Check(state, ok, "vips failed"))
        return;
    // vipsheader tells the composition's size.
    QProcess kopf;
    // Asks for the width only, 4 * 4000 = 16000. If the tool does not run, its output is empty and
    // the check fails.
    kopf.start(QStringLiteral("vipsheader"),
        { QStringLiteral("-f"), QStringLiteral("width"), aus.filePath(QStringLiteral("gesamt.v")) });
    kopf.waitForFinished(60000);
    Check(state, kopf.readAllStandardOutput().trimmed() == "16000",
        "vips wrote no composition of 16000 pixels");
}
BENCHMARK(zusammensetzenReference)
    ->Name("zusammensetzen_16x12mp/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is constructed, which picks its platform plugin then;
    // "offscreen" needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
