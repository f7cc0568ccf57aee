#include "ui/dragdrop/DragCursor.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QPixmap>
#include <algorithm>

namespace DragCursor {

namespace {

// One symbol: the coloured square, its white inner rectangle (inset by width/15 left
// and right, height/5 top and bottom, at least 1) and a grey minus, for a copy a plus.
void DrawDragSymbol(QPainter& painter, const QRect& quadrat, bool bMove)
{
    painter.fillRect(quadrat, bMove ? FarbeVerschieben() : FarbeKopieren());
    const int dx = std::max(1, quadrat.width() / 15);
    const int dy = std::max(1, quadrat.height() / 5);
    painter.fillRect(quadrat.adjusted(dx, dy, -dx, -dy), Qt::white);

    int breite = std::max(1, quadrat.height() / 15);
    if (breite % 2 == 0)
        ++breite;
    const int mitteX = quadrat.left() + quadrat.width() / 2;
    const int mitteY = quadrat.top() + quadrat.height() / 2;
    const int halb = breite / 2;
    // Strokes as filled rectangles: both ends inclusive, no pen cap to guess about.
    painter.fillRect(
        QRect(QPoint(mitteX - 2, mitteY - halb), QPoint(mitteX + 2, mitteY + halb)), FarbeStrich());
    if (!bMove)
        painter.fillRect(QRect(QPoint(mitteX - halb, quadrat.top() + 5), QPoint(mitteX + halb, mitteY + 2)),
            FarbeStrich());
}

} // namespace

QFont Schrift(int nPixel)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(nPixel);
    font.setBold(true);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    return font;
}

int SchriftHoehe(const QString& text, QSize box)
{
    // A count that never fits used to drive the size through zero into negative heights;
    // the floor ends the loop.
    int nPixel = START_SCHRIFT;
    while (nPixel > MIN_SCHRIFT) {
        const QRect rahmen
            = QFontMetrics(Schrift(nPixel)).boundingRect(QRect(QPoint(0, 0), box), Qt::AlignCenter, text);
        if (rahmen.width() < box.width() && rahmen.height() < box.height())
            break;
        nPixel = std::max(MIN_SCHRIFT, nPixel - SCHRITT);
    }
    return nPixel;
}

QImage DragCursorBild(int nAnzahl, bool bMove)
{
    QImage bild(BREITE, HOEHE, QImage::Format_ARGB32_Premultiplied);
    bild.fill(Qt::transparent);
    QPainter painter(&bild);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    for (int y : SYMBOL_Y) {
        for (int x : SYMBOL_X)
            DrawDragSymbol(painter, QRect(x, y, SYMBOL, SYMBOL), bMove);
    }

    const QString text = QString::number(nAnzahl);
    const QRect rahmen(0, 0, BREITE, HOEHE);
    painter.setClipRect(rahmen);
    painter.setFont(Schrift(SchriftHoehe(text)));
    painter.setPen(Qt::black);
    painter.drawText(rahmen, Qt::AlignCenter, text);
    return bild;
}

} // namespace DragCursor

QCursor CreateDragCursor(int nAnzahl, bool bMove)
{
    const QPoint hotSpot = DragCursor::HotSpot();
    return QCursor(QPixmap::fromImage(DragCursor::DragCursorBild(nAnzahl, bMove)), hotSpot.x(), hotSpot.y());
}
