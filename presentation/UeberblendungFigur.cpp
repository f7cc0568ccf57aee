// The figure effects: one picture shows through a set of figures that grow, shrink, move or
// turn (a grid of rectangles or ellipses, four triangles meeting in the centre, a random
// curved figure, a turning triangle, three strips, a grid of zooming tiles). Several draw the
// figure's outline in a random colour and several take random choices, all from the engine's
// generator, so the same seed gives the same frames.
//
// Where a variant shows the old picture over the new one, the scratch swaps the pictures: the
// working picture is the new one and the old one shows through the clip.

#include "presentation/FrameSpeicher.h"
#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungHelper.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPen>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

// Turning by `winkel` degrees (clockwise on screen) about (cx, cy).
QTransform drehung(qreal cx, qreal cy, qreal winkel)
{
    QTransform t;
    t.translate(cx, cy).rotate(winkel).translate(-cx, -cy);
    return t;
}

void dreieckDazu(QPainterPath& pfad, QPointF a, QPointF b, QPointF c)
{
    pfad.moveTo(a);
    pfad.lineTo(b);
    pfad.lineTo(c);
    pfad.closeSubpath();
}

// A closed cardinal spline through `p` as cubic Bezier segments: the control points of the
// segment p[i] -> p[i + 1] are p[i] + t (p[i + 1] - p[i - 1]) / 3 and
// p[i + 1] - t (p[i + 2] - p[i]) / 3, indices taken round the figure.
QPainterPath geschlosseneKurve(const std::array<QPoint, 4>& p, qreal spannung)
{
    const int anzahl = int(p.size());
    auto punkt = [&](int i) { return QPointF(p[size_t(((i % anzahl) + anzahl) % anzahl)]); };
    QPainterPath pfad;
    pfad.moveTo(punkt(0));
    for (int i = 0; i < anzahl; ++i) {
        const QPointF c1 = punkt(i) + spannung * (punkt(i + 1) - punkt(i - 1)) / 3.0;
        const QPointF c2 = punkt(i + 1) - spannung * (punkt(i + 2) - punkt(i)) / 3.0;
        pfad.cubicTo(c1, c2, punkt(i + 1));
    }
    pfad.closeSubpath();
    return pfad;
}

bool imBild(const QPoint& p, int w, int h)
{
    return p.x() >= 0 && p.x() < w && p.y() >= 0 && p.y() < h;
}

} // namespace

unsigned CUeberblendung::ProzessorMHz() const
{
    return m_Umgebung.nProzessorMHz;
}

QPen CUeberblendung::UmrissStift(bool bSchmal)
{
    static constexpr QRgb farben[8]
        = { 0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFF00FF, 0xFFFFFF00, 0xFF00FFFF };
    const QRgb farbe = farben[Zufall(8)];
    const qreal breite = (bSchmal && m_nBreite < 200) ? 1.0 : 3.0;
    return QPen(QColor::fromRgba(farbe), breite, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void CUeberblendung::ZeichneUmriss(QImage& frame, const QPainterPath& pfad, const QPen& stift)
{
    if (frame.isNull())
        return;
    QPainter p(&frame);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipPath(pfad);
    p.setPen(stift);
    p.setBrush(Qt::NoBrush);
    p.drawPath(pfad);
}

// A grid of 2 to 10 by 2 to 10 cells; in each a rectangle or an ellipse grows out of the
// centre (the new picture in it) or shrinks to it (the old picture in it), turning with bit 1.
// Frames f = 0 .. n - 1, frame 0 showing the old picture only.
void CUeberblendung::MehrereFiguren()
{
    const bool nachMitte = (m_nVariante & 4) != 0;
    const bool ellipsen = (m_nVariante & 2) != 0;
    const auto h = nachMitte ? Helfer(m_BildNeu, m_BildAlt, 1) : Helfer(1);
    if (!h)
        return;
    const int n = m_nFrames;
    const float W = float(m_nBreite), H = float(m_nHoehe);
    // Exactly three draws before the first frame: columns, rows, turning direction.
    const int spalten = Zufall(9) + 2;
    const int reihen = Zufall(9) + 2;
    float schritt = 360.0f / float(n);
    if (Zufall(2) == 1)
        schritt = -schritt;
    const float cw = W / float(spalten), ch = H / float(reihen);
    float gx = cw / float(n) * 0.5f, gy = ch / float(n) * 0.5f;
    if (nachMitte) {
        gx = -gx;
        gy = -gy;
    } else if (ellipsen) {
        gx *= 1.5f;
        gy *= 1.5f;
    }
    std::vector<QRectF> zellen;
    zellen.reserve(size_t(spalten * reihen));
    for (int r = 0; r < reihen; ++r) {
        for (int c = 0; c < spalten; ++c) {
            const float x = float(c) * cw, y = float(r) * ch;
            zellen.push_back(nachMitte ? QRectF(x, y, cw, ch) : QRectF(x + cw / 2, y + ch / 2, 0, 0));
        }
    }
    const int mx = m_nBreite / 2, my = m_nHoehe / 2;
    FrameSchleife(0, n - 1, [&](int f) {
        const float dx = float(f) * gx, dy = float(f) * gy;
        QPainterPath pfad;
        pfad.setFillRule(Qt::WindingFill);
        for (const QRectF& z : zellen) {
            const QRectF q = z.adjusted(-dx, -dy, dx, dy);
            if (ellipsen)
                pfad.addEllipse(q);
            else
                pfad.addRect(q);
        }
        if (m_nVariante & 1)
            pfad = drehung(mx, my, float(f) * schritt).map(pfad);
        h->ClipErsetzen(pfad);
        return h->RevealFrame();
    });
}

// Four triangles from the edges share an apex each; the apexes move out from the centre (the
// old picture withdraws to the edges, the new one opens as a diamond) or in from the edges
// (variant bit 1), turning with bit 2. Integer geometry; frames f = 0 .. n - 1.
void CUeberblendung::VierDreieckeMitte()
{
    const bool nachMitte = (m_nVariante & 1) != 0;
    const auto h = nachMitte ? Helfer(1) : Helfer(m_BildNeu, m_BildAlt, 1);
    if (!h)
        return;
    const int n = m_nFrames;
    const int W = m_nBreite, H = m_nHoehe;
    const int cx = W / 2, cy = H / 2;
    // A step under a pixel (more frames than half the width) still moves.
    const int sx = std::max(W / 2 / n, 1), sy = std::max(H / 2 / n, 1);
    const QPen stift = UmrissStift(true);
    float schritt = 0;
    if (m_nVariante & 2) {
        schritt = 360.0f / float(n);
        if (Zufall(2) == 1)
            schritt = -schritt;
    }
    QPoint oben(cx, cy), rechts(cx, cy), unten(cx, cy), links(cx, cy);
    if (nachMitte) {
        oben = { cx, 0 };
        rechts = { W, cy };
        unten = { cx, H };
        links = { 0, cy };
    }
    const int richtung = nachMitte ? -1 : 1;
    FrameSchleife(0, n - 1, [&](int f) {
        oben.ry() -= richtung * sy;
        rechts.rx() += richtung * sx;
        unten.ry() += richtung * sy;
        links.rx() -= richtung * sx;
        QPainterPath pfad;
        dreieckDazu(pfad, QPointF(0, 0), oben, QPointF(W, 0));
        dreieckDazu(pfad, QPointF(W, 0), rechts, QPointF(W, H));
        dreieckDazu(pfad, QPointF(0, 0), links, QPointF(0, H));
        dreieckDazu(pfad, QPointF(0, H), unten, QPointF(W, H));
        if (m_nVariante & 2)
            pfad = drehung(cx, cy, float(f) * schritt).map(pfad);
        h->ClipErsetzen(pfad);
        QImage frame = h->RevealFrame();
        ZeichneUmriss(frame, pfad, stift);
        return frame;
    });
}

// A random curved figure of four points round the centre moves its points towards and past
// the opposite corners, the new picture inside it. Up to 3n frames; it ends with the first
// frame after which no point lies in the picture any more.
void CUeberblendung::AusFigur()
{
    const auto h = Helfer(1);
    if (!h)
        return;
    const int n = m_nFrames;
    const int W = m_nBreite, H = m_nHoehe;
    const int hx = (W / n) / 2, hy = (H / n) / 2;
    Zufall(32768); // drawn and not used, as the figure always did
    const int e = H / (Zufall(10) + 5);
    const int a = Zufall(2) + 1;
    const int i = Zufall(10) + 5;
    const int cx = W / 2, cy = H / 2;
    const int mx = cx / a, my = cy / i;
    // On a frame under about 28 pixels a bound of these draws is 0: Zufall counts it as 1
    // (always 0) instead of dividing by it.
    std::array<QPoint, 4> p;
    p[0].setX(cx - Zufall(mx) - e);
    p[0].setY(cy - Zufall(my) - e);
    p[1].setX(cx + e + Zufall(mx));
    p[1].setY(cy + e + Zufall(my));
    p[2].setX(cx + e + Zufall(cx / i));
    p[2].setY(cy - Zufall(cy / a) - e);
    p[3].setX(cx - Zufall(mx) - e);
    p[3].setY(cy + e - Zufall(cy / a));
    const QPen stift = UmrissStift(false);
    const std::array<QPoint, 4> schritte
        = { QPoint(hx, hy), QPoint(-hx, hy), QPoint(-hx, -hy), QPoint(hx, -hy) };

    // The last frame: the first after which every point has left the picture.
    const qint64 hoechstens = 3 * qint64(n);
    int letzter = int(std::min<qint64>(hoechstens, std::numeric_limits<int>::max())) - 1;
    {
        std::array<QPoint, 4> q = p;
        for (int k = 0; k < letzter; ++k) {
            for (size_t s = 0; s < q.size(); ++s)
                q[s] += schritte[s];
            if (std::none_of(q.begin(), q.end(), [&](const QPoint& pt) { return imBild(pt, W, H); })) {
                letzter = k;
                break;
            }
        }
    }
    FrameSchleife(0, letzter, [&](int) {
        const QPainterPath kurve = geschlosseneKurve(p, 1.0);
        h->ClipErsetzen(kurve);
        QImage frame = h->RevealFrame();
        ZeichneUmriss(frame, kurve, stift);
        for (size_t s = 0; s < p.size(); ++s)
            p[s] += schritte[s];
        return frame;
    });
}

// A triangle round the centre grows and turns, the new picture in it. Integer steps; frames
// f = 0 .. n - 1.
void CUeberblendung::AusDreieck()
{
    const auto h = Helfer(1);
    if (!h)
        return;
    const int n = m_nFrames;
    const int W = m_nBreite, H = m_nHoehe;
    const int sx = W / n, sy = H / n;
    const int cx = W / 2, cy = H / 2;
    const QPen stift = UmrissStift(true);
    float schritt = 360.0f / float(n);
    if (Zufall(2) == 1)
        schritt = -schritt;
    QPoint a(cx, cy - sy), b(cx + sx, cy + sy), c(cx - sx, cy + sy);
    FrameSchleife(0, n - 1, [&](int f) {
        QPainterPath pfad;
        dreieckDazu(pfad, a, b, c);
        a.ry() -= sy;
        b += QPoint(sx, sy);
        c += QPoint(-sx, sy);
        pfad = drehung(cx, cy, float(f) * schritt).map(pfad);
        h->ClipErsetzen(pfad);
        QImage frame = h->RevealFrame();
        ZeichneUmriss(frame, pfad, stift);
        return frame;
    });
}

// A grid of 4 x 3 cells (3 x 3 with bit 2): rectangles growing out of the cell centres
// (bit 1 clear, the new picture) or shrinking to them (bit 1 set, the old picture). With
// bit 2 each cell's part of that picture is zoomed into its rectangle instead of showing
// through it; the slide show and the transition test make fewer of these frames on slower
// processors. Frames k = 0 .. n - 2.
void CUeberblendung::MehrereRechteckeZoom()
{
    const bool zoom = (m_nVariante & 2) != 0;
    const bool schrumpfen = (m_nVariante & 1) != 0;
    if (zoom && (m_nAufrufer == VOLLBILD || m_nAufrufer == TEST) && ProzessorMHz() < 3200) {
        // A tenth of a frame count cut away must leave one frame: the growth divides by it.
        m_nFrames = std::max(1, int(double(m_nFrames) * 0.8));
    }
    const auto h = schrumpfen ? Helfer(m_BildNeu, m_BildAlt, 2) : Helfer(2);
    if (!h)
        return;
    const int n = m_nFrames;
    const int spalten = zoom ? 3 : 4;
    const float cw = float(m_nBreite) / float(spalten);
    const float ch = float(m_nHoehe) * 0.33333334f;
    float gx = cw / float(n) * 0.5f, gy = ch / float(n) * 0.5f;
    if (schrumpfen) {
        gx = -gx;
        gy = -gy;
    }
    struct Zelle
    {
        float x, y, breite, hoehe;
        QRectF quelle;
    };
    std::vector<Zelle> zellen;
    for (int c = 0; c < spalten; ++c) {
        for (int r = 0; r < 3; ++r) {
            const float x = float(c) * cw, y = float(r) * ch;
            const QRectF quelle(x, y, cw, ch);
            zellen.push_back(
                schrumpfen ? Zelle { x, y, cw, ch, quelle } : Zelle { x + cw / 2, y + ch / 2, 0, 0, quelle });
        }
    }
    FrameSchleife(0, n - 2, [&](int) {
        for (Zelle& z : zellen) {
            z.x -= gx;
            z.y -= gy;
            z.breite += 2 * gx;
            z.hoehe += 2 * gy;
        }
        if (!zoom) {
            QPainterPath pfad;
            for (const Zelle& z : zellen)
                pfad.addRect(QRectF(z.x, z.y, z.breite, z.hoehe));
            h->ClipErsetzen(pfad);
            return h->RevealFrame();
        }
        return h->Uebermalt([&](QPainter& p) {
            for (const Zelle& z : zellen)
                CUeberblendungHelper::ZeichneInRechteck(
                    p, h->m_ZweitBild, z.quelle, QRectF(z.x, z.y, z.breite, z.hoehe));
        });
    });
}

// Four triangles meeting in the centre, each on one edge, pushed apart (variant 0: the old
// picture on them, the new one opening in the middle) or together from outside (variant 2:
// the new picture on them). Frames k = 0 .. n - 1.
void CUeberblendung::VierDreieckeSchieben()
{
    const bool vonAussen = (m_nVariante & 2) != 0;
    const auto h = vonAussen ? Helfer(1) : Helfer(m_BildNeu, m_BildAlt, 1);
    if (!h)
        return;
    const int n = m_nFrames;
    const int W = m_nBreite, H = m_nHoehe;
    const int cx = W / 2, cy = H / 2;
    const QPointF m(cx, cy);
    const float sx = float(W) / float(n) * 0.5f, sy = float(H) / float(n) * 0.5f;
    // Where each triangle has moved to: top, right, bottom, left.
    float oben = 0, rechts = 0, unten = 0, links = 0;
    if (vonAussen) {
        oben = float(-cy);
        rechts = float(cx);
        unten = float(cy);
        links = float(-cx);
    }
    const float richtung = vonAussen ? -1.0f : 1.0f;
    FrameSchleife(0, n - 1, [&](int) {
        // One path filled by winding: the shared edges of neighbouring triangles leave no gap.
        QPainterPath pfad;
        pfad.setFillRule(Qt::WindingFill);
        dreieckDazu(pfad, m + QPointF(0, oben), QPointF(W, oben), QPointF(0, oben));
        dreieckDazu(pfad, m + QPointF(rechts, 0), QPointF(W + rechts, 0), QPointF(W + rechts, H));
        dreieckDazu(pfad, m + QPointF(0, unten), QPointF(W, H + unten), QPointF(0, H + unten));
        dreieckDazu(pfad, m + QPointF(links, 0), QPointF(links, 0), QPointF(links, H));
        h->ClipErsetzen(pfad);
        QImage frame = h->RevealFrame();
        oben -= richtung * sy;
        rechts += richtung * sx;
        unten += richtung * sy;
        links -= richtung * sx;
        return frame;
    });
}

// Three strips: in the upper half from the left and the right edge, in the lower half from
// the bottom edge, growing with the new picture (variant 0) or withdrawing with the old one
// to those edges (variant 1). Frames j = 1 .. n - 1.
void CUeberblendung::DreiRechtecke()
{
    const bool vonInnen = (m_nVariante & 1) != 0;
    MitHelfer(vonInnen ? m_BildNeu : m_BildAlt, vonInnen ? m_BildAlt : m_BildNeu, 2,
        [&](CUeberblendungHelper* h, int n, float W, float H, float cx, float cy) {
            const float sx = cx / float(n), sy = cy / float(n);
            auto rechteck = [](float x, float y, float w, float hh) {
                QPainterPath pfad;
                pfad.addRect(QRectF(x, y, w, hh));
                return pfad;
            };
            FrameSchleife(1, n - 1, [&](int j) {
                const float a = float(j) * sx, b = float(j) * sy;
                if (vonInnen) {
                    h->ClipErsetzen(rechteck(0, 0, cx - a, cy));
                    h->ClipVereinigen(rechteck(cx + a, 0, cx - a, cy));
                    h->ClipVereinigen(rechteck(0, cy + b, W, cy - b));
                } else {
                    h->ClipErsetzen(rechteck(0, 0, a, cy));
                    h->ClipVereinigen(rechteck(W - a, 0, a, cy));
                    h->ClipVereinigen(rechteck(0, H - b, W, b));
                }
                return h->RevealFrame();
            });
        });
}
