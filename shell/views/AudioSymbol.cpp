/*
 * Paints a small loudspeaker icon into an image once and hands out that same image on each call.
 */
#include "shell/views/AudioSymbol.h"

#include <QtGui/QPainter>
#include <QtGui/QPolygon>

const QImage& CAudioSymbol::Bitmap()
{
    static const QImage bitmap = Male();
    return bitmap;
}

QImage CAudioSymbol::Male()
{
    QImage bild(kGroesse, kGroesse, QImage::Format_RGB32);
    bild.fill(QColor(255, 255, 224));
    QPainter painter(&bild);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0, 0, 0));
    // A one-pixel pen draws an outline one wider and higher than its rectangle, so 15 by 15 covers
    // pixels 0 to 15, the whole edge.
    painter.drawRect(QRect(0, 0, kGroesse - 1, kGroesse - 1));
    const QPolygon lautsprecher(
        { QPoint(3, 6), QPoint(6, 6), QPoint(9, 3), QPoint(9, 12), QPoint(6, 9), QPoint(3, 9) });
    painter.setBrush(QColor(0, 0, 0));
    painter.drawPolygon(lautsprecher);
    painter.drawLine(QPoint(11, 5), QPoint(11, 10));
    painter.drawLine(QPoint(13, 4), QPoint(13, 11));
    return bild;
}
