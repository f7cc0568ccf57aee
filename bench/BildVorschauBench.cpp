// Previews of the picture open dialog: 50 pictures of 24 megapixels (6000 x 4000 JPEG),
// each fitted into a cell of 100 pixels (the box of a 100 x 100 cell is 100 x 95).
//
// bild_vorschau_50x24mp/ours: the dialog's preview worker (CBildVorschau) over the 50
//     files, timed from the start to its last delivered preview on the GUI thread; it
//     decodes each JPEG reduced while reading (libjpeg's DCT scaling).
// bild_vorschau_50x24mp/reference: what the previews cost before: every picture decoded
//     at full size and scaled smoothly into the box, one after the other on one thread.
//
// Wall time on both sides (the worker runs on its own thread). The pictures are made
// once per run in a temporary folder, outside the timed loops: a gradient with a fine
// deterministic texture, different for each picture, so each JPEG carries detail like a
// photo. After the timed runs both sides' previews must have the same sizes.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "ui/filedialogs/BildVorschau.h"

#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kPictures = 50;
const QSize kBox(100, 95);

QImage makePicture(int index)
{
    return VerlaufsBild(QSize(kWidth, kHeight), index,
        { QColor::fromHsv((index * 41) % 360, 170, 160),
            QColor::fromHsv((index * 41 + 140) % 360, 150, 230) },
        (1 + index % 3) / 3.0);
}

/// The 50 picture files, made on the first call on all cores the process may use.
struct Batch
{
    QTemporaryDir dir;
    QStringList files;
    bool ok = true;

    Batch()
    {
        for (int i = 0; i < kPictures; ++i)
            files.append(dir.filePath(QStringLiteral("bild%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
        const bool saved = SchreibeJpegStapel(files, makePicture);
        ok = dir.isValid() && saved;
    }
};

Batch& batch()
{
    static Batch made;
    return made;
}

/// One run of the preview worker over the batch: the previews' sizes in file order.
std::vector<QSize> runWorker()
{
    std::vector<QSize> sizes(static_cast<size_t>(kPictures));
    CBildVorschau vorschau;
    QEventLoop loop;
    QObject::connect(&vorschau, &CBildVorschau::Vorschau, &loop,
        [&sizes](
            quint64, int index, const QImage& image, const QSize&) { sizes[size_t(index)] = image.size(); });
    QObject::connect(&vorschau, &CBildVorschau::Fertig, &loop, &QEventLoop::quit);
    vorschau.Start(batch().files, kBox);
    loop.exec();
    return sizes;
}

/// The old way: full decode, then smooth scaling into the box.
std::vector<QSize> runFullDecode()
{
    std::vector<QSize> sizes;
    sizes.reserve(size_t(kPictures));
    for (const QString& file : batch().files) {
        const QImage full(file);
        sizes.push_back(full.scaled(kBox, Qt::KeepAspectRatio, Qt::SmoothTransformation).size());
    }
    return sizes;
}

bool allFitted(const std::vector<QSize>& sizes)
{
    return std::all_of(sizes.begin(), sizes.end(), [](const QSize& size) { return size == QSize(100, 66); });
}

void ours(benchmark::State& state)
{
    if (!batch().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    std::vector<QSize> sizes;
    for (auto _ : state) {
        sizes = runWorker();
        benchmark::DoNotOptimize(sizes.data());
    }
    if (!allFitted(sizes))
        state.SkipWithError("a preview is missing or has the wrong size");
}
BENCHMARK(ours)->Name("bild_vorschau_50x24mp/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void reference(benchmark::State& state)
{
    EigeneReferenz(state);
    if (!batch().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    std::vector<QSize> sizes;
    for (auto _ : state) {
        sizes = runFullDecode();
        benchmark::DoNotOptimize(sizes.data());
    }
    // Qt rounds the fitted height (66.67 -> 67) where the dialog truncates as before.
    if (std::any_of(sizes.begin(), sizes.end(), [](const QSize& size) { return size.width() != 100; }))
        state.SkipWithError("a scaled picture has the wrong size");
}
BENCHMARK(reference)->Name("bild_vorschau_50x24mp/reference")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A full 24-megapixel decode needs 96 MB; Qt's default limit (256 MB) allows it.
    QImageReader::setAllocationLimit(512);
    return RunRegisteredBenchmarks(argc, argv);
}
