#pragma once
// The arithmetic of "Farbige Flächen bilden" (CDlgFarbflaeche): where the points of the five
// layouts lie, which colour slots a layout change carries over, the end points of the linear
// gradient, and the gradients themselves.
//
// Qt has no path gradients, so they are rendered here. A path gradient over a star-shaped
// polygon with a centre point gives each pixel in the fan triangle (centre, Pi, Pi+1) the colour
// of the edge point on the ray from the centre through it (interpolated along the edge), moved
// towards the centre colour by the distance fraction: within a triangle that is the barycentric
// mix of the three colours. A circle with one surround colour works the same way along each ray.
// "Gamma correction" interpolates the colour channels in linear light (gamma 2.2) and converts
// back; alpha is interpolated as it is. The linear gradient with preset colours is rendered the
// same way (Qt's QLinearGradient interpolates in sRGB), repeating beyond its ends. Pixels are
// sampled at their centres (x + 0.5, y + 0.5); each painted colour is laid over what the bitmap
// holds (source over). Pure functions on QImage::Format_ARGB32; the gradients run their rows in
// bands on every core (core/image/BildBaender.h) and return when all are done.

#include "platform/values/ColorRef.h"

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QRect>
#include <QtGui/QImage>

#include <array>

class CFarbflaecheRechnung
{
public:
    CFarbflaecheRechnung() = delete;

    /// The layout codes and their point counts.
    static constexpr int kAnzahlAnordnungen = 5;
    /// Code of radio `nRadio` (0..4): 1, 2, 4, 3, 5; 1 outside.
    static int CodeVonRadio(int nRadio);
    /// Radio of `nCode`; 0 outside.
    static int RadioVonCode(int nCode);
    /// Points of layout `nCode`: 9, 5, 5, 3, 2.
    static int PunktAnzahl(int nCode);
    /// True when the layout's last point is the movable centre (codes 1, 2 and 5).
    static bool HatMittelpunkt(int nCode) { return nCode == 1 || nCode == 2 || nCode == 5; }

    /// The points of layout `nCode` on `ziel` (edges L, T, R = L + W, B = T + H), the centre
    /// point moved by the position sliders `nH` and `nV` (0..20, 10 the middle).
    static QList<QPoint> Punkte(int nCode, const QRect& ziel, int nH, int nV);

    /// The colour slots after changing to layout `nCode` (all reads before all writes).
    static std::array<Argb, 9> Uebertragen(int nCode, const std::array<Argb, 9>& farben);

    /// Start and end of the linear gradient of codes 3 and 4 on a target `w` x `h` (relative
    /// coordinates) for the slider positions `nH` and `nV`.
    static std::pair<QPointF, QPointF> BerechneLinie(int w, int h, int nH, int nV);

    /// A new picture `w` x `h` (Format_ARGB32) filled with `hintergrund`, its rows in bands on
    /// every core (a large picture's memory is faulted in on all of them); null when it cannot
    /// be made.
    static QImage Flaeche(int w, int h, Argb hintergrund);

    /// Lays a path gradient over the star-shaped `polygon` (one colour per vertex) with the
    /// centre `mitte` of colour `mitteFarbe` over `bild` (Format_ARGB32). Pixels outside the
    /// polygon keep their colour.
    static void PfadVerlauf(QImage& bild, const QList<QPointF>& polygon, const QList<Argb>& farben,
        QPointF mitte, Argb mitteFarbe, bool bGamma = true);
    /// A path gradient over the circle of `kreisMitte` and `radius` with the surround colour
    /// `rand` and the centre `mitte` of colour `mitteFarbe`.
    static void KreisVerlauf(QImage& bild, QPointF kreisMitte, double radius, Argb rand, QPointF mitte,
        Argb mitteFarbe, bool bGamma = true);
    /// A linear gradient from `start` to `ende` over the whole bitmap with the preset colours
    /// `farben` at `positionen` (0..1, rising), repeated beyond the ends.
    static void LinearVerlauf(QImage& bild, QPointF start, QPointF ende, const QList<Argb>& farben,
        const QList<double>& positionen, bool bGamma = true);

    /// One channel (0..255) into linear light and back (rounded, clamped).
    static double Linear(int nWert);
    static int AusLinear(double dWert);
    /// `oben` (straight alpha) laid over `unten`.
    static QRgb Ueber(QRgb oben, QRgb unten);
};
