/*
 * Turns a zoom command into a picture size with scroll ranges, and draws just the part of the
 * zoomed picture that can be seen. ModusVonBefehl looks a command up in the Menue table, and
 * Berechne turns the mode into size and bars for a given area. For painting, SichtbarerTeil maps
 * the visible part of the target back to source pixels, and ZeichneSichtbarenTeil chooses between
 * that and an exact fractional source. Nothing is kept between calls except the constant table.
 */
#include "presentation/BildAnzeigeZoom.h"

#include "core/image/UtilBitmap.h"
#include "presentation/PresentationIds.h"

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace BildAnzeigeZoom {

const QList<Eintrag>& Menue()
{
    static const QList<Eintrag> eintraege = {
        { Res::ID_ZOOM_ORIGINAL, u"Originalgröße (1:1)"_s, 1 },
        { Res::ID_ZOOM_FENSTER, u"An Fenster anpassen"_s, 2 },
        { Res::ID_ZOOM_FENSTERHOEHE, u"An Fensterhöhe anpassen"_s, 3 },
        { Res::ID_ZOOM_FENSTERBREITE, u"An Fensterbreite anpassen"_s, 4 },
        {},
        { Res::ID_ZOOM_2_1, u"Vergrößern (2:1)"_s, 6 },
        { Res::ID_ZOOM_3_1, u"Vergrößern (3:1)"_s, 7 },
        { Res::ID_ZOOM_4_1, u"Vergrößern (4:1)"_s, 8 },
        { Res::ID_ZOOM_5_1, u"Vergrößern (5:1)"_s, 9 },
        {},
        { Res::ID_ZOOM_1_2, u"Verkleinern (1:2)"_s, 10 },
        { Res::ID_ZOOM_1_3, u"Verkleinern (1:3)"_s, 11 },
        { Res::ID_ZOOM_1_4, u"Verkleinern (1:4)"_s, 12 },
        { Res::ID_ZOOM_1_5, u"Verkleinern (1:5)"_s, 13 },
    };
    return eintraege;
}

int ModusVonBefehl(unsigned nID)
{
    // ID 0 stands for no command and must not match an entry without an ID; the result is 0, as
    // for an unknown command.
    if (nID == 0)
        return 0;
    for (const Eintrag& e : Menue())
        if (e.nID == nID)
            return e.nModus;
    return 0;
}

double Faktor(int nModus)
{
    switch (nModus) {
    case 6:
        return 2.0;
    case 7:
        return 3.0;
    case 8:
        return 4.0;
    case 9:
        return 5.0;
    case 10:
        return 0.5;
    case 11:
        return 1.0 / 3.0;
    case 12:
        return 0.25;
    case 13:
        return 0.2;
    // Modes without a case, such as 1 and 5, count as original size, so Berechne gets a usable
    // factor for any number.
    default:
        return 1.0;
    }
}

namespace {

Balken balken(int nGroesse, int nFlaeche)
{
    Balken b;
    b.nPage = std::max(0, nFlaeche / 2);
    // A picture of 1000 in an area of 400 gives page 200 and maximum 800. An exact fit would give
    // 200 by the formula although nothing needs scrolling, hence the case for equal sizes; much
    // smaller pictures are held at 0.
    b.nMax = nGroesse == nFlaeche ? 0 : std::max(0, nGroesse + b.nPage - nFlaeche);
    return b;
}

// Cuts fractions off (101 at 0.5 gives 50) and limits the value first, because converting a double
// beyond the int range is undefined.
int gekappt(double wert)
{
    return int(std::clamp(std::trunc(wert), 0.0, double(std::numeric_limits<int>::max())));
}

} // namespace

Anzeige Berechne(int nModus, QSize bild, QSize flaeche)
{
    const int w0 = std::max(0, bild.width());
    const int h0 = std::max(0, bild.height());
    const int A = std::max(0, flaeche.width());
    const int B = std::max(0, flaeche.height());
    int w = w0, h = h0;
    bool hNull = false, vNull = false;
    switch (nModus) {
    case FENSTER:
        ScaleToFit(w, h, A, B);
        hNull = vNull = true;
        break;
    case FENSTERHOEHE:
        // Without a height there is no ratio to keep; the size then stays as it is and the
        // division by zero is avoided.
        if (h0 >= 1) {
            h = B;
            // Multiplied in 64 bits, as the product can exceed an int. A 1920x1080 picture in an
            // area 500 high becomes 888 wide, rounded down.
            w = int(qint64(B) * w0 / h0);
        }
        vNull = true;
        break;
    case FENSTERBREITE:
        // Same guard as for the height. The resulting height may exceed the area, so neither bar
        // is marked bAufNull here.
        if (w0 >= 1) {
            w = A;
            h = int(qint64(A) * h0 / w0);
        }
        break;
    default: {
        const double f = Faktor(nModus);
        w = gekappt(w0 * f);
        h = gekappt(h0 * f);
        break;
    }
    }
    Anzeige a;
    a.groesse = QSize(w, h);
    a.horizontal = balken(w, A);
    a.horizontal.bAufNull = hNull;
    a.vertikal = balken(h, B);
    a.vertikal.bAufNull = vNull;
    return a;
}

Ausschnitt SichtbarerTeil(QSize bild, const QRect& ziel, const QRect& sichtbar)
{
    Ausschnitt a;
    const QRect teil = ziel & sichtbar;
    // An empty picture or target would make a scale of zero or a division by zero below.
    if (teil.isEmpty() || bild.isEmpty() || ziel.isEmpty())
        return a;
    const double sx = double(ziel.width()) / bild.width();
    const double sy = double(ziel.height()) / bild.height();
    // Whole source pixels around the visible part, so the edges show the same pixels they
    // would in a whole drawing.
    const int x0 = std::clamp(int(std::floor((teil.left() - ziel.left()) / sx)), 0, bild.width());
    const int y0 = std::clamp(int(std::floor((teil.top() - ziel.top()) / sy)), 0, bild.height());
    // QRect::right() is the last pixel inside, so the edge is one further. With 100 source pixels
    // on 250 and pixels 31 to 80 visible, the scale is 2.5: 31 / 2.5 = 12.4 goes down to 12, 81 /
    // 2.5 = 32.4 goes up to 33.
    const int x1 = std::clamp(int(std::ceil((teil.right() + 1 - ziel.left()) / sx)), 0, bild.width());
    const int y1 = std::clamp(int(std::ceil((teil.bottom() + 1 - ziel.top()) / sy)), 0, bild.height());
    if (x1 <= x0 || y1 <= y0)
        return a;
    a.quelle = QRect(x0, y0, x1 - x0, y1 - y0);
    // Computed from the rounded source, so it can reach beyond the visible part: source 12 to 33
    // at scale 2.5 covers 30 to 82.5.
    a.ziel = QRectF(ziel.left() + x0 * sx, ziel.top() + y0 * sy, (x1 - x0) * sx, (y1 - y0) * sy);
    return a;
}

void ZeichneSichtbarenTeil(QPainter& painter, const QImage& bild, const QRect& ziel, const QRect& sichtbar)
{
    if (bild.isNull())
        return;
    const Ausschnitt a = SichtbarerTeil(bild.size(), ziel, sichtbar);
    if (a.quelle.isEmpty())
        return;
    const GraphicsQuality quality = SetGraphicsQuality(painter);
    const QRect teil = ziel & sichtbar;
    // Needs both directions at 1:1 or larger; a reduction in just one of them already takes the
    // whole-pixel path below.
    if (!quality.nearest() && ziel.width() >= bild.width() && ziel.height() >= bild.height()) {
        // Enlarged or 1:1, drawn by the painter: the exact (fractional) source of the visible
        // part into the visible part, so the painter's fast path never meets a clip.
        const double sx = double(ziel.width()) / bild.width();
        const double sy = double(ziel.height()) / bild.height();
        // Not rounded, unlike a.quelle: at scale 2.5, 50 visible pixels from 31 on read 20 source
        // pixels from 12.4 on.
        const QRectF quelle((teil.left() - ziel.left()) / sx, (teil.top() - ziel.top()) / sy,
            teil.width() / sx, teil.height() / sy);
        CUtilBitmap::DrawImage(painter, QRectF(teil), bild, quelle, quality);
        return;
    }
    // Our own resampling (hard pixels, reductions) works on whole source pixels.
    CUtilBitmap::DrawImage(painter, a.ziel, bild, QRectF(a.quelle), quality);
}

} // namespace BildAnzeigeZoom
