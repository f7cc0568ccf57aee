/*
 * Drives a selection frame over a scrollable picture control, keeping the frame with its margin
 * inside the picture and at a given ratio. The stored rectangle is the inner one in view
 * coordinates; the scroll positions convert it to picture coordinates and back. Init must hand
 * over the control before a drag, since AdjustRect and OnTrackFinished use it unchecked. During a
 * drag AdjustRect pans or fits and reports each step through the control's signal, and
 * OnTrackFinished tidies the final rectangle.
 */
#include "imaging/MyRectTracker1.h"

#include "imaging/MyTrackerCtrl.h"
#include "platform/values/MulDiv.h"

void CMyRectTracker1::Init(CMyTrackerCtrl* ctrl)
{
    m_pCtrl = ctrl;
    m_nRatioX = m_nRatioY = 0;
    m_rect.SetRectEmpty();
    m_nStyle = hatchedBorder | resizeOutside;
    m_nMargin = 3;
}

void CMyRectTracker1::SetStyle(bool noResize, bool outside)
{
    m_nStyle = outside ? hatchedBorder : dottedLine;
    if (!noResize)
        m_nStyle |= outside ? resizeOutside : resizeInside;
    // The margin is measured on a probe of known width 10: a true width of 16 would give 3 per
    // side. The real rectangle is put back afterwards.
    const CRect behalten = m_rect;
    m_rect = CRect(0, 0, 10, 10);
    m_nMargin = (GetTrueRect().Width() - 10) / 2;
    m_rect = behalten;
}

unsigned CMyRectTracker1::GetHandleMask() const
{
    return (m_nStyle & (resizeInside | resizeOutside)) ? CRectTracker::GetHandleMask() : 0;
}

CRect CMyRectTracker1::GetOuterRect() const
{
    CRect r = m_rect.Normalized();
    // An empty selection stays empty; inflated by a margin of 3 it would turn into a 6 x 6 frame.
    if (!r.IsRectEmpty())
        r.InflateRect(m_nMargin, m_nMargin);
    return r;
}

bool CMyRectTracker1::SetOuterRect(const CRect& rect)
{
    m_rect = rect.Normalized();
    if (m_rect.IsRectEmpty())
        return true;
    CRect innen = m_rect;
    innen.DeflateRect(m_nMargin, m_nMargin);
    if (innen.Width() >= m_sizeMin.width() && innen.Height() >= m_sizeMin.height() && m_pCtrl) {
        CRect probe = innen;
        // Only the probe is moved to non-negative positions, so a rectangle partly left of or
        // above the view can pass by its size. The unshifted one is stored.
        probe.OffsetRect(std::max(0, -probe.left), std::max(0, -probe.top));
        const CRect anzeige(0, 0, m_pCtrl->m_nDisplayCx, m_pCtrl->m_nDisplayCy);
        if (probe.left >= anzeige.left && probe.top >= anzeige.top && probe.right <= anzeige.right
            && probe.bottom <= anzeige.bottom) {
            m_rect = innen;
            return true;
        }
    }
    // A rectangle that is too small or does not fit clears the selection; the previous one is not
    // kept.
    m_rect.SetRectEmpty();
    return false;
}

CRect CMyRectTracker1::FitToRatio(int nHandle, CRect b, CRect r) const
{
    r.left = std::max(r.left, b.left);
    r.top = std::max(r.top, b.top);
    r.right = std::min(r.right, b.right);
    r.bottom = std::min(r.bottom, b.bottom);
    // SetRatio keeps y non-zero whenever x is; the second test guards a ratio set by hand.
    if (m_nRatioX == 0 || m_nRatioY == 0)
        return r;
    const int rx = m_nRatioX, ry = m_nRatioY;
    // The ratio applies to the outer frame. With 4:3 and margin 3, an inner width of 74 counts as
    // 80, giving an outer height of 60 and an inner one of 54.
    r.InflateRect(m_nMargin, m_nMargin);
    b.InflateRect(m_nMargin, m_nMargin);
    switch (nHandle) {
    case hitTopLeft:
    case hitBottomLeft: {
        const int w = MulDiv(r.Height(), rx, ry);
        // When the width would pass the left bound, the available width leads instead. At 2:1 with
        // height 60 but only 100 wide, the height becomes 50, taken off the dragged side.
        if (r.right - w < b.left) {
            r.left = b.left;
            const int h = MulDiv(r.right - b.left, ry, rx);
            if (nHandle == hitTopLeft && r.bottom - h >= b.top)
                r.top = r.bottom - h;
            else if (nHandle == hitBottomLeft && r.top + h <= b.bottom)
                r.bottom = r.top + h;
        } else {
            r.left = r.right - w;
        }
        break;
    }
    case hitRight:
    case hitLeft: {
        const int h = MulDiv(r.Width(), ry, rx);
        // Growth goes downwards from the fixed top. If that passes the bottom, the present height
        // stays and the width follows it, with the edge opposite the handle fixed.
        if (r.top + h > b.bottom) {
            const int w = MulDiv(r.Height(), rx, ry);
            if (nHandle == hitRight && r.left + w <= b.right)
                r.right = r.left + w;
            else if (nHandle == hitLeft && r.right - w >= b.left)
                r.left = r.right - w;
        } else {
            r.bottom = r.top + h;
        }
        break;
    }
    case hitTopRight:
    case hitBottomRight:
    case hitTop:
    case hitBottom: {
        const int w = MulDiv(r.Height(), rx, ry);
        if (r.left + w > b.right) {
            r.right = b.right;
            const int h = MulDiv(b.right - r.left, ry, rx);
            if ((nHandle == hitTopRight || nHandle == hitTop) && r.bottom - h >= b.top)
                r.top = r.bottom - h;
            else if ((nHandle == hitBottomRight || nHandle == hitBottom) && r.top + h <= b.bottom)
                r.bottom = r.top + h;
        } else {
            r.right = r.left + w;
        }
        break;
    }
    default:
        break;
    }
    r.DeflateRect(m_nMargin, m_nMargin);
    return r;
}

void CMyRectTracker1::AdjustRect(int nHandle, CRect& rect)
{
    CRectTracker::AdjustRect(nHandle, rect);
    CMyTrackerCtrl& ctrl = *m_pCtrl;
    CRect a = ctrl.m_rectPicture;
    a.DeflateRect(m_nMargin, m_nMargin);
    // Sides may cross during a drag. The crossing is remembered here and restored at the end,
    // because the fitting needs ordered edges.
    const bool invertV = rect.top > rect.bottom, invertH = rect.left > rect.right;
    CRect r = rect.Normalized();
    // Without a picture or with a side of no size there is nothing to map positions through:
    // the rectangle stays as the mouse put it.
    const bool anzeige
        = ctrl.m_pImage && ctrl.m_nDisplayCx > 0 && ctrl.m_nDisplayCy > 0 && a.Width() > 0 && a.Height() > 0;

    bool moving = nHandle == hitMiddle;
    bool shift = false;
    if (m_bRubberBand) {
        moving = false;
        if (anzeige) {
            r.left = std::max(r.left, a.left);
            r.top = std::max(r.top, a.top);
            r.right = std::min(r.right, a.right);
            r.bottom = std::min(r.bottom, a.bottom);
        }
    } else {
        // The tracker's drag repaints the frame before and after the move; a pan repaints all.
        shift = TrackModifiers().testFlag(Qt::ShiftModifier);
    }

    if (shift && moving && anzeige) {
        const QPoint pt = TrackPoint();
        // The first step with Shift only records the point; there is no earlier one to measure
        // from. Releasing Shift drops it, so a later pan starts afresh.
        if (ctrl.m_bPanValid) {
            const qint64 dy = pt.y() - ctrl.m_ptPan.y(), dx = pt.x() - ctrl.m_ptPan.x();
            const int v = ctrl.GetVScrollPos(), h = ctrl.GetHScrollPos();
            // The scroll step grows with the picture: at display height 1000 and view height 400,
            // 4 pixels of mouse travel scroll by 14.
            ctrl.SetVScrollPos(v + int((ctrl.m_nDisplayCy + a.Height()) * dy / a.Height()));
            ctrl.SetHScrollPos(h + int((ctrl.m_nDisplayCx + a.Width()) * dx / a.Width()));
        }
        ctrl.m_ptPan = pt;
        ctrl.m_bPanValid = true;
    } else {
        ctrl.m_bPanValid = false;
    }

    if (anzeige) {
        // Read after the pan, which may have changed both positions, so that the limits match the
        // new scroll state.
        const int sx = ctrl.GetHScrollPos(), sy = ctrl.GetVScrollPos();
        CRect p(0, 0, ctrl.m_nDisplayCx, ctrl.m_nDisplayCy);
        p.DeflateRect(m_nMargin, m_nMargin);
        if (m_bRubberBand) {
            r = FitToRatio(nHandle, a, r);
        } else if (!moving) {
            // Resizing is limited by the whole picture, not the visible part: scrolled by 200 with
            // margin 3, the left edge may go to -197 in the view.
            r.OffsetRect(sx, sy);
            r = FitToRatio(nHandle, p, r);
            r.OffsetRect(-sx, -sy);
        } else {
            r.OffsetRect(sx, sy);
            // A move shifts the rectangle back instead of clipping it, which keeps its size.
            if (r.left < p.left)
                r.OffsetRect(p.left - r.left, 0);
            if (r.right > p.right)
                r.OffsetRect(p.right - r.right, 0);
            if (r.top < p.top)
                r.OffsetRect(0, p.top - r.top);
            if (r.bottom > p.bottom)
                r.OffsetRect(0, p.bottom - r.bottom);
            r.OffsetRect(-sx, -sy);
        }
    }

    if (invertH)
        std::swap(r.left, r.right);
    if (invertV)
        std::swap(r.top, r.bottom);
    rect = r;
    emit ctrl.MsgTrackerCtrl(moving ? 1 : 2);
}

void CMyRectTracker1::OnTrackFinished(bool)
{
    CMyTrackerCtrl& ctrl = *m_pCtrl;
    // Forgets the pan point, or the next Shift drag would scroll by the distance from this one.
    ctrl.m_bPanValid = false;
    m_rect.NormalizeRect();
    // A rectangle without width or height is reset to all zeros, so no leftover position or length
    // remains.
    if (m_rect.IsRectEmpty())
        m_rect.SetRectEmpty();
    ctrl.update();
    if (m_bRubberBand)
        emit ctrl.MsgTrackerCtrl(2);
}
