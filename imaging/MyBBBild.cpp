/*
 * Shows a section of a picture scaled into a widget, with an outline path and a selection
 * rectangle over it. The setters store their input, adjusted where needed, and ask for a repaint;
 * paintEvent then draws picture, outline and tracker in that order, so the selection stays on top.
 * The selection lives in m_tracker in the pane's own coordinates, and an empty rectangle there
 * means none, which both mouse helpers test first.
 */
#include "imaging/MyBBBild.h"

#include "core/image/UtilBitmap.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>

#include <cstdlib>

CMyBBBild::CMyBBBild(QWidget* parent)
    : QWidget(parent)
{
    // Qt then skips erasing the background, so paintEvent has to cover the whole pane, also
    // without a picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CMyBBBild* CMyBBBild::Subclass(QWidget* statik)
{
    auto* pane = new CMyBBBild(statik->parentWidget());
    pane->setObjectName(statik->objectName());
    pane->setGeometry(statik->geometry());
    // replaceWidget hands back the old layout item, which the caller owns, or null when statik is
    // not in the layout; delete copes with both.
    if (QWidget* parent = statik->parentWidget(); parent && parent->layout())
        delete parent->layout()->replaceWidget(statik, pane);
    // isVisible would also be false while the dialog itself is not yet shown; isHidden tells
    // whether the control was hidden on purpose.
    pane->setVisible(!statik->isHidden());
    delete statik;
    return pane;
}

void CMyBBBild::SetBild(const QImage* bild, const CRect& section)
{
    m_pBild = bild;
    // The dialog computes sections from its zoom and offsets; an inverted one is read as meant.
    CRect s = section.Normalized();
    if (bild) {
        const int w = s.Width(), h = s.Height();
        // With a picture 100 wide, a section from 80 to 120 keeps its width of 40 and becomes 60
        // to 100.
        if (s.right > bild->width()) {
            s.left = std::max(0, bild->width() - w);
            s.right = s.left + w;
        }
        if (s.bottom > bild->height()) {
            s.top = std::max(0, bild->height() - h);
            s.bottom = s.top + h;
        }
    }
    m_rectSection = s;
    repaint();
}

void CMyBBBild::SetTracker(int left, int top, int right, int bottom, unsigned style, QObject* notify,
    int ratioX, int ratioY, const CRect* bounds)
{
    // The corners may come in either order, so abs measures the size before Normalized sorts them.
    if (std::abs(right - left) < 2 || std::abs(bottom - top) < 2) {
        ClearTracker();
        return;
    }
    CRect innen = CRect::fromQRect(rect());
    innen.DeflateRect(3, 3);
    // Clipped as an intersection: a rectangle wholly outside the pane becomes empty, not inverted.
    m_tracker.m_rect = CRect(left, top, right, bottom).Normalized().Intersected(innen);
    m_tracker.m_nStyle = style;
    m_tracker.m_rectBounds = bounds ? bounds->Normalized() : innen;
    m_tracker.m_nRatioX = ratioX;
    m_tracker.m_nRatioY = ratioY;
    m_tracker.m_pWndNotify = notify;
    update();
}

void CMyBBBild::SetBereich(const QPainterPath& pfad, QColor farbe)
{
    m_bereich = pfad;
    m_bereichFarbe = farbe;
    update();
}

void CMyBBBild::ClearTracker()
{
    m_tracker.m_rect.SetRectEmpty();
    m_tracker.m_nStyle = 0;
    m_tracker.m_pWndNotify = nullptr;
    update();
}

bool CMyBBBild::TrackSelection(QPoint pointInParent)
{
    if (m_tracker.m_rect.IsRectEmpty())
        return false;
    const QPoint point = pointInParent - pos();
    if (m_tracker.HitTest(point) == CRectTracker::hitNothing)
        return false;
    return m_tracker.Track(this, point, false, this);
}

bool CMyBBBild::SetTrackerCursor(QPoint point)
{
    if (m_tracker.m_rect.Width() == 0 || m_tracker.m_rect.Height() == 0)
        return false;
    return m_tracker.SetCursor(this, point);
}

void CMyBBBild::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Argb grau(kHintergrund);
    // A section with no area would map nothing: the pane shows plain grey, as without a picture.
    if (!m_pBild || m_pBild->isNull() || m_rectSection.IsRectEmpty()) {
        painter.fillRect(rect(), grau.toQColor());
        return;
    }
    // DrawImagePart draws through its own off-screen picture, so the pane never flickers.
    DrawImagePart(*m_pBild, painter, m_rectSection.toQRect(), rect(), grau);
    if (!m_bereich.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(m_bereichFarbe, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(m_bereich);
        painter.restore();
    }
    m_tracker.Draw(painter);
}
