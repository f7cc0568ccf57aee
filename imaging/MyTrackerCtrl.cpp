#include "imaging/MyTrackerCtrl.h"

#include "core/image/UtilBitmap.h"
#include "platform/values/MulDiv.h"

#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QLayout>

CMyTrackerCtrl::CMyTrackerCtrl(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_rectHome = CRect::fromQRect(geometry());
    m_tracker.Init(this);
}

CMyTrackerCtrl* CMyTrackerCtrl::Subclass(QWidget* statik)
{
    auto* ctrl = new CMyTrackerCtrl(statik->parentWidget());
    ctrl->setObjectName(statik->objectName());
    ctrl->setGeometry(statik->geometry());
    if (QWidget* parent = statik->parentWidget(); parent && parent->layout())
        delete parent->layout()->replaceWidget(statik, ctrl);
    ctrl->setVisible(!statik->isHidden());
    delete statik;
    ctrl->UpdateHomeRect();
    ctrl->m_tracker.Init(ctrl);
    return ctrl;
}

void CMyTrackerCtrl::UpdateHomeRect()
{
    m_rectHome = CRect::fromQRect(geometry());
}

void CMyTrackerCtrl::SetScrollBars(QAbstractSlider* vScroll, QAbstractSlider* hScroll)
{
    m_pVScroll = vScroll;
    m_pHScroll = hScroll;
}

void CMyTrackerCtrl::DropCache()
{
    m_cached = QPixmap();
    m_rectCacheSrc.SetRectEmpty();
    m_rectCacheDst.SetRectEmpty();
}

void CMyTrackerCtrl::SetBitmap(const QImage* image, int displayCx, int displayCy)
{
    DropCache();
    m_pImage = image;
    if (image) {
        m_nDisplayCx = displayCx;
        m_nDisplayCy = displayCy;
        FitWindow();
    } else {
        update();
    }
}

void CMyTrackerCtrl::SetRatio(int x, int y)
{
    if (y == 0)
        x = 0;
    m_tracker.m_nRatioX = std::abs(x);
    m_tracker.m_nRatioY = std::abs(y);
}

void CMyTrackerCtrl::SetTrackerStyle(bool noResize, bool outside)
{
    m_tracker.SetStyle(noResize, outside);
    update();
}

CRect CMyTrackerCtrl::GetTrackerRect() const
{
    return m_tracker.GetOuterRect();
}

bool CMyTrackerCtrl::SetTrackerRect(const CRect& rect)
{
    const bool ok = m_tracker.SetOuterRect(rect);
    update();
    return ok;
}

int CMyTrackerCtrl::GetHScrollPos() const
{
    return m_pHScroll ? m_pHScroll->value() : 0;
}

int CMyTrackerCtrl::GetVScrollPos() const
{
    return m_pVScroll ? m_pVScroll->value() : 0;
}

void CMyTrackerCtrl::SetHScrollPos(int pos)
{
    if (m_pHScroll && m_pHScroll->value() != pos) {
        m_pHScroll->setValue(pos);
        update();
    }
}

void CMyTrackerCtrl::SetVScrollPos(int pos)
{
    if (m_pVScroll && m_pVScroll->value() != pos) {
        m_pVScroll->setValue(pos);
        update();
    }
}

void CMyTrackerCtrl::FitWindow()
{
    CRect r = m_rectHome;
    // A display size of nothing still leaves a control of one pixel at the home's centre.
    const int cx = std::max(1, m_nDisplayCx), cy = std::max(1, m_nDisplayCy);
    int d = 0, f = 0;
    if (cx < r.Width()) {
        d = r.Width() - cx;
        r.right -= d;
    }
    if (cy < r.Height()) {
        f = r.Height() - cy;
        r.bottom -= f;
    }
    r.OffsetRect(d / 2, f / 2);
    setGeometry(r.toQRect());
    m_rectPicture = CRect::fromQRect(rect());
    update();
}

void CMyTrackerCtrl::OnLButtonDown(QPoint pointInParent)
{
    if (m_tracker.IsTracking())
        return;
    const QPoint point = pointInParent - pos();
    const CRect n = m_tracker.m_rect.Normalized();
    if (n.IsRectEmpty() || m_tracker.NormalizeHit(m_tracker.HitTest(point)) == CRectTracker::hitNothing) {
        m_tracker.m_rect.SetRectEmpty();
        update();
        m_tracker.m_bRubberBand = true;
        m_tracker.TrackRubberBand(this, point, true);
    } else {
        m_tracker.m_bRubberBand = false;
        m_tracker.Track(this, point, true, this);
    }
    update();
}

bool CMyTrackerCtrl::OnSetCursor(QPoint pointInParent)
{
    if (!geometry().contains(pointInParent))
        return false;
    return m_tracker.SetCursor(this, pointInParent - pos());
}

void CMyTrackerCtrl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(mapToParent(event->position().toPoint()));
    else
        QWidget::mousePressEvent(event);
}

void CMyTrackerCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (!OnSetCursor(mapToParent(event->position().toPoint())))
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void CMyTrackerCtrl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QColor hintergrund = palette().color(QPalette::Button).toRgb();
    const QColor grund(hintergrund.red(), hintergrund.green(), hintergrund.blue());
    const int iw = m_pImage ? m_pImage->width() : 0, ih = m_pImage ? m_pImage->height() : 0;
    // No picture, or a side of no size: nothing to map through, so only the background.
    if (iw <= 0 || ih <= 0 || m_nDisplayCx <= 0 || m_nDisplayCy <= 0) {
        painter.fillRect(rect(), grund);
        return;
    }
    int sx = GetHScrollPos(), sy = GetVScrollPos();
    const int zx = m_nDisplayCx / iw, zy = m_nDisplayCy / ih;
    if (zx)
        sx = sx / zx * zx;
    if (zy)
        sy = sy / zy * zy;
    const CRect client = CRect::fromQRect(rect());
    CRect quelle;
    if (zx && zy && m_nDisplayCx == iw * zx && m_nDisplayCy == ih * zy) {
        // A whole zoom: every picture pixel becomes a zx x zy block. The source takes the pixels
        // the client touches, the last one cut by the client's edge, so no block is stretched.
        quelle.left = sx / zx;
        quelle.top = sy / zy;
        quelle.right = quelle.left + (client.Width() + zx - 1) / zx;
        quelle.bottom = quelle.top + (client.Height() + zy - 1) / zy;
    } else {
        quelle.left = MulDiv(iw, sx, m_nDisplayCx);
        quelle.top = MulDiv(ih, sy, m_nDisplayCy);
        quelle.right = quelle.left + MulDiv(iw, client.Width(), m_nDisplayCx);
        quelle.bottom = quelle.top + MulDiv(ih, client.Height(), m_nDisplayCy);
    }
    quelle.NormalizeRect();

    if (quelle != m_rectCacheSrc || client != m_rectCacheDst || m_cached.isNull()) {
        DropCache();
        m_rectCacheSrc = quelle;
        m_rectCacheDst = client;
        ++m_nRenderCount;
        // The section of the source inside the picture and where it lands: the source may reach
        // past the picture at the end of the scroll range, and there the background shows.
        const CRect teil = quelle.Intersected(CRect(0, 0, iw, ih));
        // Whole zoom: blocks of exactly zx x zy (the last ones cut by the cache's edge); else the
        // source stretched over the client.
        const bool ganz = zx && zy && m_nDisplayCx == iw * zx && m_nDisplayCy == ih * zy;
        const int fx = ganz ? zx : 0, fy = ganz ? zy : 0;
        CRect ziel;
        if (!teil.IsRectEmpty() && quelle.Width() > 0 && quelle.Height() > 0) {
            if (ganz) {
                ziel = CRect((teil.left - quelle.left) * fx, (teil.top - quelle.top) * fy,
                    (teil.right - quelle.left) * fx, (teil.bottom - quelle.top) * fy);
            } else {
                ziel.left = MulDiv(teil.left - quelle.left, client.Width(), quelle.Width());
                ziel.top = MulDiv(teil.top - quelle.top, client.Height(), quelle.Height());
                ziel.right = MulDiv(teil.right - quelle.left, client.Width(), quelle.Width());
                ziel.bottom = MulDiv(teil.bottom - quelle.top, client.Height(), quelle.Height());
                ziel = ziel.Intersected(client);
            }
        }
        QImage bild;
        if (!ziel.IsRectEmpty()) {
            const QSize groesse(ziel.Width(), ziel.Height());
            if (m_pImage->depth() == 32) {
                // The section as a view on the picture's own lines: no copy before scaling, and none
                // at all at 1:1 (the rendering then shares the picture's memory).
                const QImage ansicht(m_pImage->constScanLine(teil.top) + qsizetype(teil.left) * 4,
                    teil.Width(), teil.Height(), m_pImage->bytesPerLine(), m_pImage->format());
                bild = groesse == ansicht.size() ? ansicht : CUtilBitmap::ScaleNearest(ansicht, groesse);
            } else {
                bild = CUtilBitmap::ScaleNearest(m_pImage->copy(teil.toQRect()), groesse);
            }
        }
        if (!bild.isNull() && ziel == client && !bild.hasAlphaChannel()) {
            // Covers the client exactly: the pixmap is the picture part itself.
            m_cached = QPixmap::fromImage(bild);
        } else {
            m_cached = QPixmap(client.Width(), client.Height());
            m_cached.fill(grund);
            if (!bild.isNull()) {
                QPainter cachePainter(&m_cached);
                cachePainter.drawImage(QPoint(ziel.left, ziel.top), bild);
            }
        }
    }
    // Rectangle by rectangle of what needs painting: under a clip of one rectangle the raster
    // engine copies the rendering line by line, under a clip region of several it goes pixel
    // span by pixel span (a drag repaints only the frame before and after each step).
    const bool tracker = !m_tracker.m_rect.Normalized().IsRectEmpty();
    const QRect trackerFlaeche = m_tracker.GetTrueRect().toQRect();
    for (const QRect& teilFlaeche : event->region()) {
        const QRect r = teilFlaeche & rect();
        painter.setClipRect(r);
        painter.drawPixmap(r.topLeft(), m_cached, r);
        if (tracker && r.intersects(trackerFlaeche))
            m_tracker.Draw(painter);
    }
}
