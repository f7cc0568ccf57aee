// The growing-figure effects: the new picture shows inside (or outside) one figure centred
// on the picture that grows or shrinks from frame to frame (rectangle, diamond, circle, band,
// four rectangles), or, in the zoom variants, is scaled into it.

#include "presentation/FrameSpeicher.h"
#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungHelper.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPolygonF>
#include <QtGui/QTransform>
#include <cmath>

namespace {

// A closed straight-edged figure (a closed curve of tension 0), filled odd-even.
QPainterPath vieleck(std::initializer_list<QPointF> punkte)
{
    QPainterPath pfad;
    pfad.setFillRule(Qt::OddEvenFill);
    pfad.addPolygon(QPolygonF(QList<QPointF>(punkte)));
    pfad.closeSubpath();
    return pfad;
}

} // namespace

// A centred rectangle holding the old picture shrinks; integer geometry.
void CUeberblendung::RechteckVonAussen()
{
    const auto h = Helfer();
    if (!h)
        return;
    const int n = m_nFrames;
    const int W = m_nBreite, H = m_nHoehe;
    const int sx = W / n, sy = H / n;
    FrameSchleife(0, n - 2, [&](int k) {
        const int w = W - (k + 1) * sx;
        const int hh = H - (k + 1) * sy;
        QPainterPath rechteck;
        rechteck.addRect(QRectF((W - w) / 2, (H - hh) / 2, w, hh));
        h->ClipAlles();
        h->ClipAusschliessen(rechteck);
        return h->RevealFrame();
    });
}

// A centred rectangle grows: uncovering the new picture (variant 0) or holding it scaled (1).
void CUeberblendung::RechteckVonInnen()
{
    MitHelfer(2, [&](CUeberblendungHelper* h, int n, float W, float H, float cx, float cy) {
        FrameSchleife(1, n - 1, [&](int j) {
            const float hx = (W / float(n)) * 0.5f * float(j);
            const float hy = (H / float(n)) * 0.5f * float(j);
            if (m_nVariante == 0) {
                h->ClipErsetzen(vieleck({ { cx - hx, cy - hy }, { cx + hx, cy - hy }, { cx + hx, cy + hy },
                    { cx - hx, cy + hy } }));
                return h->RevealFrame();
            }
            return h->Uebermalt([&](QPainter& p) {
                CUeberblendungHelper::ZeichneInPunkte(p, h->m_ZweitBild, QRectF(0, 0, W, H),
                    { cx - hx, cy - hy }, { cx + hx, cy - hy }, { cx - hx, cy + hy });
            });
        });
    });
}

// One diamond (variant 1) or two side by side (variant 2), 12 steps high from the start.
void CUeberblendung::Raute()
{
    MitHelfer(2, [&](CUeberblendungHelper* h, int n, float W, float H, float cx, float cy) {
        float sx = W / float(n);
        const float sy = H / float(n);
        if (m_nVariante == 2)
            sx *= 0.5f;
        FrameSchleife(0, n - 2, [&](int k) {
            const float fk = float(k);
            QPainterPath raute = vieleck({ { cx, cy - (fk + 6) * sy }, { cx + fk * sx, cy },
                { cx, cy + (fk + 6) * sy }, { cx - fk * sx, cy } });
            if (m_nVariante == 2) {
                raute.translate(-(m_nBreite / 4), 0);
                h->ClipErsetzen(raute);
                raute.translate(m_nBreite / 2, 0);
                h->ClipVereinigen(raute);
            } else {
                h->ClipErsetzen(raute);
            }
            return h->RevealFrame();
        });
    });
}

// A circle growing from the centre (variant 0) or closing in from the width of the picture
// (variant 1, the new picture outside it).
void CUeberblendung::Kreis()
{
    MitHelfer(2, [&](CUeberblendungHelper* h, int n, float W, float H, float cx, float cy) {
        const float t = std::sqrt(W * W + H * H) / float(n) * 0.5f;
        // The shrinking circle stops after the frame whose next square would be at or below -t
        // wide.
        int letzter = n - 2;
        if (m_nVariante != 0) {
            for (int k = 0; k < letzter; ++k) {
                if (W - 2 * t * float(k + 1) <= -t) {
                    letzter = k;
                    break;
                }
            }
        }
        FrameSchleife(0, letzter, [&](int k) {
            const float fk = float(k);
            QPainterPath kreis;
            if (m_nVariante == 0) {
                const float r = (fk + 1) * t;
                kreis.addEllipse(QRectF(cx - r, cy - r, 2 * r, 2 * r));
                h->ClipErsetzen(kreis);
            } else {
                const float breite = W - 2 * t * fk;
                // A square of negative width (the last frame) covers nothing: all new picture.
                if (breite > 0)
                    kreis.addEllipse(QRectF(t * fk, cy - cx + t * fk, breite, breite));
                h->ClipAlles();
                h->ClipAusschliessen(kreis);
            }
            return h->RevealFrame();
        });
    });
}

// A band through the centre: uncovering inside (0), outside (2) or zooming the new picture
// into it (1); bit value 4 turns it by +45 degrees, 8 by -45. n frames for any n.
void CUeberblendung::Mittelstreifen()
{
    MitHelfer(1, [&](CUeberblendungHelper* h, int n, float W, float H, float cx, float cy) {
        const float s = (W / float(n)) * 0.5f;
        const float u = std::max(cx, cy) * 0.5f;
        QTransform drehung;
        if (m_nVariante & 4)
            drehung.translate(cx, cy).rotate(45).translate(-cx, -cy);
        else if (m_nVariante & 8)
            drehung.translate(cx, cy).rotate(-45).translate(-cx, -cy);
        FrameSchleife(1, n, [&](int j) {
            const float d = s * float(j);
            switch (m_nVariante & 3) {
            case 1:
                return h->Uebermalt([&](QPainter& p) {
                    CUeberblendungHelper::ZeichneInPunkte(
                        p, h->m_ZweitBild, QRectF(0, 0, W, H), { cx - d, 0 }, { cx + d, 0 }, { cx - d, H });
                });
            case 2:
                h->ClipAlles();
                h->ClipAusschliessen(
                    drehung.map(vieleck({ { d, -u }, { W - d, -u }, { W - d, H + u }, { d, H + u } })));
                break;
            default:
                h->ClipErsetzen(drehung.map(
                    vieleck({ { cx - d, -u }, { cx + d, -u }, { cx + d, H + u }, { cx - d, H + u } })));
                break;
            }
            return h->RevealFrame();
        });
    });
}

// A rectangle grows from the top left corner of each quarter: uncovering the new picture
// (variant 0) or holding that quarter of it scaled (1).
void CUeberblendung::VierRechtecke()
{
    MitHelfer(2, [&](CUeberblendungHelper* h, int n, float W, float H, float cx, float cy) {
        const float sx = (W / float(n)) * 0.5f, sy = (H / float(n)) * 0.5f;
        const QPointF ecken[4] = { { 0, 0 }, { cx, 0 }, { cx, cy }, { 0, cy } };
        FrameSchleife(1, n - 1, [&](int j) {
            const float a = float(j) * sx, b = float(j) * sy;
            if (m_nVariante == 0) {
                // Drawing the new picture through each quarter's clip in turn adds up to the union.
                h->ClipLeer();
                for (const QPointF& e : ecken)
                    h->ClipVereinigen(
                        vieleck({ e, e + QPointF(a, 0), e + QPointF(a, b), e + QPointF(0, b) }));
                return h->RevealFrame();
            }
            return h->Uebermalt([&](QPainter& p) {
                for (const QPointF& e : ecken)
                    CUeberblendungHelper::ZeichneInPunkte(p, h->m_ZweitBild, QRectF(e, QSizeF(cx, cy)), e,
                        e + QPointF(a, 0), e + QPointF(0, b));
            });
        });
    });
}
