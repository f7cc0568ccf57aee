// The toothed seam and the star: where their frames show the old and the new picture.

#include "presentation/Ueberblendung.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;
using T = CUeberblendung;

std::vector<QImage> FramesVon(int id, int n, const QImage& alt, const QImage& neu)
{
    FakeUmgebung fake;
    T engine(fake.umgebung());
    engine.Berechne(AuftragFuer(id, n, alt, neu));
    return engine.TakeFrames();
}

// Pixels of `frame` equal to `neu` (and not to `alt`) at the same place.
int NeuePixel(const QImage& frame, const QImage& alt, const QImage& neu)
{
    int anzahl = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            anzahl += (frame.pixel(x, y) == neu.pixel(x, y) && frame.pixel(x, y) != alt.pixel(x, y)) ? 1 : 0;
    return anzahl;
}

TEST(UeberblendungStern, SeamAtOneFrameIsAllNew)
{
    const QImage alt = AltesBild(60, 40), neu = NeuesBild(60, 40);
    for (int id = 300; id <= 307; ++id) {
        SCOPED_TRACE(id);
        const auto frames = FramesVon(id, 1, alt, neu);
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[1], neu);
    }
}

TEST(UeberblendungStern, SeamOpensAToothedGapThatWidensToTheNewPicture)
{
    // 200 x 100, n = 4, large teeth: depth 20, step 50 + 10, so frame j moves each half by
    // 30 j. A vertical seam through x = 100 puts its left half's teeth between 80 - 30 j and
    // 120 - 30 j, and the right half's between 80 + 30 j and 120 + 30 j; the old picture
    // stays where it is.
    const int W = 200, H = 100, n = 4;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    for (const int id : { 300, 304 }) {
        const auto frames = FramesVon(id, n, alt, neu);
        ASSERT_EQ(frames.size(), size_t(n + 2));
        for (int j = 1; j <= n; ++j) {
            SCOPED_TRACE(testing::Message() << "id " << id << " j " << j);
            const QImage& f = frames[size_t(j)];
            const double links = 80 - 30.0 * j, rechts = 120 + 30.0 * j;
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    const double mx = x + 0.5;
                    if (mx < links || mx > rechts) {
                        ASSERT_EQ(f.pixel(x, y), alt.pixel(x, y)) << x << "," << y;
                    } else if (mx > links + 40 && mx < rechts - 40) {
                        ASSERT_EQ(f.pixel(x, y), neu.pixel(x, y)) << x << "," << y;
                    }
                }
            }
        }
        EXPECT_EQ(frames[size_t(n)], neu);
    }
}

TEST(UeberblendungStern, HorizontalSeamTakesItsToothDepthFromTheWidth)
{
    // 1000 x 300, n = 4: depth 100 (from the width), step 75 + 50, so frame 3 moves the halves
    // by 187.5. Teeth every 250 pixels along the seam (points W / 16 apart): the upper half's
    // tips reach down to 62.5 at x = 187.5, the lower half's up to 237.5 at x = 62.5.
    const int W = 1000, H = 300;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const auto frames = FramesVon(302, 4, alt, neu);
    ASSERT_EQ(frames.size(), 6u);
    const QImage& f = frames[3];
    for (int y = 63; y < 237; ++y)
        for (int x = 0; x < W; x += 7)
            ASSERT_EQ(f.pixel(x, y), neu.pixel(x, y)) << x << "," << y;
    struct Fall
    {
        QPoint p;
        bool neu;
    };
    for (const Fall& fall :
        { Fall { { 187, 55 }, false }, Fall { { 437, 55 }, false }, Fall { { 62, 55 }, true },
            Fall { { 62, 245 }, false }, Fall { { 312, 245 }, false }, Fall { { 187, 245 }, true } }) {
        SCOPED_TRACE(testing::Message() << fall.p.x() << "," << fall.p.y());
        EXPECT_EQ(f.pixel(fall.p), (fall.neu ? neu : alt).pixel(fall.p));
    }
}

TEST(UeberblendungStern, StarFrameZeroIsTwentyPixelsAcross)
{
    const int W = 100, H = 80;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    for (const int id : { 310, 311, 312, 313, 314, 315 }) {
        SCOPED_TRACE(id);
        const auto frames = FramesVon(id, 6, alt, neu);
        ASSERT_EQ(frames.size(), 8u);
        const QImage& f = frames[1];
        QRect neuerTeil;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (f.pixel(x, y) == neu.pixel(x, y))
                    neuerTeil |= QRect(x, y, 1, 1);
        // Inside the square of the star's tips; the straight ones reach close to the tips
        // along both axes (curved edges thin the arms near their tips).
        EXPECT_TRUE(QRect(40, 30, 20, 20).contains(neuerTeil))
            << neuerTeil.x() << "," << neuerTeil.y() << " " << neuerTeil.width() << "x" << neuerTeil.height();
        if (id <= 312) {
            EXPECT_GE(neuerTeil.width(), 14);
            EXPECT_GE(neuerTeil.height(), 14);
        }
        EXPECT_EQ(f.pixel(50, 40), neu.pixel(50, 40));
    }
}

TEST(UeberblendungStern, StarsGrowEveryFrameAndSeveralGrowSlower)
{
    // 120 x 90, n = 8: the scale grows by g = 120 / 4 / 8 = 3.75 per frame, by 1.97 for two or
    // three stars. Until the stars fill the picture every frame shows more of the new one.
    const int W = 120, H = 90, n = 8;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    struct Fall
    {
        int id;
        int spitzeMin; ///< the rightmost new pixel of the middle row in frame 1, from the centre
        int spitzeMax;
    };
    // Frame 1: scale 4.75 puts the tip at 47.5; 2.97 at 29.7 (the first star lies on the axes).
    const Fall faelle[] = { { 310, 44, 48 }, { 311, 26, 30 }, { 312, 26, 30 } };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        const auto frames = FramesVon(f.id, n, alt, neu);
        ASSERT_EQ(frames.size(), size_t(n + 2));
        int vorher = 0;
        for (int i = 1; i <= n; ++i) {
            const int jetzt = NeuePixel(frames[size_t(i)], alt, neu);
            if (vorher < W * H) {
                EXPECT_GT(jetzt, vorher) << i;
            }
            vorher = jetzt;
        }
        int spitze = -1;
        for (int x = W / 2; x < W; ++x)
            if (frames[2].pixel(x, H / 2) == neu.pixel(x, H / 2))
                spitze = x - W / 2;
        EXPECT_GE(spitze, f.spitzeMin);
        EXPECT_LE(spitze, f.spitzeMax);
    }
    // Edge tension bends the edges: each curved star differs from the straight one.
    const QImage gerade = FramesVon(310, n, alt, neu)[2];
    for (const int id : { 313, 314, 315 })
        EXPECT_NE(FramesVon(id, n, alt, neu)[2], gerade) << id;
}

TEST(UeberblendungStern, TensionOneCurvesTheEdgesAsACardinalSpline)
{
    // The edge from the tip (10, 0) to the inner corner (2, 2) with tension 1 has the control
    // points (10, 4/3) and (16/3, -4/3), so its middle lies at (7.25, 0.25), inside the
    // straight edge, whose height there is 0.69. At scale 13.5 (frame 1 of n = 8 on 400 x 400)
    // the pixel (98, 6) off the centre lies under the straight edge but outside the curve.
    const int W = 400, H = 400, n = 8;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const QPoint p(200 + 98, 200 + 6);
    EXPECT_EQ(FramesVon(310, n, alt, neu)[2].pixel(p), neu.pixel(p));
    EXPECT_EQ(FramesVon(315, n, alt, neu)[2].pixel(p), alt.pixel(p));
    // Both pass through the tip's neighbourhood on the axis.
    const QPoint achse(200 + 120, 200);
    EXPECT_EQ(FramesVon(310, n, alt, neu)[2].pixel(achse), neu.pixel(achse));
    EXPECT_EQ(FramesVon(315, n, alt, neu)[2].pixel(achse), neu.pixel(achse));
}

} // namespace
