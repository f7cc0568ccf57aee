#include "search/FarbFenster.h"

#include <QtCore/QThread>
#include <QtGui/QImage>
#include <algorithm>
#include <thread>
#include <vector>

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

const std::array<quint32, 256> FarbTabelle::s_verteilt = [] {
    std::array<quint32, 256> t {};
    for (quint32 v = 0; v < 256; ++v)
        for (int k = 0; k < 8; ++k)
            t[v] |= ((v >> k) & 1u) << (3 * k);
    return t;
}();

namespace {

/// For 9 index bits (three per channel): channel c's three bits, by c.
struct Rueckverteilung
{
    std::array<std::array<quint8, 512>, 3> bits {};
    Rueckverteilung()
    {
        for (quint32 v = 0; v < 512; ++v)
            for (int k = 0; k < 3; ++k)
                for (int c = 0; c < 3; ++c)
                    bits[std::size_t(c)][v] |= quint8(((v >> (3 * k + c)) & 1u) << k);
    }
};

/// Channel `c` (0 blue, 1 green, 2 red) of an interleaved index.
quint32 Kanal(quint32 index, int c)
{
    static const Rueckverteilung r;
    const auto& t = r.bits[std::size_t(c)];
    return quint32(t[index & 511]) | quint32(t[(index >> 9) & 511]) << 3
        | quint32(t[(index >> 18) & 511]) << 6;
}

} // namespace

FarbTabelle::FarbTabelle()
    : m_bits(std::size_t(1) << 18, 0)
    , m_zellen(std::size_t(1) << 15, 0)
{
}

void FarbTabelle::Fuellen(const FarbFenster& fenster, bool bParallel)
{
    // Slice `n` is the 65,536 indices whose top byte is n: 1,024 words of their own, so the
    // slices fill without touching each other. Each index is turned back into its colour.
    const auto fuelleRot = [this, fenster](int n) {
        std::uint64_t* pWort = m_bits.data() + (std::size_t(n) << 10);
        for (quint32 rest = 0; rest < 65536; rest += 64) {
            std::uint64_t wort = 0;
            for (quint32 j = 0; j < 64; ++j) {
                const quint32 index = (quint32(n) << 16) | rest | j;
                const quint32 r = Kanal(index, 2);
                const quint32 g = Kanal(index, 1);
                const quint32 b = Kanal(index, 0);
                if (fenster.PasstFarbe(r | (g << 8) | (b << 16)))
                    wort |= std::uint64_t(1) << j;
            }
            pWort[rest >> 6] = wort;
        }
    };
    const int nThreads = bParallel ? std::clamp(QThread::idealThreadCount(), 1, 64) : 1;
    if (nThreads == 1) {
        for (int r = 0; r < 256; ++r)
            fuelleRot(r);
    } else {
        std::vector<std::jthread> threads;
        threads.reserve(std::size_t(nThreads));
        for (int t = 0; t < nThreads; ++t)
            threads.emplace_back([fuelleRot, t, nThreads] {
                for (int r = t * 256 / nThreads; r < (t + 1) * 256 / nThreads; ++r)
                    fuelleRot(r);
            });
    }
    // The cells: eight words each.
    for (std::size_t z = 0; z < m_zellen.size(); ++z) {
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

qint64 FarbTabelle::ZaehleTreffer(const QImage& bild) const
{
    if (bild.isNull())
        return 0;
    QImage rgb = bild;
    if (rgb.format() != QImage::Format_RGB32 && rgb.format() != QImage::Format_ARGB32)
        rgb = rgb.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    // Passt, with the tables held in locals so the loop keeps them in registers.
    const quint32* const pVerteilt = s_verteilt.data();
    const quint8* const pZellen = m_zellen.data();
    const std::uint64_t* const pBits = m_bits.data();
    const int w = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* pZeile = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint32 c = pZeile[x];
            const quint32 i
                = pVerteilt[(c >> 16) & 0xFF] << 2 | pVerteilt[(c >> 8) & 0xFF] << 1 | pVerteilt[c & 0xFF];
            const quint8 zelle = pZellen[i >> 9];
            n += zelle != GEMISCHT ? zelle : quint8((pBits[i >> 6] >> (i & 63)) & 1u);
        }
    }
    return n;
}

int FarbTabelle::Anteil(const QImage& bild) const
{
    const qint64 nPixel = qint64(bild.width()) * bild.height();
    if (nPixel <= 0)
        return 0;
    return int(ZaehleTreffer(bild) * 100 / nPixel);
}
