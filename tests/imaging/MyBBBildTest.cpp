// The preview pane: keeping the section inside the picture, what it paints, and the selection
// tracker's ratio, bounds and notices, adjusted directly and dragged by QTest's mouse.

#include "imaging/MyBBBild.h"

#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A picture of four colour quadrants, so probes tell which part of it a pane shows.
QImage Quadranten(int w, int h)
{
    // The halves come from integer division, so with an odd size the extra column or row belongs
    // to the right or bottom colour: at w = 5, x 0 and 1 are left, 2 to 4 right.
    QImage bild(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y,
                x < w / 2 ? (y < h / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                          : (y < h / 2 ? qRgb(0, 255, 0) : qRgb(255, 255, 0)));
    return bild;
}

// A section that sticks out is shifted back with its size kept. 60..110 in a picture 100 wide is
// 10 too far right and becomes 50..100. A section wider than the picture cannot fit, so it starts
// at 0 and keeps its width.
TEST(MyBBBildTest, SectionMovesBackInsideThePicture)
{
    struct Fall
    {
        const char* what;
        QSize bild;
        CRect section, expected;
    };
    const Fall faelle[] = {
        { "inside stays", { 100, 80 }, CRect(10, 5, 60, 45), CRect(10, 5, 60, 45) },
        { "past the right edge moves left", { 100, 80 }, CRect(60, 0, 110, 40), CRect(50, 0, 100, 40) },
        { "past the bottom moves up", { 100, 80 }, CRect(0, 70, 40, 100), CRect(0, 50, 40, 80) },
        { "past both corners", { 100, 80 }, CRect(90, 75, 120, 95), CRect(70, 60, 100, 80) },
        { "wider than the picture starts at 0 and keeps its width", { 100, 80 }, CRect(20, 0, 170, 40),
            CRect(0, 0, 150, 40) },
        { "inverted section is read normalised", { 100, 80 }, CRect(110, 40, 60, 0), CRect(50, 0, 100, 40) },
    };
    for (const Fall& f : faelle) {
        // A new pane for each case, so no section left from the case before can influence the next
        // one.
        CMyBBBild pane;
        pane.resize(200, 160);
        const QImage bild = Quadranten(f.bild.width(), f.bild.height());
        pane.SetBild(&bild, f.section);
        EXPECT_EQ(pane.GetSection(), f.expected) << f.what;
    }
}

TEST(MyBBBildTest, PaneWithoutPictureIsPlainGreyWithoutTracker)
{
    CMyBBBild pane;
    pane.resize(120, 90);
    // The selection is made first and checked to exist. Otherwise the grey pixels below would
    // prove nothing about a pane that has a tracker but no picture.
    pane.SetTracker(
        10, 10, 100, 70, CRectTracker::hatchedBorder | CRectTracker::resizeOutside, nullptr, 0, 0);
    ASSERT_FALSE(pane.Tracker().m_rect.IsRectEmpty());
    pane.SetBild(nullptr, CRect(0, 0, 50, 50));
    // Only painted pixels are judged, on a grid of every third column and row. ASSERT ends the
    // test at the first wrong one instead of listing up to 1200.
    const QImage shot = pane.grab().toImage();
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            ASSERT_EQ(shot.pixel(x, y), qRgb(128, 128, 128)) << x << "," << y;
}

TEST(MyBBBildTest, ProbesShowTheSectionScaled)
{
    // Section 50..150 x 0..100 of a 200 x 200 picture: its left half is the top-left quadrant's
    // right part (red above, blue below), its right half green above, yellow below. Shown at
    // twice the size in a 200 x 200 pane.
    const QImage bild = Quadranten(200, 200);
    CMyBBBild pane;
    pane.resize(200, 200);
    pane.SetBild(&bild, CRect(50, 0, 150, 100));
    const QImage shot = pane.grab().toImage();
    struct Probe
    {
        QPoint at;
        QRgb farbe;
    };
    // Pane point (x, y) shows picture point (50 + x / 2, y / 2). So (160, 160) shows (130, 80),
    // which is right of the colour change at 100 and above the one at 100: green. The probes lie
    // 60 pixels from the vertical colour change, clear of any blending by the scaling.
    const Probe proben[] = {
        { { 40, 40 }, qRgb(255, 0, 0) },
        { { 160, 40 }, qRgb(0, 255, 0) },
        { { 40, 100 }, qRgb(255, 0, 0) },
        { { 160, 160 }, qRgb(0, 255, 0) },
    };
    for (const Probe& p : proben)
        EXPECT_EQ(shot.pixel(p.at), p.farbe) << p.at.x() << "," << p.at.y();
    // Lower section: the bottom quadrants.
    pane.SetBild(&bild, CRect(50, 100, 150, 200));
    // The section now starts at y = 100, so pane point (40, 100) shows picture point (70, 150),
    // blue, and (160, 100) shows (130, 150), yellow.
    const QImage unten = pane.grab().toImage();
    EXPECT_EQ(unten.pixel(40, 100), qRgb(0, 0, 255));
    EXPECT_EQ(unten.pixel(160, 100), qRgb(255, 255, 0));

    // A section wider than the picture: the picture at the section's scale, grey beyond it.
    const QImage schmal = Quadranten(100, 100);
    // Section and pane are both 150 x 100, so the picture appears at 1 : 1. It ends at x = 100;
    // the probes at 125 and at the pane's last pixel (149, 99) lie beyond it.
    CMyBBBild breit;
    breit.resize(150, 100);
    breit.SetBild(&schmal, CRect(20, 0, 170, 100));
    EXPECT_EQ(breit.GetSection(), CRect(0, 0, 150, 100));
    const QImage rest = breit.grab().toImage();
    EXPECT_EQ(rest.pixel(25, 25), qRgb(255, 0, 0));
    EXPECT_EQ(rest.pixel(75, 25), qRgb(0, 255, 0));
    EXPECT_EQ(rest.pixel(75, 75), qRgb(255, 255, 0));
    EXPECT_EQ(rest.pixel(125, 25), qRgb(128, 128, 128));
    EXPECT_EQ(rest.pixel(149, 99), qRgb(128, 128, 128));
}

// Two kinds of empty result are told apart. A rectangle less than 2 pixels wide or high clears the
// tracker, style and notify object included. One that only becomes empty by clipping keeps its
// style and its notify object.
TEST(MyBBBildTest, SetTrackerClearsThinRectanglesAndClipsToThePane)
{
    struct Fall
    {
        const char* what;
        CRect rect;
        CRect expected; // empty: cleared
        unsigned style;
    };
    const unsigned s = CRectTracker::hatchedBorder | CRectTracker::resizeOutside;
    // The pane of 200 x 150 shrunk by 3 gives the limits 3..197 x 3..147. So -20..300 x 1..150 is
    // cut on all four sides, while 250..300 has nothing in common with them and yields the empty
    // rectangle.
    const Fall faelle[] = {
        { "1 px wide clears", CRect(10, 10, 11, 60), CRect(), 0 },
        { "1 px high clears", CRect(10, 10, 60, 11), CRect(), 0 },
        { "1 px wide inverted clears", CRect(11, 10, 10, 60), CRect(), 0 },
        { "2 px wide stays", CRect(10, 10, 12, 60), CRect(10, 10, 12, 60), s },
        { "clipped to the pane shrunk by 3", CRect(-20, 1, 300, 150), CRect(3, 3, 197, 147), s },
        { "inverted is normalised before clipping", CRect(300, 150, 20, 10), CRect(20, 10, 197, 147), s },
        { "wholly outside the pane: empty, never inverted", CRect(250, 20, 300, 60), CRect(), s },
    };
    for (const Fall& f : faelle) {
        CMyBBBild pane;
        pane.resize(200, 150);
        QObject notify;
        pane.SetTracker(f.rect.left, f.rect.top, f.rect.right, f.rect.bottom, s, &notify, 1, 1);
        EXPECT_EQ(pane.Tracker().m_rect, f.expected) << f.what;
        EXPECT_EQ(pane.Tracker().m_nStyle, f.style) << f.what;
        EXPECT_EQ(pane.Tracker().m_pWndNotify, f.style ? &notify : nullptr) << f.what;
        // Bounds and ratio are compared only where a tracker was set; for the cleared ones the
        // table makes no statement about them.
        if (f.style) {
            EXPECT_EQ(pane.Tracker().m_rectBounds, CRect(3, 3, 197, 147)) << f.what;
            EXPECT_EQ(pane.Tracker().m_nRatioX, 1) << f.what;
        }
    }
    CMyBBBild pane;
    pane.resize(200, 150);
    // Given corners in the wrong order on purpose. The bounds passed in replace those derived from
    // the pane, and come out as 20..100 x 10..50.
    const CRect bounds(100, 50, 20, 10);
    pane.SetTracker(30, 30, 60, 60, 4, nullptr, 0, 0, &bounds);
    EXPECT_EQ(pane.Tracker().m_rectBounds, CRect(20, 10, 100, 50)) << "given bounds, normalised";
    pane.ClearTracker();
    // IsRectNull asks for four zero coordinates, which is stricter than the IsRectEmpty used
    // further up.
    EXPECT_TRUE(pane.Tracker().m_rect.IsRectNull());
    EXPECT_EQ(pane.Tracker().m_nStyle, 0u);
    EXPECT_EQ(pane.Tracker().m_rectBounds, CRect(20, 10, 100, 50)) << "bounds stay";
}

// One call of AdjustRect. A ratio of 0, 0 means free sizing and an empty `bounds` means no limit.
// The handles are numbered as in CRectTracker: 0 top-left, 2 bottom-right, 5 right, 6 bottom, 7
// left, 8 the whole rectangle.
struct AdjustFall
{
    const char* what;
    int rx, ry;
    CRect bounds;
    int handle;
    CRect in, out;
};

TEST(MyBBBildTest, AdjustRectKeepsRatioAndBounds)
{
    const CRect weit(0, 0, 1000, 1000);
    // The corner handles used here take the width from the height; an edge handle derives the
    // other side from the one it changes. 4:3 at the bottom edge with height 30 gives width 40, so
    // right is 50. At the left edge width 10 gives 7.5, rounded to 8. Bounds come after the ratio:
    // 150 x 150 in 100 x 80 is first cut to 100 x 100, then to 80 x 80.
    const AdjustFall faelle[] = {
        { "no ratio, inside: unchanged", 0, 0, weit, 2, CRect(10, 10, 60, 30), CRect(10, 10, 60, 30) },
        { "1:1 bottom-right: square from the height", 1, 1, weit, 2, CRect(10, 10, 80, 50),
            CRect(10, 10, 50, 50) },
        { "1:1 top-left: left and top from the fixed corner", 1, 1, weit, 0, CRect(10, 10, 80, 50),
            CRect(40, 10, 80, 50) },
        { "1:1 right edge: height follows the width", 1, 1, weit, 5, CRect(10, 10, 90, 30),
            CRect(10, 10, 90, 90) },
        { "4:3 bottom edge: width follows the height", 4, 3, weit, 6, CRect(10, 10, 20, 40),
            CRect(10, 10, 50, 40) },
        { "4:3 rounds half up", 4, 3, weit, 7, CRect(0, 0, 10, 5), CRect(0, 0, 10, 8) },
        { "too wide: width cut to the bounds, height derived", 2, 1, CRect(0, 0, 100, 100), 8,
            CRect(0, 0, 150, 75), CRect(0, 0, 100, 50) },
        { "then too high: height cut, width derived", 1, 2, CRect(0, 0, 100, 100), 8, CRect(0, 0, 80, 160),
            CRect(0, 0, 50, 100) },
        { "wider and higher: width cut, height derived, then height cut, width derived", 1, 1,
            CRect(0, 0, 100, 80), 8, CRect(0, 0, 150, 150), CRect(0, 0, 80, 80) },
        { "sized edge clipped to the bounds", 0, 0, CRect(0, 0, 100, 100), 5, CRect(20, 20, 130, 60),
            CRect(20, 20, 100, 60) },
        { "moved past the bounds: shifted, not sized", 0, 0, CRect(0, 0, 100, 100), 8,
            CRect(70, -10, 130, 30), CRect(40, 0, 100, 40) },
        { "edge dragged past the opposite: normalised", 0, 0, weit, 7, CRect(90, 10, 30, 50),
            CRect(30, 10, 90, 50) },
        { "inverted with ratio: normalised", 1, 1, weit, 2, CRect(60, 60, 20, 20), CRect(20, 20, 60, 60) },
        { "empty bounds do not clip", 0, 0, CRect(), 5, CRect(20, 20, 1300, 60), CRect(20, 20, 1300, 60) },
    };
    for (const AdjustFall& f : faelle) {
        CMyRectTracker t;
        QObject notify;
        // Without a notify object the tracker emits nothing, as the next test shows, and the spy
        // would stay empty.
        t.m_pWndNotify = &notify;
        t.m_nRatioX = f.rx;
        t.m_nRatioY = f.ry;
        t.m_rectBounds = f.bounds;
        QSignalSpy spy(&t, &CMyRectTracker::MsgRectTracker);
        t.m_rect = f.in;
        // The rectangle is adjusted in place, so the result is read back from m_rect.
        t.AdjustRect(f.handle, t.m_rect);
        EXPECT_EQ(t.m_rect, f.out) << f.what;
        // One notice is due even when the rectangle was left unchanged. ASSERT, because at(0)
        // below needs an entry.
        ASSERT_EQ(spy.count(), 1) << f.what;
        EXPECT_EQ(spy.at(0).at(0).toRect(), f.out.toQRect()) << f.what;
    }
}

TEST(MyBBBildTest, NoNoticeWithoutNotifyObject)
{
    // The spy is connected, yet nothing arrives: m_pWndNotify decides whether the signal is
    // emitted, not the presence of a receiver.
    CMyRectTracker t;
    QSignalSpy spy(&t, &CMyRectTracker::MsgRectTracker);
    t.m_rect = CRect(0, 0, 10, 10);
    t.AdjustRect(2, t.m_rect);
    EXPECT_EQ(spy.count(), 0);
}

// A dialog stand-in: the pane at (20, 30) in it; presses go through TrackSelection as the editing
// base forwards them.
class Dialog : public QWidget
{
public:
    Dialog()
    {
        resize(300, 260);
        pane = new CMyBBBild(this);
        pane->setGeometry(20, 30, 200, 150);
        // Lets the mouse events fall through to the dialog. Otherwise the pane would receive the
        // presses itself and mousePressEvent below would not run.
        pane->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The position is passed on in the dialog's coordinates; TrackSelection itself allows for the
    // pane's place at (20, 30).
    void mousePressEvent(QMouseEvent* e) override { tracked = pane->TrackSelection(e->position().toPoint()); }
    CMyBBBild* pane;
    bool tracked = false;
};

TEST(MyBBBildTest, DragsKeepRatioBoundsAndNotifyEachStep)
{
    // A drag by (40, 20) from the corner gives 100 x 60, and 1:1 takes the height: 60 x 60, so
    // 40..100 both ways. Moving by (110, 90) would give 150..210 x 130..170, which is shifted back
    // to 137..197 x 107..147 with its size kept.
    struct Fall
    {
        const char* what;
        int rx, ry;
        QPoint from, to; // pane coordinates
        CRect result;
    };
    // Selection 40..100 x 40..80 with outside handles; bounds = pane shrunk by 3 (3..197 x 3..147).
    const Fall faelle[] = {
        { "1:1 bottom-right corner gives a square", 1, 1, { 99, 79 }, { 139, 99 }, CRect(40, 40, 100, 100) },
        { "1:1 right edge changes the height with it", 1, 1, { 100, 60 }, { 120, 60 },
            CRect(40, 40, 120, 120) },
        { "right edge past the left stays normalised", 0, 0, { 100, 60 }, { 10, 60 },
            CRect(40, 40, 40 + CRectTracker::kMinSize, 80) },
        { "moved against the bounds stops there", 0, 0, { 70, 60 }, { 180, 150 }, CRect(137, 107, 197, 147) },
        { "free corner past the bounds is clipped", 0, 0, { 99, 79 }, { 250, 190 }, CRect(40, 40, 197, 147) },
    };
    for (const Fall& f : faelle) {
        Dialog d;
        d.show();
        QObject notify;
        d.pane->SetTracker(
            40, 40, 100, 80, CRectTracker::hatchedBorder | CRectTracker::resizeOutside, &notify, f.rx, f.ry);
        // Connected after SetTracker, so only notices of the drag are counted.
        QSignalSpy spy(&d.pane->Tracker(), &CMyRectTracker::MsgRectTracker);
        const QPoint origin = d.pane->pos();
        QTest::mousePress(&d, Qt::LeftButton, {}, origin + f.from);
        ASSERT_TRUE(d.tracked) << f.what;
        // TrackSelection has already returned here: the press only starts the drag, and the moves
        // reach the tracker as ordinary events. Two moves make two adjustments; the release at the
        // last point must not add a third.
        QTest::mouseMove(&d, origin + (f.from + f.to) / 2);
        QTest::mouseMove(&d, origin + f.to);
        QTest::mouseRelease(&d, Qt::LeftButton, {}, origin + f.to);
        EXPECT_EQ(d.pane->Tracker().m_rect, f.result) << f.what;
        EXPECT_EQ(spy.count(), 2) << f.what << ": one notice per adjustment";
        EXPECT_EQ(spy.last().at(0).toRect(), f.result.toQRect()) << f.what;
    }
}

TEST(MyBBBildTest, TrackSelectionNeedsASelectionUnderThePoint)
{
    Dialog d;
    d.show();
    EXPECT_FALSE(d.pane->TrackSelection(QPoint(60, 60))) << "no selection";
    d.pane->SetTracker(40, 40, 100, 80, CRectTracker::solidLine, nullptr, 0, 0);
    EXPECT_FALSE(d.pane->TrackSelection(QPoint(20 + 150, 30 + 120))) << "point beside it";
    // SetTrackerCursor takes pane coordinates, TrackSelection those of the dialog: (150, 120) here
    // is the point (170, 150) of the line above.
    EXPECT_FALSE(d.pane->SetTrackerCursor(QPoint(150, 120)));
    EXPECT_TRUE(d.pane->SetTrackerCursor(QPoint(60, 60)));
    EXPECT_EQ(d.pane->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_TRUE(d.pane->TrackSelection(QPoint(20 + 60, 30 + 60)));
    // The call above started a drag that no mouse release will end, so it is cancelled before the
    // selection is removed.
    d.pane->Tracker().CancelTracking();
    d.pane->ClearTracker();
    EXPECT_FALSE(d.pane->SetTrackerCursor(QPoint(60, 60)));
}

TEST(MyBBBildTest, SubclassKeepsNameAndGeometry)
{
    QWidget dialog;
    auto* statik = new QWidget(&dialog);
    statik->setObjectName(QStringLiteral("ctl_1123"));
    statik->setGeometry(12, 34, 160, 120);
    // The new pane takes over the place, name and parent of the plain widget. The count of 1 below
    // shows that `statik` is gone from the dialog by then, so its pointer must not be used after
    // this call.
    CMyBBBild* pane = CMyBBBild::Subclass(statik);
    EXPECT_EQ(dialog.findChild<CMyBBBild*>(QStringLiteral("ctl_1123")), pane);
    EXPECT_EQ(pane->geometry(), QRect(12, 34, 160, 120));
    EXPECT_EQ(dialog.findChildren<QWidget*>().size(), 1);
}

} // namespace
