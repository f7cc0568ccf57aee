/*
 * Keeps a set of keyed rectangles at one common ratio inside one bounds rectangle while code or
 * the mouse moves and sizes them. Changes come in through SetTracker and SetTrackerPos, or through
 * a drag that OnLButtonDown starts and whose steps arrive in CNewRectTracker::AdjustRect. These
 * three routes run through Fit and then Melden, which emits MultiTrackerMsg once the new rectangle
 * is stored. The list keeps the order of creation, which decides drawing and hit testing. Window,
 * bounds and ratio need to be set before the first tracker, because SetTracker fits at once and
 * does nothing without a window.
 */
#include "presentation/MultiTracker.h"

#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

namespace {

/// x * p / q + 0.5, truncated: the rounding of every derived length.
int MultiRunden(int x, int p, int q)
{
    // The product is formed in double, so x * p cannot overflow int. Example: a height of 100 at
    // 4:3 gives 133.33 + 0.5, truncated to a width of 133.
    return int(double(x) * p / q + 0.5);
}

QRect TrueQRect(const CNewRectTracker& tracker)
{
    // The result is one pixel larger on each side than the true rectangle: 10..110 becomes 9..111.
    const CRect r = tracker.GetTrueRect();
    return QRect(r.left, r.top, r.Width(), r.Height()).adjusted(-1, -1, 1, 1);
}

} // namespace

CNewRectTracker::CNewRectTracker(const CRect& rect, unsigned style)
    : CRectTracker(rect, style)
{
}

CNewRectTracker::~CNewRectTracker() = default;

void CNewRectTracker::DrawTrackerRect(QPainter& painter, const CRect& rect) const
{
    CRectTracker::DrawTrackerRect(painter, rect);
}

void CNewRectTracker::AdjustRect(int nHandle, CRect& rect)
{
    // Receivers of the signal read m_rect, so the fitted rectangle is stored before Melden runs. A
    // tracker without an owner is neither fitted nor announced here.
    if (m_pOwner) {
        m_pOwner->Fit(nHandle, rect);
        m_rect = rect;
        m_pOwner->Melden(this);
    }
    CRectTracker::AdjustRect(nHandle, rect);
}

CMultiTracker::CMultiTracker(QObject* parent)
    : QObject(parent)
{
}

CMultiTracker::~CMultiTracker() = default;

void CMultiTracker::SetWnd(QWidget* pWnd)
{
    m_pWnd = pWnd;
}

// update() only queues a repaint, so callers invalidate the old place before they change m_rect
// and the new place afterwards; without the first call the old picture could remain on the window.
void CMultiTracker::Invalidate(const CNewRectTracker& tracker) const
{
    if (m_pWnd)
        m_pWnd->update(TrueQRect(tracker));
}

void CMultiTracker::Melden(CNewRectTracker* pTracker)
{
    emit MultiTrackerMsg(pTracker);
}

void CMultiTracker::SetRatio(int nBreite, int nHoehe)
{
    m_nRatioBreite = nBreite;
    m_nRatioHoehe = nHoehe;
    // Fitted as for the bottom-right handle, a tracker keeps its top-left corner and takes its
    // width from its height. Example: 640 x 480 at (0, 0), new ratio 16:9, bounds 800 x 600: the
    // width of 853 exceeds 800, so the result is 800 x 450.
    for (const auto& pTracker : m_trackers) {
        Invalidate(*pTracker);
        Fit(CRectTracker::hitBottomRight, pTracker->m_rect);
        Invalidate(*pTracker);
    }
    if (m_pWnd)
        m_pWnd->update();
}

CNewRectTracker* CMultiTracker::FindTracker(int nKey, int* pIndex) const
{
    // The pointer found stays valid while the list grows, since the vector moves only the
    // unique_ptrs; it dies with RemoveTracker.
    for (size_t i = 0; i < m_trackers.size(); ++i) {
        if (m_trackers[i]->m_nKey == nKey) {
            if (pIndex)
                *pIndex = int(i);
            return m_trackers[i].get();
        }
    }
    if (pIndex)
        *pIndex = -1;
    return nullptr;
}

void CMultiTracker::SetTracker(int nKey, const CRect& rect, ColorRef crPen)
{
    if (!m_pWnd)
        return;
    CNewRectTracker* pTracker = FindTracker(nKey);
    if (pTracker)
        Invalidate(*pTracker);
    CRect r = rect;
    Fit(CRectTracker::hitBottomRight, r);
    if (pTracker) {
        pTracker->m_rect = r;
    } else {
        // A new tracker goes to the end of the list and is therefore drawn last; an existing one
        // keeps its place.
        m_trackers.push_back(std::make_unique<CNewRectTracker>(r, CNewRectTracker::kStil));
        pTracker = m_trackers.back().get();
        pTracker->m_nKey = nKey;
    }
    pTracker->m_crPen = crPen;
    // The owner is what sends later drags of this tracker through Fit. Colour and owner are set
    // before Melden, so receivers see a finished tracker.
    pTracker->m_pOwner = this;
    Invalidate(*pTracker);
    Melden(pTracker);
}

void CMultiTracker::SetTrackerPos(int nKey, int nWert, int nMode)
{
    CNewRectTracker* pTracker = FindTracker(nKey);
    if (!pTracker)
        return;
    Invalidate(*pTracker);
    CRect r = pTracker->m_rect;
    // A mode other than 1 or 2 moves nothing, yet the clamping, fitting and announcing below still
    // run.
    if (nMode == 1)
        r.OffsetRect(nWert - r.left, 0);
    else if (nMode == 2)
        r.OffsetRect(0, nWert - r.top);
    // The rectangle is shifted, not cut. Example: bounds 0..800, a tracker 200 wide moved to 700
    // spans 700..900, is pushed by -100 and ends at 600..800.
    const CRect& b = m_rcBounds;
    if (r.left < b.left || r.top < b.top || r.right > b.right || r.bottom > b.bottom) {
        if (r.left < b.left)
            r.OffsetRect(b.left - r.left, 0);
        if (r.top < b.top)
            r.OffsetRect(0, b.top - r.top);
        if (r.right > b.right)
            r.OffsetRect(b.right - r.right, 0);
        if (r.bottom > b.bottom)
            r.OffsetRect(0, b.bottom - r.bottom);
    }
    // The width is derived from the height again, so a rectangle last sized by its width can
    // change by a pixel: 102 x 57 at 16:9 becomes 101 x 57.
    Fit(CRectTracker::hitBottomRight, r);
    pTracker->m_rect = r;
    Invalidate(*pTracker);
    Melden(pTracker);
}

bool CMultiTracker::RemoveTracker(int nKey)
{
    int nIndex = -1;
    CNewRectTracker* pTracker = FindTracker(nKey, &nIndex);
    if (!pTracker)
        return false;
    // The erase below destroys the tracker, so a running drag is cancelled and its area queued for
    // repaint while the object still exists.
    if (pTracker->IsTracking())
        pTracker->CancelTracking();
    Invalidate(*pTracker);
    m_trackers.erase(m_trackers.begin() + nIndex);
    return true;
}

void CMultiTracker::Fit(int nHandle, CRect& rc) const
{
    const int a = m_nRatioBreite, b = m_nRatioHoehe;
    // A ratio with a term of 0 (never set, or a film size of 0) cannot be fitted to.
    if (a <= 0 || b <= 0)
        return;
    // Each sizing case first puts the dragged edge one pixel from the opposite one if they have
    // crossed, then clamps the deciding edge and derives the other length from it. If the derived
    // edge leaves the bounds, it is clamped in turn and the deciding length is computed back from
    // it, which shortens it.
    const CRect& g = m_rcBounds;
    // The steps the handles share: the top edge decides (4), the bottom edge decides (2).
    const auto obenEntscheidet = [&] {
        // Left and bottom stay fixed. Example at 4:3 with g.right 400: left 100, top 0, bottom 300
        // gives right 500; it is cut to 400, and the width of 300 needs a height of 225, so top
        // becomes 75.
        rc.top = std::max(rc.top, g.top);
        rc.right = rc.left + MultiRunden(rc.bottom - rc.top, a, b);
        if (rc.right > g.right) {
            rc.right = g.right;
            rc.top = rc.bottom - MultiRunden(rc.right - rc.left, b, a);
        }
    };
    const auto untenEntscheidet = [&] {
        rc.bottom = std::min(rc.bottom, g.bottom);
        rc.right = rc.left + MultiRunden(rc.bottom - rc.top, a, b);
        if (rc.right > g.right) {
            rc.right = g.right;
            rc.bottom = rc.top + MultiRunden(rc.right - rc.left, b, a);
        }
    };
    switch (nHandle) {
    case CRectTracker::hitTopLeft:
        if (rc.right < rc.left)
            rc.left = rc.right - 1;
        if (rc.bottom < rc.top)
            rc.top = rc.bottom - 1;
        // Mirror of the shared steps: right and bottom stay fixed, and the width grows to the
        // left.
        rc.top = std::max(rc.top, g.top);
        rc.left = rc.right - MultiRunden(rc.bottom - rc.top, a, b);
        if (rc.left < g.left) {
            rc.left = g.left;
            rc.top = rc.bottom - MultiRunden(rc.right - rc.left, b, a);
        }
        break;
    case CRectTracker::hitTopRight:
        if (rc.right < rc.left)
            rc.right = rc.left + 1;
        if (rc.bottom < rc.top)
            rc.top = rc.bottom - 1;
        obenEntscheidet();
        break;
    case CRectTracker::hitBottomRight:
        if (rc.right < rc.left)
            rc.right = rc.left + 1;
        if (rc.bottom < rc.top)
            rc.bottom = rc.top + 1;
        untenEntscheidet();
        break;
    case CRectTracker::hitBottomLeft:
        if (rc.right < rc.left)
            rc.left = rc.right - 1;
        if (rc.bottom < rc.top)
            rc.bottom = rc.top + 1;
        rc.bottom = std::min(rc.bottom, g.bottom);
        rc.left = rc.right - MultiRunden(rc.bottom - rc.top, a, b);
        if (rc.left < g.left) {
            rc.left = g.left;
            rc.bottom = rc.top + MultiRunden(rc.right - rc.left, b, a);
        }
        break;
    case CRectTracker::hitTop:
        if (rc.top >= rc.bottom)
            rc.top = rc.bottom - 1;
        obenEntscheidet();
        break;
    case CRectTracker::hitRight:
        if (rc.left >= rc.right)
            rc.right = rc.left + 1;
        // Here the width decides and the height follows downwards. Example at 4:3 with g.bottom
        // 300: top 100 and width 400 give bottom 400; it is cut to 300, and the height of 200
        // leaves a width of 267.
        rc.right = std::min(rc.right, g.right);
        rc.bottom = rc.top + MultiRunden(rc.right - rc.left, b, a);
        if (rc.bottom > g.bottom) {
            rc.bottom = g.bottom;
            rc.right = rc.left + MultiRunden(rc.bottom - rc.top, a, b);
        }
        break;
    case CRectTracker::hitBottom:
        if (rc.top >= rc.bottom)
            rc.bottom = rc.top + 1;
        untenEntscheidet();
        break;
    case CRectTracker::hitLeft:
        if (rc.left >= rc.right)
            rc.left = rc.right - 1;
        rc.left = std::max(rc.left, g.left);
        rc.bottom = rc.top + MultiRunden(rc.right - rc.left, b, a);
        if (rc.bottom > g.bottom) {
            rc.bottom = g.bottom;
            rc.left = rc.right - MultiRunden(rc.bottom - rc.top, a, b);
        }
        break;
    case CRectTracker::hitMiddle:
        // Moving the body keeps the size, so the ratio is not applied again; on each axis at most
        // one edge is corrected, left before right and top before bottom.
        if (rc.left < g.left)
            rc.OffsetRect(g.left - rc.left, 0);
        else if (rc.right > g.right)
            rc.OffsetRect(g.right - rc.right, 0);
        if (rc.top < g.top)
            rc.OffsetRect(0, g.top - rc.top);
        else if (rc.bottom > g.bottom)
            rc.OffsetRect(0, g.bottom - rc.bottom);
        break;
    default:
        break;
    }
}

bool CMultiTracker::OnLButtonDown(QPoint point)
{
    if (!m_pWnd)
        return false;
    // The first tracker under the point; a later one under it lying wholly inside that one wins
    // (the last such), so a small frame inside a larger one can be grabbed.
    int nErster = -1;
    for (size_t i = 0; i < m_trackers.size(); ++i) {
        if (m_trackers[i]->GetTrueRect().PtInRect(point)) {
            nErster = int(i);
            break;
        }
    }
    if (nErster < 0)
        return false;
    const CRect aussen = m_trackers[size_t(nErster)]->GetTrueRect();
    int nGewinner = nErster;
    // Candidates are compared with the first hit, not with the winner so far. If that one spans
    // 0..100 and later ones under the point span 10..60 and then 5..95, the last wins although it
    // is larger.
    for (size_t i = size_t(nErster) + 1; i < m_trackers.size(); ++i) {
        const CRect innen = m_trackers[i]->GetTrueRect();
        if (innen.PtInRect(point) && innen.left >= aussen.left && innen.top >= aussen.top
            && innen.right <= aussen.right && innen.bottom <= aussen.bottom)
            nGewinner = int(i);
    }
    CNewRectTracker& tracker = *m_trackers[size_t(nGewinner)];
    const bool bGestartet = tracker.Track(m_pWnd, point, false, m_pWnd);
    m_pWnd->update();
    return bGestartet;
}

bool CMultiTracker::OnSetCursor(QPoint point) const
{
    if (!m_pWnd)
        return false;
    for (const auto& pTracker : m_trackers)
        if (pTracker->SetCursor(m_pWnd, point))
            return true;
    return false;
}

void CMultiTracker::Draw(QPainter& painter) const
{
    for (const auto& pTracker : m_trackers) {
        pTracker->Draw(painter);
        CRect r = pTracker->GetTrueRect();
        // One pixel comes off each side so that the coloured frame lies inside the true rectangle;
        // nothing is left to frame when that is two pixels or less in width or height.
        r.DeflateRect(1, 1);
        if (r.IsRectEmpty())
            continue;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(pTracker->m_crPen.toQColor());
        pen.setWidth(1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen makes drawRect cover one pixel more than the given size, hence the - 1:
        // a true rectangle of 10..110 shrinks to 11..109 and the frame covers pixels 11 to 108.
        painter.drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
        painter.restore();
    }
}
