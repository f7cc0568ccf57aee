#include "presentation/Stufenkarte.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Source over for one premultiplied pixel (the sums QPainter uses, within one step).
inline uint sourceOver(uint s, uint d)
{
    const uint a = s >> 24;
    if (a == 255)
        return s;
    if (a == 0)
        return d;
    const uint inv = 255 - a;
    const uint rb = (((d & 0x00FF00FFu) * inv + 0x00800080u) >> 8) & 0x00FF00FFu;
    const uint ag = ((((d >> 8) & 0x00FF00FFu) * inv + 0x00800080u)) & 0xFF00FF00u;
    return s + rb + ag;
}

} // namespace

CStufenkarte::CStufenkarte(int w, int h)
    : m_nBreite(std::max(w, 0))
    , m_nHoehe(std::max(h, 0))
{
    try {
        m_arrStufe.assign(std::size_t(m_nBreite) * std::size_t(m_nHoehe), NIE);
    } catch (const std::bad_alloc&) {
        m_arrStufe.clear();
    }
}

int CStufenkarte::ErstePixel(double kante)
{
    // Pixel x has its centre at x + 0.5; the first one at or right of the edge.
    return int(std::ceil(kante - 0.5));
}

void CStufenkarte::SetzeRechteck(int x0, int y0, int x1, int y1, std::uint32_t stufe)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_nBreite);
    y1 = std::min(y1, m_nHoehe);
    if (x0 >= x1 || y0 >= y1 || m_arrStufe.empty())
        return;
    for (int y = y0; y < y1; ++y)
        std::fill(Zeile(y) + x0, Zeile(y) + x1, stufe);
}

void CStufenkarte::SchreibeFrame(QImage& frame, const QImage& alt, const QImage& neu, std::uint32_t i) const
{
    for (int y = 0; y < m_nHoehe; ++y) {
        auto* ziel = reinterpret_cast<uint*>(frame.scanLine(y));
        const auto* grund = reinterpret_cast<const uint*>(alt.constScanLine(y));
        const auto* quelle = reinterpret_cast<const uint*>(neu.constScanLine(y));
        const std::uint32_t* stufe = Zeile(y);
        for (int x = 0; x < m_nBreite; ++x)
            ziel[x] = stufe[x] <= i ? sourceOver(quelle[x], grund[x]) : grund[x];
    }
}
