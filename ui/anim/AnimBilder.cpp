#include "ui/anim/AnimBilder.h"

#include "resources/DialogIds.h"

#include <QtGui/QPainter>
#include <cmath>

namespace {

// Turning angle of frame `k` as the cosine and sine in thousandths, from a table so
// that no floating-point library decides a pixel.
struct Drehung
{
    int cos1000;
    int sin1000;
};
constexpr Drehung kDrehung[CAnimBilder::kLogoFrames] = {
    { 1000, 0 },
    { 885, 465 },
    { 568, 823 },
    { 121, 993 },
    { -355, 935 },
    { -749, 663 },
    { -971, 239 },
    { -971, -239 },
    { -749, -663 },
    { -355, -935 },
    { 121, -993 },
    { 568, -823 },
    { 885, -465 },
};

} // namespace

QImage CAnimBilder::Bitmap(int id)
{
    switch (id) {
    case Res::IDB_LOGO:
        return LogoStrip();
    case Res::IDB_LOGO_HINTERGRUND_1: // 100 steps through a 100 x 100 window
        return Hintergrund(99 + 100, 100, 100, false, 200);
    case Res::IDB_LOGO_HINTERGRUND_2: // 205 steps through 145 x 69
        return Hintergrund(204 + 145, 69, 205, false, 0);
    case Res::IDB_LOGO_HINTERGRUND_3: // 232 steps through 145 x 69
        return Hintergrund(231 + 145, 69, 232, false, 120);
    case Res::IDB_LOGO_HINTERGRUND_4: // 190 steps downwards through 145 x 69
        return Hintergrund(145, 189 + 69, 190, true, 280);
    case Res::IDB_AUF:
        return Pfeil(true);
    case Res::IDB_AB:
        return Pfeil(false);
    default:
        return QImage();
    }
}

QImage CAnimBilder::Pfeil(bool bAuf)
{
    QImage bild(kPfeilSeite, kPfeilSeite, QImage::Format_RGB32);
    bild.fill(kKeyColour);
    // A triangle eleven pixels wide and six high over a shaft three wide, drawn row by row so
    // every pixel is exact.
    const QRgb schwarz = 0xFF000000;
    for (int i = 0; i < 6; ++i) {
        const int y = bAuf ? 3 + i : 12 - i;
        for (int x = 7 - i; x <= 7 + i; ++x)
            bild.setPixel(x, y, schwarz);
    }
    for (int i = 0; i < 4; ++i) {
        const int y = bAuf ? 9 + i : 6 - i;
        for (int x = 6; x <= 8; ++x)
            bild.setPixel(x, y, schwarz);
    }
    return bild;
}

QImage CAnimBilder::LogoStrip()
{
    // A small camera turning about its upright axis: its width follows the cosine, the
    // lens shows while the front faces the viewer, the dark back while it faces away.
    QImage strip(kLogoFrames * kLogoFrameWidth, kLogoFrameHeight, QImage::Format_RGB32);
    strip.fill(kKeyColour);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing, false); // the key colour must stay exact at the edges
    p.setPen(Qt::NoPen);
    const int koerperBreite = 84;
    const int koerperHoehe = 42;
    for (int k = 0; k < kLogoFrames; ++k) {
        const Drehung d = kDrehung[k];
        const int mitteX = k * kLogoFrameWidth + kLogoFrameWidth / 2;
        const int mitteY = kLogoFrameHeight / 2 + 4;
        const int halb = std::max(2, koerperBreite * std::abs(d.cos1000) / 2000);
        const bool vorne = d.cos1000 >= 0;
        // The side turning towards the viewer widens: lens, screen and hump move that way,
        // so the two frames of one width on either side of a turn differ.
        const int versatz = halb * d.sin1000 / 2500;
        // Body, with the viewfinder hump on top and the release button beside it.
        p.setBrush(QColor(vorne ? 0x30 : 0x18, vorne ? 0x38 : 0x1C, vorne ? 0x48 : 0x24));
        p.drawRect(mitteX - halb, mitteY - koerperHoehe / 2, 2 * halb, koerperHoehe);
        const int buckel = std::max(1, halb * 2 / 5);
        p.drawRect(mitteX + versatz - buckel, mitteY - koerperHoehe / 2 - 8, 2 * buckel, 8);
        const int knopfX = mitteX + (halb * 3 / 5) * (vorne ? 1 : -1);
        p.setBrush(QColor(0xC0, 0x20, 0x20));
        p.drawRect(knopfX - std::max(1, halb / 8), mitteY - koerperHoehe / 2 - 4, std::max(2, halb / 4), 4);
        // The lens (front) or the screen (back), shrinking with the body's width.
        const int linse = std::max(1, 15 * std::abs(d.cos1000) / 1000);
        if (vorne) {
            p.setBrush(QColor(0xD8, 0xD8, 0xE0));
            p.drawEllipse(QPoint(mitteX + versatz, mitteY), linse + 3, 18);
            p.setBrush(QColor(0x20, 0x60, 0xC0));
            p.drawEllipse(QPoint(mitteX + versatz, mitteY), linse, 14);
            p.setBrush(QColor(0xF0, 0xF0, 0xFF));
            p.drawEllipse(QPoint(mitteX + versatz - linse / 3, mitteY - 5), std::max(1, linse / 4), 3);
        } else {
            p.setBrush(QColor(0x40, 0xA0, 0x60));
            p.drawRect(mitteX + versatz - halb * 3 / 5, mitteY - 12, std::max(2, halb * 6 / 5), 24);
        }
    }
    return strip;
}

QImage CAnimBilder::Hintergrund(int width, int height, int period, bool downwards, int hueOffset)
{
    // Soft colour bands whose hue runs once round the circle per period; the other axis
    // darkens a little towards the far edge.
    QImage bild(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* zeile = reinterpret_cast<QRgb*>(bild.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int entlang = downwards ? y : x;
            const int quer = downwards ? x : y;
            const int queranzahl = downwards ? width : height;
            const int hue = (hueOffset + (entlang % period) * 360 / period) % 360;
            const int wert = 235 - 60 * quer / std::max(1, queranzahl);
            zeile[x] = QColor::fromHsv(hue, 90, wert).rgb();
        }
    }
    return bild;
}
