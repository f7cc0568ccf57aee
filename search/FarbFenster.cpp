#include "search/FarbFenster.h"

#include "core/image/BildBaender.h"

#include <QtGui/QImage>
#include <algorithm>
#include <array>
#include <vector>

// The count's AVX2 path: built where the compiler can target one function at it; the
// processor is asked at run time.
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define KORVINAX_FARBE_AVX2 1
#else
#define KORVINAX_FARBE_AVX2 0
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if KORVINAX_FARBE_AVX2
#include <immintrin.h>
#endif

FarbFenster FarbFenster::Berechne(const HLSDATEN& farbe, int nFarbToleranz, int nHellToleranz)
{
    constexpr int kMax = CRGBtoHLS::HLSMAX;
    const int h = farbe.hue;
    const int l = farbe.lightness;
    const int s = farbe.saturation;
    FarbFenster f;
    int hoch = h + nFarbToleranz;
    if (hoch > kMax)
        hoch -= kMax;
    int tief = h - nFarbToleranz;
    if (tief < 0)
        tief += kMax;
    f.hueHigh = std::uint16_t(hoch);
    f.hueLow = std::uint16_t(tief);
    f.lightnessHigh = std::uint16_t(std::min(l + nHellToleranz, kMax));
    f.lightnessLow = std::uint16_t(std::max(l - nHellToleranz, 0));
    f.saturationLow = std::uint16_t(s >= 50 ? s - 50 : 0);
    f.saturationHigh = std::uint16_t(s <= 190 ? s + 50 : kMax);
    return f;
}

bool FarbFenster::Passt(const HLSDATEN& p) const
{
    if (p.saturation > GRAU_SAETTIGUNG) {
        const bool bImFenster = hueLow <= hueHigh ? (p.hue >= hueLow && p.hue <= hueHigh)
                                                  : (p.hue >= hueLow || p.hue <= hueHigh);
        if (!bImFenster)
            return false;
    }
    return p.lightness >= lightnessLow && p.lightness <= lightnessHigh && p.saturation >= saturationLow
        && p.saturation <= saturationHigh;
}

bool FarbFenster::PasstFarbe(std::uint32_t colorref) const
{
    HLSDATEN hls;
    CRGBtoHLS::RGBtoHLS(colorref, hls);
    return Passt(hls);
}

namespace {

/// The rule of a window in tables, for filling a FarbTabelle: CRGBtoHLS's arithmetic worked out
/// once per window for every pair of extreme channels and every hue step, so a colour costs a
/// few lookups and no division. Answers exactly as FarbFenster::PasstFarbe.
class FarbRegel
{
public:
    explicit FarbRegel(const FarbFenster& f)
        : m_lichtSaettigung(std::size_t(256) * 512)
        , m_hueSchritt(std::size_t(256) * 256)
    {
        constexpr int kMax = CRGBtoHLS::HLSMAX;
        constexpr int kRgb = CRGBtoHLS::RGBMAX;
        for (int d = 0; d < 256; ++d)
            for (int sum = d; sum <= 2 * kRgb - d; sum += 2) {
                const int l = (sum * kMax + kRgb) / (2 * kRgb);
                int s = 0;
                if (d > 0) {
                    const int q = l <= kMax / 2 ? sum : 2 * kRgb - sum;
                    s = (d * kMax + q / 2) / q;
                }
                const bool bLs = l >= f.lightnessLow && l <= f.lightnessHigh && s >= f.saturationLow
                    && s <= f.saturationHigh;
                quint8 code = 0;
                if (bLs) // a grey (or near-grey) colour skips the hue test
                    code = s <= FarbFenster::GRAU_SAETTIGUNG ? 1 : 2;
                m_lichtSaettigung[std::size_t(d) * 512 + std::size_t(sum)] = code;
            }
        for (int d = 1; d < 256; ++d)
            for (int k = 0; k <= d; ++k)
                m_hueSchritt[std::size_t(d) * 256 + std::size_t(k)] = quint8((d / 2 + k * (kMax / 6)) / d);
        // Hues before the wrap: -40 .. 200.
        for (int h = -kHueVersatz; h <= kMax; ++h) {
            const int hue = h < 0 ? h + kMax : h;
            m_hueImFenster[std::size_t(h + kHueVersatz)] = f.hueLow <= f.hueHigh
                ? (hue >= f.hueLow && hue <= f.hueHigh)
                : (hue >= f.hueLow || hue <= f.hueHigh);
        }
    }

    bool Passt(int r, int g, int b) const
    {
        const int mx = std::max({ r, g, b });
        const int mn = std::min({ r, g, b });
        const int d = mx - mn;
        const quint8 code = m_lichtSaettigung[std::size_t(d) * 512 + std::size_t(mx + mn)];
        if (code != 2)
            return code;
        const quint8* const pSchritt = m_hueSchritt.data() + std::size_t(d) * 256;
        const int rd = pSchritt[mx - r];
        const int gd = pSchritt[mx - g];
        const int bd = pSchritt[mx - b];
        int hue;
        if (r == mx)
            hue = bd - gd;
        else if (g == mx)
            hue = CRGBtoHLS::HLSMAX / 3 + rd - bd;
        else
            hue = 2 * CRGBtoHLS::HLSMAX / 3 + gd - rd;
        return m_hueImFenster[std::size_t(hue + kHueVersatz)];
    }

private:
    static constexpr int kHueVersatz = CRGBtoHLS::HLSMAX / 6;
    /// By (max - min) * 512 + (max + min): 0 fails lightness or saturation, 1 passes (a grey),
    /// 2 passes if the hue does.
    std::vector<quint8> m_lichtSaettigung;
    /// By d * 256 + k for k <= d: CRGBtoHLS's (d / 2 + k * 40) / d.
    std::vector<quint8> m_hueSchritt;
    std::array<bool, std::size_t(CRGBtoHLS::HLSMAX + kHueVersatz + 1)> m_hueImFenster {};
};

} // namespace

FarbTabelle::FarbTabelle()
    : m_bits(std::size_t(1) << 18, 0)
    , m_zellen((std::size_t(1) << 15) + 3, 0)
{
}

void FarbTabelle::Fuellen(const FarbFenster& fenster, bool bParallel)
{
    const FarbRegel regel(fenster);
    // Red value `r` owns word r % 8 of every cell with its top bits; so the reds fill without
    // touching each other's words. Within a word, green's low bits count eights and blue's
    // ones: the eight blues of a green fill one byte.
    const auto fuelleRot = [this, &regel](int r) {
        std::uint64_t* const pBits = m_bits.data();
        for (int g = 0; g < 256; ++g)
            for (int b5 = 0; b5 < 32; ++b5) {
                const quint32 rgb = quint32(r) << 16 | quint32(g) << 8 | quint32(b5) << 3;
                std::uint64_t byte = 0;
                for (int b = 0; b < 8; ++b)
                    byte |= std::uint64_t(regel.Passt(r, g, b5 << 3 | b)) << b;
                pBits[std::size_t(Zelle(rgb)) * 8 + std::size_t(r & 7)] |= byte << ((g & 7) * 8);
            }
    };
    std::fill(m_bits.begin(), m_bits.end(), 0);
    // Slices of reds, which write words of their own (see above).
    const int nThreads = bParallel ? std::clamp(imaging::BandThreads(0), 1, 64) : 1;
    imaging::RunBands(nThreads, 1, nThreads, [&](int t0, int t1) {
        for (int r = t0 * 256 / nThreads; r < t1 * 256 / nThreads; ++r)
            fuelleRot(r);
    });
    // The cells: eight words each.
    for (std::size_t z = 0; z < (std::size_t(1) << 15); ++z) {
        const std::uint64_t* pWort = m_bits.data() + 8 * z;
        bool bAlle = true;
        bool bKeine = true;
        for (int k = 0; k < 8; ++k) {
            bAlle = bAlle && pWort[k] == ~std::uint64_t(0);
            bKeine = bKeine && pWort[k] == 0;
        }
        m_zellen[z] = bKeine ? 0 : bAlle ? 1 : GEMISCHT;
    }
}

#if KORVINAX_FARBE_AVX2
// Eight pixels a step: their cell numbers in one vector, their cells in one gather (four bytes
// from each number's place, hence the table's three spare bytes at its end). A step with a
// pixel of a mixed cell is answered pixel by pixel.
__attribute__((target("avx2"))) qint64 FarbTabelle::ZaehleZeileAvx2(const quint32* p, int n) const
{
    const int* const pZellen = reinterpret_cast<const int*>(m_zellen.data());
    const __m256i rot = _mm256_set1_epi32(0x7C00);
    const __m256i gruen = _mm256_set1_epi32(0x3E0);
    const __m256i blau = _mm256_set1_epi32(0x1F);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i gemischt = _mm256_set1_epi32(GEMISCHT);
    // At most 1 per lane and step: the lanes cannot overflow for any row a QImage can have.
    __m256i summe = _mm256_setzero_si256();
    qint64 nTreffer = 0;
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + x));
        const __m256i z = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(c, 9), rot),
                                              _mm256_and_si256(_mm256_srli_epi32(c, 6), gruen)),
            _mm256_and_si256(_mm256_srli_epi32(c, 3), blau));
        const __m256i zelle = _mm256_and_si256(_mm256_i32gather_epi32(pZellen, z, 1), byte);
        if (_mm256_testz_si256(zelle, gemischt)) [[likely]] {
            summe = _mm256_add_epi32(summe, zelle);
        } else {
            for (int i = 0; i < 8; ++i)
                nTreffer += Passt(p[x + i]);
        }
    }
    for (; x < n; ++x)
        nTreffer += Passt(p[x]);
    alignas(32) quint32 teile[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(teile), summe);
    for (const quint32 t : teile)
        nTreffer += t;
    return nTreffer;
}
#endif

qint64 FarbTabelle::ZaehleZeileBasis(const quint32* pZeile, int n) const
{
    // In runs whose cell numbers fit a buffer on the stack: first the numbers, eight pixels
    // at a step on processors with SSE2 (every x86-64), then one lookup each. Pixels of mixed
    // cells (about one in a hundred in photographs) take the bit table.
    constexpr int kStueck = 512;
    alignas(16) quint16 zellen[kStueck];
    const quint8* const pZellen = m_zellen.data();
    qint64 nTreffer = 0;
    for (int x0 = 0; x0 < n; x0 += kStueck) {
        const quint32* const p = pZeile + x0;
        const int m = std::min(kStueck, n - x0);
        int x = 0;
#if defined(__SSE2__)
        const __m128i rot = _mm_set1_epi32(0x7C00);
        const __m128i gruen = _mm_set1_epi32(0x3E0);
        const __m128i blau = _mm_set1_epi32(0x1F);
        const auto zelle4 = [&](__m128i c) {
            return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_srli_epi32(c, 9), rot),
                                    _mm_and_si128(_mm_srli_epi32(c, 6), gruen)),
                _mm_and_si128(_mm_srli_epi32(c, 3), blau));
        };
        for (; x + 8 <= m; x += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x + 4));
            // Cell numbers stay below 2^15, so the signed pack keeps them.
            _mm_store_si128(reinterpret_cast<__m128i*>(zellen + x), _mm_packs_epi32(zelle4(a), zelle4(b)));
        }
#endif
        for (; x < m; ++x)
            zellen[x] = quint16(Zelle(p[x]));
        quint32 nStueck = 0;
        for (x = 0; x < m; ++x) {
            const quint8 zelle = pZellen[zellen[x]];
            if (zelle == GEMISCHT) [[unlikely]]
                nStueck += Bit(p[x]);
            else
                nStueck += zelle;
        }
        nTreffer += nStueck;
    }
    return nTreffer;
}

qint64 FarbTabelle::ZaehleTreffer(const QImage& bild, Befehlssatz satz) const
{
    if (bild.isNull())
        return 0;
    QImage rgb = bild;
    if (rgb.format() != QImage::Format_RGB32 && rgb.format() != QImage::Format_ARGB32)
        rgb = rgb.convertToFormat(QImage::Format_RGB32);
    auto zaehleZeile = &FarbTabelle::ZaehleZeileBasis;
#if KORVINAX_FARBE_AVX2
    static const bool bAvx2 = __builtin_cpu_supports("avx2");
    if (bAvx2 && satz == Befehlssatz::Bester)
        zaehleZeile = &FarbTabelle::ZaehleZeileAvx2;
#else
    Q_UNUSED(satz);
#endif
    // Rows by their stride: no call into the image per row.
    const uchar* pZeile = rgb.constBits();
    const qsizetype nStride = rgb.bytesPerLine();
    const int w = rgb.width();
    qint64 n = 0;
    for (int y = rgb.height(); y > 0; --y, pZeile += nStride)
        n += (this->*zaehleZeile)(reinterpret_cast<const quint32*>(pZeile), w);
    return n;
}

int FarbTabelle::Anteil(const QImage& bild) const
{
    const qint64 nPixel = qint64(bild.width()) * bild.height();
    if (nPixel <= 0)
        return 0;
    return int(ZaehleTreffer(bild) * 100 / nPixel);
}
