// The sweep, tile and band effects: the new picture is uncovered bit by bit: by a circular
// segment that grows about a point right of, below, left of or above the picture, by clock
// hands sweeping about the centre, tile by tile (rows, columns, a spiral, a coarse or a fine
// random mosaic), or by ribbons growing alternately from opposite edges.
//
// Arcs and ribbons are reveal frames (a clip over the old picture). Clock sweeps and tiles
// only ever add to the last frame; they fill a step map once (CStufenkarte: the frame from
// which each pixel is new) and write every frame from it in one pass, which gives each pixel
// to exactly one patch.
//
// Angles follow the screen: 0 points right, 90 down, and a positive sweep turns clockwise.
// QPainterPath::arcTo turns counter-clockwise for positive angles, so arcs negate both.

#include "presentation/FrameSpeicher.h"
#include "presentation/Stufenkarte.h"
#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungHelper.h"

#include <QtGui/QPainterPath>
#include <QtGui/QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Effect frame `i` of a step map: the old picture with the new one wherever the step is at
// most i. Null when out of memory.
QImage stufenFrame(
    CFrameSpeicher& speicher, const CStufenkarte& karte, const CUeberblendungHelper& h, bool deckend, int i)
{
    QImage frame = speicher.NeuesBild(h.m_nBreite, h.m_nHoehe);
    if (!frame.isNull())
        karte.SchreibeFrame(frame, h.m_ArbeitsBild, h.m_ZweitBild, std::uint32_t(i), deckend);
    return frame;
}

// The screen angle of the pixel centre (x + 0.5, y + 0.5) about (mx, my), in [0, 360).
double winkel(int x, int y, double mx, double my)
{
    double grad = std::atan2(double(y) + 0.5 - my, double(x) + 0.5 - mx) * 180.0 / std::numbers::pi;
    if (grad < 0)
        grad += 360.0;
    return grad;
}

// Which of n slices of `schritt` degrees (a negative one counter-clockwise) starting at
// `start` holds the screen angle `grad`.
std::uint32_t scheibe(double grad, double start, double schritt, int n)
{
    double weg = schritt >= 0 ? grad - start : start - grad;
    weg = std::fmod(weg, 360.0);
    if (weg < 0)
        weg += 360.0;
    const int k = int(weg / std::abs(schritt));
    return std::uint32_t(std::clamp(k, 0, n - 1));
}

// The first pixel of tile edge `k` of `anzahl` tiles of `groesse` over an extent `ende`
// (the last edge is the extent itself, so the tiles split all pixels between them).
int kante(int k, int anzahl, float groesse, int ende)
{
    return k >= anzahl ? ende : CStufenkarte::ErstePixel(double(float(k) * groesse));
}

} // namespace

// Variant: bits 2 and 4 the start (right, bottom, left, top), bit value 1 counter-clockwise.
// The circle has the radius W about (W/2, W/2) for any height; its segment, closed by the
// chord, sweeps from a little over a quarter to just under three quarters. Frames j = 1 .. n - 1.
void CUeberblendung::Kreisbogen()
{
    const auto h = Helfer();
    if (!h)
        return;
    const int n = m_nFrames;
    const float W = float(m_nBreite);
    const float start = float((m_nVariante & 6) / 2 * 90);
    const bool gegen = (m_nVariante & 1) != 0;
    const QRectF kreis(-W * 0.5f, -W * 0.5f, 2 * W, 2 * W);
    FrameSchleife(1, n - 1, [&](int j) {
        const float bogen = float(j) * 180.0f / float(n);
        const float weite = gegen ? -bogen - 90.0f : 90.0f + bogen;
        QPainterPath segment;
        segment.setFillRule(Qt::OddEvenFill);
        segment.arcMoveTo(kreis, -start);
        segment.arcTo(kreis, -start, -weite);
        segment.closeSubpath();
        h->ClipErsetzen(segment);
        return h->RevealFrame();
    });
}

void CUeberblendung::StufenEffekt(const std::function<int(CStufenkarte& karte)>& fuellen)
{
    const auto h = Helfer(1);
    if (!h)
        return;
    CStufenkarte karte(Speicher().NeuesBild(m_nBreite, m_nHoehe));
    if (!karte.IsOk()) {
        SpeicherEnde();
        return;
    }
    const bool deckend = CStufenkarte::Deckend(h->m_ZweitBild);
    const int frames = fuellen(karte);
    FrameSchleife(0, frames - 1, [&](int i) { return stufenFrame(Speicher(), karte, *h, deckend, i); });
}

// Variant: bits 1 and 2 the start (right, bottom, left, top), bit value 4 counter-clockwise.
// Frame i adds the slice i of n equal slices about the centre of a square as wide as the
// picture's diagonal, so after n frames the hand has gone round once.
void CUeberblendung::Kreissegment()
{
    StufenEffekt([this](CStufenkarte& karte) {
        const int n = m_nFrames;
        const int W = m_nBreite, H = m_nHoehe;
        const int D = int(std::sqrt(double(W) * W + double(H) * H));
        const double mx = (W - D) / 2 + D / 2.0, my = (H - D) / 2 + D / 2.0;
        double schritt = 360.0 / n;
        if (m_nVariante & 4)
            schritt = -schritt;
        const double start = (m_nVariante & 3) * 90.0;
        for (int y = 0; y < H; ++y) {
            std::uint32_t* zeile = karte.Zeile(y);
            for (int x = 0; x < W; ++x)
                zeile[x] = scheibe(winkel(x, y, mx, my), start, schritt, n);
        }
        return n;
    });
}

// Variant: the start (right, bottom, left, top). Two hands at once: outside a centred circle
// of radius (W + H) / 8 one turns clockwise from the start, inside it one turns
// counter-clockwise; each adds a slice of 360 / n degrees per frame.
void CUeberblendung::MehrereKreissegmente()
{
    StufenEffekt([this](CStufenkarte& karte) {
        const int n = m_nFrames;
        const int W = m_nBreite, H = m_nHoehe;
        const int D = int(std::sqrt(double(W) * W + double(H) * H));
        const double mx = (W - D) / 2 + D / 2.0, my = (H - D) / 2 + D / 2.0;
        const double schritt = 360.0 / n;
        const double start = (m_nVariante & 3) * 90.0;
        const float r = (float(W) * 0.5f + float(H) * 0.5f) * 0.25f;
        const double kx = double(W) * 0.5, ky = double(H) * 0.5;
        for (int y = 0; y < H; ++y) {
            std::uint32_t* zeile = karte.Zeile(y);
            const double dy = double(y) + 0.5 - ky;
            for (int x = 0; x < W; ++x) {
                const double dx = double(x) + 0.5 - kx;
                const bool innen = dx * dx + dy * dy < double(r) * double(r);
                zeile[x] = scheibe(winkel(x, y, mx, my), start, innen ? -schritt : schritt, n);
            }
        }
        return n;
    });
}

// Variant: 0 rows from the top, each from the left; 1 the same with every second row from the
// right; 2 and 3 the same by columns; 4 a spiral inwards; 5 a coarse and 6 a fine random
// mosaic. The grid has g = trunc(sqrt(n) + 1.5) tiles each way, one frame per tile. Mosaics
// draw their tiles uniformly from the ones left (removing a drawn one by moving the last into
// its place) in groups of tiles / n; an unfinished last group is left to the new picture.
void CUeberblendung::Wischen()
{
    StufenEffekt([this](CStufenkarte& karte) {
        const int n = m_nFrames;
        const int W = m_nBreite, H = m_nHoehe;
        const int g = int(std::sqrt(float(n)) + 1.5f);
        int spalten = g, zeilen = g;
        if (m_nVariante == 5 && Zufall(2) == 1) {
            spalten = 2 * g;
            zeilen = 2 * g;
        } else if (m_nVariante == 6) {
            // About 4 x 4 pixels each, and at least one tile each way on tiny pictures.
            spalten = std::max(1, W / 4);
            zeilen = std::max(1, H / 4);
        }
        const float kw = float(W) / float(spalten), kh = float(H) / float(zeilen);
        auto setze = [&](int spalte, int zeile, std::uint32_t stufe) {
            karte.SetzeRechteck(kante(spalte, spalten, kw, W), kante(zeile, zeilen, kh, H),
                kante(spalte + 1, spalten, kw, W), kante(zeile + 1, zeilen, kh, H), stufe);
        };

        int frames = 0;
        if (m_nVariante <= 4) {
            // One frame per tile, in the variant's order.
            auto naechste = [&](int spalte, int zeile) { setze(spalte, zeile, std::uint32_t(frames++)); };
            switch (m_nVariante) {
            case 0:
            case 1:
                for (int z = 0; z < g; ++z)
                    for (int s = 0; s < g; ++s)
                        naechste((m_nVariante == 1 && (z & 1)) ? g - 1 - s : s, z);
                break;
            case 2:
            case 3:
                for (int s = 0; s < g; ++s)
                    for (int z = 0; z < g; ++z)
                        naechste(s, (m_nVariante == 3 && (s & 1)) ? g - 1 - z : z);
                break;
            default:
                for (int ring = 0;; ++ring) {
                    const int x0 = ring, x1 = g - 1 - ring, y0 = ring, y1 = g - 1 - ring;
                    if (x0 > x1 || y0 > y1)
                        break;
                    for (int x = x0; x <= x1; ++x)
                        naechste(x, y0);
                    for (int y = y0 + 1; y <= y1; ++y)
                        naechste(x1, y);
                    if (y1 > y0)
                        for (int x = x1 - 1; x >= x0; --x)
                            naechste(x, y1);
                    if (x1 > x0)
                        for (int y = y1 - 1; y > y0; --y)
                            naechste(x0, y);
                }
                break;
            }
        } else {
            // Listed column by column; a drawn entry is replaced by the last one (constant time).
            const int anzahl = spalten * zeilen;
            std::vector<int> liste(std::size_t(anzahl), 0);
            for (int i = 0; i < anzahl; ++i)
                liste[std::size_t(i)] = i;
            const int k = anzahl / n;
            const int gruppe = std::max(k, 1);
            frames = anzahl / gruppe;
            int rest = anzahl;
            for (int f = 0; f < frames; ++f) {
                for (int t = 0; t < gruppe; ++t) {
                    const int r = Zufall(rest);
                    const int kachel = liste[std::size_t(r)];
                    liste[std::size_t(r)] = liste[std::size_t(rest - 1)];
                    --rest;
                    setze(kachel / zeilen, kachel % zeilen, std::uint32_t(f));
                }
            }
        }
        return frames;
    });
}

// Variant: bit value 1 narrow ribbons (5 per cent of the extent across them), else wide ones
// (20 per cent); bits 2, 4 and 8 the layout: 0 upright, 4 lying, 2 and 6 slanted by -45 and
// +45 degrees over the diagonal, 10 and 14 turning by -360/n and +360/n per frame. Even ribbons
// grow from the top of the layout, odd ones from its bottom; frames k = 0 .. n - 1.
void CUeberblendung::Baender()
{
    MitHelfer(1, [&](CUeberblendungHelper* h, int n, float W, float H, float cx, float cy) {
        const float prozent = (m_nVariante & 1) ? 5.0f : 20.0f;
        const int e = m_nVariante & 14;
        const bool schraeg = (e & 2) != 0;
        const float D = std::sqrt(W * W + H * H);
        const float quer = schraeg ? D : (e == 4 ? H : W);
        const float laenge = schraeg ? D : (e == 4 ? W : H);
        const float t = prozent * quer * 0.01f;
        const int c = int(std::floor(quer / t + 0.5f));
        const float o = laenge / float(n);

        auto drehung = [&](qreal grad) {
            return QTransform::fromTranslate(-cx, -cy) * QTransform().rotate(grad)
                * QTransform::fromTranslate(cx, cy);
        };
        FrameSchleife(0, n - 1, [&](int k) {
            QPainterPath baender;
            baender.setFillRule(Qt::WindingFill);
            const float lang = float(k + 1) * o;
            for (int i = 0; i < c; ++i)
                baender.addRect(QRectF(float(i) * t, (i & 1) ? laenge - lang : 0.0f, t, lang));
            // Matrix steps are appended: each one acts after the earlier ones.
            QTransform m;
            if (e == 4) {
                m = QTransform::fromTranslate(cx - cy, cy - cx) * drehung(90);
            } else if (schraeg) {
                m = QTransform::fromTranslate(cx - D * 0.5f, cy - D * 0.5f);
                const qreal runde = qreal(k) * 360.0 / n;
                const qreal grad = e == 2 ? -45.0 : e == 6 ? 45.0 : e == 10 ? -runde : runde;
                m = m * drehung(grad);
            }
            QPainterPath form = m.map(baender);
            form.setFillRule(Qt::WindingFill);
            h->ClipErsetzen(form);
            return h->RevealFrame();
        });
    });
}
