#include "ui/controls/MyGraphicElement.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>

CMyGraphicElement::CMyGraphicElement(QWidget* parent)
    : QWidget(parent)
{
}

void CMyGraphicElement::SetTyp(int typ)
{
    m_nTyp = typ;
    update();
}

void CMyGraphicElement::paintEvent(QPaintEvent*)
{
    if (m_nTyp != VerlaufBalken && m_nTyp != VerlaufKeil)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen rand(QColor(0, 0, 0), 1.0);
    const qreal w = width(), h = height();

    if (m_nTyp == VerlaufBalken) {
        QLinearGradient verlauf(0, 0, w, 0);
        verlauf.setColorAt(0, QColor(0, 0, 0));
        verlauf.setColorAt(1, QColor(255, 255, 255));
        painter.fillRect(QRectF(0, 0, w, h), verlauf);
        // The outline's centre half a pixel in, so each side covers whole pixels.
        painter.setPen(rand);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
        return;
    }

    // The wedge: its point halfway down the left edge (one pixel in), its wide side
    // along the right edge from the top to the bottom (one pixel in), shaded over the
    // same span from white at the point to black at the wide side.
    const int hoehe = height();
    const qreal links = 1.0, oben = 1.0, rechts = w - 1.0, unten = h - 1.0;
    const qreal mitte = 1 + (hoehe - 2) / 2; // whole pixels: the point sits on a pixel edge
    const QPolygonF keil({ QPointF(links, mitte), QPointF(rechts, oben), QPointF(rechts, unten) });
    QLinearGradient verlauf(links, 0, rechts, 0);
    verlauf.setColorAt(0, QColor(255, 255, 255));
    verlauf.setColorAt(1, QColor(0, 0, 0));
    painter.setPen(rand);
    painter.setBrush(verlauf);
    painter.drawPolygon(keil);
}
