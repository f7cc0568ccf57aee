#pragma once
// CStufenkarte: the step map of an effect whose frames only ever add pieces of the new picture
// to the last frame (clock sweeps, tiles, mosaics). Each pixel holds the number of the effect
// frame from which on it shows the new picture, so frame i is the old picture with the new one
// drawn (source over) wherever the step is at most i. That gives the same frames as copying the
// previous frame and drawing the next piece into it, but every pixel belongs to exactly one
// piece by construction: pieces that share an edge neither overlap nor leave a gap, and the
// last piece leaves nothing of the old picture behind.
//
// Made by one effect run on its own thread and dropped when it returns.

#include <QtGui/QImage>
#include <cstdint>
#include <vector>

class CStufenkarte
{
public:
    /// A pixel with this step never shows the new picture in an effect frame.
    static constexpr std::uint32_t NIE = UINT32_MAX;

    /// A map of w x h pixels, every step NIE. Empty (IsOk false) when the memory is missing.
    CStufenkarte(int w, int h);

    bool IsOk() const { return !m_arrStufe.empty() || m_nBreite == 0 || m_nHoehe == 0; }
    int Breite() const { return m_nBreite; }
    int Hoehe() const { return m_nHoehe; }

    std::uint32_t* Zeile(int y) { return m_arrStufe.data() + std::size_t(y) * std::size_t(m_nBreite); }
    const std::uint32_t* Zeile(int y) const
    {
        return m_arrStufe.data() + std::size_t(y) * std::size_t(m_nBreite);
    }

    /// Sets the step of the pixels whose centres lie in [x0, x1) x [y0, y1), cut to the map.
    void SetzeRechteck(int x0, int y0, int x1, int y1, std::uint32_t stufe);

    /// The first pixel column (or row) whose centre lies at or right of the edge `kante`:
    /// adjacent tiles that share an edge value split the pixels between them without overlap.
    static int ErstePixel(double kante);

    /// Writes frame `i` into `frame` (w x h, premultiplied ARGB): `alt` where the step is
    /// above i, `neu` over `alt` where it is at most i. All three pictures have the map's size.
    void SchreibeFrame(QImage& frame, const QImage& alt, const QImage& neu, std::uint32_t i) const;

private:
    int m_nBreite;
    int m_nHoehe;
    std::vector<std::uint32_t> m_arrStufe;
};
