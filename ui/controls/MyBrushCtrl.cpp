#include "ui/controls/MyBrushCtrl.h"

#include "core/image/UtilBitmap.h"

#include <QtGui/QPainter>
#include <optional>

CMyBrushCtrl::CMyBrushCtrl(QWidget* parent)
    : QWidget(parent)
{
}

void CMyBrushCtrl::SetBrush(BRUSHDATEN brush)
{
    m_brush = brush;
    // The chooser beside it reads the sample back at once (the user compares colours).
    update();
    if (isVisible())
        repaint();
}

void CMyBrushCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SetGraphicsQuality(painter);
    const QRect client = rect();
    // Opaque button face first: a brush with transparent colours shows over it.
    painter.fillRect(client, palette().color(QPalette::Button));
    CPinsel::Fuellen(painter, m_brush, client);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0), 1.0));
    // The outline on the outermost pixels, all four sides inside the widget.
    painter.drawRect(client.adjusted(0, 0, -1, -1));
}
