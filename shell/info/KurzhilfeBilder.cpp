/*
 * Supplies what the short help's page needs: its HTML text, read from a Qt resource, and its
 * pictures, painted afresh on each request. Bild picks one of four painting functions by name; the
 * small pictures start from the pale sheet made by leer, while the background tile brings its own
 * gradient.
 */
#include "shell/info/KurzhilfeBilder.h"

#include <QtCore/QFile>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

using namespace Qt::StringLiterals;

namespace {

// The fill is needed: a new QImage holds uninitialised pixels, and the pictures leave parts of the
// sheet unpainted.
QImage leer(int breite, int hoehe)
{
    QImage bild(breite, hoehe, QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(0xFF, 0xFF, 0xF4));
    return bild;
}

// A soft pale tile: the page's text stays readable on it.
QImage hintergrund()
{
    QImage bild(64, 64, QImage::Format_RGB32);
    QPainter p(&bild);
    QLinearGradient verlauf(0, 0, 64, 64);
    verlauf.setColorAt(0, QColor(0xFF, 0xFD, 0xEE));
    verlauf.setColorAt(1, QColor(0xF2, 0xF0, 0xFF));
    // Covers the whole tile, so no separate fill is needed first.
    p.fillRect(bild.rect(), verlauf);
    p.setPen(QColor(0xE8, 0xE6, 0xF6));
    // Lines stand at x = 0, 8, ... 56. As 8 divides the width of 64, the spacing carries on evenly
    // from one tile to the next.
    for (int i = 0; i < 64; i += 8)
        p.drawLine(i, 0, i, 63);
    return bild;
}

QImage neu()
{
    QImage bild = leer(16, 15);
    QPainter p(&bild);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    QPolygon blatt;
    blatt << QPoint(3, 1) << QPoint(10, 1) << QPoint(13, 4) << QPoint(13, 13) << QPoint(3, 13);
    p.drawPolygon(blatt);
    p.drawLine(10, 1, 10, 4);
    p.drawLine(10, 4, 13, 4);
    p.setPen(QColor(0xE0, 0xA0, 0x00));
    p.drawLine(6, 6, 10, 10);
    p.drawLine(10, 6, 6, 10);
    p.drawLine(8, 5, 8, 11);
    return bild;
}

QImage oeffnen()
{
    QImage bild = leer(16, 15);
    QPainter p(&bild);
    p.setPen(QColor(0x80, 0x60, 0x00));
    p.setBrush(QColor(0xF0, 0xD0, 0x60));
    p.drawRect(1, 4, 11, 8);
    p.drawRect(1, 2, 4, 2);
    p.setBrush(QColor(0xFF, 0xE8, 0x90));
    QPolygon deckel;
    deckel << QPoint(3, 7) << QPoint(15, 7) << QPoint(12, 12) << QPoint(1, 12);
    p.drawPolygon(deckel);
    return bild;
}

QImage suchen()
{
    QImage bild = leer(16, 15);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(QColor(0xC8, 0xE4, 0xFF));
    p.drawEllipse(QRectF(1.5, 1.5, 8, 8));
    p.setPen(QPen(QColor(0x60, 0x30, 0x10), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(14, 13.5));
    return bild;
}

} // namespace

// The names serve as keys and no file is opened, so the endings say nothing about an image format.
QImage CKurzhilfeBilder::Bild(const QString& name)
{
    const QString n = name.toUpper();
    if (n == u"HINTER.GIF")
        return hintergrund();
    if (n == u"HTML_NEU.JPG")
        return neu();
    if (n == u"HTML_OPEN.JPG")
        return oeffnen();
    if (n == u"HTML_SUCHEN.JPG")
        return suchen();
    return {};
}

QString CKurzhilfeBilder::Seite(int nID)
{
    // Page 7, for example, would be read from ":/html/7.html". If the resource cannot be opened,
    // the result is an empty string.
    QFile datei(u":/html/%1.html"_s.arg(nID));
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(datei.readAll());
}
