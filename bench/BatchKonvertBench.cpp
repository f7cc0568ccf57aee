// The batch conversion: 50 pictures of 24 megapixels (6000 x 4000 JPEG) into a box of
// 1024 x 768 as JPEG at quality 90, the way "Batch Konvertierung ..." runs them: the orders formed
// in list order, each picture decoded (shrunk by the decoder), resized and saved on the ordered
// pipeline's workers, the results taken in list order on the GUI thread under the long-operation
// pump, which moves each file onto its target and writes the log.
//
// batch_konvert_50x24mp/ours: CDlgBatchProgress over the 50 pictures, the dialog shown offscreen.
//     The counter gui_gap_ms is the longest time the GUI thread did not serve its event loop
//     during a run, as a timer of 1 ms sees it (goal: at most 50 ms).
// batch_konvert_50x24mp/reference: `vipsthumbnail -s 1024x768 -o %s.jpg[Q=90]` over the same
//     files, as many processes side by side as there are cores, start-up included.
//
// Wall time on both sides. After the timed runs every file must be there at the box's size on
// both sides (1024 x 682 here, 1024 x 683 for vips, which rounds the height).

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "core/list/BildArray.h"
#include "core/record/Bild.h"
#include "export/DlgBatchProgress.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImageReader>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

const int kBkBilder = BildAnzahl("KORVINAX_BENCH_BATCH_BILDER", 50);

struct BkStapel
{
    QTemporaryDir dir;
    QStringList dateien;
    bool ok = true;

    BkStapel()
    {
        for (int i = 0; i < kBkBilder; ++i)
            dateien.append(dir.filePath(QStringLiteral("foto%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
        ok = dir.isValid() && SchreibeJpegStapel(dateien, [](int i) {
            return VerlaufsBild(QSize(6000, 4000), i,
                { QColor::fromHsv((i * 41) % 360, 170, 160),
                    QColor::fromHsv((i * 41 + 120) % 360, 150, 80) });
        });
    }
};

BkStapel& bkStapel()
{
    static BkStapel gemacht;
    return gemacht;
}

/// True when `strOrdner` holds `nAnzahl` JPEGs, each of `groesse`.
bool BkAlleDa(const QString& strOrdner, QSize groesse, int nAnzahl)
{
    const QStringList dateien = QDir(strOrdner).entryList({ QStringLiteral("*.jpg") }, QDir::Files);
    if (dateien.size() != nAnzahl)
        return false;
    for (const QString& name : dateien) {
        QImageReader leser(strOrdner + u'/' + name);
        if (leser.size() != groesse || leser.format() != "jpeg")
            return false;
    }
    return true;
}

void ours(benchmark::State& state)
{
    if (!bkStapel().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    CBildArray liste;
    for (const QString& strDatei : std::as_const(bkStapel().dateien)) {
        auto* pBild = new CBild;
        pBild->SetText(strDatei, CBild::TEXT_DATEINAME);
        pBild->SetBildSize(6000, 4000);
        liste.Add(pBild);
    }
    QTemporaryDir aus;
    BatchJob job;
    job.pListe = &liste;
    job.strZiel = aus.path() + u'/';
    job.nFormat = 2;
    job.nQualitaet = 90;
    job.regel = { 1, -1, 1024, 768, false };
    job.strPrefix = QStringLiteral("Bild_");
    qint64 nLuecke = 0;
    QString strLog;
    for (auto _ : state) {
        state.PauseTiming();
        for (const QString& strName : QDir(aus.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(aus.filePath(strName));
        CDlgBatchProgress dialog;
        dialog.m_job = job;
        QElapsedTimer uhr;
        QTimer puls;
        puls.setInterval(1);
        QObject::connect(&puls, &QTimer::timeout, &dialog, [&] {
            if (uhr.isValid())
                nLuecke = std::max(nLuecke, uhr.restart());
            else
                uhr.start();
            // Once the run has ended the dialog waits for "Schließen".
            if (dialog.SchliessenButton()->isEnabled()) {
                puls.stop();
                dialog.SchliessenButton()->click();
            }
        });
        puls.start();
        state.ResumeTiming();
        dialog.DoModal();
        strLog = dialog.LogText();
    }
    state.counters["gui_gap_ms"] = double(nLuecke);
    const int nOk = int(strLog.count(QStringLiteral("\r\nOk\r\n")));
    if (!CheckEqual(state, qint64(nOk), kBkBilder, "pictures converted"))
        return;
    int nSoll = kBkBilder;
    if (Planted("count"))
        --nSoll;
    Check(state, BkAlleDa(aus.path(), QSize(1024, 682), nSoll), "a file is missing or has the wrong size");
}
BENCHMARK(ours)->Name("batch_konvert_50x24mp/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void reference(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (program.isEmpty()) {
        state.SkipWithError("vipsthumbnail not found (package libvips-tools)");
        return;
    }
    if (!bkStapel().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir aus;
    const int nProzesse = std::max(1, QThread::idealThreadCount());
    bool failed = false;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> prozesse;
        for (int p = 0; p < nProzesse; ++p) {
            QStringList argumente { QStringLiteral("-s"), QStringLiteral("1024x768"), QStringLiteral("-o"),
                aus.filePath(QStringLiteral("%s.jpg[Q=90]")) };
            for (int i = p; i < kBkBilder; i += nProzesse)
                argumente.append(bkStapel().dateien[i]);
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
        if (failed)
            break;
    }
    if (!Check(state, !failed, "vipsthumbnail failed"))
        return;
    Check(state, BkAlleDa(aus.path(), QSize(1024, 683), kBkBilder),
        "a file of vipsthumbnail is missing or has the wrong size");
}
BENCHMARK(reference)->Name("batch_konvert_50x24mp/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
