// The rectangle tracker: what a point hits, how far its drawing reaches, and drags driven by QTest's
// mouse and key events on a real widget.

#include "ui/RectTracker.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Most expected values are built from hs, but fixed points such as x = 98 also need it to be at
// least 3: a left outside handle covers 100 - hs + 1 to 100.
constexpr int hs = CRectTracker::kHandleSize;

TEST(RectTrackerTest, TrueRectGrowsByStyle)
{
    struct Fall
    {
        unsigned style;
        int grow;
    };
    // A line adds 1 and outside handles add hs - 1, together hs. The hatched border and the
    // outside handles take up the same ring, so that pair still grows by hs - 1 once.
    const Fall faelle[] = {
        { 0, 0 },
        { CRectTracker::solidLine, 1 },
        { CRectTracker::dottedLine, 1 },
        { CRectTracker::hatchedBorder, hs - 1 },
        { CRectTracker::resizeOutside, hs - 1 },
        { CRectTracker::resizeInside, 0 },
        { CRectTracker::hatchedBorder | CRectTracker::resizeOutside, hs - 1 },
        { CRectTracker::dottedLine | CRectTracker::resizeOutside, hs },
        { CRectTracker::hatchInside, 0 },
    };
    for (const Fall& f : faelle) {
        // Stored inverted: the true rectangle is normalised first.
        CRectTracker t(CRect(60, 50, 10, 20), f.style);
        // With grow 1 the stored (60, 50, 10, 20) becomes (10, 20, 60, 50) and then (9, 19, 61,
        // 51).
        EXPECT_EQ(t.GetTrueRect(), CRect(10 - f.grow, 20 - f.grow, 60 + f.grow, 50 + f.grow))
            << "style " << f.style;
    }
}

// Right and bottom are exclusive: column 199 and row 159 are the last ones inside, and the outside
// bottom-right handle starts on that pixel.
TEST(RectTrackerTest, HitTestFindsHandlesInsideOrOutside)
{
    struct Fall
    {
        unsigned style;
        QPoint point;
        int hit;
    };
    // Rectangle 100..200 x 100..160; handles of side hs. Outside handles overlap the corner pixel
    // and reach hs - 1 beyond; inside handles lie within.
    const Fall faelle[] = {
        { CRectTracker::resizeOutside, { 100 - hs + 1, 100 - hs + 1 }, CRectTracker::hitTopLeft },
        { CRectTracker::resizeOutside, { 100, 100 }, CRectTracker::hitTopLeft },
        { CRectTracker::resizeOutside, { 199, 99 }, CRectTracker::hitTopRight },
        { CRectTracker::resizeOutside, { 199 + hs - 1, 159 + hs - 1 }, CRectTracker::hitBottomRight },
        { CRectTracker::resizeOutside, { 98, 159 }, CRectTracker::hitBottomLeft },
        { CRectTracker::resizeOutside, { 150, 99 }, CRectTracker::hitTop },
        { CRectTracker::resizeOutside, { 200, 130 }, CRectTracker::hitRight },
        { CRectTracker::resizeOutside, { 150, 160 }, CRectTracker::hitBottom },
        { CRectTracker::resizeOutside, { 98, 130 }, CRectTracker::hitLeft },
        { CRectTracker::resizeOutside, { 150, 130 }, CRectTracker::hitMiddle },
        { CRectTracker::resizeOutside, { 100 - hs, 100 - hs }, CRectTracker::hitNothing },
        { CRectTracker::resizeOutside, { 300, 130 }, CRectTracker::hitNothing },
        { CRectTracker::resizeInside, { 100 + hs - 1, 100 + hs - 1 }, CRectTracker::hitTopLeft },
        { CRectTracker::resizeInside, { 199, 159 }, CRectTracker::hitBottomRight },
        { CRectTracker::resizeInside, { 99, 99 }, CRectTracker::hitNothing },
        { CRectTracker::resizeInside, { 100 + hs, 100 + hs }, CRectTracker::hitMiddle },
        // Without a resize style there are no handles: a corner is just inside.
        { CRectTracker::solidLine, { 100, 100 }, CRectTracker::hitMiddle },
        { CRectTracker::hatchedBorder, { 100 - hs + 1, 130 }, CRectTracker::hitMiddle },
    };
    // The last case lies left of the rectangle and still hits the middle: 100 - hs + 1 is the
    // first column of the true rectangle, which the hatched border widens by hs - 1.
    for (const Fall& f : faelle) {
        const CRectTracker t(CRect(100, 100, 200, 160), f.style);
        EXPECT_EQ(t.HitTest(f.point), f.hit)
            << "style " << f.style << " at " << f.point.x() << "," << f.point.y();
    }
}

TEST(RectTrackerTest, EdgeHandlesOnlyOnLongSides)
{
    const CRectTracker lang(CRect(0, 0, 3 * hs, 3 * hs), CRectTracker::resizeInside);
    EXPECT_EQ(lang.GetHandleMask(), 0xFFu);
    // A side needs 3 * hs pixels to get its middle handle. One pixel less in width drops bits 4
    // and 6 (top and bottom), while the full height keeps bits 5 and 7 (right and left). The four
    // corners, 0x0F, stay in each case.
    const CRectTracker schmal(CRect(0, 0, 3 * hs - 1, 3 * hs), CRectTracker::resizeInside);
    EXPECT_EQ(schmal.GetHandleMask(), 0x0Fu | 0x20u | 0x80u);
    const CRectTracker klein(CRect(0, 0, 3 * hs - 1, 3 * hs - 1), CRectTracker::resizeInside);
    EXPECT_EQ(klein.GetHandleMask(), 0x0Fu);
}

// A hit code names a handle by the stored edges, and this maps it to the side seen on the screen.
// Left and right swap when left > right, top and bottom when top > bottom; with both, corner 0
// goes to 1 and then to 2. Codes 8 (inside) and -1 (nothing) have no side and pass unchanged.
TEST(RectTrackerTest, NormalizeHitFollowsInvertedEdges)
{
    struct Fall
    {
        CRect rect;
        int hit, normal;
    };
    const CRect gerade(0, 0, 10, 10), waagerecht(10, 0, 0, 10), senkrecht(0, 10, 10, 0), beide(10, 10, 0, 0);
    const Fall faelle[] = {
        { gerade, 0, 0 },
        { gerade, 5, 5 },
        { waagerecht, 0, 1 },
        { waagerecht, 2, 3 },
        { waagerecht, 5, 7 },
        { waagerecht, 4, 4 },
        { senkrecht, 0, 3 },
        { senkrecht, 1, 2 },
        { senkrecht, 4, 6 },
        { senkrecht, 7, 7 },
        { beide, 0, 2 },
        { beide, 3, 1 },
        { beide, 8, 8 },
        { beide, -1, -1 },
    };
    for (const Fall& f : faelle) {
        const CRectTracker t(f.rect, 0);
        EXPECT_EQ(t.NormalizeHit(f.hit), f.normal) << f.hit;
    }
}

TEST(RectTrackerTest, CursorShapePerHandle)
{
    QWidget w;
    const CRectTracker t(CRect(100, 100, 200, 160), CRectTracker::resizeOutside);
    struct Fall
    {
        QPoint point;
        Qt::CursorShape shape;
    };
    const Fall faelle[] = {
        { { 100, 100 }, Qt::SizeFDiagCursor },
        { { 199, 159 }, Qt::SizeFDiagCursor },
        { { 199, 100 }, Qt::SizeBDiagCursor },
        { { 150, 99 }, Qt::SizeVerCursor },
        { { 200, 130 }, Qt::SizeHorCursor },
        { { 150, 130 }, Qt::SizeAllCursor },
    };
    for (const Fall& f : faelle) {
        // The result tells whether the point hit the tracker, so a caller knows if it still has to
        // choose a cursor itself.
        EXPECT_TRUE(t.SetCursor(&w, f.point));
        EXPECT_EQ(w.cursor().shape(), f.shape) << f.point.x() << "," << f.point.y();
    }
    // A shape the tracker uses for none of the points above, so a change made on a miss would
    // show.
    w.setCursor(Qt::IBeamCursor);
    EXPECT_FALSE(t.SetCursor(&w, QPoint(5, 5)));
    EXPECT_EQ(w.cursor().shape(), Qt::IBeamCursor);
}

// Records every adjustment and the end of the drag.
class ProtokollTracker : public CRectTracker
{
public:
    using CRectTracker::CRectTracker;
    // Copies of the rectangle as each call received it, before any later move changes it.
    std::vector<std::pair<int, CRect>> adjusted;
    // One entry per ended drag, true when it was cancelled; its size therefore also shows a
    // doubled or absent end.
    std::vector<bool> finished;
    // Runs parallel to adjusted: the same index means the same move.
    std::vector<Qt::KeyboardModifiers> modifiers;
    void AdjustRect(int nHandle, CRect& rect) override
    {
        adjusted.emplace_back(nHandle, rect);
        // Asked for during the callback, so the value belongs to the move being handled.
        modifiers.push_back(TrackModifiers());
    }
    void OnTrackFinished(bool cancelled) override { finished.push_back(cancelled); }
};

// A widget that starts a drag on each press and leaves the rest to its tracker. It handles no
// moves, releases or keys itself, yet the drags below follow them, so the tracker picks these
// events up on its own.
class TrackerFlaeche : public QWidget
{
public:
    ProtokollTracker tracker { CRect(100, 100, 200, 160), CRectTracker::resizeOutside };
    void mousePressEvent(QMouseEvent* e) override
    {
        // Track returns false when the press hits nothing, and then a new rectangle is pulled open
        // from that point. Neither call waits for the drag to end: the press handler returns while
        // IsTracking is still true. The last argument of Track is the clip widget, here the widget
        // itself.
        if (!tracker.Track(this, e->position().toPoint(), allowInvert, this))
            tracker.TrackRubberBand(this, e->position().toPoint(), allowInvert);
    }
    // Read at the press, so a test sets it before the drag starts.
    bool allowInvert = false;
};

struct DragFall
{
    const char* what;
    QPoint from, to;
    bool allowInvert;
    // Compared with the rectangle as stored, so its edges are inverted where the drag crossed
    // over.
    CRect result;
    int handle;
};

TEST(RectTrackerTest, DragsFollowTheMouse)
{
    // The distance between the press and the grabbed edge is kept. The corner is pressed at 199,
    // one pixel before the edge 200, so a release at 229 gives 230; the left edge is pressed at
    // 98, two pixels before 100, so 300 gives 302. A side handle ignores the other axis, and the
    // handle reported stays hitLeft even after the edges have crossed. A rubber band starts empty
    // at the press and drags its bottom-right corner.
    const DragFall faelle[] = {
        { "move", { 150, 130 }, { 170, 120 }, false, CRect(120, 90, 220, 150), CRectTracker::hitMiddle },
        { "bottom-right corner", { 199, 159 }, { 229, 189 }, false, CRect(100, 100, 230, 190),
            CRectTracker::hitBottomRight },
        { "right edge keeps the height", { 200, 130 }, { 250, 10 }, false, CRect(100, 100, 250, 160),
            CRectTracker::hitRight },
        { "left edge past the right stops at the minimum", { 98, 130 }, { 300, 130 }, false,
            CRect(200 - CRectTracker::kMinSize, 100, 200, 160), CRectTracker::hitLeft },
        { "left edge past the right with inversion", { 98, 130 }, { 300, 130 }, true,
            CRect(302, 100, 200, 160), CRectTracker::hitLeft },
        { "rubber band from outside", { 20, 20 }, { 60, 50 }, false, CRect(20, 20, 60, 50),
            CRectTracker::hitBottomRight },
        { "rubber band upwards stays empty without inversion", { 60, 50 }, { 20, 20 }, false,
            CRect(60, 50, 60, 50), CRectTracker::hitBottomRight },
        { "rubber band upwards with inversion", { 60, 50 }, { 20, 20 }, true, CRect(60, 50, 20, 20),
            CRectTracker::hitBottomRight },
    };
    for (const DragFall& f : faelle) {
        // A new widget for each case, since the tracker's records and rectangle would otherwise
        // carry over.
        TrackerFlaeche w;
        w.resize(400, 300);
        w.allowInvert = f.allowInvert;
        w.show();
        QTest::mousePress(&w, Qt::LeftButton, {}, f.from);
        ASSERT_TRUE(w.tracker.IsTracking()) << f.what;
        // A stop halfway, so that the result must come from the distance to the press and not from
        // adding up every move twice.
        QTest::mouseMove(&w, (f.from + f.to) / 2);
        QTest::mouseMove(&w, f.to);
        QTest::mouseRelease(&w, Qt::LeftButton, {}, f.to);
        EXPECT_FALSE(w.tracker.IsTracking()) << f.what;
        EXPECT_EQ(w.tracker.m_rect, f.result) << f.what;
        // Two moves, two calls: neither the press nor the release adjusts the rectangle.
        ASSERT_EQ(w.tracker.adjusted.size(), 2u) << f.what;
        EXPECT_EQ(w.tracker.adjusted.back().first, f.handle) << f.what;
        // The braces make a list with the single entry false: ended once, not cancelled.
        EXPECT_EQ(w.tracker.finished, std::vector<bool> { false }) << f.what;
    }
}

TEST(RectTrackerTest, EscapePutsTheStartRectangleBack)
{
    TrackerFlaeche w;
    w.resize(400, 300);
    w.show();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(150, 130));
    QTest::mouseMove(&w, QPoint(180, 150));
    // The pointer went by (30, 20), and the whole rectangle with it. This proves there is a change
    // for Escape to undo.
    EXPECT_EQ(w.tracker.m_rect, CRect(130, 120, 230, 180));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.tracker.IsTracking());
    EXPECT_EQ(w.tracker.m_rect, CRect(100, 100, 200, 160));
    EXPECT_EQ(w.tracker.finished, std::vector<bool> { true });
    // Moves after the drag ended do not reach the tracker.
    QTest::mouseMove(&w, QPoint(10, 10));
    // The one call comes from the move before Escape; putting the rectangle back does not go
    // through AdjustRect either.
    EXPECT_EQ(w.tracker.adjusted.size(), 1u);
}

TEST(RectTrackerTest, ModifiersOfEachMoveReachAdjustRect)
{
    TrackerFlaeche w;
    w.resize(400, 300);
    w.show();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(150, 130));
    // QTest::mouseMove takes no modifiers, so the event is built by hand. As in any move event the
    // changed button is NoButton, and the held left button stands in the buttons argument.
    QMouseEvent mitShift(QEvent::MouseMove, QPointF(160, 130), w.mapToGlobal(QPointF(160, 130)), Qt::NoButton,
        Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&w, &mitShift);
    QTest::mouseMove(&w, QPoint(170, 130));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(170, 130));
    ASSERT_EQ(w.tracker.modifiers.size(), 2u);
    EXPECT_EQ(w.tracker.modifiers[0], Qt::ShiftModifier);
    // Shift must not stick: each move brings its own modifiers.
    EXPECT_EQ(w.tracker.modifiers[1], Qt::NoModifier);
}

// A neighbour that counts the mouse moves it receives.
class Nachbar : public QWidget
{
public:
    using QWidget::QWidget;
    int bewegungen = 0;
    void mouseMoveEvent(QMouseEvent*) override { ++bewegungen; }
};

TEST(RectTrackerTest, SystemEventsThroughTheWindowCountOnceAndLeaveQtsRecordTrue)
{
    TrackerFlaeche w;
    w.resize(400, 300);
    // Owned by w as its parent, and placed away from the drag's path.
    auto* nachbar = new Nachbar(&w);
    nachbar->setGeometry(330, 230, 60, 60);
    // Without mouse tracking a widget gets no moves while no button is down, and the count at the
    // end would stay 0.
    nachbar->setMouseTracking(true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QWindow* fenster = w.windowHandle();
    // Given to the window instead of the widget, so Qt itself picks the receiving widget and keeps
    // its own record of the pressed button.
    QTest::mousePress(fenster, Qt::LeftButton, {}, QPoint(150, 130));
    ASSERT_TRUE(w.tracker.IsTracking());
    QTest::mouseMove(fenster, QPoint(160, 135));
    QTest::mouseMove(fenster, QPoint(170, 140));
    QTest::mouseRelease(fenster, Qt::LeftButton, {}, QPoint(170, 140));
    EXPECT_FALSE(w.tracker.IsTracking());
    EXPECT_EQ(w.tracker.adjusted.size(), 2u)
        << "each move adjusts once, not once at the window and once at the widget";
    // Both moves together make (20, 10) from the press; counting a move twice would not be seen
    // here, hence the check of the calls above.
    EXPECT_EQ(w.tracker.m_rect, CRect(120, 110, 220, 170));
    // After the release, moves go to the widget under the mouse again, not to the one pressed.
    QTest::mouseMove(fenster, QPoint(350, 250));
    QTest::mouseMove(fenster, QPoint(355, 255));
    EXPECT_GT(nachbar->bewegungen, 0);
}

TEST(RectTrackerTest, ClipWidgetKeepsThePointInside)
{
    TrackerFlaeche w;
    w.resize(400, 300);
    w.show();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(199, 159));
    QTest::mouseMove(&w, QPoint(600, 500));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(600, 500));
    // The point is held at the last pixel inside the 400 x 300 widget, (399, 299). The press lay
    // one pixel before the corner, so the edges end at 400 and 300.
    EXPECT_EQ(w.tracker.m_rect, CRect(100, 100, 400, 300));
}

TEST(RectTrackerTest, DrawsHatchedBorderAndOutsideHandles)
{
    QImage bild(300, 200, QImage::Format_RGB32);
    bild.fill(Qt::white);
    const CRectTracker t(
        CRect(100, 100, 200, 160), CRectTracker::hatchedBorder | CRectTracker::resizeOutside);
    {
        // The painter must end before the pixels are read, which this block ensures.
        QPainter p(&bild);
        t.Draw(p);
    }
    // Inside stays untouched (outside handles overlap only the outermost pixels); the ring holds
    // black and white hatching; handles are solid.
    for (int y = 101; y < 159; ++y)
        for (int x = 101; x < 199; ++x)
            ASSERT_EQ(bild.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    int schwarz = 0, weiss = 0;
    // Takes the hs - 1 rows directly above the rectangle. Whatever is not pure black counts as
    // weiss.
    for (int x = 110; x < 190; ++x)
        for (int y = 100 - hs + 1; y < 100; ++y)
            (bild.pixel(x, y) == qRgb(0, 0, 0) ? schwarz : weiss)++;
    EXPECT_GT(schwarz, 0);
    EXPECT_GT(weiss, 0);
    for (const QPoint p : { QPoint(100 - hs + 1, 100 - hs + 1), QPoint(199 + hs - 1, 159 + hs - 1) })
        EXPECT_EQ(bild.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
    // One pixel further out than the corner of the true rectangle: the drawing stays within
    // GetTrueRect there.
    EXPECT_EQ(bild.pixel(100 - hs, 100 - hs), qRgb(255, 255, 255));
}

} // namespace
