#include "ui/RectTracker.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QRegion>
#include <QtWidgets/QWidget>

#include <optional>

namespace {

// Which edges a handle drags: bit 0 left, 1 top, 2 right, 3 bottom.
constexpr unsigned kTrackerEdgeLeft = 1, kTrackerEdgeTop = 2, kTrackerEdgeRight = 4, kTrackerEdgeBottom = 8;
constexpr unsigned kTrackerHandleEdges[8] = {
    kTrackerEdgeLeft | kTrackerEdgeTop,
    kTrackerEdgeRight | kTrackerEdgeTop,
    kTrackerEdgeRight | kTrackerEdgeBottom,
    kTrackerEdgeLeft | kTrackerEdgeBottom,
    kTrackerEdgeTop,
    kTrackerEdgeRight,
    kTrackerEdgeBottom,
    kTrackerEdgeLeft,
};

QRect TrackerQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// The hatching: black pixels where x + y = 7 (mod 8), lines rising to the right every 8
// pixels, transparent between. Made once; strips of a frame are copied out of it.
constexpr int kSchraffurKachel = 512;

const QImage& TrackerSchraffurKachel()
{
    static const QImage kachel = [] {
        QImage k(kSchraffurKachel, kSchraffurKachel, QImage::Format_ARGB32_Premultiplied);
        k.fill(Qt::transparent);
        for (int y = 0; y < kSchraffurKachel; ++y) {
            auto* zeile = reinterpret_cast<QRgb*>(k.scanLine(y));
            for (int x = (7 - y % 8 + 8) % 8; x < kSchraffurKachel; x += 8)
                zeile[x] = 0xFF000000u;
        }
        return k;
    }();
    return kachel;
}

// Hatches `area` in the widget's coordinates, so the strips of one frame join up; the pixels
// between the lines stay as they are. Copied from the made tile: a pattern brush under a clip
// region costs the raster engine far more, and the frame is drawn on every step of a drag.
void TrackerSchraffur(QPainter& painter, const CRect& area)
{
    // A clipped paint (one rectangle of a drag's update) copies only the strips it shows.
    if (area.IsRectEmpty()
        || (painter.hasClipping() && !painter.clipBoundingRect().intersects(TrackerQRect(area))))
        return;
    const QImage& kachel = TrackerSchraffurKachel();
    constexpr int schritt = kSchraffurKachel - 8;
    for (int y0 = 0; y0 < area.Height(); y0 += schritt)
        for (int x0 = 0; x0 < area.Width(); x0 += schritt) {
            const int phase = ((area.left + area.top + x0 + y0) % 8 + 8) % 8;
            const int w = std::min(schritt, area.Width() - x0), h = std::min(schritt, area.Height() - y0);
            painter.drawImage(QPoint(area.left + x0, area.top + y0), kachel, QRect(phase, 0, w, h));
        }
}

} // namespace

// The drag in progress: what it started from and where the events come from.
struct CRectTracker::Drag
{
    QWidget* widget = nullptr;
    QWidget* clip = nullptr;
    int handle = hitNothing;
    bool allowInvert = false;
    bool rubberBand = false;
    QPoint start;
    QPoint last;
    CRect startRect;
    std::unique_ptr<DragFilter> filter;
};

// Watches the application's events while a drag runs: mouse events reach either the widget's
// window or, when sent straight to a widget, the widget; whichever sees one first hands it to the
// tracker and swallows it, so each event counts once.
class CRectTracker::DragFilter : public QObject
{
public:
    explicit DragFilter(CRectTracker& tracker)
        : m_tracker(tracker)
    {
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        Drag* drag = m_tracker.m_track.get();
        if (!drag)
            return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseMove && type != QEvent::MouseButtonRelease && type != QEvent::KeyPress)
            return false;
        // The system's mouse events reach the window first and are taken there; the window hands
        // the same input on to the widget, which is then left alone. Events sent straight to a
        // widget (no window saw them) are taken at the widget.
        const bool fenster = receiver->isWindowType();
        if (type != QEvent::KeyPress) {
            const auto* me = static_cast<QMouseEvent*>(event);
            const FensterEreignis dieses { type, me->timestamp(), me->globalPosition() };
            if (!fenster && m_fensterEreignis && *m_fensterEreignis == dieses)
                return false;
            m_fensterEreignis.reset();
            if (fenster)
                m_fensterEreignis = dieses;
        }
        if (type == QEvent::KeyPress) {
            if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
                return false;
            // Esc ends the drag and nothing else (a dialog would close on it).
            m_tracker.EndDrag(true);
            return true;
        }
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint point = drag->widget->mapFromGlobal(me->globalPosition()).toPoint();
        if (type == QEvent::MouseMove) {
            m_tracker.DragTo(point, me->modifiers());
        } else {
            if (me->button() != Qt::LeftButton)
                return false;
            m_tracker.ReleaseAt(point, me->modifiers());
        }
        // Moves belong to the drag alone, as in a loop of its own. A window's release goes on, so
        // Qt's own record of the pressed button and the widget under the mouse stays true; a
        // release sent straight to a widget ends here (it would reach the parents).
        return !(fenster && type == QEvent::MouseButtonRelease);
    }

private:
    struct FensterEreignis
    {
        QEvent::Type type;
        quint64 timestamp;
        QPointF global;
        bool operator==(const FensterEreignis&) const = default;
    };
    CRectTracker& m_tracker;
    std::optional<FensterEreignis> m_fensterEreignis;
};

CRectTracker::CRectTracker() = default;

CRectTracker::CRectTracker(const CRect& rect, unsigned style)
    : m_rect(rect)
    , m_nStyle(style)
{
}

CRectTracker::~CRectTracker() = default;

int CRectTracker::GetHandleSize() const
{
    return m_nHandleSize;
}

unsigned CRectTracker::GetHandleMask() const
{
    const CRect r = m_rect.Normalized();
    unsigned mask = 0x0F;
    if (r.Width() >= 3 * GetHandleSize())
        mask |= (1u << hitTop) | (1u << hitBottom);
    if (r.Height() >= 3 * GetHandleSize())
        mask |= (1u << hitLeft) | (1u << hitRight);
    return mask;
}

CRect CRectTracker::GetTrueRect() const
{
    CRect r = m_rect.Normalized();
    int grow = 0;
    if (m_nStyle & (resizeOutside | hatchedBorder))
        grow += GetHandleSize() - 1;
    if (m_nStyle & (solidLine | dottedLine))
        ++grow;
    r.InflateRect(grow, grow);
    return r;
}

CRect CRectTracker::GetHandleRect(int n) const
{
    const CRect r = m_rect.Normalized();
    const int hs = GetHandleSize();
    const bool outside = (m_nStyle & resizeOutside) != 0;
    const unsigned edges = kTrackerHandleEdges[n];
    int x = (r.left + r.right - hs) / 2, y = (r.top + r.bottom - hs) / 2;
    if (edges & kTrackerEdgeLeft)
        x = outside ? r.left - hs + 1 : r.left;
    else if (edges & kTrackerEdgeRight)
        x = outside ? r.right - 1 : r.right - hs;
    if (edges & kTrackerEdgeTop)
        y = outside ? r.top - hs + 1 : r.top;
    else if (edges & kTrackerEdgeBottom)
        y = outside ? r.bottom - 1 : r.bottom - hs;
    return CRect(x, y, x + hs, y + hs);
}

QRegion CRectTracker::TrackerRegion() const
{
    const CRect r = m_rect.Normalized();
    if (r.IsRectEmpty())
        return {};
    QRegion region(TrackerQRect(GetTrueRect()));
    CRect innen = r;
    innen.DeflateRect(GetHandleSize(), GetHandleSize());
    if (!(m_nStyle & hatchInside) && !innen.IsRectEmpty())
        region -= QRegion(TrackerQRect(innen));
    return region;
}

int CRectTracker::HitTest(QPoint point) const
{
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const unsigned mask = GetHandleMask();
        for (int n = 0; n < 8; ++n)
            if ((mask & (1u << n)) && GetHandleRect(n).PtInRect(point))
                return n;
    }
    return GetTrueRect().PtInRect(point) ? hitMiddle : hitNothing;
}

int CRectTracker::NormalizeHit(int nHandle) const
{
    if (nHandle < 0 || nHandle > 7)
        return nHandle;
    unsigned edges = kTrackerHandleEdges[nHandle];
    if (m_rect.right < m_rect.left && (edges & (kTrackerEdgeLeft | kTrackerEdgeRight)))
        edges ^= kTrackerEdgeLeft | kTrackerEdgeRight;
    if (m_rect.bottom < m_rect.top && (edges & (kTrackerEdgeTop | kTrackerEdgeBottom)))
        edges ^= kTrackerEdgeTop | kTrackerEdgeBottom;
    for (int n = 0; n < 8; ++n)
        if (kTrackerHandleEdges[n] == edges)
            return n;
    return nHandle;
}

bool CRectTracker::SetCursor(QWidget* widget, QPoint point) const
{
    const int hit = HitTest(point);
    if (hit == hitNothing || !widget)
        return false;
    static constexpr Qt::CursorShape kShapes[9] = {
        Qt::SizeFDiagCursor,
        Qt::SizeBDiagCursor,
        Qt::SizeFDiagCursor,
        Qt::SizeBDiagCursor,
        Qt::SizeVerCursor,
        Qt::SizeHorCursor,
        Qt::SizeVerCursor,
        Qt::SizeHorCursor,
        Qt::SizeAllCursor,
    };
    widget->setCursor(kShapes[hit]);
    return true;
}

void CRectTracker::DrawTrackerRect(QPainter& painter, const CRect& rect) const
{
    if (!(m_nStyle & (solidLine | dottedLine)) || rect.IsRectEmpty())
        return;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0, (m_nStyle & dottedLine) ? Qt::DotLine : Qt::SolidLine));
    // The frame lies on the rectangle's outermost pixels.
    painter.drawRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
    painter.restore();
}

void CRectTracker::Draw(QPainter& painter) const
{
    const CRect r = m_rect.Normalized();
    if ((m_nStyle & hatchInside) && !r.IsRectEmpty())
        TrackerSchraffur(painter, r);
    if ((m_nStyle & hatchedBorder) && !r.IsRectEmpty()) {
        const int b = GetHandleSize() - 1;
        TrackerSchraffur(painter, CRect(r.left - b, r.top - b, r.right + b, r.top));
        TrackerSchraffur(painter, CRect(r.left - b, r.bottom, r.right + b, r.bottom + b));
        TrackerSchraffur(painter, CRect(r.left - b, r.top, r.left, r.bottom));
        TrackerSchraffur(painter, CRect(r.right, r.top, r.right + b, r.bottom));
    }
    DrawTrackerRect(painter, r);
    if (m_nStyle & (resizeInside | resizeOutside)) {
        const unsigned mask = GetHandleMask();
        for (int n = 0; n < 8; ++n)
            if (mask & (1u << n))
                painter.fillRect(TrackerQRect(GetHandleRect(n)), Qt::black);
    }
}

void CRectTracker::AdjustRect(int, CRect&) { }

void CRectTracker::OnChangedRect(const CRect&) { }

void CRectTracker::OnTrackFinished(bool) { }

bool CRectTracker::Track(QWidget* widget, QPoint point, bool allowInvert, QWidget* clip)
{
    if (!widget || m_track)
        return false;
    const int hit = HitTest(point);
    if (hit == hitNothing)
        return false;
    // Hit codes name the edges of the rectangle as drawn, that is normalised.
    m_rect.NormalizeRect();
    return StartDrag(widget, point, hit, allowInvert, clip);
}

bool CRectTracker::TrackRubberBand(QWidget* widget, QPoint point, bool allowInvert)
{
    if (!widget || m_track)
        return false;
    m_rect = CRect(point.x(), point.y(), point.x(), point.y());
    if (!StartDrag(widget, point, hitBottomRight, allowInvert, nullptr))
        return false;
    m_track->rubberBand = true;
    return true;
}

bool CRectTracker::StartDrag(QWidget* widget, QPoint point, int handle, bool allowInvert, QWidget* clip)
{
    auto drag = std::make_unique<Drag>();
    drag->widget = widget;
    drag->clip = clip;
    drag->handle = handle;
    drag->allowInvert = allowInvert;
    drag->start = drag->last = point;
    drag->startRect = m_rect;
    drag->filter = std::make_unique<DragFilter>(*this);
    QCoreApplication::instance()->installEventFilter(drag->filter.get());
    m_track = std::move(drag);
    m_point = point;
    m_modifiers = {};
    return true;
}

QPoint CRectTracker::ClampToClip(QPoint point) const
{
    const Drag& d = *m_track;
    if (d.clip) {
        const QRect area(d.clip->mapTo(d.widget->window(), QPoint(0, 0)), d.clip->size());
        const QRect inWidget = area.translated(-d.widget->mapTo(d.widget->window(), QPoint(0, 0)));
        point.setX(std::clamp(point.x(), inWidget.left(), inWidget.right()));
        point.setY(std::clamp(point.y(), inWidget.top(), inWidget.bottom()));
    }
    return point;
}

void CRectTracker::ReleaseAt(QPoint point, Qt::KeyboardModifiers modifiers)
{
    // The release adjusts once more only when it lands elsewhere than the last move.
    if (ClampToClip(point) != m_track->last)
        DragTo(point, modifiers);
    if (m_track)
        EndDrag(false);
}

void CRectTracker::DragTo(QPoint point, Qt::KeyboardModifiers modifiers)
{
    Drag& d = *m_track;
    point = ClampToClip(point);
    d.last = point;
    m_point = point;
    m_modifiers = modifiers;
    const int dx = point.x() - d.start.x(), dy = point.y() - d.start.y();
    CRect r = d.startRect;
    if (d.handle == hitMiddle) {
        r.OffsetRect(dx, dy);
    } else {
        const unsigned edges = kTrackerHandleEdges[d.handle];
        if (edges & kTrackerEdgeLeft)
            r.left += dx;
        if (edges & kTrackerEdgeRight)
            r.right += dx;
        if (edges & kTrackerEdgeTop)
            r.top += dy;
        if (edges & kTrackerEdgeBottom)
            r.bottom += dy;
        if (!d.allowInvert) {
            // A drawn rectangle may start at nothing; a sized one keeps the minimum.
            const int minW = d.rubberBand ? 0 : m_sizeMin.width(),
                      minH = d.rubberBand ? 0 : m_sizeMin.height();
            if (edges & kTrackerEdgeLeft)
                r.left = std::min(r.left, r.right - minW);
            if (edges & kTrackerEdgeRight)
                r.right = std::max(r.right, r.left + minW);
            if (edges & kTrackerEdgeTop)
                r.top = std::min(r.top, r.bottom - minH);
            if (edges & kTrackerEdgeBottom)
                r.bottom = std::max(r.bottom, r.top + minH);
        }
    }
    // The derived tracker adjusts the tracker's own rectangle, so NormalizeHit sees the drag.
    const QRegion vorher = TrackerRegion();
    m_rect = r;
    AdjustRect(d.handle, m_rect);
    OnChangedRect(m_rect);
    if (m_track)
        m_track->widget->update(vorher | TrackerRegion());
}

void CRectTracker::EndDrag(bool cancelled)
{
    std::unique_ptr<Drag> drag = std::move(m_track);
    if (!drag)
        return;
    QCoreApplication::instance()->removeEventFilter(drag->filter.get());
    if (cancelled)
        m_rect = drag->startRect;
    else if (!drag->allowInvert)
        m_rect.NormalizeRect();
    drag->widget->update();
    OnTrackFinished(cancelled);
}

void CRectTracker::CancelTracking()
{
    EndDrag(true);
}
