/*
 * Paints the grey ground, then the picture at the trackers' bounds, then the trackers on top, and
 * passes left presses and mouse moves on to the tracker object.
 */
#include "presentation/DrawArea.h"

#include "core/image/UtilBitmap.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

CDrawArea::CDrawArea(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CDrawArea::~CDrawArea() = default;

void CDrawArea::SetBitmap(const QImage* pBitmap)
{
    m_pBitmap = pBitmap;
    update();
}

void CDrawArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SetGraphicsQuality(painter);
    painter.fillRect(rect(), QColor(0xD4, 0xD0, 0xC7));
    if (m_pBitmap && !m_pBitmap->isNull()) {
        const CRect& bounds = m_tracker.GetBoundsRect();
        painter.drawImage(QPoint(bounds.left, bounds.top), *m_pBitmap);
    }
    m_tracker.Draw(painter);
}

void CDrawArea::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_tracker.OnLButtonDown(event->position().toPoint());
}

void CDrawArea::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // With a button held the cursor stays as it is, even off a handle.
    if (event->buttons() == Qt::NoButton && !m_tracker.OnSetCursor(event->position().toPoint()))
        unsetCursor();
}
