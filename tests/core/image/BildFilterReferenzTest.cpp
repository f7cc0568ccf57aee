// The fast paths of the sharpening filter and of the cube and grey palettes held against plain loops
// written from the formulas: odd sizes, every kernel length from the single weight to 51 taps, areas
// at each edge of the picture, all channel sets, alpha noise. One changed byte fails.

#include "core/image/ColorQuantizer.h"
#include "core/image/GaussFilter.h"

#include "tests/core/image/GaussReferenz.h"

#include <QtCore/QRect>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using gaussreferenz::noise;

/// The first differing pixel as "x,y", or empty when the pictures hold the same bytes.
std::string firstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return "size or format";
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return std::to_string(x) + "," + std::to_string(y);
        }
    }
    return {};
}

std::vector<std::int32_t> kernelFor(float radius)
{
    QGaussFilter filter;
    EXPECT_TRUE(filter.MakeKernel(radius)) << radius;
    return filter.Kernel();
}

/// The reference unsharp mask of the area's part, put back into a copy of the source.
QImage expectedUnsharp(const QImage& source, const QRect& area, float radius, float depth, int channels)
{
    const QRect inner = area.intersected(source.rect());
    const QImage part = gaussreferenz::unsharp(source.copy(inner), kernelFor(radius), depth, channels);
    QImage out = source.copy();
    for (int y = 0; y < inner.height(); ++y) {
        std::memcpy(out.scanLine(y + inner.top()) + 4 * inner.left(), part.constScanLine(y),
            std::size_t(inner.width()) * 4);
    }
    return out;
}

TEST(BildFilterReferenzTest, UnsharpMaskEqualsThePlainLoops)
{
    struct Fall
    {
        int width, height;
        float radius, depth;
        int channels;
        QRect area; // null: the whole picture
    };
    const Fall faelle[] = {
        { 53, 41, 1.0f, 1.0f, 7, {} }, // interior runs of whole blocks and a rest
        { 67, 23, 0.12f, 1.0f, 7, {} }, // the centre weight alone
        { 45, 31, 0.16f, 2.0f, 15, {} }, // 64-bit sums
        { 59, 37, 0.5f, 0.7f, 15, {} }, { 61, 29, 1.7f, 1.0f, 8, {} }, // alpha alone
        { 39, 47, 3.3f, 3.0f, 5, {} }, { 71, 33, 5.0f, 1.0f, 7, {} },
        { 26, 27, 5.0f, 1.0f, 7, {} }, // window wider than the picture both ways
        { 83, 57, 7.5f, 0.4f, 2, {} }, { 103, 61, 10.0f, 1.0f, 15, {} }, // 51 taps
        { 9, 64, 2.0f, 1.0f, 7, {} }, // narrower than one block
        { 64, 1, 1.0f, 1.0f, 7, {} }, { 1, 40, 1.0f, 1.0f, 7, {} },
        { 47, 35, 1.0f, -0.5f, 7, {} }, // a negative depth blurs
        { 47, 35, 2.0f, 1000.0f, 7, {} }, // 64-bit products
        { 57, 43, 1.0f, 1.0f, 7, QRect(0, 0, 20, 15) }, // top left corner
        { 57, 43, 2.5f, 1.0f, 15, QRect(30, 25, 40, 40) }, // reaches over the bottom right
        { 57, 43, 1.5f, 1.0f, 7, QRect(-5, 10, 30, 20) }, // starts left of the picture
        { 57, 43, 3.0f, 1.0f, 7, QRect(11, 7, 33, 27) }, // inside
        { 57, 43, 10.0f, 2.0f, 7, QRect(40, 0, 17, 43) }, // a strip at the right edge
    };
    for (const Fall& f : faelle) {
        const QImage source = noise(f.width, f.height, unsigned(f.width * 1000 + f.height));
        const QImage before = source.copy();
        const QRect area = f.area.isNull() ? source.rect() : f.area;
        const QImage expected = expectedUnsharp(source, area, f.radius, f.depth, f.channels);
        for (int threads : { 1, 3 }) {
            QGaussFilter filter;
            filter.SetThreadCount(threads);
            const QImage result = filter.UnsharpMask(
                source, f.radius, f.depth, f.area.isNull() ? nullptr : &f.area, f.channels);
            EXPECT_EQ(firstDifference(result, expected), "")
                << f.width << "x" << f.height << " r " << f.radius << " depth " << f.depth << " channels "
                << f.channels << " threads " << threads;
        }
        EXPECT_EQ(firstDifference(source, before), "") << "the source stays";
    }
}

/// The channels of `channels` of every pixel (the others are left undefined by a pass).
std::vector<int> channelsOf(const QImage& image, int channels)
{
    std::vector<int> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            for (int c = 0; c < 4; ++c) {
                if (channels & (1 << c))
                    out.push_back(gaussreferenz::channelOf(image.pixel(x, y), c));
            }
        }
    }
    return out;
}

TEST(BildFilterReferenzTest, EachPassEqualsThePlainLoops)
{
    struct Fall
    {
        int width, height;
        float radius;
        int channels;
    };
    const Fall faelle[] = {
        { 53, 41, 1.0f, 15 },
        { 31, 66, 4.0f, 7 },
        { 77, 19, 10.0f, 9 },
        { 12, 12, 0.16f, 15 },
        { 40, 40, 0.05f, 6 },
    };
    for (const Fall& f : faelle) {
        const QImage source = noise(f.width, f.height, unsigned(f.width + 7 * f.height));
        const std::vector<std::int32_t> kernel = kernelFor(f.radius);
        for (const bool horizontal : { true, false }) {
            QGaussFilter filter;
            ASSERT_TRUE(filter.MakeKernel(f.radius));
            const QImage result = filter.GaussPass(source, f.channels,
                horizontal ? QGaussFilter::Richtung::Horizontal : QGaussFilter::Richtung::Vertikal);
            const QImage expected = gaussreferenz::pass(source, kernel, horizontal, f.channels);
            EXPECT_EQ(channelsOf(result, f.channels), channelsOf(expected, f.channels))
                << f.width << "x" << f.height << " r " << f.radius << (horizontal ? " across" : " down");
        }
    }
}

/// Blue, green and red of a pixel drawn over black.
void overBlack(QRgb p, int& r, int& g, int& b)
{
    const int a = qAlpha(p);
    r = qRed(p) * a / 255;
    g = qGreen(p) * a / 255;
    b = qBlue(p) * a / 255;
}

/// Noise whose alpha is opaque in one pixel of three, so both the opaque and the blended paths run.
QImage halfOpaqueNoise(int width, int height, unsigned seed)
{
    QImage image = noise(width, height, seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if ((x + y) % 3 == 0)
                line[x] |= 0xFF000000u;
        }
    }
    return image;
}

TEST(BildFilterReferenzTest, CubeAndGreyEqualThePlainFormulas)
{
    struct Fall
    {
        int width, height;
        int levels; // 0: the colour cube
    };
    const Fall faelle[] = {
        { 131, 97, 0 },
        { 1, 333, 0 },
        { 257, 3, 0 },
        { 131, 97, 256 },
        { 61, 203, 2 },
        { 33, 17, 7 },
        { 1, 1, 100 },
    };
    for (const Fall& f : faelle) {
        const QImage source = halfOpaqueNoise(f.width, f.height, unsigned(f.width * 3 + f.height));
        const QImage result = f.levels ? ReduceToGreyPalette(source, f.levels)
                                       : QColorQuantizer().Quantize(source, QColorQuantizer::Cube);
        ASSERT_EQ(result.format(), QImage::Format_Indexed8);
        ASSERT_EQ(result.size(), source.size());
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x) {
                int r, g, b;
                overBlack(source.pixel(x, y), r, g, b);
                const int want = f.levels
                    ? int((0.587 * g + 0.299 * r + 0.114 * b) * (double(f.levels - 1) * (1.0 / 255)) + 0.5)
                    : 40 + 36 * ((r + 1) / 43) + 6 * ((g + 1) / 43) + (b + 1) / 43;
                ASSERT_EQ(result.pixelIndex(x, y), want)
                    << f.width << "x" << f.height << " levels " << f.levels << " at " << x << "," << y;
            }
        }
    }
}

} // namespace
