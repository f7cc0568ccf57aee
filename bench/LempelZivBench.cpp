// The LZ codec packs every raw thumbnail when it is stored and unpacks it whenever the
// thumbnail grid draws a GIF, icon or metafile picture that has no thumbnail in memory.
// Work: one 200 x 150 thumbnail in 32-bit ARGB (120,000 bytes), a drawing with flat
// colours, a gradient and a transparent background, as those picture types give.
// Reference: zlib at level 1 (the fastest level, which the capture cache uses) on the
// same pixels, packing and unpacking.

#include "bench/BenchMain.h"
#include "core/image/LempelZiv.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <vector>
#include <zlib.h>

namespace {

using Bytes = std::vector<quint8>;

const Bytes& Pixels()
{
    static const Bytes pixels = [] {
        QImage image(200, 150, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 200, 150);
        gradient.setColorAt(0, QColor(20, 80, 200));
        gradient.setColorAt(1, QColor(250, 220, 40, 180));
        painter.setBrush(gradient);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawEllipse(10, 10, 180, 130);
        painter.setBrush(QColor(200, 30, 30));
        painter.drawRect(60, 50, 80, 40);
        painter.setPen(QPen(Qt::darkGreen, 2));
        for (int i = 0; i < 12; ++i)
            painter.drawLine(0, 12 * i, 200, 150 - 12 * i);
        painter.end();
        return Bytes(image.constBits(), image.constBits() + image.sizeInBytes());
    }();
    return pixels;
}

Bytes OurBlock()
{
    const Bytes& pixels = Pixels();
    Bytes block(pixels.size() + CLempelZiv::MAX_EXPANSION);
    quint32 len = 0;
    CLempelZiv codec;
    if (!codec.Process(CLempelZiv::MODE_COMPRESS, pixels.data(), quint32(pixels.size()), block.data(),
            quint32(block.size()), &len, nullptr))
        std::abort();
    block.resize(len);
    return block;
}

Bytes ZlibBlock()
{
    const Bytes& pixels = Pixels();
    uLongf len = compressBound(uLong(pixels.size()));
    Bytes block(len);
    if (compress2(block.data(), &len, pixels.data(), uLong(pixels.size()), 1) != Z_OK)
        std::abort();
    block.resize(len);
    return block;
}

void CompressOurs(benchmark::State& state)
{
    const Bytes& pixels = Pixels();
    Bytes block(pixels.size() + CLempelZiv::MAX_EXPANSION);
    quint32 len = 0;
    CLempelZiv codec;
    for (auto _ : state) {
        codec.Process(CLempelZiv::MODE_COMPRESS, pixels.data(), quint32(pixels.size()), block.data(),
            quint32(block.size()), &len, nullptr);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * qint64(pixels.size()));
    state.counters["packed_bytes"] = double(len);
}
BENCHMARK(CompressOurs)->Name("lz_compress/ours");

void CompressReference(benchmark::State& state)
{
    const Bytes& pixels = Pixels();
    Bytes block(compressBound(uLong(pixels.size())));
    uLongf len = 0;
    for (auto _ : state) {
        len = uLongf(block.size());
        compress2(block.data(), &len, pixels.data(), uLong(pixels.size()), 1);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(state.iterations() * qint64(pixels.size()));
    state.counters["packed_bytes"] = double(len);
}
BENCHMARK(CompressReference)->Name("lz_compress/reference");

void DecompressOurs(benchmark::State& state)
{
    const Bytes block = OurBlock();
    Bytes pixels(Pixels().size());
    quint32 len = 0;
    CLempelZiv codec;
    for (auto _ : state) {
        codec.Process(CLempelZiv::MODE_DECOMPRESS, block.data(), quint32(block.size()), pixels.data(),
            quint32(pixels.size()), &len, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    if (pixels != Pixels())
        state.SkipWithError("round trip differs");
    state.SetBytesProcessed(state.iterations() * qint64(pixels.size()));
}
BENCHMARK(DecompressOurs)->Name("lz_decompress/ours");

void DecompressReference(benchmark::State& state)
{
    const Bytes block = ZlibBlock();
    Bytes pixels(Pixels().size());
    for (auto _ : state) {
        uLongf len = uLongf(pixels.size());
        uncompress(pixels.data(), &len, block.data(), uLong(block.size()));
        benchmark::DoNotOptimize(pixels.data());
    }
    if (pixels != Pixels())
        state.SkipWithError("round trip differs");
    state.SetBytesProcessed(state.iterations() * qint64(pixels.size()));
}
BENCHMARK(DecompressReference)->Name("lz_decompress/reference");

} // namespace

int main(int argc, char** argv)
{
    // Painting the sample needs the GUI module set up; no display is used.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    return RunRegisteredBenchmarks(argc, argv);
}
