#pragma once
// CStufenkarte: the step map of an effect whose frames only ever add patches of the new picture
// to the last frame (clock sweeps, tiles, mosaics). Each pixel holds the number of the effect
// frame from which on it shows the new picture, so frame i is the old picture with the new one
// drawn (source over) wherever the step is at most i. That gives the same frames as copying the
// previous frame and drawing the next patch into it, but every pixel belongs to exactly one
// patch by construction: patches that share an edge neither overlap nor leave a gap, and the
// last patch leaves nothing of the old picture behind.
//
// Made by one effect run on its own thread and dropped when it returns. Its memory is a
// picture of the frame size (4 bytes a pixel) from the engine's frame memory, so a slide show
// reuses it from one transition to the next instead of faulting fresh pages in every time.

#include <QtGui/QImage>
#include <cstdint>

class CStufenkarte
{
public:
    /// A pixel with this step never shows the new picture in an effect frame.
    static constexpr std::uint32_t NIE = UINT32_MAX;

    /// A map over `speicher` (a 32-bit picture, as CFrameSpeicher::NeuesBild makes them),
    /// every step NIE. A null picture (out of memory) leaves IsOk false.
    explicit CStufenkarte(QImage speicher);

    bool IsOk() const { return !m_Stufen.isNull() && m_Stufen.depth() == 32; }
    int Breite() const { return m_nBreite; }
    int Hoehe() const { return m_nHoehe; }

    std::uint32_t* Zeile(int y) { return reinterpret_cast<std::uint32_t*>(m_Stufen.scanLine(y)); }
    const std::uint32_t* Zeile(int y) const
    {
        return reinterpret_cast<const std::uint32_t*>(m_Stufen.constScanLine(y));
    }

    /// True when every pixel of `bild` is opaque: frames then take its pixels as they are.
    static bool Deckend(const QImage& bild);

    /// Sets the step of the pixels whose centres lie in [x0, x1) x [y0, y1), cut to the map.
    void SetzeRechteck(int x0, int y0, int x1, int y1, std::uint32_t stufe);

    /// The first pixel column (or row) whose centre lies at or right of the edge `kante`:
    /// adjacent tiles that share an edge value split the pixels between them without overlap.
    static int ErstePixel(double kante);

    /// Writes frame `i` into `frame` (w x h, premultiplied ARGB): `alt` where the step is
    /// above i, `neu` over `alt` where it is at most i. All three pictures have the map's size;
    /// `neuDeckend` says that `neu` is opaque (Deckend), which spares the blending.
    void SchreibeFrame(
        QImage& frame, const QImage& alt, const QImage& neu, std::uint32_t i, bool neuDeckend) const;

private:
    QImage m_Stufen;
    int m_nBreite;
    int m_nHoehe;
};
