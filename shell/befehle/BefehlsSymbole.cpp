/*
 * Draws the commands' icons from code instead of loading image files. CBefehlsSymbole looks up the
 * picture in the command's table row and wraps it in a CSymbolMaler; when Qt asks for a size, that
 * engine calls bild, which scales a painter to a 16 x 16 grid and lets zeichne compose the picture
 * from the small helpers. The helpers share one painter and leave their pen and brush set, so each
 * drawing step must set what it needs. Later shapes cover earlier ones, which makes the order of
 * the calls part of the picture.
 */
#include "shell/befehle/BefehlsSymbole.h"

#include "shell/befehle/BefehlsTabelle.h"

#include <QtGui/QIconEngine>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QPolygonF>

#include <array>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// The few colours all pictures share, so the bars look like one set.
const QColor kKontur(0x33, 0x33, 0x33);
const QColor kPapier(0xfb, 0xfb, 0xfb);
const QColor kBlau(0x2f, 0x6f, 0xc0);
const QColor kHellblau(0x9c, 0xc3, 0xee);
const QColor kGruen(0x2e, 0x9a, 0x3c);
const QColor kRot(0xc8, 0x32, 0x32);
const QColor kGelb(0xf2, 0xc2, 0x30);
const QColor kOrange(0xe8, 0x8a, 0x1a);
const QColor kHimmel(0x8f, 0xc4, 0xf0);
const QColor kWiese(0x5d, 0xa8, 0x4a);
const QColor kGrau(0xa8, 0xa8, 0xa8);
const QColor kBraun(0xb0, 0x80, 0x48);

// The width is in grid units and grows with the icon: 1.0 is one pixel at 16 pixels and two at 32.
// The brush is left as it was.
void stift(QPainter& p, const QColor& farbe, qreal breite = 1.0)
{
    p.setPen(QPen(farbe, breite, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// For shapes that are filled without an outline; otherwise the pen of the previous step would draw
// round them.
void ohneStift(QPainter& p)
{
    p.setPen(Qt::NoPen);
}

/// A framed landscape: sky, a hill and a sun. The picture of "a picture" on many buttons.
void bildchen(QPainter& p, const QRectF& r)
{
    ohneStift(p);
    p.setBrush(kHimmel);
    p.drawRect(r);
    // The points are fractions of the rectangle, so the same hill fits the small prints of the
    // batch picture and the large one of BilderAnzeigen.
    QPolygonF huegel;
    huegel << QPointF(r.left(), r.bottom()) << QPointF(r.left(), r.top() + r.height() * 0.75)
           << QPointF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.4)
           << QPointF(r.left() + r.width() * 0.7, r.top() + r.height() * 0.7)
           << QPointF(r.right(), r.top() + r.height() * 0.55) << QPointF(r.right(), r.bottom());
    p.setBrush(kWiese);
    p.drawPolygon(huegel);
    p.setBrush(kGelb);
    // Taken from the shorter side so the sun stays round: in a 9.5 x 8 rectangle the radius is 8 *
    // 0.14 = 1.12.
    const qreal sonne = std::min(r.width(), r.height()) * 0.14;
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.28), sonne, sonne);
    // The frame comes last to cover the edges of sky and hill, with no brush so that it does not
    // paint them over. Callers find this empty brush afterwards and must set their own.
    stift(p, kKontur);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

/// A sheet of paper with its top right corner folded.
void seite(QPainter& p, const QRectF& r, bool zeilen = false)
{
    // The fold is measured on the shorter side: a sheet of 8.5 x 11 gets a corner of 2.55.
    const qreal ecke = std::min(r.width(), r.height()) * 0.3;
    QPolygonF blatt;
    blatt << r.topLeft() << QPointF(r.right() - ecke, r.top()) << QPointF(r.right(), r.top() + ecke)
          << r.bottomRight() << r.bottomLeft();
    stift(p, kKontur);
    p.setBrush(kPapier);
    p.drawPolygon(blatt);
    // These two strokes and the sheet's slanted edge together form the turned-down triangle.
    p.drawPolyline(QPolygonF { QPointF(r.right() - ecke, r.top()), QPointF(r.right() - ecke, r.top() + ecke),
        QPointF(r.right(), r.top() + ecke) });
    if (zeilen) {
        stift(p, kGrau);
        // Starts below the fold and stops short of the lower edge. On the 8.5 x 11 sheet at y =
        // 0.5 the lines lie at 5.05, 7.05 and 9.05; the next, 11.05, is past the limit of 10.5.
        for (qreal y = r.top() + ecke + 2; y < r.bottom() - 1; y += 2)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    }
}

/// A database: a cylinder standing upright.
void zylinder(QPainter& p, const QRectF& r)
{
    // The full height of the lid's ellipse. The walls start and end half of it inside the
    // rectangle, so lid and bottom stay within: for top 1 and height 14 it is 3.5, and the walls
    // run from 2.75 to 13.25.
    const qreal hoehe = r.height() * 0.25;
    QPainterPath mantel;
    mantel.moveTo(r.left(), r.top() + hoehe / 2);
    mantel.lineTo(r.left(), r.bottom() - hoehe / 2);
    // Angles here are in degrees, counter-clockwise from three o'clock. Starting at 180 the arc
    // begins where the left wall ends and runs through the bottom to the right wall.
    mantel.arcTo(QRectF(r.left(), r.bottom() - hoehe, r.width(), hoehe), 180, 180);
    mantel.lineTo(r.right(), r.top() + hoehe / 2);
    stift(p, kKontur);
    p.setBrush(kHellblau);
    p.drawPath(mantel);
    // The lid is drawn after the body because the body's path is open at the top, and its fill
    // ends there in a straight edge that the ellipse hides.
    p.setBrush(kBlau.lighter(130));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), hoehe));
    // One ring across the middle, as drums are drawn.
    p.setBrush(Qt::NoBrush);
    // Unlike arcTo, drawArc counts in sixteenths of a degree, hence the factor 16. The lower half
    // of the ellipse is the visible front of the ring.
    p.drawArc(QRectF(r.left(), r.top() + r.height() * 0.4, r.width(), hoehe), 180 * 16, 180 * 16);
}

/// A line with an open arrow head at `nach`.
void pfeil(QPainter& p, const QPointF& von, const QPointF& nach, const QColor& farbe, qreal breite = 1.6)
{
    stift(p, farbe, breite);
    p.drawLine(von, nach);
    // The direction of the line in radians; the two strokes of the head go back from the tip, 0.6
    // to either side of it. For a line to (15, 12.5) pointing right they end at about (12.36,
    // 14.31) and (12.36, 10.69).
    const qreal winkel = std::atan2(nach.y() - von.y(), nach.x() - von.x());
    // A fixed length in grid units, so short and long arrows have heads of the same size.
    const qreal laenge = 3.2;
    const qreal spreizung = 0.6;
    p.drawPolyline(QPolygonF { QPointF(nach.x() - laenge * std::cos(winkel - spreizung),
                                   nach.y() - laenge * std::sin(winkel - spreizung)),
        nach,
        QPointF(nach.x() - laenge * std::cos(winkel + spreizung),
            nach.y() - laenge * std::sin(winkel + spreizung)) });
}

/// A magnifier: the glass round `mitte`, the handle towards the lower right.
void lupe(QPainter& p, const QPointF& mitte, qreal radius)
{
    // 0.7071 is the sine of 45 degrees, so an offset of d in x and y lies on the rim. The handle
    // thus runs from 1.2 to 2.3 radii along the diagonal.
    const qreal d = radius * 0.7071;
    stift(p, kBraun.darker(130), radius * 0.55);
    p.drawLine(
        QPointF(mitte.x() + d * 1.2, mitte.y() + d * 1.2), QPointF(mitte.x() + d * 2.3, mitte.y() + d * 2.3));
    // The glass is drawn over the handle: the handle's round end reaches back to about 0.93 radii
    // and would otherwise show inside the rim.
    stift(p, kKontur, 1.2);
    p.setBrush(QColor(0xd8, 0xec, 0xff));
    p.drawEllipse(mitte, radius, radius);
    // A highlight on the glass.
    stift(p, Qt::white, 1.0);
    // From 100 to 160 degrees, which is the upper left of the glass.
    p.drawArc(QRectF(mitte.x() - radius * 0.6, mitte.y() - radius * 0.6, radius * 1.2, radius * 1.2),
        100 * 16, 60 * 16);
}

/// A gear wheel with eight teeth.
void zahnrad(QPainter& p, const QPointF& mitte, qreal radius, const QColor& farbe)
{
    QPainterPath rad;
    const int zaehne = 8;
    // Four points make one tooth: two on the outer radius, then two on the inner one at 0.72. With
    // 32 points 11.25 degrees apart, the first tooth has its outer points at 5.625 and 16.875
    // degrees, and the next starts 45 degrees on.
    for (int i = 0; i < zaehne * 4; ++i) {
        const qreal winkel = (i + 0.5) * 2 * std::numbers::pi / (zaehne * 4);
        const qreal r = (i % 4 < 2) ? radius : radius * 0.72;
        const QPointF punkt(mitte.x() + r * std::cos(winkel), mitte.y() + r * std::sin(winkel));
        if (i == 0)
            rad.moveTo(punkt);
        else
            rad.lineTo(punkt);
    }
    // Adds the edge from the last point back to the first, which the outline would otherwise lack.
    rad.closeSubpath();
    rad.addEllipse(mitte, radius * 0.3, radius * 0.3);
    // The hub is enclosed twice, so the odd-even rule leaves it open and what was painted before
    // shows through, such as the cylinder in Datenbankverwaltung.
    rad.setFillRule(Qt::OddEvenFill);
    stift(p, kKontur, 0.8);
    p.setBrush(farbe);
    p.drawPath(rad);
}

/// A filled triangle pointing left (`nachLinks`) or right, inside `r`.
void dreieck(QPainter& p, const QRectF& r, bool nachLinks, const QColor& farbe)
{
    // The upright side lies opposite the tip, and the tip sits at half height.
    QPolygonF d;
    if (nachLinks)
        d << QPointF(r.right(), r.top()) << QPointF(r.left(), r.center().y()) << r.bottomRight();
    else
        d << r.topLeft() << QPointF(r.right(), r.center().y()) << r.bottomLeft();
    stift(p, farbe.darker(140), 0.8);
    p.setBrush(farbe);
    p.drawPolygon(d);
}

// A check mark that starts at its left end, dips and then rises above the start. From (8.5, 11)
// with size 6.5 it passes (10.775, 13.275) and ends at (15, 8.075).
void haken(QPainter& p, const QPointF& links, qreal groesse, const QColor& farbe)
{
    stift(p, farbe, 2.0);
    p.drawPolyline(QPolygonF { links, QPointF(links.x() + groesse * 0.35, links.y() + groesse * 0.35),
        QPointF(links.x() + groesse, links.y() - groesse * 0.45) });
}

void kreuz(QPainter& p, const QRectF& r, const QColor& farbe)
{
    // The round ends of the 2.0 pen reach one unit past `r`, so a cross up to 15 just touches the
    // grid's edge at 16.
    stift(p, farbe, 2.0);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

/// A funnel: the filter of the shown pictures.
void trichter(QPainter& p, const QColor& farbe)
{
    // Fixed points on the 16 x 16 grid; the colour alone separates the filter that is set (orange)
    // from the one being lifted (grey).
    QPolygonF t;
    t << QPointF(1, 1.5) << QPointF(15, 1.5) << QPointF(9.5, 8) << QPointF(9.5, 14.5) << QPointF(6.5, 12.5)
      << QPointF(6.5, 8);
    stift(p, kKontur);
    p.setBrush(farbe);
    p.drawPolygon(t);
}

/// A projection screen on its stand, with a play mark: the slide show.
void leinwand(QPainter& p)
{
    // The pole starts at y = 11, exactly the lower edge of the screen drawn after it.
    stift(p, kKontur);
    p.drawLine(QPointF(8, 11), QPointF(8, 15.5));
    p.drawLine(QPointF(5, 15.5), QPointF(11, 15.5));
    p.setBrush(kPapier);
    p.drawRect(QRectF(1.5, 1.5, 13, 9.5));
    dreieck(p, QRectF(6, 3.5, 5, 5.5), false, kBlau);
}

/// A grid of 3 x 3 cells: the thumbnails.
void raster(QPainter& p, const QColor& zelle, int nHervorgehoben)
{
    for (int i = 0; i < 9; ++i) {
        // Cells of 4 with gaps of 1, counted row by row from 0: cell 4 is the middle one at (6,
        // 6). An index of -1 matches no cell and highlights nothing.
        const QRectF r(1 + (i % 3) * 5, 1 + (i / 3) * 5, 4, 4);
        if (i == nHervorgehoben) {
            stift(p, kKontur, 1.0);
            p.setBrush(kOrange);
            // Grown by half a unit on each side, the cell and its outline fill the gap round it
            // without touching the neighbours.
            p.drawRect(r.adjusted(-0.5, -0.5, 0.5, 0.5));
        } else {
            ohneStift(p);
            p.setBrush(zelle);
            p.drawRect(r);
        }
    }
}

/// The navigation arrows: a triangle, with a stop bar for the first and last picture.
void navigation(QPainter& p, bool nachLinks, bool mitAnschlag)
{
    const QColor farbe = kGruen;
    if (mitAnschlag) {
        ohneStift(p);
        p.setBrush(farbe.darker(120));
        // The stop bar stands on the side the triangle points to, one unit from its tip. The two
        // directions are mirror images: the bar at 2 to 4.5 becomes 11.5 to 14.
        p.drawRect(nachLinks ? QRectF(2, 2, 2.5, 12) : QRectF(11.5, 2, 2.5, 12));
        dreieck(p, nachLinks ? QRectF(5.5, 2, 8, 12) : QRectF(2.5, 2, 8, 12), nachLinks, farbe);
    } else {
        dreieck(p, QRectF(3.5, 2, 9, 12), nachLinks, farbe);
    }
}

/// Paints `was` on the 16 x 16 grid; false for Keins.
bool zeichne(QPainter& p, BefehlsBild was)
{
    // Within a case the parts are painted from back to front. A value without a case leaves the
    // switch and gives false, like Keins.
    switch (was) {
    case BefehlsBild::Keins:
        return false;
    case BefehlsBild::Programm: {
        // The program: a stack of prints, the back one turned, the front one a landscape in a
        // white border.
        p.save();
        // The origin moves to the middle of the grid first, so the sheet turns about the centre; a
        // negative angle turns it counter-clockwise. The save and restore keep the turn from the
        // front print.
        p.translate(8, 8);
        p.rotate(-12);
        stift(p, kKontur, 0.8);
        p.setBrush(kPapier);
        p.drawRect(QRectF(-7, -6, 12, 10));
        p.restore();
        stift(p, kKontur, 0.8);
        p.setBrush(kPapier);
        p.drawRect(QRectF(3, 4.5, 12.5, 11));
        bildchen(p, QRectF(4.5, 6, 9.5, 8));
        return true;
    }
    case BefehlsBild::Datenbankverwaltung:
        zylinder(p, QRectF(1, 1, 10, 14));
        // The gear comes after the cylinder and overlaps its lower right part.
        zahnrad(p, QPointF(11.5, 11.5), 4.2, kGelb);
        return true;
    case BefehlsBild::DatenbankAuswaehlen:
        zylinder(p, QRectF(1, 1, 10, 14));
        haken(p, QPointF(8.5, 11), 6.5, kGruen);
        return true;
    case BefehlsBild::DatenbankReparieren:
        zylinder(p, QRectF(1, 1, 9, 14));
        // The two arrows point at each other and leave a gap of 3 between their tips.
        pfeil(p, QPointF(13.5, 0.5), QPointF(13.5, 6.5), kRot);
        pfeil(p, QPointF(13.5, 15.5), QPointF(13.5, 9.5), kRot);
        return true;
    case BefehlsBild::BildExportieren:
        bildchen(p, QRectF(0.5, 0.5, 11, 9));
        pfeil(p, QPointF(4, 12.5), QPointF(15, 12.5), kBlau, 2.0);
        return true;
    case BefehlsBild::BilderImportieren:
        // An arrow coming down into an open tray.
        stift(p, kKontur, 1.2);
        p.setBrush(kBraun.lighter(150));
        p.drawPolygon(
            QPolygonF { QPointF(1.5, 9.5), QPointF(4.5, 9.5), QPointF(5.5, 11.5), QPointF(10.5, 11.5),
                QPointF(11.5, 9.5), QPointF(14.5, 9.5), QPointF(14.5, 15), QPointF(1.5, 15) });
        pfeil(p, QPointF(8, 0.5), QPointF(8, 10), kGruen, 2.2);
        return true;
    case BefehlsBild::Kopieren:
        // The rear sheet goes first; the paper fill of the front one then hides its lines where
        // they overlap.
        seite(p, QRectF(1.5, 0.5, 8.5, 11), true);
        seite(p, QRectF(6, 4.5, 8.5, 11), true);
        return true;
    case BefehlsBild::Einfuegen:
        stift(p, kKontur);
        p.setBrush(kBraun);
        p.drawRoundedRect(QRectF(1.5, 2, 10, 13.5), 1, 1);
        p.setBrush(kGrau);
        p.drawRect(QRectF(4, 0.5, 5, 3));
        seite(p, QRectF(7, 6, 8, 9.5), true);
        return true;
    case BefehlsBild::FilePrintPreview:
        seite(p, QRectF(1.5, 0.5, 10, 14), true);
        lupe(p, QPointF(9.5, 9), 3.2);
        return true;
    case BefehlsBild::Drucken:
        // The upper sheet is painted before the printer's body, which hides its lower end from y =
        // 5.5, and the lower sheet after it, so that it seems to come out in front.
        seite(p, QRectF(4, 0.5, 8, 6));
        stift(p, kKontur);
        p.setBrush(kGrau);
        p.drawRoundedRect(QRectF(0.5, 5.5, 15, 6.5), 1.2, 1.2);
        ohneStift(p);
        p.setBrush(kGruen);
        p.drawEllipse(QPointF(13, 7.5), 0.9, 0.9);
        seite(p, QRectF(4, 9.5, 8, 6), true);
        return true;
    case BefehlsBild::BilderSuchen:
        lupe(p, QPointF(6.5, 6.5), 5);
        return true;
    case BefehlsBild::BilderSuchenErweitert:
        lupe(p, QPointF(6, 7.5), 4.2);
        stift(p, kGruen, 2.0);
        p.drawLine(QPointF(13, 0.8), QPointF(13, 6.2));
        p.drawLine(QPointF(10.3, 3.5), QPointF(15.7, 3.5));
        return true;
    case BefehlsBild::BilderAnzeigen:
        bildchen(p, QRectF(0.5, 2.5, 15, 11));
        return true;
    case BefehlsBild::AlleMarkieren: {
        QPen strich(kKontur, 1.0, Qt::DashLine);
        // The pattern counts in pen widths; with a width of 1 this is 1.5 units of line and 1.5 of
        // gap.
        strich.setDashPattern({ 1.5, 1.5 });
        p.setPen(strich);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        ohneStift(p);
        p.setBrush(kBlau);
        for (const QPointF ecke : { QPointF(3, 3), QPointF(8.5, 3), QPointF(3, 8.5), QPointF(8.5, 8.5) })
            p.drawRect(QRectF(ecke, QSizeF(4.5, 4.5)));
        return true;
    }
    case BefehlsBild::Sortieren:
        ohneStift(p);
        p.setBrush(kBlau);
        p.drawRect(QRectF(1, 2, 4, 2.5));
        p.drawRect(QRectF(1, 7, 7, 2.5));
        p.drawRect(QRectF(1, 12, 10, 2.5));
        pfeil(p, QPointF(13.5, 1), QPointF(13.5, 15), kKontur, 1.6);
        return true;
    case BefehlsBild::ZeigeAusgewaehltes:
        raster(p, kGrau, 4);
        return true;
    case BefehlsBild::Gruppentexte: {
        // A brace that groups three lines of text.
        QPainterPath klammer;
        // Two curves that meet at the tip (1, 8) and mirror each other about y = 8.
        klammer.moveTo(5, 1);
        klammer.cubicTo(2, 1, 4.5, 8, 1, 8);
        klammer.cubicTo(4.5, 8, 2, 15, 5, 15);
        stift(p, kOrange, 1.6);
        p.setBrush(Qt::NoBrush);
        p.drawPath(klammer);
        stift(p, kKontur, 1.8);
        p.drawLine(QPointF(7, 3), QPointF(15, 3));
        p.drawLine(QPointF(7, 8), QPointF(13, 8));
        p.drawLine(QPointF(7, 13), QPointF(15, 13));
        return true;
    }
    case BefehlsBild::Miniaturbilder:
        raster(p, kWiese, -1);
        return true;
    case BefehlsBild::Vollbild: {
        ohneStift(p);
        p.setBrush(kHellblau);
        p.drawRect(QRectF(4, 4, 8, 8));
        stift(p, kBlau, 1.8);
        p.setBrush(Qt::NoBrush);
        // The near and far edges of the four corner marks and the length of their legs.
        const qreal a = 1, b = 15, l = 4.5;
        p.drawPolyline(QPolygonF { QPointF(a, a + l), QPointF(a, a), QPointF(a + l, a) });
        p.drawPolyline(QPolygonF { QPointF(b - l, a), QPointF(b, a), QPointF(b, a + l) });
        p.drawPolyline(QPolygonF { QPointF(a, b - l), QPointF(a, b), QPointF(a + l, b) });
        p.drawPolyline(QPolygonF { QPointF(b - l, b), QPointF(b, b), QPointF(b, b - l) });
        return true;
    }
    case BefehlsBild::Bildfenster:
        stift(p, kKontur);
        p.setBrush(kPapier);
        p.drawRect(QRectF(0.5, 1.5, 15, 13));
        p.setBrush(kBlau);
        p.drawRect(QRectF(0.5, 1.5, 15, 3));
        bildchen(p, QRectF(3, 6.5, 10, 6));
        return true;
    case BefehlsBild::Bilddaten:
        // A small table: a header row and three rows of two columns.
        stift(p, kKontur);
        p.setBrush(kPapier);
        p.drawRect(QRectF(0.5, 1.5, 15, 13));
        p.setBrush(kBlau.lighter(120));
        p.drawRect(QRectF(0.5, 1.5, 15, 3));
        stift(p, kGrau);
        // Two lines are enough for three rows, as the header and the outer frame bound the first
        // and the last.
        for (const qreal y : { 7.5, 10.5 })
            p.drawLine(QPointF(1, y), QPointF(15, y));
        p.drawLine(QPointF(6, 5), QPointF(6, 14));
        return true;
    case BefehlsBild::Feldansicht: {
        QPen strich(kKontur, 1.0, Qt::DashLine);
        strich.setDashPattern({ 1.5, 1.5 });
        p.setPen(strich);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        stift(p, kKontur);
        p.setBrush(kWiese);
        p.drawRect(QRectF(1.5, 9.5, 5, 5));
        pfeil(p, QPointF(6, 10), QPointF(13, 3), kBlau, 1.8);
        return true;
    }
    case BefehlsBild::Detailansicht:
        for (int i = 0; i < 4; ++i) {
            // Four rows at y = 2.5, 6.2, 9.9 and 13.6; the odd ones get a shorter line, so they
            // read as text.
            const qreal y = 2.5 + i * 3.7;
            ohneStift(p);
            p.setBrush(kBlau);
            p.drawRect(QRectF(1, y - 1.2, 2.6, 2.6));
            stift(p, kKontur, 1.4);
            p.drawLine(QPointF(6, y), QPointF(i % 2 ? 12 : 15, y));
        }
        return true;
    case BefehlsBild::ErstesBild:
        navigation(p, true, true);
        return true;
    case BefehlsBild::VorherigesBild:
        navigation(p, true, false);
        return true;
    case BefehlsBild::NaechstesBild:
        navigation(p, false, false);
        return true;
    case BefehlsBild::LetztesBild:
        navigation(p, false, true);
        return true;
    case BefehlsBild::AppAbout:
        stift(p, kBlau.darker(130), 0.8);
        p.setBrush(kBlau);
        p.drawEllipse(QPointF(8, 8), 7.2, 7.2);
        ohneStift(p);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 4.3), 1.3, 1.3);
        p.drawRect(QRectF(6.9, 6.5, 2.2, 6.5));
        return true;
    case BefehlsBild::ContextHelp: {
        // The pointer with a question mark: click the thing to be explained.
        QPolygonF zeiger;
        zeiger << QPointF(1, 1) << QPointF(1, 12) << QPointF(3.8, 9.5) << QPointF(5.8, 14)
               << QPointF(7.6, 13.2) << QPointF(5.6, 8.8) << QPointF(9, 8.8);
        stift(p, kKontur, 0.9);
        p.setBrush(Qt::white);
        p.drawPolygon(zeiger);
        stift(p, kBlau, 1.8);
        p.setBrush(Qt::NoBrush);
        // The negative span runs clockwise: from the left over the top and the right to the
        // bottom, three quarters of a circle. It ends at (12.25, 5.5), where the stroke below it
        // begins.
        p.drawArc(QRectF(10, 1, 4.5, 4.5), 180 * 16, -270 * 16);
        p.drawLine(QPointF(12.25, 5.5), QPointF(12.25, 8));
        ohneStift(p);
        p.setBrush(kBlau);
        p.drawEllipse(QPointF(12.25, 10.6), 1.1, 1.1);
        return true;
    }
    case BefehlsBild::Einstellungen:
        zahnrad(p, QPointF(8, 8), 7.2, kGrau);
        return true;
    case BefehlsBild::ScannenDatenbank:
        // A flat-bed scanner, lid raised, its light across the glass.
        stift(p, kKontur);
        p.setBrush(kGrau.lighter(115));
        p.drawPolygon(QPolygonF { QPointF(1, 7), QPointF(13, 1), QPointF(14, 2.5), QPointF(2.5, 8.5) });
        p.setBrush(kGrau);
        p.drawRect(QRectF(0.5, 8.5, 15, 6));
        stift(p, kGruen, 1.6);
        p.drawLine(QPointF(2, 11.5), QPointF(14, 11.5));
        return true;
    case BefehlsBild::HtmlSeite:
        seite(p, QRectF(0.5, 0.5, 14, 15));
        stift(p, kBlau, 1.4);
        // The two angle brackets of a tag, with the slash in orange between them.
        p.drawPolyline(QPolygonF { QPointF(5, 6.5), QPointF(2.5, 9), QPointF(5, 11.5) });
        p.drawPolyline(QPolygonF { QPointF(10, 6.5), QPointF(12.5, 9), QPointF(10, 11.5) });
        stift(p, kOrange, 1.4);
        p.drawLine(QPointF(8.5, 5.5), QPointF(6.5, 12.5));
        return true;
    case BefehlsBild::BatchKonvertierung:
        // A pile of pictures turned into a pile of others.
        bildchen(p, QRectF(0.5, 0.5, 6.5, 5));
        bildchen(p, QRectF(2, 2, 6.5, 5));
        stift(p, kKontur);
        p.setBrush(kOrange);
        p.drawRect(QRectF(7.5, 9, 6.5, 5));
        p.drawRect(QRectF(9, 10.5, 6.5, 5));
        pfeil(p, QPointF(4, 9), QPointF(4, 13), kGruen, 1.5);
        pfeil(p, QPointF(11, 4.5), QPointF(14, 7.5), kGruen, 1.5);
        return true;
    case BefehlsBild::Diashow:
        leinwand(p);
        return true;
    case BefehlsBild::DiashowMarkiert:
        leinwand(p);
        // The orange square marks the selection, in the colour of the highlighted cell of
        // `raster`; it is drawn last and covers the screen's lower left corner.
        stift(p, kKontur, 0.8);
        p.setBrush(kOrange);
        p.drawRect(QRectF(0.5, 10, 5.5, 5.5));
        return true;
    case BefehlsBild::NurMarkierte:
        trichter(p, kOrange);
        return true;
    case BefehlsBild::AlleWieder:
        trichter(p, kGrau);
        kreuz(p, QRectF(10.5, 10.5, 4.5, 4.5), kRot);
        return true;
    case BefehlsBild::BbGroesse:
        // Crop marks round a picture.
        bildchen(p, QRectF(4, 4, 8, 8));
        stift(p, kKontur, 1.6);
        p.setBrush(Qt::NoBrush);
        // Two right angles that cross: together they frame the picture from 4 to 12, and their
        // ends stick out 3.5 beyond it.
        p.drawPolyline(QPolygonF { QPointF(4, 0.5), QPointF(4, 12), QPointF(15.5, 12) });
        p.drawPolyline(QPolygonF { QPointF(0.5, 4), QPointF(12, 4), QPointF(12, 15.5) });
        return true;
    case BefehlsBild::BbHelligkeitGamma: {
        // A sun whose disc is half dark: brightness and contrast.
        stift(p, kOrange, 1.4);
        // Eight rays, 45 degrees apart, from 5.6 to 7.4 units off the centre; the disc's radius of
        // 4.5 leaves a gap before them.
        for (int i = 0; i < 8; ++i) {
            const qreal winkel = i * std::numbers::pi / 4;
            p.drawLine(QPointF(8 + 5.6 * std::cos(winkel), 8 + 5.6 * std::sin(winkel)),
                QPointF(8 + 7.4 * std::cos(winkel), 8 + 7.4 * std::sin(winkel)));
        }
        const QRectF scheibe(3.5, 3.5, 9, 9);
        ohneStift(p);
        p.setBrush(kGelb);
        p.drawEllipse(scheibe);
        p.setBrush(kKontur);
        // Half a circle counter-clockwise from twelve o'clock, which darkens the left half. The
        // outline follows so that it runs round both halves.
        p.drawPie(scheibe, 90 * 16, 180 * 16);
        stift(p, kKontur, 1.0);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(scheibe);
        return true;
    }
    }
    return false;
}

/// The picture of `nID` at `groesse` device pixels; a disabled command's picture is grey and
/// faded, as a bar shows commands the user cannot run now.
QImage bild(BefehlsBild was, const QSize& groesse, QIcon::Mode mode)
{
    QImage img(groesse, QImage::Format_ARGB32_Premultiplied);
    // A new image holds undefined pixels, and what zeichne leaves untouched must be transparent.
    img.fill(Qt::transparent);
    // An empty size gives a null image, on which no painter can work.
    if (groesse.isEmpty())
        return img;
    {
        // The painter lives in its own block so that it has finished before the image is converted
        // or returned.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The grid is square: a non-square size centres it on its shorter side.
        const qreal kante = std::min(groesse.width(), groesse.height());
        // Moved before scaling, so the shift is in pixels: at 24 x 16 the side is 16, the shift
        // (4, 0) and the scale 1.
        p.translate((groesse.width() - kante) / 2, (groesse.height() - kante) / 2);
        p.scale(kante / 16.0, kante / 16.0);
        zeichne(p, was);
    }
    if (mode == QIcon::Disabled) {
        // Converted because premultiplied pixels tie the colour to the alpha; here grey and alpha
        // are set independently.
        img = img.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                // Compresses the brightness into 96 to 223: black becomes 96, white 96 + 127 =
                // 223. The alpha falls to two fifths, 255 to 102, and transparent pixels stay
                // transparent.
                const int grau = 96 + qGray(zeile[x]) / 2;
                zeile[x] = qRgba(grau, grau, grau, qAlpha(zeile[x]) * 2 / 5);
            }
        }
    }
    return img;
}

/// Paints one picture at whatever size is asked; holds only which.
class CSymbolMaler final : public QIconEngine
{
public:
    explicit CSymbolMaler(BefehlsBild was)
        : m_was(was)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        // Painting in device pixels keeps the icon sharp on a scaled screen: a 16 x 16 rectangle
        // at factor 1.5 is painted as 24 x 24 and drawn into the same rectangle. Without a device
        // the factor is 1.
        const qreal faktor = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QImage gemalt = bild(m_was, rect.size() * faktor, mode);
        gemalt.setDevicePixelRatio(faktor);
        painter->drawImage(rect, gemalt);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // The size is taken as pixels as it stands. The on/off state is ignored here as in paint,
        // so a checked command shows the same picture.
        return QPixmap::fromImage(bild(m_was, size, mode));
    }

    // The picture's name is the whole state, so a copy needs nothing else. The caller owns the new
    // engine.
    QIconEngine* clone() const override { return new CSymbolMaler(m_was); }
    QString key() const override { return u"KorvinaxBefehl"_s; }
    // Holds for Keins too, which would paint nothing; Symbol keeps such commands from getting an
    // engine.
    bool isNull() override { return false; }

private:
    BefehlsBild m_was;
};

} // namespace

bool CBefehlsSymbole::HatSymbol(unsigned nID)
{
    const BEFEHL_ZEILE* zeile = CBefehlsTabelle::Zeile(nID);
    // False for a command without a row as well as for a row without a picture.
    return zeile && zeile->bild != BefehlsBild::Keins;
}

QIcon CBefehlsSymbole::Symbol(unsigned nID)
{
    // This test also guarantees the row used below, so its pointer needs no second check. Commands
    // without a picture get a null icon.
    if (!HatSymbol(nID))
        return {};
    // The icon takes ownership of the engine.
    return QIcon(new CSymbolMaler(CBefehlsTabelle::Zeile(nID)->bild));
}

QIcon CBefehlsSymbole::Programm()
{
    // Needs no command id and no table row, as the picture is fixed.
    return QIcon(new CSymbolMaler(BefehlsBild::Programm));
}
