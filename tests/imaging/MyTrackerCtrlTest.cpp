// The crop and size control on a dialog stand-in with real scroll bars: settings, the window fit,
// the crop rectangle's tests, drags by QTest's mouse (with Shift sent in the events), and what
// and how often it renders.

#include "imaging/MyTrackerCtrl.h"

#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <random>

namespace {

// The size dialog's part: the control at its home (50, 40, 400 x 300) and two scroll bars.
class GroessenDialog : public QWidget
{
public:
    // `home` is the placeholder's size before Subclass takes it over, and the fit works from that
    // rectangle. With the default it ends at x 450 and y 340, so the bars at x 460 and y 350 stay
    // clear of it.
    explicit GroessenDialog(QSize home = QSize(400, 300))
    {
        resize(600, 500);
        auto* statik = new QWidget(this);
        statik->setObjectName(QStringLiteral("ctl_3100"));
        statik->setGeometry(QRect(QPoint(50, 40), home));
        ctrl = CMyTrackerCtrl::Subclass(statik);
        vScroll = new QScrollBar(Qt::Vertical, this);
        vScroll->setGeometry(460, 40, 16, 300);
        hScroll = new QScrollBar(Qt::Horizontal, this);
        hScroll->setGeometry(50, 350, 400, 16);
        ctrl->SetScrollBars(vScroll, hScroll);
        // The control is also the context object, so the connection ends with it. Every notice is
        // appended in the order sent, which lets the tests compare both kind and number.
        QObject::connect(
            ctrl, &CMyTrackerCtrl::MsgTrackerCtrl, ctrl, [this](int w) { nachrichten.push_back(w); });
    }
    /// Shows `bild` at `cx` x `cy` with scroll ranges over the rest of the display.
    void Zeigen(const QImage& bild, int cx, int cy)
    {
        ctrl->SetBitmap(&bild, cx, cy);
        // The ranges must come after SetBitmap, which may shrink the control and so change its
        // width and height. A display of 1200 x 900 in a 400 x 300 control gives 0..800 and
        // 0..600; a display that fits gives 0..0.
        hScroll->setRange(0, std::max(0, cx - ctrl->width()));
        vScroll->setRange(0, std::max(0, cy - ctrl->height()));
    }
    CMyTrackerCtrl* ctrl;
    QScrollBar* vScroll;
    QScrollBar* hScroll;
    std::vector<int> nachrichten;
};

// The fixed seed gives the same picture on each run. Random colours make neighbouring pixels
// almost sure to differ, so a shift by a single pixel shows in a comparison.
QImage Zufallsbild(int w, int h, unsigned seed)
{
    QImage bild(w, h, QImage::Format_RGB32);
    std::mt19937 zufall(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bild.setPixel(x, y, 0xFF000000u | (zufall() & 0xFFFFFFu));
    return bild;
}

// Sends the move straight to the widget with the left button reported as held, as in a drag, and
// with the modifiers given. sendEvent returns after the handler has run, so the caller can check
// the result at once.
void Bewegen(QWidget* w, QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::LeftButton,
        modifiers);
    QApplication::sendEvent(w, &e);
}

TEST(MyTrackerCtrlTest, RatioAndStyleSettings)
{
    GroessenDialog d;
    struct RatioFall
    {
        int x, y, rx, ry;
    };
    // Signs are dropped. The two zeros are not treated alike: 5:0 clears both parts, while 0:3
    // keeps its 3.
    const RatioFall ratios[] = { { 5, 0, 0, 0 }, { -4, 3, 4, 3 }, { 4, -3, 4, 3 }, { 0, 3, 0, 3 } };
    for (const RatioFall& f : ratios) {
        d.ctrl->SetRatio(f.x, f.y);
        EXPECT_EQ(d.ctrl->m_tracker.m_nRatioX, f.rx) << f.x << ":" << f.y;
        EXPECT_EQ(d.ctrl->m_tracker.m_nRatioY, f.ry) << f.x << ":" << f.y;
    }
    struct StilFall
    {
        bool noResize, outside;
        unsigned style;
        int margin;
    };
    // The two switches work independently: `outside` picks the border and the margin, and
    // `noResize` only leaves out the resize flag.
    const StilFall stile[] = {
        { false, true, CRectTracker::hatchedBorder | CRectTracker::resizeOutside,
            CRectTracker::kHandleSize - 1 },
        { false, false, CRectTracker::dottedLine | CRectTracker::resizeInside, 1 },
        { true, true, CRectTracker::hatchedBorder, CRectTracker::kHandleSize - 1 },
        { true, false, CRectTracker::dottedLine, 1 },
    };
    // Set directly on the tracker, so no picture and none of SetTrackerRect's tests are involved.
    // The loop then changes the margin back and forth around this rectangle.
    d.ctrl->m_tracker.m_rect = CRect(20, 30, 80, 90);
    for (const StilFall& f : stile) {
        d.ctrl->SetTrackerStyle(f.noResize, f.outside);
        EXPECT_EQ(d.ctrl->m_tracker.m_nStyle, f.style);
        EXPECT_EQ(d.ctrl->m_tracker.m_nMargin, f.margin);
        EXPECT_EQ(d.ctrl->m_tracker.m_rect, CRect(20, 30, 80, 90)) << "the rectangle stays";
        EXPECT_EQ(d.ctrl->m_tracker.GetHandleMask() != 0, !f.noResize);
    }
}

TEST(MyTrackerCtrlTest, FitWindowShrinksAndCentres)
{
    struct Fall
    {
        const char* what;
        int cx, cy;
        // Expected place in the dialog's coordinates: the home's origin plus half the space left
        // over. For 200 x 150 that is 50 + (400 - 200) / 2 = 150 and 40 + (300 - 150) / 2 = 115. A
        // size of 0 counts as 1, so x is 50 + 399 / 2 = 249.
        QRect geometry;
    };
    const Fall faelle[] = {
        { "smaller display: shrunk and centred", 200, 150, QRect(150, 115, 200, 150) },
        { "larger display keeps the home", 1200, 900, QRect(50, 40, 400, 300) },
        { "wider only", 1200, 100, QRect(50, 140, 400, 100) },
        { "odd difference rounds the shift down", 399, 299, QRect(50, 40, 399, 299) },
        { "no display size keeps one pixel at the centre", 0, 0, QRect(249, 189, 1, 1) },
        { "negative display size as well", -40, 120, QRect(249, 130, 1, 120) },
    };
    for (const Fall& f : faelle) {
        GroessenDialog d;
        const QImage bild = Zufallsbild(8, 6, 1);
        d.ctrl->SetBitmap(&bild, f.cx, f.cy);
        EXPECT_EQ(d.ctrl->geometry(), f.geometry) << f.what;
        // The picture rectangle is in the control's own coordinates, so it starts at 0, 0 wherever
        // the control was centred.
        EXPECT_EQ(d.ctrl->m_rectPicture, CRect(0, 0, f.geometry.width(), f.geometry.height())) << f.what;
    }
    // The home rectangle is read again after the dialog moves the control.
    GroessenDialog d;
    d.ctrl->setGeometry(10, 10, 300, 200);
    // Without this call the fit would still centre in the old home and give (200, 140). With the
    // new one it is 10 + (300 - 100) / 2 = 110 and 10 + (200 - 100) / 2 = 60.
    d.ctrl->UpdateHomeRect();
    const QImage bild = Zufallsbild(8, 6, 1);
    d.ctrl->SetBitmap(&bild, 100, 100);
    EXPECT_EQ(d.ctrl->geometry(), QRect(110, 60, 100, 100));
}

// SetTrackerRect and GetTrackerRect speak of the outer frame, margin included, while
// m_tracker.m_rect is the inner rectangle. Mixing the two puts each side off by the margin.
TEST(MyTrackerCtrlTest, SetTrackerRectChecksMinimumAndDisplay)
{
    struct Fall
    {
        const char* what;
        CRect rect;
        bool ok;
        CRect outer;
    };
    const int m = CRectTracker::kHandleSize - 1;
    // The minimum holds for the inner rectangle, so the outer one needs the margin on both sides
    // as well. Exactly this size passes and one pixel less in either direction fails.
    const int grenze = CRectTracker::kMinSize + 2 * m;
    const Fall faelle[] = {
        { "empty is kept", CRect(), true, CRect() },
        { "inside the display", CRect(10, 10, 100, 100), true, CRect(10, 10, 100, 100) },
        { "inverted is normalised", CRect(100, 100, 10, 10), true, CRect(10, 10, 100, 100) },
        { "just the minimum", CRect(10, 10, 10 + grenze, 10 + grenze), true,
            CRect(10, 10, 10 + grenze, 10 + grenze) },
        { "below the minimum wide", CRect(10, 10, 10 + grenze - 1, 100), false, CRect() },
        { "below the minimum high", CRect(10, 10, 100, 10 + grenze - 1), false, CRect() },
        { "beyond the display", CRect(300, 200, 420, 280), false, CRect() },
        { "larger than the display", CRect(0, 0, 500, 400), false, CRect() },
        { "negative start, tested moved in", CRect(-20, 10, 50, 60), true, CRect(-20, 10, 50, 60) },
    };
    for (const Fall& f : faelle) {
        // A new control for each case, because a refused rectangle is expected to read back as
        // null and must not meet one left by the case before.
        GroessenDialog d;
        const QImage bild = Zufallsbild(40, 30, 2);
        d.Zeigen(bild, 400, 300);
        EXPECT_EQ(d.ctrl->SetTrackerRect(f.rect), f.ok) << f.what;
        EXPECT_EQ(d.ctrl->GetTrackerRect(), f.outer) << f.what;
    }
}

TEST(MyTrackerCtrlTest, ClickOutsideDrawsANewRectangle)
{
    GroessenDialog d;
    d.show();
    const QImage bild = Zufallsbild(40, 30, 3);
    d.Zeigen(bild, 400, 300);
    ASSERT_TRUE(d.ctrl->SetTrackerRect(CRect(20, 20, 120, 100)));
    // The inner rectangle is (23, 23, 117, 97) here, so this point is well outside its frame and
    // starts a drawing. The press alone already sets both corners to the mouse position.
    QTest::mousePress(d.ctrl, Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_EQ(d.ctrl->m_tracker.m_rect, CRect(300, 250, 300, 250))
        << "the old rectangle is discarded at once";
    Bewegen(d.ctrl, QPoint(320, 260));
    Bewegen(d.ctrl, QPoint(340, 280));
    QTest::mouseRelease(d.ctrl, Qt::LeftButton, {}, QPoint(340, 280));
    EXPECT_EQ(d.ctrl->m_tracker.m_rect, CRect(300, 250, 340, 280));
    // The outer rectangle is the inner one grown by the margin of 3 on each side.
    EXPECT_EQ(d.ctrl->GetTrackerRect(), CRect(297, 247, 343, 283));
    // One notice for each of the two moves and one more for the drawing itself, which comes even
    // without a move, as the next test shows.
    EXPECT_EQ(d.nachrichten, (std::vector<int> { 2, 2, 2 }));

    // Drawn past the picture: held inside it, less the margin.
    d.nachrichten.clear();
    QTest::mousePress(d.ctrl, Qt::LeftButton, {}, QPoint(20, 20));
    Bewegen(d.ctrl, QPoint(450, 350));
    QTest::mouseRelease(d.ctrl, Qt::LeftButton, {}, QPoint(450, 350));
    // The picture fills the 400 x 300 control, so the inner rectangle stops at 400 - 3 and 300 - 3
    // and its frame just touches the edge.
    EXPECT_EQ(d.ctrl->m_tracker.m_rect, CRect(20, 20, 397, 297));

    // Near the rectangle's corner but outside its frame a new one starts; inside it moves. Esc
    // ends a drawing with nothing, a move with the rectangle where it was.
    QTest::mousePress(d.ctrl, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_FALSE(d.ctrl->m_tracker.m_bRubberBand) << "inside the rectangle moves it";
    // Escape comes while the button is still down, in place of a release. It ends the drag, so the
    // next press starts a new one.
    QTest::keyClick(d.ctrl, Qt::Key_Escape);
    EXPECT_EQ(d.ctrl->m_tracker.m_rect, CRect(20, 20, 397, 297));
    // The inner rectangle starts at 20 and its frame at 17, so 15 misses the frame on both axes.
    QTest::mousePress(d.ctrl, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_TRUE(d.ctrl->m_tracker.m_bRubberBand) << "beyond the frame's corner";
    QTest::keyClick(d.ctrl, Qt::Key_Escape);
    // The press had already discarded the old rectangle, and Escape does not bring it back.
    EXPECT_TRUE(d.ctrl->m_tracker.m_rect.IsRectNull());
}

TEST(MyTrackerCtrlTest, ReleaseAtOnceLeavesNothingAndSendsOneNotice)
{
    GroessenDialog d;
    d.show();
    const QImage bild = Zufallsbild(40, 30, 4);
    d.Zeigen(bild, 400, 300);
    ASSERT_TRUE(d.ctrl->SetTrackerRect(CRect(20, 20, 120, 100)));
    QTest::mousePress(d.ctrl, Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mouseRelease(d.ctrl, Qt::LeftButton, {}, QPoint(300, 250));
    // Null is stricter than empty: all four values must be 0. The (300, 250, 300, 250) left by the
    // press would be empty but not null, so the release has to reset it.
    EXPECT_TRUE(d.ctrl->m_tracker.m_rect.IsRectNull());
    // A null rectangle is handed out unchanged; growing it by the margin would give (-3, -3, 3,
    // 3).
    EXPECT_TRUE(d.ctrl->GetTrackerRect().IsRectNull());
    EXPECT_EQ(d.nachrichten, std::vector<int> { 2 });
}

TEST(MyTrackerCtrlTest, ShiftMovePansByTheFormula)
{
    GroessenDialog d;
    d.show();
    const QImage bild = Zufallsbild(400, 300, 5);
    d.Zeigen(bild, 1200, 900);
    // Starting at 100 in ranges of 0..800 and 0..600 leaves room both ways, so no step is cut off
    // by the end of a scroll bar.
    d.ctrl->SetHScrollPos(100);
    d.ctrl->SetVScrollPos(100);
    ASSERT_TRUE(d.ctrl->SetTrackerRect(CRect(100, 100, 200, 180)));
    // A = the control (400 x 300) less the margin of 3: 394 x 294. Each step with Shift after the
    // first adds (1200 + 394) x dx / 394 and (900 + 294) x dy / 294, integer division.
    struct Schritt
    {
        QPoint to;
        Qt::KeyboardModifiers mods;
        int h, v;
    };
    // The positions are running totals, so the order of the steps matters. -1194 / 294 is cut
    // towards zero to -4. Had the move without Shift kept the old point, the fifth step would see
    // dx = 17 and jump by 1594 x 17 / 394 = 68.
    const Schritt schritte[] = {
        { { 160, 145 }, Qt::ShiftModifier, 100, 100 }, // first Shift move only remembers
        { { 170, 150 }, Qt::ShiftModifier, 140, 120 }, // 15940 / 394 = 40, 5970 / 294 = 20
        { { 173, 149 }, Qt::ShiftModifier, 152, 116 }, // 4782 / 394 = 12, -1194 / 294 = -4
        { { 180, 155 }, Qt::NoModifier, 152, 116 }, // Shift released: no panning
        { { 190, 160 }, Qt::ShiftModifier, 152, 116 }, // pressed again: remembers, no jump
        { { 200, 165 }, Qt::ShiftModifier, 192, 136 },
    };
    // The middle of the rectangle, away from its edges, so the drag moves it and neither sizes it
    // nor draws a new one.
    QTest::mousePress(d.ctrl, Qt::LeftButton, {}, QPoint(150, 140));
    for (const Schritt& s : schritte) {
        Bewegen(d.ctrl, s.to, s.mods);
        EXPECT_EQ(d.ctrl->GetHScrollPos(), s.h) << s.to.x() << "," << s.to.y();
        EXPECT_EQ(d.ctrl->GetVScrollPos(), s.v) << s.to.x() << "," << s.to.y();
    }
    QTest::mouseRelease(d.ctrl, Qt::LeftButton, {}, QPoint(200, 165));
    // The round brackets matter: they make a vector of six ones, whereas braces would make one
    // with the two elements 6 and 1.
    EXPECT_EQ(d.nachrichten, std::vector<int>(std::size(schritte), 1)) << "moving sends 1, the end nothing";
    // The rectangle followed the mouse: (50, 25) from where it was.
    EXPECT_EQ(d.ctrl->GetTrackerRect(), CRect(150, 125, 250, 205));
}

TEST(MyTrackerCtrlTest, RatioSizingAgainstTheBounds)
{
    struct Fall
    {
        const char* what;
        CRect start; // tracker rectangle
        QPoint from, to;
        // The ratio holds for the outer frame, rounded to the nearest pixel. First case: the
        // height 60 + 6 = 66 gives the width 88, less 6 is 82, so the right side is 382. Third
        // case: the width 80 + 6 = 86 gives 64.5, rounded to 65, less 6 is 59, so the bottom is
        // 109.
        CRect result;
    };
    // Display 400 x 300 = the control, margin 3: the frame may reach 0..400 x 0..300.
    const Fall faelle[] = {
        { "corner inside: width from the height", CRect(300, 100, 340, 130), { 340, 130 }, { 380, 160 },
            CRect(300, 100, 382, 160) },
        { "corner past the right: width stops at the bound, height follows", CRect(300, 100, 340, 130),
            { 340, 130 }, { 396, 200 }, CRect(300, 100, 397, 171) },
        { "right edge with room below: height follows", CRect(100, 50, 140, 80), { 140, 65 }, { 180, 65 },
            CRect(100, 50, 180, 109) },
        { "right edge near the bottom: height cannot follow, width from the height",
            CRect(300, 250, 340, 280), { 340, 265 }, { 390, 265 }, CRect(300, 250, 342, 280) },
        { "left edge past the left bound: stops there, height follows", CRect(20, 50, 60, 80), { 19, 65 },
            { -50, 65 }, CRect(3, 50, 60, 91) },
    };
    for (const Fall& f : faelle) {
        GroessenDialog d;
        d.show();
        const QImage bild = Zufallsbild(400, 300, 6);
        d.Zeigen(bild, 400, 300);
        d.ctrl->SetRatio(4, 3);
        // These are inner coordinates and go in directly, past SetTrackerRect. In the fourth case
        // the dragged width of 90 would need a height of 66 and a bottom of 316, beyond 297, so
        // the height stays 30 and the width becomes 36 x 4 / 3 - 6 = 42.
        d.ctrl->m_tracker.m_rect = f.start;
        QTest::mousePress(d.ctrl, Qt::LeftButton, {}, f.from);
        // The press must have caught an edge or a corner. Had it started a new drawing, the start
        // rectangle would be gone and the result would say nothing about the ratio.
        ASSERT_FALSE(d.ctrl->m_tracker.m_bRubberBand) << f.what;
        Bewegen(d.ctrl, f.to);
        QTest::mouseRelease(d.ctrl, Qt::LeftButton, {}, f.to);
        EXPECT_EQ(d.ctrl->m_tracker.m_rect, f.result) << f.what;
        // A single move gives a single notice; the release at the same point adds none.
        EXPECT_EQ(d.nachrichten, std::vector<int> { 2 }) << f.what;
    }
}

TEST(MyTrackerCtrlTest, RendersOncePerViewAndZoomsInWholeBlocks)
{
    GroessenDialog d;
    d.show();
    const QImage bild = Zufallsbild(400, 300, 7);
    // The window is exposed before the picture is set, so paints from showing it have nothing to
    // render and the count still starts at 0.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.Zeigen(bild, 1200, 900); // zoom 3
    // repaint() paints before it returns, so the count can be read on the next line. update()
    // would only queue the paint.
    d.ctrl->repaint();
    EXPECT_EQ(d.ctrl->RenderCount(), 1);
    ASSERT_TRUE(d.ctrl->SetTrackerRect(CRect(50, 50, 150, 120)));
    QTest::mousePress(d.ctrl, Qt::LeftButton, {}, QPoint(100, 80));
    // The last move reaches (250, 130), where the button is then released. A repaint after each
    // move keeps the paints from being merged into one, which would prove less.
    for (int i = 1; i <= 50; ++i) {
        Bewegen(d.ctrl, QPoint(100 + i * 3, 80 + i));
        d.ctrl->repaint();
    }
    QTest::mouseRelease(d.ctrl, Qt::LeftButton, {}, QPoint(250, 130));
    d.ctrl->repaint();
    EXPECT_EQ(d.ctrl->RenderCount(), 1) << "a drag over an unchanged view only copies the rendering";
    d.ctrl->SetHScrollPos(5);
    d.ctrl->repaint();
    EXPECT_EQ(d.ctrl->RenderCount(), 2) << "a scroll renders once more";
    d.ctrl->repaint();
    EXPECT_EQ(d.ctrl->RenderCount(), 2);

    // Without the rectangle: at zoom 3 with the scroll position 5 aligned down to 3, control pixel
    // (x, y) shows picture pixel (1 + x / 3, y / 3).
    d.ctrl->SetTrackerRect(CRect());
    const QImage shot = d.ctrl->grab().toImage();
    // grab() scales by the device pixel ratio, so this stops the test before the loop compares
    // pixels that do not correspond.
    ASSERT_EQ(shot.size(), QSize(400, 300));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(shot.pixel(x, y), bild.pixel(1 + x / 3, y / 3)) << x << "," << y;
}

TEST(MyTrackerCtrlTest, PaintsNothingButBackgroundWithoutPictureOrSize)
{
    struct Fall
    {
        const char* what;
        // A default QSize is -1 x -1 and so not valid, which stands for a null pointer. 0 x 0 is
        // valid but empty and stands for a pointer to a null QImage.
        QSize bild;
        int cx, cy;
    };
    const Fall faelle[] = {
        { "no picture", {}, 400, 300 },
        { "empty picture", { 0, 0 }, 400, 300 },
        { "display width 0", { 40, 30 }, 0, 300 },
        { "display height negative", { 40, 30 }, 400, -3 },
    };
    for (const Fall& f : faelle) {
        GroessenDialog d;
        d.show();
        QImage bild = f.bild.isValid()
            ? Zufallsbild(std::max(1, f.bild.width()), std::max(1, f.bild.height()), 8)
            : QImage();
        if (f.bild.isValid() && f.bild.isEmpty())
            bild = QImage();
        d.ctrl->SetBitmap(f.bild.isValid() ? &bild : nullptr, f.cx, f.cy);
        // A rectangle that is not empty, so that a wrongly painted tracker has something to draw
        // near (0, 0), where the sampling starts.
        d.ctrl->m_tracker.m_rect = CRect(0, 0, 1, 1);
        const QImage shot = d.ctrl->grab().toImage();
        const QRgb grund = d.ctrl->palette().color(QPalette::Button).rgb();
        // Every seventh pixel is enough for a plain area. Starting at 0 matters, because a display
        // size of 0 or less leaves the control one pixel wide or high.
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7)
                ASSERT_EQ(shot.pixel(x, y), grund) << f.what << " at " << x << "," << y;
        EXPECT_EQ(d.ctrl->RenderCount(), 0) << f.what;
        // A drag still works and keeps the rectangle as the mouse put it.
        d.ctrl->m_tracker.m_rect = CRect();
        // (0, 0) is inside the control in all cases, even at a width or height of one pixel.
        QTest::mousePress(d.ctrl, Qt::LeftButton, {}, QPoint(0, 0));
        QTest::mouseRelease(d.ctrl, Qt::LeftButton, {}, QPoint(0, 0));
        EXPECT_EQ(d.nachrichten, std::vector<int> { 2 }) << f.what;
    }
}

TEST(MyTrackerCtrlTest, CursorOverTheRectangle)
{
    GroessenDialog d;
    d.show();
    const QImage bild = Zufallsbild(40, 30, 9);
    d.Zeigen(bild, 400, 300);
    ASSERT_TRUE(d.ctrl->SetTrackerRect(CRect(20, 20, 120, 100)));
    // OnSetCursor takes its point in the dialog's coordinates, hence the control's position is
    // added to points meant within the control.
    const QPoint o = d.ctrl->pos();
    EXPECT_TRUE(d.ctrl->OnSetCursor(o + QPoint(70, 60)));
    EXPECT_EQ(d.ctrl->cursor().shape(), Qt::SizeAllCursor);
    // One pixel inside the inner corner at (117, 97), so the corner's sizing cursor wins over the
    // move cursor.
    EXPECT_TRUE(d.ctrl->OnSetCursor(o + QPoint(116, 96)));
    EXPECT_EQ(d.ctrl->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_FALSE(d.ctrl->OnSetCursor(o + QPoint(300, 250))) << "beside the rectangle";
    EXPECT_FALSE(d.ctrl->OnSetCursor(QPoint(5, 5))) << "outside the control";
}

} // namespace
