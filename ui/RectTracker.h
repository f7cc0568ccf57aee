#pragma once
// The rectangle tracker the picture panes and the crop control build on: a rectangle with a frame,
// optional hatching and eight size handles that the user moves and sizes with the mouse.
//
// Coordinates are those of the widget the tracker is drawn on. `CRect` keeps the Windows rule the
// derived trackers' arithmetic is written in: right and bottom lie one past the last pixel, so
// width = right - left, and a rectangle may be inverted (right < left) while a drag crosses edges.
//
// Tracking is driven by the widget's own events, never by a loop of its own: `Track` or
// `TrackRubberBand` (called from a mouse press) starts a drag and returns at once; the tracker
// then takes the mouse moves, the release and Esc through an application event filter while the
// drag runs (moves and Esc belong to the drag alone; the release goes on to Qt). Every move
// computes the new rectangle, calls the virtual `AdjustRect` and `OnChangedRect` and repaints the
// widget; the release ends the drag (`OnTrackFinished`), Esc puts the start rectangle back. The
// modifiers and position of the event being handled are readable in `AdjustRect`
// (`TrackModifiers`, `TrackPoint`), so a derived tracker reads Shift from the event itself.
//
// GUI thread only. The tracker does not own the widget; it must outlive a drag it started on it.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/Qt>
#include <QtGui/QRegion>

#include <algorithm>
#include <memory>
#include <utility>

class QPainter;
class QWidget;

/// A rectangle as the Windows program stores it: right and bottom exclusive, possibly inverted.
struct CRect
{
    int left = 0, top = 0, right = 0, bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int l, int t, int r, int b)
        : left(l)
        , top(t)
        , right(r)
        , bottom(b)
    {
    }
    static CRect fromQRect(const QRect& r)
    {
        return CRect(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    }
    /// The normalised rectangle as Qt's rectangle (an empty one for a zero side).
    QRect toQRect() const
    {
        const CRect n = Normalized();
        return QRect(n.left, n.top, n.Width(), n.Height());
    }
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    /// Empty as Windows has it: no positive width or no positive height (inverted counts as empty).
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr void SetRectEmpty() { left = top = right = bottom = 0; }
    constexpr void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    constexpr CRect Normalized() const
    {
        CRect n = *this;
        n.NormalizeRect();
        return n;
    }
    constexpr void InflateRect(int dx, int dy)
    {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr bool PtInRect(QPoint p) const
    {
        return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
    }
    /// Intersection of two normalised rectangles; exactly empty (0, 0, 0, 0) when they do not meet.
    constexpr CRect Intersected(const CRect& o) const
    {
        CRect r(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom));
        if (r.IsRectEmpty())
            r.SetRectEmpty();
        return r;
    }
    friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

class CRectTracker
{
public:
    /// Style bits (combinable).
    enum StyleFlags : unsigned {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    /// Hit codes: the handles clockwise from the top-left corner, then the edges' middles.
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };
    /// Side of a square size handle in pixels. A hatched border and handles drawn outside reach
    /// kHandleSize - 1 pixels beyond the rectangle (`GetTrueRect`).
    static constexpr int kHandleSize = 4;
    /// Smallest width and height a drag without inversion leaves: two handles side by side.
    static constexpr int kMinSize = 2 * kHandleSize;

    CRectTracker();
    CRectTracker(const CRect& rect, unsigned style);
    virtual ~CRectTracker();
    CRectTracker(const CRectTracker&) = delete;
    CRectTracker& operator=(const CRectTracker&) = delete;

    CRect m_rect;
    unsigned m_nStyle = 0;
    int m_nHandleSize = kHandleSize;
    QSize m_sizeMin { kMinSize, kMinSize };

    /// Draws frame, hatching and handles of the normalised rectangle by the style.
    void Draw(QPainter& painter) const;
    /// The rectangle with everything drawn around it: normalised, grown by kHandleSize - 1 for a
    /// hatched border or outside handles and by 1 more for a frame line.
    CRect GetTrueRect() const;
    /// Everything `Draw` may touch: the true rectangle less the area well inside the frame (all of
    /// it with hatching inside); empty for an empty rectangle. A drag repaints only the regions of
    /// the rectangle before and after each move.
    QRegion TrackerRegion() const;
    /// Sets the size cursor of the handle under `point` (a move cursor inside) on `widget`; false
    /// and nothing set when the point hits nothing.
    bool SetCursor(QWidget* widget, QPoint point) const;
    /// What `point` hits: a handle (only with a resize style, only those in the mask), else 8
    /// inside the true rectangle, else -1.
    int HitTest(QPoint point) const;
    /// The handle as the user sees it when the rectangle is inverted (a dragged-over edge).
    int NormalizeHit(int nHandle) const;

    /// Starts moving or sizing when `point` hits the tracker; false (nothing started) when it hits
    /// nothing. With `allowInvert` false the rectangle keeps at least `m_sizeMin` and never turns
    /// inside out; with true, edges may cross and the caller normalises afterwards. `clip` (may be
    /// null) keeps the cursor's point inside that widget while tracking.
    bool Track(QWidget* widget, QPoint point, bool allowInvert = false, QWidget* clip = nullptr);
    /// Starts drawing a new rectangle from `point`: the bottom-right corner follows the mouse.
    bool TrackRubberBand(QWidget* widget, QPoint point, bool allowInvert = true);
    bool IsTracking() const { return static_cast<bool>(m_track); }
    /// Ends a running drag as Esc would: the start rectangle comes back.
    void CancelTracking();

    /// Called after every move with the rectangle computed from the mouse; may change it.
    virtual void AdjustRect(int nHandle, CRect& rect);
    /// Called after `AdjustRect` with the rectangle now in `m_rect`.
    virtual void OnChangedRect(const CRect& rect);
    /// Draws the frame line (solid or dotted) of `rect`.
    virtual void DrawTrackerRect(QPainter& painter, const CRect& rect) const;
    /// Bit n set: handle n is shown and hit. Corners always; the edge middles only when the
    /// rectangle is long enough that they do not touch the corners.
    virtual unsigned GetHandleMask() const;
    virtual int GetHandleSize() const;

protected:
    /// Called once when a drag ends: by the release (`cancelled` false) or by Esc (true).
    virtual void OnTrackFinished(bool cancelled);
    /// Modifiers and widget position of the mouse event being handled; valid during a drag.
    Qt::KeyboardModifiers TrackModifiers() const { return m_modifiers; }
    QPoint TrackPoint() const { return m_point; }
    /// The square of handle `n` (0..7) for the normalised rectangle.
    CRect GetHandleRect(int n) const;

private:
    class DragFilter;
    struct Drag;
    bool StartDrag(QWidget* widget, QPoint point, int handle, bool allowInvert, QWidget* clip);
    QPoint ClampToClip(QPoint point) const;
    void DragTo(QPoint point, Qt::KeyboardModifiers modifiers);
    void ReleaseAt(QPoint point, Qt::KeyboardModifiers modifiers);
    void EndDrag(bool cancelled);

    std::unique_ptr<Drag> m_track;
    Qt::KeyboardModifiers m_modifiers;
    QPoint m_point;
};
