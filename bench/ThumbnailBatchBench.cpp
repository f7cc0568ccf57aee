// Thumbnails of a batch of 50 pictures of 24 megapixels (6000 x 4000 JPEG), each fitted
// into 200 x 200, the way the picture view and the import will make them: by the
// thumbnail maker (CThumbnailMaker), which decodes on a pool of worker threads.
//
// thumbnail_batch_4threads_vs_1thread: the maker with four workers (ours) against the same
//     maker with one (reference): what the pool gains on four cores.
// thumbnail_batch_4threads_vs_vips: the maker with four workers against four
//     `vipsthumbnail -s 200` processes side by side, each over every fourth of the same 50
//     files, start-up included (libvips' shrink-on-load, the fastest outside tool; they
//     write their thumbnails to a temporary folder): equal work on equal cores. Run the
//     program under taskset: the children inherit the same cores. Every thumbnail must be
//     written and fit the box as ours does.
//
// Every run of the maker is timed from its construction to the last delivered thumbnail
// on the GUI thread (wall time: the work happens on other threads and in a child, so the
// benchmarks use real time and bench/run compares it). After the timed runs the
// four-worker thumbnails are compared with the one-worker ones; any difference fails the
// benchmark.
//
// The pictures are made once per run in a temporary folder, on all cores: a diagonal
// gradient with a few soft shapes and a fine deterministic texture, different for each
// picture, so each JPEG carries detail like a photo (a few MB, see the counter
// mb_per_picture) instead of compressing to nearly nothing.

#include "bench/BenchCheck.h"
#include "bench/BenchMain.h"
#include "bench/JpegStapel.h"
#include "core/image/ThumbnailMaker.h"

#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kPictures = 50;
constexpr int kWorkers = 4;

QImage makePicture(int index)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, kWidth, kHeight * (1 + index % 3) / 3.0);
        gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 160, 150));
        gradient.setColorAt(0.5, QColor::fromHsv((index * 37 + 60) % 360, 120, 220));
        gradient.setColorAt(1, QColor::fromHsv((index * 37 + 150) % 360, 180, 90));
        painter.fillRect(picture.rect(), gradient);
        painter.setPen(Qt::NoPen);
        for (int shape = 0; shape < 6; ++shape) {
            const QPointF centre(
                (shape * 1013 + index * 331) % kWidth, (shape * 719 + index * 197) % kHeight);
            const qreal radius = 300 + (shape * 211 + index * 53) % 900;
            QRadialGradient soft(centre, radius);
            soft.setColorAt(0, QColor::fromHsv((index * 53 + shape * 71) % 360, 200, 240, 200));
            soft.setColorAt(1, QColor(0, 0, 0, 0));
            painter.setBrush(soft);
            painter.drawEllipse(centre, radius, radius);
        }
    }
    AddSensorNoise(picture, 12345u + quint32(index) * 7919u);
    return picture;
}

/// The 50 picture files, made on the first call.
struct Batch
{
    QTemporaryDir dir;
    QStringList files;
    qint64 bytes = 0;
    bool ok = true;

    Batch()
    {
        for (int i = 0; i < kPictures; ++i)
            files.append(dir.filePath(QStringLiteral("picture%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
        const bool saved = SchreibeJpegStapel(files, makePicture);
        ok = dir.isValid() && saved;
        for (const QString& file : files)
            bytes += QFileInfo(file).size();
    }
};

Batch& batch()
{
    static Batch made;
    return made;
}

/// One run of the maker with `threads` workers over the batch: the thumbnails in file
/// order; a null image where none came.
std::vector<QImage> runMaker(int threads)
{
    const Batch& pictures = batch();
    std::vector<QImage> thumbnails(static_cast<size_t>(kPictures));
    CThumbnailMaker maker(threads);
    QEventLoop loop;
    QObject::connect(&maker, &CThumbnailMaker::thumbnailMade, &loop,
        [&thumbnails](
            qint64 id, const FileThumbnail::Result& result) { thumbnails[size_t(id)] = result.thumbnail; });
    QObject::connect(&maker, &CThumbnailMaker::allMade, &loop, &QEventLoop::quit);
    for (int i = 0; i < kPictures; ++i)
        maker.queue(i, { pictures.files[i], QSize(kWidth, kHeight), false, 0 });
    loop.exec();
    return thumbnails;
}

/// Every thumbnail there, fitted as the picture record fits it: the box is 200 x 133, and
/// 6000 x 4000 fitted into it truncates to 199 x 133.
bool complete(const std::vector<QImage>& thumbnails)
{
    return std::none_of(thumbnails.begin(), thumbnails.end(),
        [](const QImage& image) { return image.isNull() || image.size() != QSize(199, 133); });
}

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void counters(benchmark::State& state)
{
    state.counters["mb_per_picture"] = double(batch().bytes) / kPictures / 1e6;
}

void makerRun(benchmark::State& state, int threads)
{
    if (!batch().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    std::vector<QImage> thumbnails;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        thumbnails = runMaker(threads);
        benchmark::DoNotOptimize(thumbnails.data());
    }
    // The CPU all threads spent per batch: beside the wall time it tells whether the
    // workers waited for cores (other load) rather than for each other.
    state.counters["cpu_s_per_batch"] = (processCpuSeconds() - cpuBefore) / double(state.iterations());
    counters(state);
    if (Planted("count"))
        thumbnails.pop_back();
    if (!CheckEqual(state, qint64(thumbnails.size()), kPictures, "thumbnails made")
        || !Check(state, complete(thumbnails), "a thumbnail is missing or has the wrong size"))
        return;
    if (threads > 1) {
        // Untimed: the pool must give the pixels of a single worker.
        static const std::vector<QImage> single = runMaker(1);
        Check(state, thumbnails == single, "the thumbnails of four workers differ from those of one");
    }
}

void fourVersusOne(benchmark::State& state)
{
    makerRun(state, kWorkers);
}
BENCHMARK(fourVersusOne)
    ->Name("thumbnail_batch_4threads_vs_1thread/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void oneThread(benchmark::State& state)
{
    makerRun(state, 1);
}
BENCHMARK(oneThread)
    ->Name("thumbnail_batch_4threads_vs_1thread/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void fourVersusVips(benchmark::State& state)
{
    makerRun(state, kWorkers);
}
BENCHMARK(fourVersusVips)
    ->Name("thumbnail_batch_4threads_vs_vips/ours")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void vipsthumbnail(benchmark::State& state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (program.isEmpty()) {
        state.SkipWithError("vipsthumbnail not found (package libvips-tools)");
        return;
    }
    if (!batch().ok) {
        state.SkipWithError("the pictures could not be made");
        return;
    }
    QTemporaryDir out;
    // As many processes as our workers, each over every kWorkers-th file.
    std::vector<QStringList> arguments(kWorkers,
        QStringList { QStringLiteral("-s"), QStringLiteral("200"), QStringLiteral("-o"),
            out.filePath(QStringLiteral("%s.jpg")) });
    for (int i = 0; i < kPictures; ++i)
        arguments[size_t(i % kWorkers)].append(batch().files[i]);
    bool failed = false;
    for (auto _ : state) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList& files : arguments) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->setStandardOutputFile(QProcess::nullDevice());
            processes.back()->setStandardErrorFile(QProcess::nullDevice());
            processes.back()->start(program, files);
        }
        for (const auto& process : processes) {
            if (!process->waitForFinished(300000) || process->exitStatus() != QProcess::NormalExit
                || process->exitCode() != 0)
                failed = true;
        }
        if (failed)
            break;
    }
    if (!Check(state, !failed, "vipsthumbnail failed"))
        return;
    QStringList written = QDir(out.path()).entryList(QDir::Files);
    if (Planted("count"))
        written.removeLast();
    if (!CheckEqual(state, written.size(), kPictures, "thumbnails vipsthumbnail wrote"))
        return;
    const QImage first(out.filePath(written.first()));
    Check(state, first.size() == QSize(200, 133), "a thumbnail of vipsthumbnail is not 200 x 133");
}
BENCHMARK(vipsthumbnail)
    ->Name("thumbnail_batch_4threads_vs_vips/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
