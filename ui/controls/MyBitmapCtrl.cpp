#include "ui/controls/MyBitmapCtrl.h"

#include "core/Util.h"

#include <QtGui/QPainter>

CMyBitmapCtrl::CMyBitmapCtrl(QWidget* parent)
    : QWidget(parent)
{
}

void CMyBitmapCtrl::Neuzeichnen()
{
    // The owner expects to see the change before its next step (a preview while the
    // user drags a slider), so the paint happens now, not at the next event loop turn.
    update();
    if (isVisible())
        repaint();
}

void CMyBitmapCtrl::SetBitmap(const QImage* bitmap)
{
    m_pBitmap = bitmap;
    updateGeometry();
    Neuzeichnen();
}

void CMyBitmapCtrl::SetRahmen(bool rahmen)
{
    m_bRahmen = rahmen;
    Neuzeichnen();
}

QSize CMyBitmapCtrl::sizeHint() const
{
    if (m_pBitmap && !m_pBitmap->isNull())
        return m_pBitmap->size();
    return QWidget::sizeHint();
}

void CMyBitmapCtrl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_pBitmap && !m_pBitmap->isNull())
        painter.drawImage(QPoint(0, 0), *m_pBitmap);
    if (m_bRahmen && width() > 1 && height() > 1) {
        // The frame's right and bottom lines lie at x + width and y + height, so the
        // rectangle is one pixel short of the client area to keep all four sides visible.
        CUtil::DrawSunkenFrame(painter, QRect(0, 0, width() - 1, height() - 1));
    }
}
