/*
 * Computes small tiling pictures pixel by pixel from a table of patterns. Paint finds the row for
 * an id, asks wert for a value from 0 to 1 at each pixel and mixes the row's two colours by it.
 * The patterns are built from sines and from hashed noise, with the id often serving as seed so
 * that two rows of one pattern differ. Nothing is cached or shared, so each Paint call computes
 * the whole picture again.
 */
#include "core/image/Texturen.h"

#include <QtGui/QColor>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

enum class Muster { Holz, Marmor, Papier, Stoff, Ziegel, Granit, Wellen, Kacheln, Wolken };

struct Textur
{
    int resourceId;
    int w;
    int h;
    Muster muster;
    QRgb hell;
    QRgb dunkel;
    // Stoff and Kacheln alternate by the parity of the cell sum, so they need an even number here
    // to continue across the seam. Ziegel evens out its row count itself.
    int feinheit; // cells, rings or threads across the picture
};

// hell and dunkel are the colours at value 0 and 1, not a promise of brightness: in 288 the
// mortar, and in 291 the veins, are the paler colour.
constexpr std::array<Textur, 17> Texturen { {
    { 279, 70, 70, Muster::Papier, 0xF4EEDC, 0xD8CDB0, 7 },
    { 282, 70, 70, Muster::Stoff, 0x5070A8, 0x28385C, 14 },
    { 283, 70, 70, Muster::Granit, 0xA8A8A8, 0x404040, 14 },
    { 285, 100, 100, Muster::Holz, 0xC89058, 0x7A4A20, 5 },
    { 286, 107, 123, Muster::Marmor, 0xF2F2EE, 0x707880, 4 },
    { 288, 169, 133, Muster::Ziegel, 0xB04A30, 0xD8D0C0, 6 },
    { 289, 135, 135, Muster::Wolken, 0xFFFFFF, 0x5A8CD8, 5 },
    { 299, 169, 133, Muster::Holz, 0xE0B880, 0x9A6A38, 7 },
    { 300, 135, 135, Muster::Wellen, 0x70C0E0, 0x10508A, 5 },
    { 301, 107, 123, Muster::Kacheln, 0xE8E0D0, 0x3A6A5A, 4 },
    { 291, 200, 200, Muster::Marmor, 0x304030, 0xC0D0B8, 5 },
    { 292, 72, 72, Muster::Stoff, 0xC8B898, 0x806848, 12 },
    { 293, 100, 100, Muster::Granit, 0xE0C8B0, 0x583828, 20 },
    { 294, 200, 200, Muster::Papier, 0xFFF8E8, 0xC0B090, 10 },
    { 298, 200, 200, Muster::Wolken, 0xF0E0F8, 0x6A3A8A, 6 },
    { 297, 200, 200, Muster::Wellen, 0xF8E070, 0xB06010, 8 },
    { 281, 200, 195, Muster::Ziegel, 0x9A9A90, 0x404038, 5 },
} };

const Textur* finde(int resourceId)
{
    for (const Textur& t : Texturen)
        if (t.resourceId == resourceId)
            return &t;
    return nullptr;
}

// A fixed integer hash: the same noise on every run and platform.
double rauschen(int x, int y, int seed)
{
    // Unsigned arithmetic makes the products wrap in a defined way, also for negative input.
    quint32 h = quint32(x) * 0x8DA6B343u ^ quint32(y) * 0xD8163841u ^ quint32(seed) * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    h ^= h >> 15;
    return double(h & 0xFFFF) / 65535.0;
}

// Smooth value noise over a lattice of n x m cells that wraps, so the picture tiles.
double glatt(double fx, double fy, int n, int m, int seed)
{
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const double tx = fx - x0, ty = fy - y0;
    // The curve 3t² - 2t³ is flat at both ends, so cell borders show no crease; t = 0.25 gives
    // about 0.156.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // The double remainder also brings negative indices into range: with n = 4, index 4 becomes 0
    // and -1 becomes 3.
    auto at = [&](int x, int y) { return rauschen(((x % n) + n) % n, ((y % m) + m) % m, seed); };
    const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Several octaves of smooth noise over the picture, 0..1.
double turbulenz(double u, double v, int zellen, int seed)
{
    double summe = 0, gewicht = 0, amp = 1;
    // Doubling a whole cell count keeps every octave periodic over the picture: 5 cells give 5,
    // 10, 20 and 40.
    for (int oktave = 0, n = zellen; oktave < 4; ++oktave, n *= 2, amp /= 2) {
        summe += amp * glatt(u * n, v * n, n, n, seed + oktave);
        gewicht += amp;
    }
    // Dividing by the weight sum, 1.875 for four octaves, brings the result back to 0..1.
    return summe / gewicht;
}

// 0 is the light colour, 1 the dark one.
double wert(const Textur& t, int x, int y)
{
    constexpr double Pi = std::numbers::pi;
    const double u = double(x) / t.w, v = double(y) / t.h;
    const int n = t.feinheit;
    switch (t.muster) {
    case Muster::Holz: {
        // rings across the grain, warped by noise
        const double warp = turbulenz(u, v, 2, t.resourceId);
        // n is whole and warp repeats at the edge, so the phase there differs by full turns and
        // the rings join.
        const double ring = std::sin(2 * Pi * (n * u + 1.5 * warp));
        return 0.5 + 0.4 * ring + 0.1 * (rauschen(x, y, 1) - 0.5);
    }
    case Muster::Marmor: {
        // The integer division keeps whole periods across the picture: n = 5 gives 2, where 2.5
        // would break the seam.
        const double ader = std::sin(2 * Pi * ((n / 2) * (u + v) + 2.0 * turbulenz(u, v, 3, t.resourceId)));
        // The high power leaves narrow veins where the sine crosses zero: a sine of 0.5 already
        // gives only about 0.016.
        return std::pow(1 - std::abs(ader), 6);
    }
    case Muster::Papier:
        return 0.35 * turbulenz(u, v, n, t.resourceId) + 0.15 * rauschen(x, y, t.resourceId);
    case Muster::Stoff: {
        // plain weave: warp and weft threads alternate over and under
        const double px = u * n, py = v * n;
        const int cx = int(px), cy = int(py);
        const bool kette = ((cx + cy) & 1) == 0;
        // The position across the visible thread; the sine below makes its middle strongest and
        // its edges 0.3 plus noise.
        const double f = kette ? px - cx : py - cy;
        return 0.3 + 0.5 * std::abs(std::sin(Pi * f)) * (kette ? 0.8 : 1.0) + 0.1 * rauschen(x, y, 2);
    }
    case Muster::Ziegel: {
        // rows of bricks, every other row shifted by half a brick; mortar is the dark colour
        // an even number of rows, so the shifted rows alternate across the seam too
        const int reihen = n + (n & 1), spalten = n / 2 + 1;
        const double py = v * reihen;
        const int r = int(py);
        const double px = u * spalten + ((r & 1) ? 0.5 : 0.0);
        const double fx = px - std::floor(px), fy = py - r;
        // The fractions differ because bricks are wider than high: for 288 both joints come to
        // about two pixels (0.05 of 42, 0.1 of 22).
        const bool fuge = fx < 0.05 || fy < 0.1;
        return fuge ? 1.0 : 0.15 * turbulenz(u, v, 8, t.resourceId + r);
    }
    case Muster::Granit:
        return std::clamp(
            1.4 * turbulenz(u, v, n, t.resourceId) - 0.2 + 0.3 * (rauschen(x, y, 3) - 0.5), 0.0, 1.0);
    case Muster::Wellen: {
        // Two whole swings across the width and n waves down the height, so both edges meet.
        const double a = std::sin(2 * Pi * (n * v + 0.5 * std::sin(2 * Pi * 2 * u)));
        return 0.5 + 0.5 * a;
    }
    case Muster::Kacheln: {
        const double px = u * n, py = v * n;
        const double fx = px - std::floor(px), fy = py - std::floor(py);
        const bool fuge = fx < 0.06 || fy < 0.06;
        const bool dunkel = ((int(px) + int(py)) & 1) != 0;
        return fuge ? 0.6 : (dunkel ? 0.9 : 0.05 * rauschen(x, y, 4));
    }
    case Muster::Wolken:
        return std::clamp(1.6 * turbulenz(u, v, n, t.resourceId) - 0.3, 0.0, 1.0);
    }
    return 0;
}

} // namespace

QSize CTexturen::Size(int resourceId)
{
    const Textur* t = finde(resourceId);
    return t ? QSize(t->w, t->h) : QSize();
}

QImage CTexturen::Paint(int resourceId)
{
    const Textur* t = finde(resourceId);
    if (!t)
        return {};
    QImage bild(t->w, t->h, QImage::Format_RGB32);
    const QColor hell(t->hell), dunkel(t->dunkel);
    for (int y = 0; y < t->h; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < t->w; ++x) {
            const double f = std::clamp(wert(*t, x, y), 0.0, 1.0);
            // Works in either direction: red 200 to 122 at f = 0.5 gives 161.
            auto mix = [f](int a, int b) { return int(std::lround(a + (b - a) * f)); };
            zeile[x] = qRgb(mix(hell.red(), dunkel.red()), mix(hell.green(), dunkel.green()),
                mix(hell.blue(), dunkel.blue()));
        }
    }
    return bild;
}
