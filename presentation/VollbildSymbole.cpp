/*
 * Each function paints its picture anew on every call and keeps no state: it fills a fixed-size
 * surface, draws with a local painter and ends that painter before the surface is handed out.
 */
#include "presentation/VollbildSymbole.h"

#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

using namespace Qt::Literals::StringLiterals;

QImage CVollbildSymbole::KurzfassungMarker()
{
    QImage bild(kMarkerKante, kMarkerKante, QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(0x20, 0x40, 0x90));
    QPainter painter(&bild);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(2, 2, kMarkerKante - 4, kMarkerKante - 4), Qt::white);
    QFont font(u"Arial"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    // Pixels rather than points keep the letter's size independent of the screen's DPI.
    font.setPixelSize(17);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x40, 0x90));
    painter.drawText(QRect(0, 0, kMarkerKante, kMarkerKante), Qt::AlignCenter, u"K"_s);
    painter.end();
    return bild;
}

QImage CVollbildSymbole::PauseZeichen()
{
    QImage bild(kPauseKante, kPauseKante, QImage::Format_ARGB32_Premultiplied);
    bild.fill(QColor(0x30, 0x30, 0x30));
    QPainter painter(&bild);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    // The outline reaches one pixel past the given size, so 24 puts its far edges on pixel 24, the
    // last.
    painter.drawRect(QRect(0, 0, kPauseKante - 1, kPauseKante - 1));
    // Columns 7 to 10 and 14 to 17 leave 7 free on either side.
    painter.fillRect(QRect(7, 6, 4, 13), Qt::white);
    painter.fillRect(QRect(14, 6, 4, 13), Qt::white);
    painter.end();
    return bild;
}

QCursor CVollbildSymbole::VollbildCursor()
{
    QPixmap pixmap(32, 32);
    // A new pixmap starts with undefined content.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pfeil;
    pfeil.moveTo(1, 1);
    pfeil.lineTo(1, 22);
    pfeil.lineTo(6, 17);
    pfeil.lineTo(10, 26);
    pfeil.lineTo(13, 25);
    pfeil.lineTo(9, 16);
    pfeil.lineTo(16, 16);
    pfeil.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(pfeil);
    painter.end();
    // The hot spot must match the path's start at (1, 1).
    return QCursor(pixmap, 1, 1);
}
