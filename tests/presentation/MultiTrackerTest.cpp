// The ratio-keeping trackers of the camera-ride film: the fitting of every handle to the ratio and
// the bounds (a table worked out by hand from the rules), placing by a left or top edge, removing,
// and the mouse on a real drawing area offscreen: a small frame inside a larger earlier one is the
// one grabbed, and a drag reports fitted rectangles while it runs.

#include "presentation/MultiTracker.h"
#include "presentation/DrawArea.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

std::string Text(const CRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", "
        + std::to_string(r.bottom) + ")";
}

/// A 4:3 tracker set over bounds (0, 0, 400, 300) on a widget of its own.
class MultiTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_area.resize(420, 320);
        m_tracker.SetWnd(&m_area);
        m_tracker.SetBoundsRect(CRect(0, 0, 400, 300));
        m_tracker.SetRatio(4, 3);
    }
    QWidget m_area;
    CMultiTracker m_tracker;
};

TEST_F(MultiTrackerTest, EveryHandleFitsToTheRatioAndTheBounds)
{
    struct Fall
    {
        const char* name;
        int nHandle;
        CRect ein, aus;
    };
    const Fall faelle[] = {
        { "unten rechts, die Höhe entscheidet", 2, { 10, 10, 60, 60 }, { 10, 10, 77, 60 } },
        { "unten rechts unter den Rand", 2, { 10, 10, 100, 350 }, { 10, 10, 397, 300 } },
        { "unten rechts, zu breit", 2, { 100, 10, 150, 290 }, { 100, 10, 400, 235 } },
        { "unten rechts umgedreht", 2, { 50, 10, 40, 60 }, { 50, 10, 117, 60 } },
        { "oben links über den Rand", 0, { 50, -20, 200, 150 }, { 0, 0, 200, 150 } },
        { "oben links, zu breit", 0, { -50, 100, 100, 250 }, { 0, 175, 100, 250 } },
        { "oben rechts", 1, { 10, 20, 100, 200 }, { 10, 20, 250, 200 } },
        { "oben rechts, zu breit", 1, { 100, 0, 150, 290 }, { 100, 65, 400, 290 } },
        { "unten links", 3, { 50, 10, 200, 100 }, { 80, 10, 200, 100 } },
        { "unten links unter den Rand", 3, { 50, 10, 200, 350 }, { 0, 10, 200, 160 } },
        { "oben über den Rand", 4, { 10, -30, 100, 60 }, { 10, 0, 90, 60 } },
        { "rechts", 5, { 10, 10, 130, 60 }, { 10, 10, 130, 100 } },
        { "rechts, eine Hälfte rundet auf", 5, { 10, 100, 410, 150 }, { 10, 100, 277, 300 } },
        { "unten", 6, { 10, 10, 60, 70 }, { 10, 10, 90, 70 } },
        { "links über den Rand", 7, { -20, 10, 100, 60 }, { 0, 10, 100, 85 } },
        { "links, zu hoch", 7, { 0, 250, 100, 280 }, { 33, 250, 100, 300 } },
        { "Mitte rechts hinaus", 8, { 350, 10, 450, 85 }, { 300, 10, 400, 85 } },
        { "Mitte links oben hinaus", 8, { -10, -20, 50, 25 }, { 0, 0, 60, 45 } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        CRect r = f.ein;
        m_tracker.Fit(f.nHandle, r);
        EXPECT_EQ(Text(r), Text(f.aus));
    }
}

TEST_F(MultiTrackerTest, SetPlaceAndRemoveReportEachChange)
{
    QSignalSpy spy(&m_tracker, &CMultiTracker::MultiTrackerMsg);
    m_tracker.SetTracker(1, CRect(10, 10, 60, 60), ColorRef(0x00FF00));
    ASSERT_EQ(spy.count(), 1);
    CNewRectTracker* pStart = spy.at(0).at(0).value<CNewRectTracker*>();
    ASSERT_EQ(pStart, m_tracker.FindTracker(1));
    EXPECT_EQ(Text(pStart->m_rect), Text(CRect(10, 10, 77, 60)));
    EXPECT_EQ(pStart->m_nStyle, 22u);
    EXPECT_EQ(pStart->m_crPen, ColorRef(0x00FF00));

    // By the left edge: pushed back inside on the right, then fitted.
    m_tracker.SetTrackerPos(1, 380, 1);
    EXPECT_EQ(Text(pStart->m_rect), Text(CRect(333, 10, 400, 60)));
    // By the top edge above the bounds.
    m_tracker.SetTrackerPos(1, -40, 2);
    EXPECT_EQ(Text(pStart->m_rect), Text(CRect(333, 0, 400, 50)));
    EXPECT_EQ(spy.count(), 3);
    // A new ratio fits every tracker again (bottom-right handle).
    m_tracker.SetRatio(16, 9);
    EXPECT_EQ(Text(pStart->m_rect), Text(CRect(333, 0, 400, 38)));

    // Setting an existing key takes the new rectangle; nothing for an unknown key.
    m_tracker.SetTracker(1, CRect(0, 0, 160, 90), ColorRef(0x0000FF));
    EXPECT_EQ(m_tracker.GetCount(), 1);
    EXPECT_EQ(pStart->m_crPen, ColorRef(0x0000FF));
    m_tracker.SetTrackerPos(7, 10, 1);
    EXPECT_FALSE(m_tracker.RemoveTracker(7));
    EXPECT_EQ(m_tracker.GetCount(), 1);
    EXPECT_TRUE(m_tracker.RemoveTracker(1));
    EXPECT_EQ(m_tracker.FindTracker(1), nullptr);

    // Without a window nothing is placed.
    CMultiTracker ohne;
    ohne.SetRatio(4, 3);
    ohne.SetTracker(1, CRect(0, 0, 40, 30), ColorRef(0));
    EXPECT_EQ(ohne.GetCount(), 0);
    // A ratio term of 0 leaves rectangles alone instead of dividing by it.
    m_tracker.SetRatio(0, 576);
    CRect r(10, 10, 60, 60);
    m_tracker.Fit(2, r);
    EXPECT_EQ(Text(r), Text(CRect(10, 10, 60, 60)));
}

TEST(DrawAreaTest, APressGrabsTheSmallFrameInsideAndADragReportsFittedRectangles)
{
    CDrawArea area;
    area.resize(420, 320);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    CMultiTracker& tracker = area.Tracker();
    tracker.SetWnd(&area);
    tracker.SetBoundsRect(CRect(0, 0, 400, 300));
    tracker.SetRatio(4, 3);
    tracker.SetTracker(1, CRect(20, 20, 300, 230), ColorRef(0x00FF00));
    tracker.SetTracker(2, CRect(100, 100, 140, 130), ColorRef(0x0000FF));
    tracker.SetTracker(4, CRect(200, 40, 240, 70), ColorRef(0x00FFFF));
    CNewRectTracker* pGross = tracker.FindTracker(1);
    CNewRectTracker* pKlein = tracker.FindTracker(2);

    // In the small frame, which lies wholly inside the large one before it.
    QSignalSpy spy(&tracker, &CMultiTracker::MultiTrackerMsg);
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, QPoint(120, 115));
    EXPECT_TRUE(pKlein->IsTracking());
    EXPECT_FALSE(pGross->IsTracking());
    QTest::mouseMove(&area, QPoint(400, 115));
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, QPoint(400, 115));
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).value<CNewRectTracker*>(), pKlein);
    // Moved as a whole and held inside the bounds on the right.
    EXPECT_EQ(Text(pKlein->m_rect), Text(CRect(360, 100, 400, 130)));
    EXPECT_FALSE(pKlein->IsTracking());

    // Elsewhere in the large frame the large one is grabbed; outside every frame nothing.
    QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, QPoint(60, 200));
    EXPECT_TRUE(pGross->IsTracking());
    QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, QPoint(60, 200));
    EXPECT_FALSE(tracker.OnLButtonDown(QPoint(410, 310)));
}

} // namespace
