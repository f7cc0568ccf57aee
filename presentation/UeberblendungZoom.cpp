// The zoom and turn effects: a whole picture drawn scaled, turned or sheared into a
// parallelogram over the other picture.

#include "presentation/FrameSpeicher.h"
#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungHelper.h"

#include <QtGui/QPainter>
#include <cmath>
#include <numbers>

namespace {

// The upper left, upper right and lower left corners of the rectangle turned about its
// centre by `grad` degrees; positive turns counter-clockwise on the screen (y down).
void drehePunkte(double grad, double x, double y, double w, double h, QPointF punkte[3])
{
    const double theta = grad * 2.0 * std::numbers::pi / 360.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double mx = x + w / 2, my = y + h / 2;
    const QPointF ecken[3] = { { -w / 2, -h / 2 }, { w / 2, -h / 2 }, { -w / 2, h / 2 } };
    for (int i = 0; i < 3; ++i) {
        const double px = ecken[i].x(), py = ecken[i].y();
        punkte[i] = QPointF(mx + px * c + py * s, my - px * s + py * c);
    }
}

} // namespace

// The new picture grows out of the centre (variants 0, 1, 4, 5) or out of the top left
// corner (2, 3, 6, 7) while it turns once, or twice with bit value 4; odd variants turn
// clockwise.
void CUeberblendung::DrehenZoomen()
{
    MitHelfer(2, [&](CUeberblendungHelper* h, int n, float W, float H, float cx, float cy) {
        const float sx = W / float(n), sy = H / float(n);
        double schritt = ((m_nVariante & 4) ? 720.0 : 360.0) / n;
        const int art = m_nVariante & 3;
        if (art == 1 || art == 3)
            schritt = -schritt;
        const QRectF ganz(0, 0, W, H);
        FrameSchleife(1, n - 1, [&](int j) {
            const float hw = float(j) * sx * 0.5f, hh = float(j) * sy * 0.5f;
            QPointF punkte[3];
            drehePunkte(j * schritt, cx - hw, cy - hh, 2 * hw, 2 * hh, punkte);
            if (art >= 2) {
                const QPointF ecke(cx - hw, cy - hh);
                for (QPointF& punkt : punkte)
                    punkt -= ecke;
            }
            return h->Uebermalt([&](QPainter& p) {
                CUeberblendungHelper::ZeichneInPunkte(
                    p, h->m_ZweitBild, ganz, punkte[0], punkte[1], punkte[2]);
            });
        });
    });
}

// A band around the horizontal centre line opens with the new picture (bit value 1 clear) or
// closes with the old one over the new (set); bit values 2 and 4 shear it, 4 with a shear
// that fades out. n frames.
void CUeberblendung::ZoomHorizontal()
{
    const int n = m_nFrames;
    const bool schliessen = (m_nVariante & 1) != 0;
    const QImage& arbeitsQuelle = schliessen ? m_BildNeu : m_BildAlt;
    const QImage& gezeichnet = schliessen ? m_BildAlt : m_BildNeu;
    const auto h = Helfer(arbeitsQuelle, gezeichnet, 1);
    if (!h)
        return;
    const float W = float(m_nBreite), H = float(m_nHoehe);
    const float cx = W * 0.5f, cy = H * 0.5f;
    float g = (H / float(n)) * 0.5f;
    QPointF p0(0, cy), p1(W, cy), p2(0, cy);
    if (schliessen) {
        p0 = QPointF(0, 0);
        p1 = QPointF(W, 0);
        p2 = QPointF(0, H);
        g = -g;
    }
    if (m_nVariante & (2 | 4)) {
        p0.setX(cx);
        p1.setX(W + cx);
        p2.setX(-cx);
    }
    const float scherung = (W / float(n)) * 0.5f;
    const QRectF ganz(0, 0, W, H);
    FrameSchleife(0, n - 1, [&](int) {
        QImage frame = h->Uebermalt(
            [&](QPainter& p) { CUeberblendungHelper::ZeichneInPunkte(p, h->m_ZweitBild, ganz, p0, p1, p2); });
        p0.ry() -= g;
        p1.ry() -= g;
        p2.ry() += g;
        if (m_nVariante & 4) {
            p0.rx() -= scherung;
            p1.rx() -= scherung;
            p2.rx() += scherung;
        }
        return frame;
    });
}
