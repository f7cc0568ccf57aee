/*
 * Stores one 32-bit step per pixel and builds frames by comparing those steps with a frame number.
 * The constructor sets the whole map to NIE, rectangles then overwrite steps, so the later of two
 * overlapping calls wins. SchreibeFrame only reads the map, so no frame depends on an earlier one.
 */
#include "presentation/Stufenkarte.h"

#include "presentation/UeberblendungHelper.h"

#include <algorithm>
#include <cmath>
#include <utility>

CStufenkarte::CStufenkarte(QImage speicher)
    : m_Stufen(std::move(speicher))
    , m_nBreite(m_Stufen.width())
    , m_nHoehe(m_Stufen.height())
{
    if (IsOk())
        for (int y = 0; y < m_nHoehe; ++y)
            std::fill(Zeile(y), Zeile(y) + m_nBreite, NIE);
}

bool CStufenkarte::Deckend(const QImage& bild)
{
    if (!bild.hasAlphaChannel())
        return true;
    // ANDing a row keeps the top byte at 0xFF only if each alpha in it is 255. Testing once per
    // row leaves the inner loop without a branch.
    for (int y = 0; y < bild.height(); ++y) {
        const auto* zeile = reinterpret_cast<const uint*>(bild.constScanLine(y));
        uint alle = 0xFF000000u;
        for (int x = 0; x < bild.width(); ++x)
            alle &= zeile[x];
        if ((alle >> 24) != 0xFF)
            return false;
    }
    return true;
}

// A centre exactly on the edge counts as right of it: 2.5 gives column 2, 2.6 gives column 3.
int CStufenkarte::ErstePixel(double kante)
{
    // Pixel x has its centre at x + 0.5; the first one at or right of the edge.
    return int(std::ceil(kante - 0.5));
}

void CStufenkarte::SetzeRechteck(int x0, int y0, int x1, int y1, std::uint32_t stufe)
{
    // Cut before the test, so a rectangle wholly outside becomes empty and std::fill never gets a
    // reversed range.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_nBreite);
    y1 = std::min(y1, m_nHoehe);
    if (x0 >= x1 || y0 >= y1 || !IsOk())
        return;
    for (int y = y0; y < y1; ++y)
        std::fill(Zeile(y) + x0, Zeile(y) + x1, stufe);
}

void CStufenkarte::SchreibeFrame(
    QImage& frame, const QImage& alt, const QImage& neu, std::uint32_t i, bool neuDeckend) const
{
    for (int y = 0; y < m_nHoehe; ++y) {
        auto* ziel = reinterpret_cast<uint*>(frame.scanLine(y));
        const auto* grund = reinterpret_cast<const uint*>(alt.constScanLine(y));
        const auto* quelle = reinterpret_cast<const uint*>(neu.constScanLine(y));
        const std::uint32_t* stufe = Zeile(y);
        if (neuDeckend) {
            // A plain choice per pixel, which the compiler turns into vector code.
            for (int x = 0; x < m_nBreite; ++x)
                ziel[x] = stufe[x] <= i ? quelle[x] : grund[x];
            continue;
        }
        for (int x = 0; x < m_nBreite; ++x)
            ziel[x] = stufe[x] <= i ? CUeberblendungHelper::QuelleUeber(quelle[x], grund[x]) : grund[x];
    }
}
