#include "core/image/GaussFilter.h"

#include "core/image/BildBaender.h"

#include <QRect>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

/// Rows of one band of the horizontal pass and of the combining step, columns of one group of the
/// vertical pass (which walks the rows of its group so that it reads whole cache lines).
constexpr int RowsPerBand = 16;
constexpr int ColumnsPerGroup = 48;

/// Beyond this the depth's product no longer changes the clamped result: (s − b)·D/10000 is far
/// outside 0..255 for any s ≠ b, and s = b gives s at any depth.
constexpr std::int64_t MaxDepthUnits = std::int64_t(1) << 40;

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

/// One line of the pass: output i is the weighted mean of the source positions max(0, i − h) ..
/// min(n − 1, i + h), divided by the weights used (the kernel sum inside the line).
template<typename Sum>
void convolveLine(const uchar* src, uchar* dst, std::ptrdiff_t step, int n, const std::int32_t* kernel, int h,
    Sum kernelSum)
{
    for (int i = 0; i < n; ++i) {
        const int lo = std::max(0, i - h);
        const int hi = std::min(n - 1, i + h);
        Sum acc = 0;
        Sum used = 0;
        const std::int32_t* k = kernel + (lo - i + h);
        const uchar* s = src + lo * step;
        for (int p = lo; p <= hi; ++p, ++k, s += step) {
            acc += Sum(*k) * *s;
            used += *k;
        }
        dst[i * step] = uchar(acc / (hi - lo == 2 * h ? kernelSum : used));
    }
}

/// Columns [c0, c1) of the area's column lines, all rows: for each output row the group's sums run
/// side by side along the row, so the source is read row by row.
template<typename Sum>
void convolveColumns(const uchar* src, std::ptrdiff_t srcStride, uchar* dst, std::ptrdiff_t dstStride,
    int rows, int c0, int c1, const std::int32_t* kernel, int h, Sum kernelSum)
{
    Sum acc[ColumnsPerGroup];
    const int width = c1 - c0;
    for (int i = 0; i < rows; ++i) {
        const int lo = std::max(0, i - h);
        const int hi = std::min(rows - 1, i + h);
        std::fill(acc, acc + width, Sum(0));
        Sum used = 0;
        for (int p = lo; p <= hi; ++p) {
            const Sum w = kernel[p - i + h];
            used += w;
            const uchar* s = src + p * srcStride + 4 * c0;
            for (int c = 0; c < width; ++c)
                acc[c] += w * s[4 * c];
        }
        const Sum divisor = hi - lo == 2 * h ? kernelSum : used;
        uchar* d = dst + i * dstStride + 4 * c0;
        for (int c = 0; c < width; ++c)
            d[4 * c] = uchar(acc[c] / divisor);
    }
}

/// Where one channel of the area starts in a picture's bytes, taken before the bands start (reading
/// a picture's bits for writing from several threads could detach it).
struct Ebene
{
    uchar* bits;
    std::ptrdiff_t stride;
};

Ebene ebene(QImage& image, const QRect& rect, int channel)
{
    const std::ptrdiff_t stride = image.bytesPerLine();
    return { image.bits() + rect.top() * stride + 4 * rect.left() + channel, stride };
}

const uchar* ebene(const QImage& image, const QRect& rect, int channel)
{
    return image.constBits() + rect.top() * std::ptrdiff_t(image.bytesPerLine()) + 4 * rect.left() + channel;
}

/// The unsharp combination of one channel in rows [y0, y1) of the area.
template<typename Sum>
void combineRows(const uchar* source, std::ptrdiff_t sourceStride, Ebene blurred, int width,
    std::int64_t depthUnits, int y0, int y1)
{
    const Sum d = Sum(depthUnits);
    const Sum keep = d + 10000;
    for (int y = y0; y < y1; ++y) {
        const uchar* s = source + y * sourceStride;
        uchar* b = blurred.bits + y * blurred.stride;
        for (int x = 0; x < width; ++x) {
            const Sum v = (Sum(s[4 * x]) * keep - Sum(b[4 * x]) * d) / 10000;
            b[4 * x] = uchar(std::clamp<Sum>(v, 0, 255));
        }
    }
}

void copyChannel(const QImage& source, QImage& target, const QRect& rect, int channel, int threads)
{
    const uchar* from = ebene(source, rect, channel);
    const std::ptrdiff_t fromStride = source.bytesPerLine();
    const Ebene to = ebene(target, rect, channel);
    imaging::RunBands(rect.height(), RowsPerBand, threads, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uchar* s = from + y * fromStride;
            uchar* t = to.bits + y * to.stride;
            for (int x = 0; x < rect.width(); ++x)
                t[4 * x] = s[4 * x];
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

    const int h = int(m_kernel.size()) / 2;
    const std::int32_t* kernel = m_kernel.data();
    // 32-bit sums as long as no sum can pass 2^31; the kernels of radii just above 0.15 need 64.
    const bool wide = m_nKernelSum * 255 > INT_MAX;
    const std::ptrdiff_t inStride = src.bytesPerLine();
    const std::ptrdiff_t outStride = result.bytesPerLine();
    const uchar* inBase = src.constBits() + rect.top() * inStride + 4 * rect.left();
    uchar* outBase = result.bits() + rect.top() * outStride + 4 * rect.left();
    for (int channel = 0; channel < 4; ++channel) {
        if (channels & (1 << channel)) {
            const uchar* in = inBase + channel;
            uchar* out = outBase + channel;
            if (richtung == Richtung::Horizontal) {
                imaging::RunBands(rect.height(), RowsPerBand, m_nThreads, [&](int y0, int y1) {
                    for (int y = y0; y < y1; ++y) {
                        if (wide)
                            convolveLine<std::int64_t>(in + y * inStride, out + y * outStride, 4,
                                rect.width(), kernel, h, m_nKernelSum);
                        else
                            convolveLine<std::int32_t>(in + y * inStride, out + y * outStride, 4,
                                rect.width(), kernel, h, std::int32_t(m_nKernelSum));
                    }
                });
            } else {
                const int groups = (rect.width() + ColumnsPerGroup - 1) / ColumnsPerGroup;
                imaging::RunBands(groups, 1, m_nThreads, [&](int g0, int g1) {
                    for (int g = g0; g < g1; ++g) {
                        const int c0 = g * ColumnsPerGroup;
                        const int c1 = std::min(rect.width(), c0 + ColumnsPerGroup);
                        if (wide)
                            convolveColumns<std::int64_t>(
                                in, inStride, out, outStride, rect.height(), c0, c1, kernel, h, m_nKernelSum);
                        else
                            convolveColumns<std::int32_t>(in, inStride, out, outStride, rect.height(), c0, c1,
                                kernel, h, std::int32_t(m_nKernelSum));
                    }
                });
            }
        } else if (m_kernel.size() < 2) {
            copyChannel(src, result, rect, channel, m_nThreads);
        } else {
            continue; // left undefined, and no callback for it
        }
        if (report())
            break;
    }
    return m_nStop ? QImage() : result;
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
    if (rect.isEmpty())
        return QImage();
    QImage blurred = GaussBlur(src, radius, area, channels);
    if (blurred.isNull())
        return QImage();

    const double units = std::floor(double(depth) * 10000.0 + 0.5);
    const std::int64_t d = std::int64_t(std::clamp(units, -double(MaxDepthUnits), double(MaxDepthUnits)));
    // 32-bit products while 255·(|D| + 10000) fits, as it does for every depth up to about 842.
    const bool wide = (std::abs(d) + 10000) * 255 > INT_MAX;
    m_nStop = 0;
    for (int channel = 0; channel < 4; ++channel) {
        if (channels & (1 << channel)) {
            const uchar* s = ebene(src, rect, channel);
            const std::ptrdiff_t sStride = src.bytesPerLine();
            const Ebene b = ebene(blurred, rect, channel);
            imaging::RunBands(rect.height(), RowsPerBand, m_nThreads, [&](int y0, int y1) {
                if (wide)
                    combineRows<std::int64_t>(s, sStride, b, rect.width(), d, y0, y1);
                else
                    combineRows<std::int32_t>(s, sStride, b, rect.width(), d, y0, y1);
            });
        } else {
            copyChannel(src, blurred, rect, channel, m_nThreads);
        }
        if (report())
            break;
    }
    return m_nStop ? QImage() : blurred;
}

namespace imaging {

QImage UnsharpMask(const QImage& source, float radius, float depth)
{
    QGaussFilter filter;
    return filter.UnsharpMask(source, radius, depth, nullptr, 7);
}

} // namespace imaging
