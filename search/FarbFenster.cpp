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

FarbTabelle::FarbTabelle()
    : m_bits(std::size_t(1) << 18, 0)
{
}

void FarbTabelle::Fuellen(const FarbFenster& fenster, bool bParallel)
{
    // One slice per red value: the 65,536 colours of a slice are 1,024 words of their own,
    // so the slices fill without touching each other.
    const auto fuelleRot = [this, fenster](int r) {
        std::uint64_t* pWort = m_bits.data() + (std::size_t(r) << 10);
        for (int gb = 0; gb < 65536; gb += 64) {
            std::uint64_t wort = 0;
            for (int j = 0; j < 64; ++j) {
                const int g = (gb + j) >> 8;
                const int b = (gb + j) & 0xFF;
                const std::uint32_t colorref
                    = std::uint32_t(r) | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
                if (fenster.PasstFarbe(colorref))
                    wort |= std::uint64_t(1) << j;
            }
            pWort[gb >> 6] = wort;
        }
    };
    const int nThreads = bParallel ? std::clamp(QThread::idealThreadCount(), 1, 64) : 1;
    if (nThreads == 1) {
        for (int r = 0; r < 256; ++r)
            fuelleRot(r);
        return;
    }
    std::vector<std::jthread> threads;
    threads.reserve(std::size_t(nThreads));
    for (int t = 0; t < nThreads; ++t)
        threads.emplace_back([fuelleRot, t, nThreads] {
            for (int r = t * 256 / nThreads; r < (t + 1) * 256 / nThreads; ++r)
                fuelleRot(r);
        });
}

qint64 FarbTabelle::ZaehleTreffer(const QImage& bild) const
{
    if (bild.isNull())
        return 0;
    QImage rgb = bild;
    if (rgb.format() != QImage::Format_RGB32 && rgb.format() != QImage::Format_ARGB32)
        rgb = rgb.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    const int w = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* pZeile = reinterpret_cast<const quint32*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x)
            n += Passt(pZeile[x]);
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
