// The turn-over and page-roll effects, which imitate a physical sheet. Both build fresh
// frames that they fill completely: the sheet turned in space over a black or grey ground
// (the old picture on its front, the new one on its back), or the old picture rolled off to
// the right with its darkened mirror image beside the fold and the new picture behind it.

#include "presentation/Drehung.h"
#include "presentation/FrameSpeicher.h"
#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungHelper.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The back of the page: the old picture mirrored left to right within its own width, through
// a colour matrix that scales red, green and blue by 0.6 and alpha by 0.8. On premultiplied
// pixels that is the colour times 0.48 and alpha times 0.8. Laid out like the frame: `alt` at
// (0, 0), transparent where it does not reach. Null when out of memory.
QImage rueckseite(CFrameSpeicher& speicher, const QImage& alt, int w, int h)
{
    QImage bild = speicher.NeuesBild(w, h);
    if (bild.isNull())
        return bild;
    bild.fill(0);
    if (alt.isNull())
        return bild;
    const QImage quelle = alt.format() == QImage::Format_ARGB32_Premultiplied
        ? alt
        : alt.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int aw = quelle.width();
    const int breite = std::min(aw, w), hoehe = std::min(quelle.height(), h);
    auto mal = [](uint wert, uint faktor) { return (wert * faktor + 500) / 1000; };
    for (int y = 0; y < hoehe; ++y) {
        const auto* von = reinterpret_cast<const uint*>(quelle.constScanLine(y));
        auto* nach = reinterpret_cast<uint*>(bild.scanLine(y));
        for (int x = 0; x < breite; ++x) {
            const uint p = von[aw - 1 - x];
            nach[x] = (mal(p >> 24, 800) << 24) | (mal((p >> 16) & 0xFF, 480) << 16)
                | (mal((p >> 8) & 0xFF, 480) << 8) | mal(p & 0xFF, 480);
        }
    }
    return bild;
}

} // namespace

// Variant: bit value 1 turns about the vertical centre line (else the horizontal one), bit
// value 4 over grey (else black). Frame j = 1 .. n - 1 turns the sheet by trunc(j 180 / n)
// degrees in whole numbers; up to 89 the front shows the old picture, from 90 on the back
// shows the new one, drawn so that it stands upright on the screen once the turn is done.
void CUeberblendung::Umdrehen3D()
{
    const auto h = Helfer();
    if (!h)
        return;
    const int n = m_nFrames;
    const int W = m_nBreite, H = m_nHoehe;
    const int hw = W / 2, hh = H / 2;
    const bool senkrecht = (m_nVariante & 3) == 1;
    const uint grund = (m_nVariante & 4) ? 0xFFC0C0C0u : 0xFF000000u;
    const std::array<CDrehung::Punkt3D, 4> ecken = { { { -double(hw), -double(hh), 0 },
        { double(hw), -double(hh), 0 }, { double(hw), double(hh), 0 }, { -double(hw), double(hh), 0 } } };
    const QRectF ganz(0, 0, W, H);
    FrameSchleife(1, n - 1, [&](int j) {
        // Whole degrees; integer arithmetic keeps j = n / 2 at exactly 90.
        const int a = int(qint64(j) * 180 / n);
        const auto q
            = CDrehung::Berechne(ecken, hw, hh, 0, senkrecht ? 0 : a, senkrecht ? a : 0, 0, 10000, 0);
        QImage frame = Speicher().NeuesBild(W, H);
        if (frame.isNull())
            return frame;
        frame.fill(grund);
        QPainter p(&frame);
        if (a <= 89)
            CUeberblendungHelper::ZeichneInPunkte(p, h->m_ArbeitsBild, ganz, q[0], q[1], q[3]);
        else if (!senkrecht)
            CUeberblendungHelper::ZeichneInPunkte(p, h->m_ZweitBild, ganz, q[3], q[2], q[0]);
        else
            CUeberblendungHelper::ZeichneInPunkte(p, h->m_ZweitBild, ganz, q[1], q[0], q[2]);
        return frame;
    });
}

// m = n + n / 10 frames; the fold moves right by s = W / m per frame. Left of it the new
// picture, right of it the old one, and just right of it a strip of 5 s showing the back of the
// old picture's strip left of the fold, outlined in grey.
void CUeberblendung::SeiteAufrollen()
{
    const int n = m_nFrames;
    const int m = n + n / 10;
    if (m < 1)
        return;
    const int W = m_nBreite, H = m_nHoehe;
    const auto h = Helfer(1);
    if (!h)
        return;
    const QImage rueck = rueckseite(Speicher(), m_BildAlt, W, H);
    if (rueck.isNull()) {
        SpeicherEnde();
        return;
    }
    const int s = W / m;
    const int rolle = 5 * s;
    FrameSchleife(0, m - 1, [&](int e) {
        const int x = (e + 1) * s;
        QImage frame = Speicher().NeuesBild(W, H);
        if (frame.isNull())
            return frame;
        frame.fill(0);
        QPainter p(&frame);
        p.drawImage(QRect(0, 0, x, H), h->m_ZweitBild, QRect(0, 0, x, H));
        p.drawImage(QRect(x, 0, W - x, H), h->m_ArbeitsBild, QRect(x, 0, W - x, H));
        const int von = W - x;
        const int breite = std::min(rolle, W - von);
        if (breite > 0)
            p.drawImage(QRect(x, 0, breite, H), rueck, QRect(von, 0, breite, H));
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x, 0, rolle, H));
        return frame;
    });
}
