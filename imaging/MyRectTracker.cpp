/*
 * Adjusts a dragged selection rectangle in a fixed order: clip to the bounds, apply the
 * width:height ratio, cut what the ratio made too large, then shift it inside. The ratio steps
 * need both terms non-zero and the bounds steps need non-empty bounds. The result is written back
 * before the signal reports it.
 */
#include "imaging/MyRectTracker.h"

namespace {

// Quotients of the ratio rounded by adding 0.5 and cutting off, as the selection always did.
int RundeSelektion(double value)
{
    return int(value + 0.5);
}

} // namespace

CMyRectTracker::CMyRectTracker()
{
    m_nStyle = solidLine;
}

void CMyRectTracker::AdjustRect(int nHandle, CRect& rect)
{
    const bool ratio = m_nRatioX != 0 && m_nRatioY != 0;
    const double rx = m_nRatioX, ry = m_nRatioY;
    CRect r = rect.Normalized();
    const int handle = NormalizeHit(nHandle);
    // Empty bounds mean none: nothing to clip, cut or shift into.
    const bool bounds = !m_rectBounds.IsRectEmpty();
    const CRect& b = m_rectBounds;

    // A move is left out because clipping would shrink the rectangle at an edge; the shift further
    // down brings it back at full size.
    if (bounds && handle != hitMiddle && handle != hitNothing) {
        r.left = std::max(r.left, b.left);
        r.top = std::max(r.top, b.top);
        r.right = std::min(r.right, b.right);
        r.bottom = std::min(r.bottom, b.bottom);
    }

    if (ratio) {
        switch (handle) {
        case hitTopLeft:
        case hitBottomLeft: {
            // The height leads and the right and bottom edges stay. At 1:3 a height of 50 gives
            // width 17, whose height is then 51.
            const int w = RundeSelektion(r.Height() * rx / ry);
            r.left = r.right - w;
            r.top = r.bottom - RundeSelektion(w * ry / rx);
            break;
        }
        case hitTopRight:
        case hitBottomRight: {
            const int w = RundeSelektion(r.Height() * rx / ry);
            r.right = r.left + w;
            r.bottom = r.top + RundeSelektion(w * ry / rx);
            break;
        }
        case hitTop:
        case hitBottom:
            r.right = r.left + RundeSelektion(r.Height() * rx / ry);
            break;
        case hitRight:
        case hitLeft:
            r.bottom = r.top + RundeSelektion(r.Width() * ry / rx);
            break;
        default:
            break;
        }
        if (bounds) {
            if (b.Width() < r.Width()) {
                r.right = r.left + b.Width();
                r.bottom = r.top + RundeSelektion(b.Width() * ry / rx);
            }
            // Tests the height left by the width cut: at 1:1 in bounds of 100 x 50, 120 x 120
            // becomes 100 x 100, then 50 x 50.
            if (b.Height() < r.Height()) {
                r.bottom = r.top + b.Height();
                r.right = r.left + RundeSelektion(b.Height() * rx / ry);
            }
        }
    }

    if (bounds) {
        if (r.left < b.left)
            r.OffsetRect(b.left - r.left, 0);
        if (r.top < b.top)
            r.OffsetRect(0, b.top - r.top);
        if (r.right > b.right)
            r.OffsetRect(b.right - r.right, 0);
        if (r.bottom > b.bottom)
            r.OffsetRect(0, b.bottom - r.bottom);
    }

    r.NormalizeRect();
    rect = r;
    if (m_pWndNotify)
        emit MsgRectTracker(r.toQRect());
}
