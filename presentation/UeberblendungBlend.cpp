// The blend, slide and push effects: the new picture fades in, is uncovered from an edge or
// a corner, or moves the old picture aside.

#include "presentation/FrameSpeicher.h"
#include "presentation/Ueberblendung.h"
#include "presentation/UeberblendungHelper.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <cmath>

// Frame k shows the new picture with opacity k/n over the old one.
void CUeberblendung::WeicheBlende()
{
    const auto h = Helfer();
    if (!h)
        return;
    const float schritt = 1.0f / float(m_nFrames);
    float a = 0.0f;
    FrameSchleife(0, m_nFrames - 2, [&](int) {
        QImage frame = h->Uebermalt([&](QPainter& p) {
            p.setOpacity(a);
            p.drawImage(0, 0, h->m_ZweitBild);
        });
        a += schritt;
        return frame;
    });
}

// After k + 1 steps the new picture shows inside the rectangle, the old one around it.
void CUeberblendung::UeberschiebenVonRand(
    float x, float y, float dx, float dy, float w, float h, float dw, float dh)
{
    const auto hilfe = Helfer();
    if (!hilfe)
        return;
    FrameSchleife(0, m_nFrames - 2, [&](int) {
        x += dx;
        y += dy;
        w += dw;
        h += dh;
        QPainterPath rechteck;
        rechteck.addRect(QRectF(x, y, w, h));
        hilfe->ClipErsetzen(rechteck);
        return hilfe->RevealFrame();
    });
}

void CUeberblendung::UeberschiebenLinks()
{
    const float W = float(m_nBreite), H = float(m_nHoehe), n = float(std::max(m_nFrames, 1));
    UeberschiebenVonRand(0, 0, 0, 0, 0, H, W / n, 0);
}

void CUeberblendung::UeberschiebenLinksOben()
{
    const float W = float(m_nBreite), H = float(m_nHoehe), n = float(std::max(m_nFrames, 1));
    UeberschiebenVonRand(0, 0, 0, 0, 0, 0, W / n, H / n);
}

void CUeberblendung::UeberschiebenRechts()
{
    const float W = float(m_nBreite), H = float(m_nHoehe), n = float(std::max(m_nFrames, 1));
    UeberschiebenVonRand(W, 0, -W / n, 0, 0, H, W / n, 0);
}

void CUeberblendung::UeberschiebenRechtsUnten()
{
    const float W = float(m_nBreite), H = float(m_nHoehe), n = float(std::max(m_nFrames, 1));
    UeberschiebenVonRand(W, H, -W / n, -H / n, 0, 0, W / n, H / n);
}

void CUeberblendung::UeberschiebenOben()
{
    const float W = float(m_nBreite), H = float(m_nHoehe), n = float(std::max(m_nFrames, 1));
    UeberschiebenVonRand(0, 0, 0, 0, W, 0, 0, H / n);
}

void CUeberblendung::UeberschiebenRechtsOben()
{
    const float W = float(m_nBreite), H = float(m_nHoehe), n = float(std::max(m_nFrames, 1));
    UeberschiebenVonRand(W, 0, -W / n, 0, 0, 0, W / n, H / n);
}

void CUeberblendung::UeberschiebenUnten()
{
    const float W = float(m_nBreite), H = float(m_nHoehe), n = float(std::max(m_nFrames, 1));
    UeberschiebenVonRand(0, H, 0, -H / n, W, 0, 0, H / n);
}

void CUeberblendung::UeberschiebenLinksUnten()
{
    const float W = float(m_nBreite), H = float(m_nHoehe), n = float(std::max(m_nFrames, 1));
    UeberschiebenVonRand(0, H, 0, -H / n, 0, 0, W / n, H / n);
}

// Both pictures squeezed side by side: the new one pushes in from the left.
void CUeberblendung::Verschieben()
{
    const auto h = Helfer();
    if (!h)
        return;
    const float W = float(m_nBreite), H = float(m_nHoehe);
    const float s = W / float(m_nFrames);
    const QRectF ganz(0, 0, W, H);
    FrameSchleife(1, m_nFrames - 1, [&](int j) {
        const float x = float(j) * s;
        return h->Uebermalt([&](QPainter& p) {
            CUeberblendungHelper::ZeichneInRechteck(p, h->m_ZweitBild, ganz, QRectF(0, 0, x, H));
            CUeberblendungHelper::ZeichneInRechteck(p, h->m_ArbeitsBild, ganz, QRectF(x, 0, W - x, H));
        });
    });
}

// Both pictures at their scale; the new one pushes the old one out by whole-pixel steps.
void CUeberblendung::Herausschieben()
{
    const auto h = Helfer();
    if (!h)
        return;
    const int n = m_nFrames;
    const int W = m_nBreite, H = m_nHoehe;
    // Rounded to the nearest integer, halves up.
    const int sx = int(std::floor(float(W) / float(n) + 0.5f));
    const int sy = int(std::floor(float(H) / float(n) + 0.5f));
    // The last step whose push still fits into the picture.
    int letzter = n - 1;
    if (sx > 0)
        letzter = std::min(letzter, W / sx);
    if (sy > 0)
        letzter = std::min(letzter, H / sy);
    FrameSchleife(1, letzter, [&](int j) {
        const int dx = j * sx;
        const int dy = j * sy;
        return h->Uebermalt([&](QPainter& p) {
            switch (m_nVariante) {
            case 0:
                p.drawImage(QRect(0, 0, dx, H), m_BildNeu, QRect(W - dx, 0, dx, H));
                p.drawImage(QRect(dx, 0, W - dx, H), m_BildAlt, QRect(0, 0, W - dx, H));
                break;
            case 1:
                p.drawImage(QRect(W - dx, 0, dx, H), m_BildNeu, QRect(0, 0, dx, H));
                p.drawImage(QRect(0, 0, W - dx, H), m_BildAlt, QRect(dx, 0, W - dx, H));
                break;
            case 2:
                p.drawImage(QRect(0, 0, W, dy), m_BildNeu, QRect(0, H - dy, W, dy));
                p.drawImage(QRect(0, dy, W, H - dy), m_BildAlt, QRect(0, 0, W, H - dy));
                break;
            default:
                p.drawImage(QRect(0, H - dy, W, dy), m_BildNeu, QRect(0, 0, W, dy));
                p.drawImage(QRect(0, 0, W, H - dy), m_BildAlt, QRect(0, dy, W, H - dy));
                break;
            }
        });
    });
}

// The new picture grows out of the top left corner over a colour while the old one shrinks
// into the bottom right corner.
void CUeberblendung::Einschieben()
{
    const int n = m_nFrames;
    if (n < 2)
        return;
    const uint farbe = m_nVariante == 1 ? 0xFFC0C0C0u : 0xFF000000u;
    const float W = float(m_nBreite), H = float(m_nHoehe);
    const float sx = W / float(n), sy = H / float(n);
    FrameSchleife(1, n - 1, [&](int j) {
        const float x = float(j) * sx, y = float(j) * sy;
        QImage frame = Speicher().MachFrame(m_nBreite, m_nHoehe, QImage(), farbe);
        if (!frame.isNull()) {
            QPainter p(&frame);
            CUeberblendungHelper::ZeichneInRechteck(
                p, m_BildNeu, QRectF(m_BildNeu.rect()), QRectF(0, 0, x, y));
            CUeberblendungHelper::ZeichneInRechteck(
                p, m_BildAlt, QRectF(m_BildAlt.rect()), QRectF(x, y, W - x, H - y));
        }
        return frame;
    });
}

// The pictures move apart, the old one in front, and come back with the new one in front.
void CUeberblendung::Wechseln()
{
    const int n = m_nFrames;
    if (n < 2)
        return;
    const int s = m_nBreite / n;
    int pn = 0;
    int po = 0;
    for (int i = 0; po <= 0 && i < n - 1; ++i) {
        if (Abbruch())
            return;
        QImage frame = Speicher().MachFrame(m_nBreite, m_nHoehe, QImage());
        if (frame.isNull())
            return SpeicherEnde();
        QPainter p(&frame);
        if (i < n / 2) {
            pn += s;
            po -= s;
            p.drawImage(pn, 0, m_BildNeu);
            p.drawImage(po, 0, m_BildAlt);
        } else {
            pn -= s;
            po += s;
            p.drawImage(po, 0, m_BildAlt);
            p.drawImage(pn, 0, m_BildNeu);
        }
        p.end();
        AppendFrame(std::move(frame));
    }
}

// Seven strips, the ones on the right growing faster.
void CUeberblendung::DynamischeBreite()
{
    const auto h = Helfer();
    if (!h)
        return;
    const int w7 = m_nBreite / 7;
    const float t = float(w7) / float(m_nFrames);
    FrameSchleife(0, m_nFrames - 2, [&](int k) {
        h->ClipLeer();
        for (int i = 0; i < 7; ++i) {
            QPainterPath streifen;
            streifen.addRect(QRectF(i * w7, 0, int((float(i) + t) * float(k)), m_nHoehe));
            h->ClipVereinigen(streifen);
        }
        return h->RevealFrame();
    });
}
