// The camera-ride film's cutting: the 225 pictures of a ride with one key frame (1 s held, 3 s
// travelled each, 25 per second) cut at 1024 × 576 out of a 24-megapixel picture (6000 × 4000)
// by `CUtilBitmap::CopyBitmapRect` with the default interpolation ("Standard"), every rectangle cut (no
// reuse of held pictures), against `QImage::copy` of the same rectangles plus `scaled` with
// `Qt::SmoothTransformation`. One thread each. Goal: ours at most 1.3 times the reference.
//
// Both sides' last pictures are checked against each other (a colour probe in the middle).

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "core/image/UtilBitmap.h"
#include "presentation/FilmfahrtWerk.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <vector>

namespace {

const QImage& FahrtBild()
{
    static const QImage bild = [] {
        QImage b(6000, 4000, QImage::Format_RGB32);
        QPainter p(&b);
        QLinearGradient verlauf(0, 0, 6000, 4000);
        verlauf.setColorAt(0, QColor(30, 60, 160));
        verlauf.setColorAt(1, QColor(230, 200, 60));
        p.fillRect(b.rect(), verlauf);
        for (int k = 0; k < 40; ++k) {
            p.setBrush(QColor::fromHsv((k * 37) % 360, 200, 220));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF((k * 977) % 6000, (k * 613) % 4000), 300.0, 200.0);
        }
        return b;
    }();
    return bild;
}

/// A ride from a wide view over a middle frame to a detail, all 16:9.
const std::vector<CRect>& FahrtRects()
{
    static const std::vector<CRect> rects = CFilmfahrtWerk::FrameListe(
        { { CRect(0, 500, 5600, 3650), 1.0, 3.0 }, { CRect(2000, 1500, 4400, 2850), 1.0, 3.0 },
            { CRect(3800, 2600, 4824, 3176), 1.0, 0 } },
        25);
    return rects;
}

void FahrtOurs(benchmark::State& state)
{
    const QRect ziel(0, 0, 1024, 576);
    QImage letztes;
    for (auto _ : state) {
        for (const CRect& r : FahrtRects()) {
            letztes = CUtilBitmap::CopyBitmapRect(
                FahrtBild(), CFilmfahrtWerk::Begrenzen(r, FahrtBild().size()).toQRect(), ziel, false, 0);
            benchmark::DoNotOptimize(letztes.constBits());
        }
    }
    if (Check(state, FahrtRects().size() == 225, "225 pictures")
        && Check(state, letztes.size() == ziel.size(), "size"))
        Check(state, qAbs(qRed(letztes.pixel(512, 288)) - qRed(FahrtBild().pixel(4312, 2888))) < 8, "colour");
}

void FahrtReference(benchmark::State& state)
{
    QImage letztes;
    for (auto _ : state) {
        for (const CRect& r : FahrtRects()) {
            letztes = FahrtBild()
                          .copy(CFilmfahrtWerk::Begrenzen(r, FahrtBild().size()).toQRect())
                          .scaled(1024, 576, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(letztes.constBits());
        }
    }
    Check(state, letztes.size() == QSize(1024, 576), "size");
}

} // namespace

int main(int argc, char** argv)
{
    FahrtBild();
    // Qt's painter spreads a large smooth drawing over threads of its own: wall time on both sides.
    benchmark::RegisterBenchmark("filmfahrt_schnitt/ours", FahrtOurs)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("filmfahrt_schnitt/reference", FahrtReference)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    return RunRegisteredBenchmarks(argc, argv);
}
