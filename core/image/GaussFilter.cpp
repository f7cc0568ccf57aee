#include "core/image/GaussFilter.h"

#include "core/image/BildBaender.h"

#include <QtCore/QRect>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

// How the passes are fast without changing a byte:
// - Every pass works on all four channels of a pixel at once. A line of ARGB32 pixels is a line of
//   bytes in which a tap of the kernel lies 4 bytes on, so byte j of a whole window is
//   sum_t w[t] · src[j − 4h + 4t]: blocks of `GaussBlock` consecutive bytes keep their sums in
//   registers and read contiguous bytes, which the compiler turns into vector code. Only the pixels
//   whose window is clipped at a line's ends (divisor = weights used) go one by one.
// - The kernel is symmetric: the bytes under taps t and 2h − t are added before one multiply, in 16
//   bits where the weights allow.
// - The vertical pass adds whole rows (the same blocks, one row per tap); its divisor is the same for
//   a whole output row, clipped or not.
// - The unsharp mask blurs a band's rows across into a buffer of the band, then goes down them and
//   combines, so the picture is read once and written once.
// - Divisions: see GaussTeiler and GaussCombine; both give the truncated integer quotient exactly.
// Channels outside the set are written with the source's bytes in the same store (a byte mask).

namespace {

/// Rows of one band of the passes.
constexpr int RowsPerBand = 16;
/// Output rows of one band of the unsharp mask, which blurs 2h more rows across than it writes.
constexpr int UnsharpRowsPerBand = 64;
/// Bytes (8 pixels) whose sums one block keeps side by side.
constexpr int GaussBlock = 32;

/// Beyond this the depth's product no longer changes the clamped result: (s − b)·D/10000 is far
/// outside 0..255 for any s ≠ b, and s = b gives s at any depth.
constexpr std::int64_t MaxDepthUnits = std::int64_t(1) << 40;

/// Sum / divisor, truncated, for sums 0 .. 255·divisor. The 32-bit sums come with divisors below 2^24
/// (255·kernel sum fits 31 bits): there the product with the double reciprocal is within 2^-44 of the
/// true quotient q ≤ 255, whose fraction is 0 or lies in [1/d, 1 − 1/d] with 1/d > 2^-24; adding
/// 2^-32 lifts an exact q − tiny above q and leaves every other value below the next integer, so the
/// truncation is the integer quotient. 64-bit sums (kernels of radii near 0.16) divide plainly.
template<typename Sum> struct GaussTeiler;

template<> struct GaussTeiler<std::int32_t>
{
    explicit GaussTeiler(std::int64_t divisor)
        : kehrwert(1.0 / double(divisor))
    {
    }
    std::int32_t operator()(std::int32_t sum) const { return std::int32_t(double(sum) * kehrwert + 0x1p-32); }
    double kehrwert;
};

template<> struct GaussTeiler<std::int64_t>
{
    explicit GaussTeiler(std::int64_t divisor)
        : teiler(divisor)
    {
    }
    std::int64_t operator()(std::int64_t sum) const { return sum / teiler; }
    std::int64_t teiler;
};

/// The unsharp combination of a source byte s and its blurred byte b: (s·(D + 10000) − b·D) / 10000
/// truncated toward zero, clamped to 0..255. In double the products (< 2^48 with |D| ≤ 2^40) and their
/// difference are exact; a negative value truncates to at most 0 and clamps to 0; a value capped at
/// 2 560 000 gives a quotient ≤ 256 that the product with 1/10000 plus 2^-32 truncates exactly (as for
/// GaussTeiler: error < 2^-44, fractions at least 10^-4 from the next integer).
struct GaussCombine
{
    double keep = 1, depth = 0;
    std::uint8_t operator()(int s, int b) const
    {
        const double v = std::max(0.0, std::min(2560000.0, double(s) * keep - double(b) * depth));
        const int q = int(v * 1e-4 + 0x1p-32);
        return std::uint8_t(q < 255 ? q : 255);
    }
};

/// The kernel as the passes use it: 16-bit weights when every weight fits (multiplies the vector
/// units do in one step), else 32-bit; 32-bit sums unless 255·kernel sum passes 2^31. `Schmal`: every
/// weight but the centre times 510 (two bytes added) fits 16 bits, so those products need no widening.
template<typename WT, typename SumT, bool Schmal> struct GaussKern
{
    using W = WT;
    using Sum = SumT;
    static constexpr bool schmal = Schmal;
    std::vector<W> w;
    int h;
    Sum summe;
};

/// The sums of one block of GaussBlock bytes over a whole window whose tap t reads s + t·step. The
/// kernel is symmetric (w[t] = w[2h − t]): the bytes of taps t and 2h − t are added, then multiplied
/// once; integer sums do not depend on the order.
template<typename Kern>
void gaussBlockSumme(
    const std::uint8_t* __restrict s, std::ptrdiff_t step, const Kern& k, typename Kern::Sum* __restrict out)
{
    using Sum = typename Kern::Sum;
    using W = typename Kern::W;
    const int h = k.h;
    const W* w = k.w.data();
    const std::uint8_t* mitte = s + h * step;
    const Sum wc = w[h];
    // The sums stay in a local array (registers): bytes may alias anything, a local no one else sees.
    Sum acc[GaussBlock];
    for (int b = 0; b < GaussBlock; ++b)
        acc[b] = wc * Sum(mitte[b]);
    for (int t = 0; t < h; ++t) {
        const std::uint8_t* links = s + t * step;
        const std::uint8_t* rechts = s + (2 * h - t) * step;
        if constexpr (Kern::schmal) {
            const std::int16_t wt = w[t];
            for (int b = 0; b < GaussBlock; ++b)
                acc[b] += Sum(std::int16_t(wt * std::int16_t(links[b] + rechts[b])));
        } else {
            const Sum wt = w[t];
            for (int b = 0; b < GaussBlock; ++b)
                acc[b] += wt * Sum(links[b] + rechts[b]);
        }
    }
    std::memcpy(out, acc, sizeof acc);
}

/// Byte j of a block: keep the new value where the mask is 0xFF, the source's where it is 0.
struct GaussMaske
{
    std::uint8_t m[GaussBlock];
    explicit GaussMaske(int channels)
    {
        for (int b = 0; b < GaussBlock; ++b)
            m[b] = channels & (1 << (b & 3)) ? 0xFF : 0;
    }
    std::uint8_t operator()(int j, std::uint8_t neu, std::uint8_t alt) const
    {
        return std::uint8_t((neu & m[j]) | (alt & ~m[j]));
    }
};

/// One line of the horizontal pass, all four channels: pixel i is the weighted mean of the pixels
/// max(0, i − h) .. min(n − 1, i + h), divided by the weights used (the kernel sum inside the line).
template<typename Kern>
void gaussZeile(const std::uint8_t* __restrict src, std::uint8_t* __restrict dst, int n, const Kern& k,
    const GaussMaske& maske)
{
    using Sum = typename Kern::Sum;
    using W = typename Kern::W;
    const int h = k.h;
    const W* w = k.w.data();
    const auto geclippt = [&](int i) {
        const int lo = std::max(0, i - h);
        const int hi = std::min(n - 1, i + h);
        Sum used = 0;
        Sum acc[4] = {};
        for (int p = lo; p <= hi; ++p) {
            const Sum wt = w[p - i + h];
            used += wt;
            for (int c = 0; c < 4; ++c)
                acc[c] += wt * Sum(src[4 * p + c]);
        }
        const Sum divisor = hi - lo == 2 * h ? k.summe : used;
        for (int c = 0; c < 4; ++c)
            dst[4 * i + c] = maske(c, std::uint8_t(acc[c] / divisor), src[4 * i + c]);
    };
    const int innenVon = h;
    const int innenBis = n - h; // pixels [h, n − h) have whole windows
    if (innenBis <= innenVon) {
        for (int i = 0; i < n; ++i)
            geclippt(i);
        return;
    }
    for (int i = 0; i < innenVon; ++i)
        geclippt(i);
    for (int i = innenBis; i < n; ++i)
        geclippt(i);
    const GaussTeiler<Sum> teile(k.summe);
    int j = 4 * innenVon;
    const int jEnde = 4 * innenBis;
    for (; j + GaussBlock <= jEnde; j += GaussBlock) {
        Sum acc[GaussBlock];
        gaussBlockSumme(src + j - 4 * h, 4, k, acc);
        for (int b = 0; b < GaussBlock; ++b)
            dst[j + b] = maske(b, std::uint8_t(teile(acc[b])), src[j + b]);
    }
    for (; j < jEnde; ++j) {
        Sum acc = 0;
        const std::uint8_t* s = src + j - 4 * h;
        for (int t = 0; t <= 2 * h; ++t)
            acc += Sum(w[t]) * Sum(s[4 * t]);
        dst[j] = maske(j & 3, std::uint8_t(teile(acc)), src[j]);
    }
}

/// Output row y (of `rows`) of the vertical pass over `bytes` bytes of each row: rows
/// max(0, y − h) .. min(rows − 1, y + h) weighted and divided by the weights used. Without `combine`
/// (Schaerfen false) the blurred bytes are written; with it the unsharp combination with `orig`'s row.
/// Channels outside the mask get `orig`'s bytes.
template<bool Schaerfen, typename Kern>
void gaussSpalte(const std::uint8_t* in, std::ptrdiff_t inStride, int firstRow, int rows, int y, int bytes,
    const Kern& k, const std::uint8_t* __restrict orig, std::uint8_t* __restrict dst, const GaussMaske& maske,
    const GaussCombine& combine)
{
    using Sum = typename Kern::Sum;
    using W = typename Kern::W;
    const int h = k.h;
    const int lo = std::max(0, y - h);
    const int hi = std::min(rows - 1, y + h);
    const W* w = k.w.data() + (lo - y + h);
    const int taps = hi - lo + 1;
    Sum used = 0;
    for (int t = 0; t < taps; ++t)
        used += w[t];
    const GaussTeiler<Sum> teile(taps == 2 * h + 1 ? k.summe : used);
    const std::uint8_t* first = in + (lo - firstRow) * inStride;
    int j = 0;
    for (; j + GaussBlock <= bytes; j += GaussBlock) {
        Sum acc[GaussBlock] = {};
        if (taps == 2 * h + 1) {
            gaussBlockSumme(first + j, inStride, k, acc);
        } else {
            const std::uint8_t* s = first + j;
            for (int t = 0; t < taps; ++t, s += inStride) {
                const Sum wt = w[t];
                for (int b = 0; b < GaussBlock; ++b)
                    acc[b] += wt * Sum(s[b]);
            }
        }
        // Separate straight loops over the block, each of which the compiler vectorises.
        std::uint8_t neu[GaussBlock];
        for (int b = 0; b < GaussBlock; ++b)
            neu[b] = std::uint8_t(teile(acc[b]));
        if constexpr (Schaerfen) {
            for (int b = 0; b < GaussBlock; ++b)
                neu[b] = combine(orig[j + b], neu[b]);
        }
        for (int b = 0; b < GaussBlock; ++b)
            dst[j + b] = maske(b, neu[b], orig[j + b]);
    }
    for (; j < bytes; ++j) {
        Sum acc = 0;
        const std::uint8_t* s = first + j;
        for (int t = 0; t < taps; ++t, s += inStride)
            acc += Sum(w[t]) * Sum(*s);
        auto neu = std::uint8_t(teile(acc));
        if constexpr (Schaerfen)
            neu = combine(orig[j], neu);
        dst[j] = maske(j & 3, neu, orig[j]);
    }
}

/// Calls f with the kernel in the narrowest types that hold its weights and sums.
template<typename F> void mitGaussKern(const std::vector<std::int32_t>& kernel, std::int64_t summe, F&& f)
{
    const int h = int(kernel.size()) / 2;
    if (summe * 255 > INT_MAX) {
        f(GaussKern<std::int32_t, std::int64_t, false> { kernel, h, summe });
        return;
    }
    if (*std::max_element(kernel.begin(), kernel.end()) <= INT16_MAX) {
        std::vector<std::int16_t> w(kernel.begin(), kernel.end());
        const int aussen = h > 0 ? *std::max_element(kernel.begin(), kernel.begin() + h) : 0;
        if (aussen * 510 <= INT16_MAX)
            f(GaussKern<std::int16_t, std::int32_t, true> { std::move(w), h, std::int32_t(summe) });
        else
            f(GaussKern<std::int16_t, std::int32_t, false> { std::move(w), h, std::int32_t(summe) });
        return;
    }
    f(GaussKern<std::int32_t, std::int32_t, false> { kernel, h, std::int32_t(summe) });
}

QImage argb(const QImage& source)
{
    return source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
}

/// The region of the picture a call works on: all of it, or the area's intersection with it.
QRect workArea(const QImage& image, const QRect* area)
{
    return area ? area->intersected(image.rect()) : image.rect();
}

/// A new ARGB32 picture for the result; outside `rect` it holds the source's pixels.
QImage resultFor(const QImage& source, const QRect& rect)
{
    if (rect == source.rect()) {
        QImage result(source.size(), QImage::Format_ARGB32);
        return result;
    }
    QImage result = source.copy();
    return result.format() == QImage::Format_ARGB32 ? result : QImage();
}

/// The bytes of the area in a picture, taken before the bands start (reading a picture's bits for
/// writing from several threads could detach it).
struct GaussFlaeche
{
    const std::uint8_t* bits;
    std::ptrdiff_t stride;
};

GaussFlaeche flaecheIn(const QImage& image, const QRect& rect)
{
    const std::ptrdiff_t stride = image.bytesPerLine();
    return { image.constBits() + rect.top() * stride + 4 * rect.left(), stride };
}

std::uint8_t* schreibFlaeche(QImage& image, const QRect& rect)
{
    return image.bits() + rect.top() * std::ptrdiff_t(image.bytesPerLine()) + 4 * rect.left();
}

/// The horizontal pass of the area of `src` into the area of `dst` (channels outside the mask from
/// `src`), in row bands.
template<typename Kern>
void horizontalPass(const GaussFlaeche& src, std::uint8_t* dst, std::ptrdiff_t dstStride, const QRect& rect,
    const Kern& k, const GaussMaske& maske, int threads)
{
    imaging::RunBands(rect.height(), RowsPerBand, threads, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            gaussZeile(src.bits + y * src.stride, dst + y * dstStride, rect.width(), k, maske);
    });
}

/// The vertical pass of `in` (the area's rows) into the area of `dst`, combined with `orig` when
/// Schaerfen; channels outside the mask from `orig`.
template<bool Schaerfen, typename Kern>
void vertikalPass(const GaussFlaeche& in, const GaussFlaeche& orig, std::uint8_t* dst,
    std::ptrdiff_t dstStride, const QRect& rect, const Kern& k, const GaussMaske& maske,
    const GaussCombine& combine, int threads)
{
    imaging::RunBands(rect.height(), RowsPerBand, threads, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            gaussSpalte<Schaerfen>(in.bits, in.stride, 0, rect.height(), y, 4 * rect.width(), k,
                orig.bits + y * orig.stride, dst + y * dstStride, maske, combine);
        }
    });
}

} // namespace

QGaussFilter::~QGaussFilter() = default;

bool QGaussFilter::report()
{
    m_nStop = m_pCallback ? m_pCallback(m_lUser) : 0;
    return m_nStop != 0;
}

bool QGaussFilter::reportChannels(int channels, bool allChannels)
{
    for (int channel = 0; channel < 4; ++channel) {
        if (((channels & (1 << channel)) || allChannels) && report())
            return true;
    }
    return false;
}

bool QGaussFilter::MakeKernel(float radius)
{
    m_kernel.clear();
    m_nKernelSum = 0;
    if (std::isnan(radius))
        return false;
    const double length = double(std::max(radius, 0.0f)) * 5.0 + 1.5;
    if (length >= MaxKernelLength + 1)
        return false;
    const int n = int(std::floor(length)) | 1;
    const int h = n / 2;
    const float s = float(double(radius) * double(radius) * 2.0);
    const long double scale = h == 0 ? 1.0L : std::exp((long double)(h * h) / (long double)s);
    const long double centre = std::floor(scale + 0.5L);
    if (centre >= 2147483648.0L) {
        // Radii just above 0.1 would need a centre weight beyond 32 bits; their blur could not be told
        // from the picture anyway, so they count as the single weight 1 like radii below 0.1.
        m_kernel.assign(1, 1);
        m_nKernelSum = 1;
        return true;
    }
    m_kernel.assign(std::size_t(n), 0);
    m_kernel[std::size_t(h)] = std::int32_t(centre);
    m_nKernelSum = std::int64_t(centre);
    const long double scaleFloat = (long double)float(scale);
    for (int j = 1; j <= h; ++j) {
        const auto w
            = std::int32_t(std::floor(std::exp(-(long double)(j * j) / (long double)s) * scaleFloat + 0.5L));
        m_kernel[std::size_t(h - j)] = w;
        m_kernel[std::size_t(h + j)] = w;
        m_nKernelSum += 2 * std::int64_t(w);
    }
    return true;
}

QImage QGaussFilter::GaussPass(const QImage& source, int channels, Richtung richtung, const QRect* area)
{
    m_nStop = 0;
    if (source.isNull() || m_kernel.empty())
        return QImage();
    const QImage src = argb(source);
    const QRect rect = workArea(src, area);
    if (rect.isEmpty())
        return QImage();
    QImage result = resultFor(src, rect);
    if (result.isNull())
        return QImage();

    // The single weight copies every channel; otherwise the channels outside the set get the source's
    // bytes (no callback for them).
    const bool alle = m_kernel.size() < 2;
    const GaussMaske maske(alle ? 15 : channels);
    const GaussFlaeche in = flaecheIn(src, rect);
    std::uint8_t* out = schreibFlaeche(result, rect);
    const std::ptrdiff_t outStride = result.bytesPerLine();
    mitGaussKern(m_kernel, m_nKernelSum, [&](const auto& k) {
        if (richtung == Richtung::Horizontal)
            horizontalPass(in, out, outStride, rect, k, maske, m_nThreads);
        else
            vertikalPass<false>(in, in, out, outStride, rect, k, maske, GaussCombine {}, m_nThreads);
    });
    if (reportChannels(channels, alle))
        return QImage();
    return result;
}

QImage QGaussFilter::GaussBlur(const QImage& source, float radius, const QRect* area, int channels)
{
    if (!MakeKernel(radius))
        return QImage();
    const QImage horizontal = GaussPass(source, channels, Richtung::Horizontal, area);
    if (horizontal.isNull())
        return QImage();
    return GaussPass(horizontal, channels, Richtung::Vertikal, area);
}

QImage QGaussFilter::UnsharpMask(
    const QImage& source, float radius, float depth, const QRect* area, int channels)
{
    if (source.isNull() || std::isnan(depth))
        return QImage();
    const QImage src = argb(source);
    const QRect rect = workArea(src, area);
    if (rect.isEmpty() || !MakeKernel(radius))
        return QImage();
    m_nStop = 0;
    m_nRowsDone.store(0, std::memory_order_relaxed);
    QImage result = resultFor(src, rect);
    if (result.isNull())
        return QImage();

    const double units = std::floor(double(depth) * 10000.0 + 0.5);
    const std::int64_t d = std::int64_t(std::clamp(units, -double(MaxDepthUnits), double(MaxDepthUnits)));
    const GaussCombine combine { double(d + 10000), double(d) };
    const GaussFlaeche in = flaecheIn(src, rect);
    std::uint8_t* out = schreibFlaeche(result, rect);
    const std::ptrdiff_t outStride = result.bytesPerLine();
    const int bytes = 4 * rect.width();
    const GaussMaske alleKanaele(15);
    const GaussMaske maske(channels);
    // The callbacks stand for the channels of the two passes and of the combination, in that
    // order; the bands do all of it at once, so the callbacks are spread over the rows instead:
    // callback k of n comes once the first k/n of the rows are done.
    const bool alle = m_kernel.size() < 2;
    const auto kanaele = [](int set, bool allChannels) {
        int n = 0;
        for (int channel = 0; channel < 4; ++channel)
            n += (set & (1 << channel)) || allChannels ? 1 : 0;
        return n;
    };
    const int nMeldungen = 2 * kanaele(channels, alle) + kanaele(0, true);
    const int nZeilen = rect.height();
    int nGemeldet = 0;
    std::atomic<bool> abbruch { false };
    const auto fortschritt = [&](int fertig) {
        while (nGemeldet < nMeldungen
            && std::int64_t(fertig) * nMeldungen >= std::int64_t(nGemeldet + 1) * nZeilen) {
            ++nGemeldet;
            if (report()) {
                abbruch.store(true, std::memory_order_relaxed);
                return false;
            }
        }
        return true;
    };
    std::atomic<bool> zuWenigSpeicher { false };
    // Each band blurs the rows it needs across (its own rows and h more on each side) into a buffer
    // of its own, then goes down them and combines: the picture is read once and the result written
    // once, with no picture-sized intermediate. A stop ends the bands running at their next row.
    bool bGanz = false;
    mitGaussKern(m_kernel, m_nKernelSum, [&](const auto& k) {
        bGanz = imaging::RunBandsWithProgress(
            nZeilen, UnsharpRowsPerBand, m_nThreads,
            [&](int y0, int y1) {
                const int q0 = std::max(0, y0 - k.h);
                const int q1 = std::min(nZeilen, y1 + k.h);
                const std::unique_ptr<std::uint8_t[]> quer(
                    new (std::nothrow) std::uint8_t[std::size_t(q1 - q0) * std::size_t(bytes)]);
                if (!quer) {
                    zuWenigSpeicher.store(true, std::memory_order_relaxed);
                    return;
                }
                for (int q = q0; q < q1; ++q) {
                    if (abbruch.load(std::memory_order_relaxed))
                        return;
                    gaussZeile(in.bits + q * in.stride, quer.get() + std::ptrdiff_t(q - q0) * bytes,
                        rect.width(), k, alleKanaele);
                }
                int y = y0;
                for (; y < y1 && !abbruch.load(std::memory_order_relaxed); ++y) {
                    gaussSpalte<true>(quer.get(), bytes, q0, nZeilen, y, bytes, k, in.bits + y * in.stride,
                        out + y * outStride, maske, combine);
                }
                m_nRowsDone.fetch_add(y - y0, std::memory_order_relaxed);
            },
            fortschritt)
                    .complete;
    });
    if (!bGanz || zuWenigSpeicher.load(std::memory_order_relaxed))
        return QImage();
    return result;
}

namespace imaging {

QImage UnsharpMask(const QImage& source, float radius, float depth)
{
    QGaussFilter filter;
    return filter.UnsharpMask(source, radius, depth, nullptr, 7);
}

} // namespace imaging
