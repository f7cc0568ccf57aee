#include "core/image/BildAttribute.h"

#include "core/image/BildBaender.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace {

using Kanaltabellen = std::array<std::array<uchar, 256>, 4>;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

/// Whether this processor looks up 64 bytes in a table of 128 at once (AVX-512 VBMI).
bool TabellenBreitMoeglich()
{
    static const bool bMoeglich = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vbmi");
    return bMoeglich;
}

/// One table of 256 bytes in four registers.
struct BreiteTabelle
{
    __m512i t0, t1, t2, t3;
};

__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline BreiteTabelle BreitLaden(
    const std::array<uchar, 256>& t)
{
    return { _mm512_loadu_si512(t.data()), _mm512_loadu_si512(t.data() + 64),
        _mm512_loadu_si512(t.data() + 128), _mm512_loadu_si512(t.data() + 192) };
}

/// Each of the 64 bytes of `v` looked up in `t`: bytes 0..127 in its lower half, 128..255
/// (`oben`) in its upper one.
__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline __m512i BreitNachschlagen(
    const BreiteTabelle& t, __m512i v, __mmask64 oben)
{
    return _mm512_mask_blend_epi8(
        oben, _mm512_permutex2var_epi8(t.t0, v, t.t1), _mm512_permutex2var_epi8(t.t2, v, t.t3));
}

/// The pixels of a row through the channel tables (red, green, blue, alpha), 16 at a time: every
/// byte of a pixel is looked up in each table at once and its channel's result kept. The same
/// bytes as one look-up per channel. Returns how many pixels it did; the caller does the rest
/// one by one.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) int TabellenZeileBreit(
    const QRgb* s, QRgb* d, int width, const Kanaltabellen& channel, bool alphaBleibt)
{
    // QRgb in memory: blue, green, red, alpha.
    constexpr __mmask64 kGruen = 0x2222222222222222ull;
    constexpr __mmask64 kRot = 0x4444444444444444ull;
    constexpr __mmask64 kAlpha = 0x8888888888888888ull;
    const BreiteTabelle rot = BreitLaden(channel[0]);
    const BreiteTabelle gruen = BreitLaden(channel[1]);
    const BreiteTabelle blau = BreitLaden(channel[2]);
    const BreiteTabelle alpha = BreitLaden(channel[3]);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m512i v = _mm512_loadu_si512(s + x);
        const __mmask64 oben = _mm512_movepi8_mask(v);
        __m512i e = BreitNachschlagen(blau, v, oben);
        e = _mm512_mask_blend_epi8(kGruen, e, BreitNachschlagen(gruen, v, oben));
        e = _mm512_mask_blend_epi8(kRot, e, BreitNachschlagen(rot, v, oben));
        e = _mm512_mask_blend_epi8(kAlpha, e, alphaBleibt ? v : BreitNachschlagen(alpha, v, oben));
        _mm512_storeu_si512(d + x, e);
    }
    return x;
}
#else
bool TabellenBreitMoeglich()
{
    return false;
}

int TabellenZeileBreit(const QRgb*, QRgb*, int, const Kanaltabellen&, bool)
{
    return 0;
}
#endif

} // namespace

void BildAttribute::SetColorKey(QRgb low, QRgb high)
{
    m_key = Key { low, high };
}

QImage BildAttribute::Apply(const QImage& source, int threads) const
{
    QImage result;
    Apply(source, result, threads);
    return result;
}

void BildAttribute::Apply(const QImage& source, QImage& result, int threads) const
{
    Anwenden(source, result, [threads](int count, int grain, const std::function<void(int, int)>& work) {
        imaging::RunBands(count, grain, threads, work);
    });
}

void BildAttribute::Apply(const QImage& source, QImage& result, imaging::CBandWorkers& workers) const
{
    Anwenden(source, result, [&workers](int count, int grain, const std::function<void(int, int)>& work) {
        imaging::RunBands(workers, count, grain, work);
    });
}

void BildAttribute::Anwenden(const QImage& source, QImage& result,
    const std::function<void(int, int, const std::function<void(int, int)>&)>& baender) const
{
    if (source.isNull()) {
        result = QImage();
        return;
    }
    const QImage src
        = source.format() == QImage::Format_ARGB32 ? source : source.convertToFormat(QImage::Format_ARGB32);
    // The caller's picture is written over only when nobody else holds its pixels (not even
    // the source) and it has the source's size: a slider that moves again and again fills one
    // buffer instead of mapping a new one each time.
    if (result.size() != src.size() || result.format() != QImage::Format_ARGB32 || !result.isDetached())
        result = QImage(src.size(), QImage::Format_ARGB32);
    if (src.isNull() || result.isNull()) {
        result = QImage();
        return;
    }

    // The threshold and the gamma act on each colour value alone: tables, one by byte for pictures
    // without a matrix, one in steps of 1/4096 for the matrix's results, which are not rounded to a
    // byte before the gamma.
    const auto tone = [this](double c01) {
        double v = c01;
        if (m_threshold)
            v = v * 255.0 > double(*m_threshold) * 255.0 ? 1.0 : 0.0;
        // x^1 is x exactly: a gamma of 1 needs no power.
        if (m_gamma && *m_gamma != 1.0f)
            v = std::pow(v, double(*m_gamma));
        return uchar(std::clamp(int(std::floor(v * 255.0 + 0.5)), 0, 255));
    };
    constexpr int Steps = 4096;
    // A matrix that mixes no channels (scales and shifts only, alpha kept) makes every channel a
    // function of its own byte: one table per channel, filled by the very sums of the pixel loop
    // below, so the bytes are the same. Such a table needs at most 256 steps of the fine table,
    // which are worked out as they are needed: a slider move pays for no more.
    bool separable = bool(m_matrix);
    if (m_matrix) {
        for (int k = 0; k < 4 && separable; ++k)
            for (int j = 0; j < 4; ++j)
                if (k != j && m_matrix->m[k][j] != 0.0f)
                    separable = false;
    }
    Kanaltabellen channel {};
    std::array<uchar, 256> colour {};
    std::vector<uchar> fine;
    if (separable) {
        std::vector<short> stufen(Steps + 1, -1);
        for (int j = 0; j < 4; ++j)
            for (int c = 0; c < 256; ++c) {
                const float v = c / 255.0f;
                float sum = m_matrix->m[4][j];
                for (int k = 0; k < 4; ++k)
                    sum += (k == j ? v : 0.0f) * m_matrix->m[k][j];
                const float o = sum > 0.0f ? std::min(sum, 1.0f) : 0.0f;
                if (j == 3) {
                    channel[3][std::size_t(c)] = uchar(int(o * 255.0f + 0.5f));
                    continue;
                }
                short& stufe = stufen[std::size_t(int(o * Steps + 0.5f))];
                if (stufe < 0)
                    stufe = tone(double(int(o * Steps + 0.5f)) / Steps);
                channel[std::size_t(j)][std::size_t(c)] = uchar(stufe);
            }
    } else if (m_matrix) {
        fine.resize(Steps + 1);
        for (int i = 0; i <= Steps; ++i)
            fine[std::size_t(i)] = tone(double(i) / Steps);
    } else {
        for (int c = 0; c < 256; ++c)
            colour[std::size_t(c)] = tone(c / 255.0);
    }
    const std::ptrdiff_t inStride = src.bytesPerLine();
    const std::ptrdiff_t outStride = result.bytesPerLine();
    const uchar* in = src.constBits();
    uchar* out = result.bits();
    const int width = src.width();
    if (separable && !m_key) {
        // The common case of the sliders, in a loop of its own: a table look-up per channel.
        bool alphaBleibt = true;
        for (int c = 0; c < 256 && alphaBleibt; ++c)
            alphaBleibt = channel[3][std::size_t(c)] == c;
        const bool breit = TabellenBreitMoeglich();
        baender(src.height(), 16, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const auto* s = reinterpret_cast<const QRgb*>(in + y * inStride);
                auto* d = reinterpret_cast<QRgb*>(out + y * outStride);
                int x = breit ? TabellenZeileBreit(s, d, width, channel, alphaBleibt) : 0;
                for (; x < width; ++x) {
                    const QRgb p = s[x];
                    d[x] = (QRgb(channel[3][p >> 24]) << 24) | (QRgb(channel[0][(p >> 16) & 0xFF]) << 16)
                        | (QRgb(channel[1][(p >> 8) & 0xFF]) << 8) | QRgb(channel[2][p & 0xFF]);
                }
            }
        });
        return;
    }
    baender(src.height(), 16, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(in + y * inStride);
            auto* d = reinterpret_cast<QRgb*>(out + y * outStride);
            for (int x = 0; x < width; ++x) {
                const QRgb p = s[x];
                int r = qRed(p), g = qGreen(p), b = qBlue(p), a = qAlpha(p);
                if (m_key && r >= qRed(m_key->low) && r <= qRed(m_key->high) && g >= qGreen(m_key->low)
                    && g <= qGreen(m_key->high) && b >= qBlue(m_key->low) && b <= qBlue(m_key->high)) {
                    d[x] = 0;
                    continue;
                }
                if (separable) {
                    d[x] = qRgba(channel[0][std::size_t(r)], channel[1][std::size_t(g)],
                        channel[2][std::size_t(b)], channel[3][std::size_t(a)]);
                    continue;
                }
                if (m_matrix) {
                    const float v[4] = { r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f };
                    float o[4];
                    for (int j = 0; j < 4; ++j) {
                        float sum = m_matrix->m[4][j];
                        for (int k = 0; k < 4; ++k)
                            sum += v[k] * m_matrix->m[k][j];
                        o[j] = sum > 0.0f ? std::min(sum, 1.0f) : 0.0f; // a NaN counts as 0
                    }
                    const auto step = [&](float c) { return fine[std::size_t(int(c * Steps + 0.5f))]; };
                    d[x] = qRgba(step(o[0]), step(o[1]), step(o[2]), int(o[3] * 255.0f + 0.5f));
                    continue;
                }
                d[x] = qRgba(colour[std::size_t(r)], colour[std::size_t(g)], colour[std::size_t(b)], a);
            }
        }
    });
}
