/*
 * Checks the integer Gauss kernel and the unsharp mask of QGaussFilter against pinned weights, a
 * reference computation and pinned hashes. The reference pictures are computed with a kernel that
 * kernelOf takes from the filter itself, so a wrong kernel would go unnoticed in those
 * comparisons; the table of weights in the first test is what guards it. The progress tests hook a
 * C-style callback into the filter and pass their record through m_lUser as an integer, so both
 * members must be set before UnsharpMask runs and the record must outlive that call.
 */
#include "core/image/GaussFilter.h"

#include "tests/core/image/GaussReferenz.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QRect>

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

using gaussreferenz::noise;

// Uses EXPECT_TRUE because the fatal ASSERT macros need a function that returns void. The kernel
// is returned by value, so it stays valid after the local filter is gone.
std::vector<std::int32_t> kernelOf(float radius)
{
    QGaussFilter filter;
    EXPECT_TRUE(filter.MakeKernel(radius)) << radius;
    return filter.Kernel();
}

// A QImage made from a size has uninitialised pixels, so the fill is what makes the picture
// defined.
QImage solid(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Compares width * 4 bytes of each row and so ignores padding at the row ends, whose content is
// arbitrary. That width holds for 32-bit formats only. Two null images count as equal, so a test
// that must rule out a null result has to check it separately.
bool sameBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), std::size_t(a.width()) * 4) != 0)
            return false;
    }
    return true;
}

// The pinned weights fit exp((h * h - j * j) / (2 * r * r)), rounded, where h is the half length
// and j the distance from the centre; the outermost weight is therefore 1. For radius 1, h is 3
// and the weights are e^4.5 = 90, e^4 = 55, e^2.5 = 12 and 1, with the sum 90 + 2 * (55 + 12 + 1)
// = 226.
TEST(GaussFilterTest, KernelsFromTheCentreOutwards)
{
    struct Fall
    {
        float radius;
        std::size_t length;
        std::vector<std::int32_t> innen; // from the centre outwards
        std::vector<std::int32_t> aussen; // the outermost weights, outwards
        // A negative sum means that no total is pinned for this radius; the sum is then compared
        // only with the added weights.
        std::int64_t sum;
    };
    const Fall faelle[] = {
        { 0.05f, 1, { 1 }, { 1 }, 1 },
        { 0.5f, 5, { 2981, 403, 1 }, {}, 3789 },
        { 1.0f, 7, { 90, 55, 12, 1 }, {}, 226 },
        { 1.5f, 9, { 35, 28, 14, 5, 1 }, {}, 131 },
        { 2.0f, 11, { 23, 20, 14, 7, 3, 1 }, {}, 113 },
        { 3.0f, 17, { 35, 33, 28, 21, 14, 9, 5, 2, 1 }, {}, 261 },
        { 5.0f, 27, { 29, 29, 27, 25, 21 }, { 1 }, 367 },
        { 10.0f, 51, { 23, 23, 22 }, { 2, 2, 1, 1 }, 567 },
        { 10.09f, 51, {}, { 1 }, -1 },
    };
    for (const Fall& f : faelle) {
        QGaussFilter filter;
        ASSERT_TRUE(filter.MakeKernel(f.radius)) << f.radius;
        const std::vector<std::int32_t>& k = filter.Kernel();
        // Has to be fatal, since the loops below index the kernel on the strength of this length.
        ASSERT_EQ(k.size(), f.length) << f.radius;
        const std::size_t h = k.size() / 2;
        for (std::size_t j = 0; j < f.innen.size(); ++j)
            EXPECT_EQ(k[h + j], f.innen[j]) << f.radius << " weight " << j;
        // Lines the list up with the end of the kernel: four outer weights of a kernel of 51 are
        // compared with the indexes 47 to 50. An empty list checks nothing.
        for (std::size_t j = 0; j < f.aussen.size(); ++j)
            EXPECT_EQ(k[k.size() - f.aussen.size() + j], f.aussen[j]) << f.radius << " outer " << j;
        for (std::size_t j = 0; j < k.size(); ++j)
            EXPECT_EQ(k[j], k[k.size() - 1 - j]) << f.radius << " symmetric at " << j;
        EXPECT_EQ(filter.KernelSum(), std::accumulate(k.begin(), k.end(), std::int64_t(0))) << f.radius;
        if (f.sum >= 0) {
            EXPECT_EQ(filter.KernelSum(), f.sum) << f.radius;
        }
    }

    QGaussFilter filter;
    // The upper limit lies between 10.09, accepted in the table, and 10.1. A refused radius leaves
    // an empty kernel, and UnsharpMask, which takes the radius itself, answers it with a null
    // image.
    EXPECT_FALSE(filter.MakeKernel(10.1f));
    EXPECT_TRUE(filter.Kernel().empty());
    EXPECT_FALSE(filter.MakeKernel(1e30f));
    EXPECT_TRUE(filter.UnsharpMask(noise(8, 8, 1), 10.1f, 1.0f).isNull());
}

// Radii just above 0.1 would need a centre weight beyond 32 bits (0.1-0.1525): they leave the channels
// as they are, like radii below 0.1. Just above that the kernel sum times 255 passes 2^31.
TEST(GaussFilterTest, SmallRadiiNeitherOverflowNorBlur)
{
    for (float radius : { 0.1f, 0.107f, 0.12f, 0.15f }) {
        QGaussFilter filter;
        ASSERT_TRUE(filter.MakeKernel(radius)) << radius;
        // With the single weight 1 the blurred picture equals the source, so the mask has no
        // difference to amplify and the bytes must come back unchanged.
        EXPECT_EQ(filter.Kernel(), std::vector<std::int32_t> { 1 }) << radius;
        const QImage source = noise(9, 7, 3);
        EXPECT_TRUE(sameBytes(filter.UnsharpMask(source, radius, 1.0f), source)) << radius;
    }
    for (float radius : { 0.153f, 0.16f, 0.176f }) {
        const std::vector<std::int32_t> k = kernelOf(radius);
        ASSERT_EQ(k.size(), 3u) << radius;
        // Checks the test's own input: at radius 0.176 the centre weight is about 10.2 million,
        // and times 255 that is about 2.6 billion, above INT32_MAX. A larger radius added to this
        // list could fall below the limit and no longer exercise the wide sums.
        EXPECT_GT(std::int64_t(k[1]) * 255, std::int64_t(INT32_MAX)) << radius << " is a 64-bit case";
        const QImage source = noise(9, 7, 4);
        QGaussFilter filter;
        EXPECT_TRUE(
            sameBytes(filter.UnsharpMask(source, radius, 1.0f), gaussreferenz::unsharp(source, k, 1.0f)))
            << radius;
    }
}

TEST(GaussFilterTest, UnsharpMaskMatchesThePlainLoops)
{
    struct Fall
    {
        int width, height;
        float radius, depth;
        // A bit mask of the channels to filter: 7 selects three, 15 all four, 5 two and 2 a single
        // one.
        int channels;
    };
    // Radius 5 has 27 weights, 13 on either side of the centre, so in a picture 5 wide or 4 high
    // the window hangs over both edges at every pixel along that direction.
    const Fall faelle[] = {
        { 40, 30, 1.0f, 1.0f, 7 },
        { 40, 30, 0.5f, 0.3f, 7 },
        { 33, 21, 2.0f, 4.0f, 15 },
        { 5, 30, 5.0f, 1.0f, 7 }, // narrower than the kernel's half
        { 30, 4, 5.0f, 1.0f, 7 }, // lower than it
        { 1, 1, 3.0f, 2.0f, 15 },
        { 70, 9, 1.5f, 1.0f, 5 }, // wider than one column group
        { 20, 20, 1.0f, 1000.0f, 7 }, // depths beyond 842 need 64-bit products
        { 20, 20, 1.0f, 1e12f, 7 },
        { 20, 20, 10.0f, 0.5f, 2 },
    };
    for (const Fall& f : faelle) {
        const QImage source = noise(f.width, f.height, unsigned(f.width * 100 + f.height));
        // A deep copy is needed here: plain assignment would share the pixel data, and a filter
        // writing into its source could then change both pictures unnoticed.
        const QImage copy = source.copy();
        QGaussFilter filter;
        const QImage result = filter.UnsharpMask(source, f.radius, f.depth, nullptr, f.channels);
        const QImage expected = gaussreferenz::unsharp(source, kernelOf(f.radius), f.depth, f.channels);
        EXPECT_TRUE(sameBytes(result, expected)) << f.width << "x" << f.height << " r " << f.radius;
        EXPECT_TRUE(sameBytes(source, copy)) << "the source stays";
    }
}

// The bytes of pictures large enough for many bands, as the filter gave them before its callbacks
// were spread over the work: any change of schedule must leave every byte where it was.
TEST(GaussFilterTest, SharpenedBytesStayAsPinned)
{
    struct Fall
    {
        float radius, depth;
        int channels;
        QRect area; // null: the whole picture
        int threads;
        const char* sha1;
    };
    // The first two cases differ only in the thread count and carry the same hash, so the split of
    // the work must not show in the result.
    const Fall faelle[] = {
        { 1.0f, 1.0f, 7, {}, 0, "41febe4ede6d7f8576255776915e545f74622ff8" },
        { 1.0f, 1.0f, 7, {}, 1, "41febe4ede6d7f8576255776915e545f74622ff8" },
        { 5.0f, 0.5f, 15, {}, 0, "3b7adac1fcd6cce7c3a64d31ddcd04ed7218f1e5" },
        { 0.16f, 1.0f, 7, {}, 3, "6ff64b912aad59669a77d3a8218ac77ed1268b42" }, // 64-bit sums
        { 2.0f, -0.3f, 5, QRect(100, 50, 300, 350), 0, "83fb11ab88e1e3e5c3430785695b9e6ba15c3862" },
        { 10.0f, 2.0f, 7, {}, 0, "8a0a46f8cd3890fd7ac2747ebcb4b4b169198ef6" },
    };
    // The hashes hold for exactly this size and seed; changing either means pinning them anew.
    const QImage source = noise(640, 480, 31);
    for (const Fall& f : faelle) {
        QGaussFilter filter;
        filter.SetThreadCount(f.threads);
        const QImage result
            = filter.UnsharpMask(source, f.radius, f.depth, f.area.isNull() ? nullptr : &f.area, f.channels);
        ASSERT_EQ(result.size(), source.size());
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // Hashes row by row without any row padding. The bytes are taken as they lie in memory, so
        // the pinned values also depend on the byte order of the machine.
        for (int y = 0; y < result.height(); ++y)
            hash.addData(
                QByteArrayView(reinterpret_cast<const char*>(result.constScanLine(y)), result.width() * 4));
        EXPECT_EQ(hash.result().toHex(), QByteArray(f.sha1))
            << "r " << f.radius << " channels " << f.channels;
    }
}

TEST(GaussFilterTest, UniformPicturesStayAndEdgesClamp)
{
    const QImage uniform = solid(23, 17, qRgba(200, 10, 128, 77));
    // Where all pixels are equal the blur returns the same value, so the difference is 0 and no
    // depth may change anything. This also covers the borders, where a window cut off by the edge
    // must still be normalised correctly.
    for (float depth : { 0.5f, 1.0f, 4.0f }) {
        for (float radius : { 0.5f, 2.0f, 10.0f }) {
            QGaussFilter filter;
            EXPECT_TRUE(sameBytes(filter.UnsharpMask(uniform, radius, depth), uniform))
                << radius << " " << depth;
        }
    }

    // Black beside white: the dark side falls below 0 and the light one passes 255.
    QImage edge = solid(12, 4, qRgba(0, 0, 0, 90));
    for (int y = 0; y < 4; ++y) {
        for (int x = 6; x < 12; ++x)
            edge.setPixel(x, y, qRgba(255, 255, 255, 90));
    }
    QGaussFilter filter;
    // With the weights 90, 55, 12, 1 the dark pixel at x = 5 has 55 + 12 + 1 = 68 of 226 parts
    // white, a blur of about 77, so sharpening takes it to about -77. The light pixel at x = 6
    // mirrors this and reaches about 332. Without clamping both would wrap round in a byte.
    const QImage result = filter.UnsharpMask(edge, 1.0f, 1.0f);
    EXPECT_EQ(result.pixel(5, 1), qRgba(0, 0, 0, 90));
    EXPECT_EQ(result.pixel(6, 1), qRgba(255, 255, 255, 90));
    EXPECT_TRUE(sameBytes(result, gaussreferenz::unsharp(edge, kernelOf(1.0f), 1.0f)));
}

TEST(GaussFilterTest, AlphaIsTheSourcesForBlueGreenRed)
{
    const QImage source = noise(31, 19, 7);
    QGaussFilter filter;
    const QImage result = filter.UnsharpMask(source, 2.0f, 1.0f);
    ASSERT_FALSE(result.isNull());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x)
            ASSERT_EQ(qAlpha(result.pixel(x, y)), qAlpha(source.pixel(x, y))) << x << "," << y;
    }
}

// The record behind zaehle. stopBei counts calls from 1.
struct Zaehler
{
    int aufrufe = 0;
    int stopBei = 0; // 0: never stop
};

// A nonzero return asks the filter to stop. The count is raised before the comparison, so it is at
// least 1 there and a stopBei of 0 never matches.
int zaehle(std::intptr_t user)
{
    auto* z = reinterpret_cast<Zaehler*>(user);
    ++z->aufrufe;
    return z->aufrufe == z->stopBei ? 1 : 0;
}

TEST(GaussFilterTest, TheCallbackCountsChannelsAndStops)
{
    struct Fall
    {
        float radius;
        int channels;
        int stopBei;
        int aufrufe;
        bool ergebnis;
    };
    // Mask 15 gives 4 calls in each of the two passes and 4 combining, 12 in all. A stop at call
    // 10 of 10 still discards the finished work: the result is null.
    const Fall faelle[] = {
        { 1.0f, 7, 0, 10, true }, // 3 in each pass, 4 combining
        { 1.0f, 15, 0, 12, true },
        { 0.05f, 7, 0, 12, true }, // the single weight copies alpha in the passes too
        { 1.0f, 7, 1, 1, false },
        { 1.0f, 7, 4, 4, false }, // first channel of the vertical pass
        { 1.0f, 7, 10, 10, false },
    };
    const QImage source = noise(16, 12, 9);
    const QImage copy = source.copy();
    for (const Fall& f : faelle) {
        Zaehler z;
        z.stopBei = f.stopBei;
        QGaussFilter filter;
        filter.m_pCallback = &zaehle;
        filter.m_lUser = reinterpret_cast<std::intptr_t>(&z);
        const QImage result = filter.UnsharpMask(source, f.radius, 1.0f, nullptr, f.channels);
        EXPECT_EQ(z.aufrufe, f.aufrufe) << f.radius << " stop " << f.stopBei;
        EXPECT_EQ(!result.isNull(), f.ergebnis) << f.radius << " stop " << f.stopBei;
        EXPECT_TRUE(sameBytes(source, copy));
    }
}

/// The rows the filter had finished at each callback; the callback numbered `stopBei` stops it.
struct Verlauf
{
    const QGaussFilter* filter = nullptr;
    int stopBei = 0; // 0: never stop
    std::vector<int> zeilen;
};

// Asks the running filter for its progress from inside the callback. The entry is stored before
// the stop is decided, so the last entry is the row count at the stop.
int notiere(std::intptr_t user)
{
    auto* v = reinterpret_cast<Verlauf*>(user);
    v->zeilen.push_back(v->filter->RowsDone());
    return int(v->zeilen.size()) == v->stopBei ? 1 : 0;
}

// On one thread, where the rows done at a callback are exact: the ten callbacks of a sharpening in
// blue, green and red come as the rows get done, and a stop leaves the rest of the rows undone; on a
// camera's 24 megapixels a stop at the first callback returns with at most a quarter of the rows done.
TEST(GaussFilterTest, TheUnsharpMaskReportsWhileItRunsAndAStopLeavesTheRestUndone)
{
    const auto bild = [](int nBreite, int nHoehe) {
        QImage b(nBreite, nHoehe, QImage::Format_ARGB32);
        b.fill(qRgba(90, 140, 200, 255));
        return b;
    };
    const QImage kamera = bild(6000, 4000);
    const QImage hoch = bild(750, 2000);
    struct Fall
    {
        // A reference, so the pictures must outlive the table; it also saves copying the image
        // object.
        const QImage& foto;
        int stopBei; // 0: never stop
    };
    const Fall faelle[] = { { kamera, 1 }, { hoch, 0 }, { hoch, 4 } };
    for (const Fall& f : faelle) {
        const int nZeilen = f.foto.height();
        QGaussFilter filter;
        filter.SetThreadCount(1);
        Verlauf v { &filter, f.stopBei, {} };
        filter.m_pCallback = &notiere;
        filter.m_lUser = reinterpret_cast<std::intptr_t>(&v);
        const QImage result = filter.UnsharpMask(f.foto, 1.0f, 1.0f);
        const int nAufrufe = f.stopBei == 0 ? 10 : f.stopBei;
        // Fatal, because the loop below reads one entry for every expected call.
        ASSERT_EQ(int(v.zeilen.size()), nAufrufe) << nZeilen << " rows, stop " << f.stopBei;
        for (int k = 0; k < nAufrufe; ++k) {
            // Callback k + 1 of 10 once (k + 1) tenths of the rows are done, and not much later.
            const int nFaellig = (k + 1) * nZeilen / 10;
            // For 2000 rows the first callback is due at 200 rows and may come no later than 300;
            // for 4000 rows the bounds are 400 and 600.
            EXPECT_GE(v.zeilen[std::size_t(k)], nFaellig) << nZeilen << " rows, callback " << k + 1;
            EXPECT_LE(v.zeilen[std::size_t(k)], nFaellig + nZeilen / 20)
                << nZeilen << " rows, callback " << k + 1;
        }
        if (f.stopBei == 0) {
            EXPECT_FALSE(result.isNull());
            EXPECT_EQ(filter.RowsDone(), nZeilen);
            // The centre of the 750 x 2000 picture, the only one in the table that runs to its
            // end.
            EXPECT_EQ(result.pixel(375, 1000), f.foto.pixel(375, 1000)) << "a uniform picture stays";
        } else {
            EXPECT_TRUE(result.isNull()) << "stop " << f.stopBei;
            EXPECT_EQ(filter.RowsDone(), v.zeilen.back()) << "nothing after the stop";
            if (f.stopBei == 1) {
                EXPECT_LE(filter.RowsDone(), nZeilen / 4);
            }
        }
    }
}

TEST(GaussFilterTest, AreasAndNullPictures)
{
    const QImage source = noise(30, 20, 11);
    QGaussFilter filter;
    EXPECT_TRUE(filter.UnsharpMask(QImage(), 1.0f, 1.0f).isNull());
    EXPECT_TRUE(filter.GaussBlur(QImage(), 1.0f).isNull());
    // Starts at x = 40 in a picture 30 wide, so nothing of it lies inside. Such an area, like the
    // one of zero width below, yields a null image and not an unchanged copy.
    const QRect daneben(40, 5, 10, 10);
    EXPECT_TRUE(filter.UnsharpMask(source, 1.0f, 1.0f, &daneben).isNull());
    const QRect leer(5, 5, 0, 4);
    EXPECT_TRUE(filter.UnsharpMask(source, 1.0f, 1.0f, &leer).isNull());

    // An area is filtered with windows clipped at its edges; the rest is the source's.
    const QRect teil(20, 12, 20, 20);
    // Cuts the area to the picture: 20 x 20 at (20, 12) becomes 10 x 8.
    const QRect innen = teil.intersected(source.rect());
    const QImage result = filter.UnsharpMask(source, 1.0f, 1.0f, &teil);
    ASSERT_EQ(result.size(), source.size());
    // Filtering the cut-out alone gives the expected values, because its windows cannot reach
    // pixels outside the area. The pixel (25, 15) of the result is then compared with (5, 3) here.
    const QImage expected = gaussreferenz::unsharp(source.copy(innen), kernelOf(1.0f), 1.0f);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb want = innen.contains(x, y) ? expected.pixel(x - innen.left(), y - innen.top())
                                                   : source.pixel(x, y);
            ASSERT_EQ(result.pixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(GaussFilterTest, OtherFormatsAreFilteredAsArgb)
{
    QImage rgb = noise(17, 13, 5).convertToFormat(QImage::Format_RGB32);
    const QImage result = imaging::UnsharpMask(rgb, 1.0f, 1.0f);
    ASSERT_EQ(result.format(), QImage::Format_ARGB32);
    EXPECT_TRUE(sameBytes(result, gaussreferenz::unsharp(rgb, kernelOf(1.0f), 1.0f)));

    // A picture seen over someone else's rows with room after each (a longer stride than a new one).
    const QImage noisy = noise(17, 13, 6);
    // Each row takes 100 bytes, of which 17 * 4 = 68 are pixels and 32 stay 0xEE. A filter that
    // stepped by width * 4 would read this filler as pixels.
    std::vector<uchar> rows(std::size_t(13) * 100, 0xEE);
    for (int y = 0; y < 13; ++y)
        std::memcpy(rows.data() + y * 100, noisy.constScanLine(y), 17 * 4);
    // This constructor wraps the buffer without copying it, so rows must stay alive and unmoved
    // while padded is in use.
    const QImage padded(rows.data(), 17, 13, 100, QImage::Format_ARGB32);
    EXPECT_TRUE(sameBytes(
        imaging::UnsharpMask(padded, 2.0f, 1.0f), gaussreferenz::unsharp(noisy, kernelOf(2.0f), 1.0f)));
}

} // namespace
