// The toothed seam and star effects: paths of a fixed pattern clip one picture over the other.
// The seam keeps the new picture in the working picture and shows the old one through two
// halves that open along a saw-toothed or rectangular-toothed seam; the star keeps the old
// picture and shows the new one through one, two or three four-pointed stars growing out of
// the centre.

#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungHelper.h"

#include <QtGui/QPainterPath>
#include <QtGui/QTransform>
#include <algorithm>
#include <vector>

namespace {

// A closed curve through `punkte` with the given tension, filled odd-even. A cardinal spline
// becomes one cubic Bezier per edge with the control points P(i) + T (P(i+1) - P(i-1)) / 3 and
// P(i+1) - T (P(i+2) - P(i)) / 3; tension 0 gives straight edges.
QPainterPath geschlosseneKurve(const std::vector<QPointF>& punkte, float spannung)
{
    QPainterPath pfad;
    pfad.setFillRule(Qt::OddEvenFill);
    const std::size_t m = punkte.size();
    if (m == 0)
        return pfad;
    pfad.moveTo(punkte[0]);
    for (std::size_t i = 0; i < m; ++i) {
        const QPointF& a = punkte[i];
        const QPointF& b = punkte[(i + 1) % m];
        if (spannung == 0.0f) {
            pfad.lineTo(b);
            continue;
        }
        const QPointF& vorher = punkte[(i + m - 1) % m];
        const QPointF& danach = punkte[(i + 2) % m];
        const qreal t = qreal(spannung) / 3.0;
        pfad.cubicTo(a + t * (b - vorher), b - t * (danach - a), b);
    }
    pfad.closeSubpath();
    return pfad;
}

// A turn by `grad` degrees about (cx, cy); positive turns clockwise on the screen.
QTransform drehungUm(qreal grad, qreal cx, qreal cy)
{
    return QTransform::fromTranslate(-cx, -cy) * QTransform().rotate(grad)
        * QTransform::fromTranslate(cx, cy);
}

// `form` transformed by `m`, keeping its fill rule.
QPainterPath abgebildet(const QTransform& m, const QPainterPath& form)
{
    QPainterPath pfad = m.map(form);
    pfad.setFillRule(form.fillRule());
    return pfad;
}

} // namespace

// Variant bits: 1 a horizontal seam (the halves move up and down), 2 small teeth, 4
// rectangular teeth instead of saw teeth. Frames j = 1 .. n; at j = n each half has moved by
// half the extent plus the tooth depth, so the last frame is all new picture.
void CUeberblendung::Zahnnaht()
{
    const auto h = Helfer(m_BildNeu, m_BildAlt, 1);
    if (!h)
        return;
    const int n = m_nFrames;
    const float W = float(m_nBreite), H = float(m_nHoehe);
    const bool waagerecht = (m_nVariante & 1) != 0;
    const bool klein = (m_nVariante & 2) != 0;
    const bool rechteckig = (m_nVariante & 4) != 0;
    // The depth comes from the width for both seam directions.
    const float d = klein ? W * 0.05f : W * 0.1f;
    const int p = klein ? 20 : 4;
    const float sx = W / float(n) + 2 * d / float(n);
    const float sy = H / float(n) + 2 * d / float(n);
    const float s = waagerecht ? sy : sx;

    // The seam is laid out across (a) and along (b) itself; a horizontal seam swaps x and y.
    const float quer = waagerecht ? H : W;
    const float laenge = waagerecht ? W : H;
    const float mitte = quer * 0.5f;
    auto punkt = [&](float a, float b) { return waagerecht ? QPointF(b, a) : QPointF(a, b); };

    std::vector<QPointF> naht;
    if (!rechteckig) {
        const float versatz[4] = { 0, -d, 0, d };
        for (int i = 0; i <= 4 * p; ++i)
            naht.push_back(punkt(mitte + versatz[i % 4], float(i) * laenge / float(4 * p)));
    } else {
        // Alternating stretches across and along: the position along grows just before the third
        // and the sixth point of every cycle.
        const float versatz[6] = { 0, -d, -d, 0, d, d };
        const float stufe = laenge / float(2 * p);
        float b = 0;
        for (int i = 0; i <= 6 * p; ++i) {
            if (i % 6 == 2 || i % 6 == 5)
                b += stufe;
            naht.push_back(punkt(mitte + versatz[i % 6], b));
        }
    }

    // Each path is the open seam (closed by the straight line along the middle when filled)
    // plus one half of the picture; odd-even filling cuts that half along the seam, so the two
    // paths are complementary.
    auto haelfte = [&](float rand) {
        QPainterPath pfad;
        pfad.setFillRule(Qt::OddEvenFill);
        pfad.moveTo(naht.front());
        for (std::size_t i = 1; i < naht.size(); ++i)
            pfad.lineTo(naht[i]);
        pfad.moveTo(punkt(mitte, laenge));
        pfad.lineTo(punkt(rand, laenge));
        pfad.lineTo(punkt(rand, 0));
        pfad.lineTo(punkt(mitte, 0));
        pfad.closeSubpath();
        return pfad;
    };
    const QPainterPath erste = haelfte(0);
    const QPainterPath zweite = haelfte(quer);

    FrameSchleife(1, n, [&](int j) {
        const qreal weg = qreal(float(j) * s * 0.5f);
        const QTransform hin
            = waagerecht ? QTransform::fromTranslate(0, -weg) : QTransform::fromTranslate(-weg, 0);
        const QTransform her
            = waagerecht ? QTransform::fromTranslate(0, weg) : QTransform::fromTranslate(weg, 0);
        h->ClipErsetzen(abgebildet(hin, erste));
        h->ClipVereinigen(abgebildet(her, zweite));
        return h->RevealFrame();
    });
}

// Variant: bits 1 and 2 the tension of the star's edges (0, -2, -3, 1), bit value 4 a second
// star turned by 45 degrees, 8 two more turned by 30 and 60. Frame 0 is a star 20 pixels
// across; the scale grows by max(W, H) / 4n per frame (about half that for several stars).
void CUeberblendung::Stern()
{
    MitHelfer(1, [&](CUeberblendungHelper* h, int n, float W, float H, float cx, float cy) {
        static const float spannungen[4] = { 0.0f, -2.0f, -3.0f, 1.0f };
        const QPainterPath stern = geschlosseneKurve(
            { { 0, -10 }, { 2, -2 }, { 10, 0 }, { 2, 2 }, { 0, 10 }, { -2, 2 }, { -10, 0 }, { -2, -2 } },
            spannungen[m_nVariante & 3]);
        float g = std::max(W, H) * 0.25f / float(n);
        if (m_nVariante & (4 | 8))
            g *= 0.5263158f;
        float c = 1.0f;
        FrameSchleife(0, n - 1, [&](int) {
            // Matrix steps are appended: each one acts after the earlier ones.
            QTransform m = QTransform::fromScale(c, c) * QTransform::fromTranslate(cx, cy);
            h->ClipErsetzen(abgebildet(m, stern));
            if (m_nVariante & 4) {
                m = m * drehungUm(45, cx, cy);
                h->ClipVereinigen(abgebildet(m, stern));
            } else if (m_nVariante & 8) {
                for (int k = 0; k < 2; ++k) {
                    m = m * drehungUm(30, cx, cy);
                    h->ClipVereinigen(abgebildet(m, stern));
                }
            }
            c += g;
            return h->RevealFrame();
        });
    });
}
