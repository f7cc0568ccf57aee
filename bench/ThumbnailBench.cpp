// Thumbnails of a 24-megapixel JPEG (6000 x 4000), fitted into 200 x 200.
//
// ours:      the picture record's path (CBild::RenewThumbnail with no picture bitmap
//            held): the JPEG is decoded at an eighth of its size by libjpeg's DCT
//            scaling and area-averaged down to 200 x 133.
// reference: what a plain Qt program does: decode the whole picture with QImageReader
//            and QImage::scaled(SmoothTransformation). libvips' shrink-on-load, the
//            fastest outside tool, cannot run in-process here; bench/run-thumbnails
//            compares whole processes against `vipsthumbnail`.
//
// The picture is made once in a temporary folder: a diagonal gradient with a fine
// deterministic texture, so the JPEG carries detail like a photo instead of
// compressing to nearly nothing.

#include "bench/BenchMain.h"
#include "core/record/Bild.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

const QString& pictureFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QImage picture(kWidth, kHeight, QImage::Format_RGB32);
        {
            QPainter painter(&picture);
            QLinearGradient gradient(0, 0, kWidth, kHeight);
            gradient.setColorAt(0, QColor(30, 60, 140));
            gradient.setColorAt(0.5, QColor(220, 180, 60));
            gradient.setColorAt(1, QColor(40, 120, 50));
            painter.fillRect(picture.rect(), gradient);
        }
        quint32 seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < kWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = int(seed >> 28) - 8;
                const QRgb p = row[x];
                row[x] = qRgb(qBound(0, qRed(p) + noise, 255), qBound(0, qGreen(p) + noise, 255),
                    qBound(0, qBlue(p) + noise, 255));
            }
        }
        const QString file = dir.filePath(QStringLiteral("picture24mp.jpg"));
        picture.save(file, "JPEG", 90);
        return file;
    }();
    return path;
}

void thumbnailOurs(benchmark::State& state)
{
    CBild bild;
    bild.SetText(pictureFile(), CBild::TEXT_DATEINAME);
    bild.SetBildSize(kWidth, kHeight);
    for (auto _ : state) {
        bild.RenewThumbnail();
        if (!bild.HasThumbnail()) {
            state.SkipWithError("no thumbnail");
            break;
        }
        benchmark::DoNotOptimize(bild.GetThumbnail()->constBits());
    }
}
BENCHMARK(thumbnailOurs)->Name("thumbnail_jpeg_24mp/ours")->Unit(benchmark::kMillisecond);

void thumbnailReference(benchmark::State& state)
{
    const QString& file = pictureFile();
    for (auto _ : state) {
        QImageReader reader(file);
        const QImage full = reader.read();
        const QImage thumbnail = full.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (thumbnail.isNull()) {
            state.SkipWithError("no thumbnail");
            break;
        }
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
}
BENCHMARK(thumbnailReference)->Name("thumbnail_jpeg_24mp/reference")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
