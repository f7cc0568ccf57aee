// The frames the engine computes: how many each effect makes, their size and format, the
// first and the last, and what single frames show on patterned pictures.

#include "presentation/Ueberblendung.h"
#include "tests/presentation/StreifenFrameZahlen.h"
#include "tests/presentation/UeberblendungFigurErwartet.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <QtCore/QSet>
#include <QtGui/QPainter>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;
using T = CUeberblendung;

// The effect frames an id makes, worked out from the geometry of each family rather than
// from the engine's loops.
int ErwarteteEffektFrames(int id, int n, int W, int H)
{
    // Ids whose first or last step would merely repeat a whole picture get n - 1 effect frames, so
    // at n = 1 such an id is left with the old and the new picture alone.
    static const QSet<int> nMinusEins = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 50, 52, 53, 54, 55,
        56, 57, 58, 59, 60, 63, 90, 92, 93, 98, 99 };
    // These ids make one frame per step, so even n = 1 yields an effect frame between the old and
    // the new picture.
    static const QSet<int> nGanz = { 13, 36, 39, 40, 41, 42, 51, 68, 69, 70, 71 };
    if (nMinusEins.contains(id))
        return n - 1;
    if (nGanz.contains(id))
        return n;
    // The step is rounded to whole pixels, so the offset can pass the picture's edge before j
    // reaches n - 1, and both axes must still fit. For 30 x 20 and n = 20, sx = 1.5 rounded to 2
    // and sy = 1: j = 15 gives 30 and still counts, j = 16 gives 32 and does not. A step of 0 does
    // not limit its axis.
    if (id >= 94 && id <= 97) {
        const long sx = std::lround(double(W) / n), sy = std::lround(double(H) / n);
        int anzahl = 0;
        for (int j = 1; j <= n - 1; ++j)
            anzahl += (j * sx <= W && j * sy <= H) ? 1 : 0;
        return anzahl;
    }
    // t is half the diagonal divided by n, and a frame counts while the remaining width is above
    // -t. For 1024 x 768 and n = 20 the diagonal is 1280 and t = 32, so 1024 - 64 k > -32 holds up
    // to k = 16: 17 frames. At k = 17 the width would be -64.
    if (id == 16) {
        const float t = std::sqrt(float(W) * float(W) + float(H) * float(H)) / float(n) * 0.5f;
        int anzahl = 0;
        for (int k = 0; k <= n - 2; ++k)
            anzahl += (float(W) - 2 * t * float(k) > -t) ? 1 : 0;
        return anzahl;
    }
    // A negative result passes the id on to the next lookup. Zero is a valid count and ends the
    // search, hence >= 0 rather than a plain truth test.
    if (const int streifen = ErwarteteStreifenFrames(id, n, W, H); streifen >= 0)
        return streifen;
    if (const int figur = FigurUndDatumFrames(id, n, W, H); figur >= 0)
        return figur;
    // An id that no branch above claims is expected to give exactly two frames, so a family that
    // starts making effect frames needs its count added before this line.
    return 0; // the later families: old and new picture only so far
}

// Builds the first frame expected when the old picture's size differs from the new one's: drawn
// unscaled from the top left corner, cut where it is too large.
QImage AlsFrame(const QImage& bild, int w, int h)
{
    QImage f(w, h, QImage::Format_ARGB32_Premultiplied);
    // QImage leaves the pixels of a new image uninitialised. Without this the part that a smaller
    // picture does not cover would hold random values instead of transparent ones.
    f.fill(0);
    QPainter p(&f);
    p.drawImage(0, 0, bild);
    return f;
}

// The parameter is a row index into the effect table, not an effect id, so GetZeile can be
// compared with it directly.
class FrameAnzahl : public ::testing::TestWithParam<int>
{
};

TEST_P(FrameAnzahl, OldEffectFramesNew)
{
    const int zeile = GetParam();
    const int id = T::UEBERBLENDUNG_TABELLE[zeile].nId;
    // The large size gives steps of many pixels; at 30 x 20 with n = 20 they shrink to about one
    // pixel, where rounding decides the count.
    const QSize groessen[] = { { 1920, 1080 }, { 30, 20 } };
    for (const QSize g : groessen) {
        const QImage alt = AltesBild(g.width(), g.height());
        const QImage neu = NeuesBild(g.width(), g.height());
        for (const int n : { 0, 1, 2, 20 }) {
            SCOPED_TRACE(
                testing::Message() << "id " << id << " n " << n << " " << g.width() << "x" << g.height());
            FakeUmgebung fake;
            T engine(fake.umgebung());
            // Without a player as second argument nothing is handed over: the result is false and
            // the frames stay in the engine for the checks below.
            EXPECT_FALSE(engine.Berechne(AuftragFuer(id, n, alt, neu)));
            const auto& frames = engine.Frames();
            // A frame count of 0 is expected to behave like 1, so the expected number is worked
            // out from the raised value while the engine gets the raw n.
            const int n1 = std::max(n, 1);
            // The 2 stands for the old picture in front and the new one at the end. It is an
            // ASSERT because front() and back() below need a filled list.
            ASSERT_EQ(int(frames.size()), 2 + ErwarteteEffektFrames(id, n1, g.width(), g.height()));
            for (const QImage& f : frames) {
                ASSERT_EQ(f.size(), g);
                ASSERT_EQ(f.format(), QImage::Format_ARGB32_Premultiplied);
            }
            EXPECT_EQ(frames.front(), alt);
            EXPECT_EQ(frames.back(), neu);
            EXPECT_EQ(engine.GetZeile(), zeile);
            EXPECT_FALSE(engine.IsSpeicherEnde());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AlleZeilen, FrameAnzahl, ::testing::Range(0, T::UEBERBLENDUNG_ANZAHL),
    [](const testing::TestParamInfo<int>& zeile) {
        // GoogleTest demands unique names within a suite, so naming the cases by id also requires
        // every table row to have a different id.
        return "id" + std::to_string(T::UEBERBLENDUNG_TABELLE[zeile.param].nId);
    });

// Counts worked out by hand, which also guard against ErwarteteEffektFrames and the engine sharing
// the same mistake.
TEST(UeberblendungFrames, EdgeCountsOfTheFamilies)
{
    struct Fall
    {
        const char* name;
        int id;
        int n;
        int w;
        int h;
        int effektFrames;
    };
    // Both push-out cases have steps of 2 across and 1 down. Id 97 moves upwards and its vertical
    // step alone would allow 19 frames, yet the horizontal limit of 30 / 2 = 15 ends it too.
    const Fall faelle[] = {
        { "shrinking circle stops when the square would be -2t wide", 16, 20, 1024, 768, 17 },
        { "push out stops after j = 15 at a rounded step of 2", 94, 20, 30, 20, 15 },
        { "push out upwards stops on the horizontal step too", 97, 20, 30, 20, 15 },
        { "swap makes n - 1 frames", 98, 20, 300, 20, 19 },
        { "band at n = 1 still makes one frame", 36, 1, 30, 20, 1 },
        { "horizontal zoom makes n frames", 70, 7, 30, 20, 7 },
        { "unknown id", 5000, 20, 30, 20, 0 },
        { "turn-over makes n - 1 frames", 120, 20, 30, 20, 19 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        FakeUmgebung fake;
        T engine(fake.umgebung());
        engine.Berechne(AuftragFuer(f.id, f.n, AltesBild(f.w, f.h), NeuesBild(f.w, f.h)));
        EXPECT_EQ(int(engine.Frames().size()), f.effektFrames + 2);
    }
}

TEST(UeberblendungFrames, FramesTakeTheNewPicturesSize)
{
    // A larger old picture is cut at the right and bottom; a smaller one leaves the rest of
    // the first frame transparent.
    struct Fall
    {
        QSize alt;
        QSize neu;
    };
    // The first pair is cut to 800 x 600. In the second, the 20 x 10 picture leaves the right 10
    // columns and the bottom 10 rows of the 30 x 20 frame transparent.
    const Fall faelle[] = { { { 1024, 768 }, { 800, 600 } }, { { 20, 10 }, { 30, 20 } } };
    for (const Fall& f : faelle) {
        for (const int id : { 1, 4, 13, 16, 53, 69, 94, 98 }) {
            SCOPED_TRACE(id);
            const QImage alt = AltesBild(f.alt.width(), f.alt.height());
            const QImage neu = NeuesBild(f.neu.width(), f.neu.height());
            FakeUmgebung fake;
            T engine(fake.umgebung());
            engine.Berechne(AuftragFuer(id, 4, alt, neu));
            for (const QImage& frame : engine.Frames())
                ASSERT_EQ(frame.size(), f.neu);
            EXPECT_EQ(engine.Frames().front(), AlsFrame(alt, f.neu.width(), f.neu.height()));
            EXPECT_EQ(engine.Frames().back(), neu);
        }
    }
}

TEST(UeberblendungFrames, NoNewPictureGivesNoFrames)
{
    const QImage alt = AltesBild(30, 20);
    // Both count as no picture: a default QImage and one with a width of zero, which Qt also
    // treats as null.
    for (const QImage& neu : { QImage(), QImage(0, 5, QImage::Format_ARGB32) }) {
        FakeUmgebung fake;
        T engine(fake.umgebung());
        // Starts at a value the engine does not report, so the 0 checked below proves that the
        // flag is written even when there is nothing to compute.
        int abbruch = 7;
        auto auftrag = AuftragFuer(1, 20, alt, neu);
        auftrag.pAbbruch = &abbruch;
        EXPECT_FALSE(engine.Berechne(auftrag));
        EXPECT_TRUE(engine.Frames().empty());
        EXPECT_EQ(abbruch, 0);
    }
    // A missing old picture gives a transparent first frame.
    FakeUmgebung fake;
    T engine(fake.umgebung());
    engine.Berechne(AuftragFuer(4, 3, QImage(), NeuesBild(30, 20)));
    // Old, n - 1 = 2 effect frames and new; the missing old picture does not shorten the list.
    ASSERT_EQ(engine.Frames().size(), 4u);
    EXPECT_EQ(engine.Frames().front().pixel(3, 3), 0u);
}

TEST(UeberblendungFrames, NextComputationReplacesUnplayedFrames)
{
    FakeUmgebung fake;
    T engine(fake.umgebung());
    engine.Berechne(AuftragFuer(1, 20, AltesBild(30, 20), NeuesBild(30, 20)));
    // Old, 19 effect frames and new. They are left in the engine on purpose, so that the next call
    // has something to replace.
    EXPECT_EQ(engine.Frames().size(), 21u);
    engine.Berechne(AuftragFuer(5000, 20, AltesBild(30, 20), NeuesBild(30, 20)));
    EXPECT_EQ(engine.Frames().size(), 2u);
    // An id that is not in the table is reported as the row just past its end, so this value must
    // not be used as an index into the table.
    EXPECT_EQ(engine.GetZeile(), T::UEBERBLENDUNG_ANZAHL);
    // Taking the frames moves the list out and leaves the engine empty, unlike Frames(), which
    // just looks at it.
    auto frames = engine.TakeFrames();
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_TRUE(engine.Frames().empty());
}

// ---- what single frames show ------------------------------------------------------------

QImage FrameVon(int id, int n, const QImage& alt, const QImage& neu, int index)
{
    // Runs a complete computation for one picture of the list. Index 0 is the old picture and 1
    // the first effect frame; index must not be negative. The returned QImage shares its pixel
    // data by reference count, so it outlives the local engine.
    FakeUmgebung fake;
    T engine(fake.umgebung());
    engine.Berechne(AuftragFuer(id, n, alt, neu));
    // An index past the end gives a null image rather than a bad access, so a caller that loops
    // over pixels has to check isNull first.
    return index < int(engine.Frames().size()) ? engine.Frames()[size_t(index)] : QImage();
}

// The list is shifted by one: effect frame k sits at k + 1. Frame k = 0 still equals the old
// picture, and the last, k = n - 2, has not reached the new one, which follows as its own entry.
TEST(UeberblendungFrames, SoftBlendFrameKMixesKOverN)
{
    const int n = 5;
    const QImage alt = AltesBild(40, 20), neu = NeuesBild(40, 20);
    FakeUmgebung fake;
    T engine(fake.umgebung());
    engine.Berechne(AuftragFuer(1, n, alt, neu));
    ASSERT_EQ(engine.Frames().size(), size_t(n + 1));
    for (int k = 0; k <= n - 2; ++k) {
        const QImage& f = engine.Frames()[size_t(k + 1)];
        for (const QPoint p : { QPoint(0, 0), QPoint(13, 7), QPoint(39, 19) }) {
            const QRgb a = alt.pixel(p), b = neu.pixel(p), c = f.pixel(p);
            // The two patterns differ in blue alone, so red and green must come out unchanged.
            // With n = 5 and k = 3 blue is 30 + 190 x 3 / 5 = 144. The tolerance of 1 below leaves
            // room for the engine's rounding.
            auto mix = [&](int va, int vb) { return va + (vb - va) * k / double(n); };
            SCOPED_TRACE(testing::Message() << "k " << k << " at " << p.x() << "," << p.y());
            EXPECT_NEAR(qRed(c), mix(qRed(a), qRed(b)), 1.0);
            EXPECT_NEAR(qGreen(c), mix(qGreen(a), qGreen(b)), 1.0);
            EXPECT_NEAR(qBlue(c), mix(qBlue(a), qBlue(b)), 1.0);
            EXPECT_EQ(qAlpha(c), 255);
        }
    }
}

TEST(UeberblendungFrames, SlideInAtTwoFramesRevealsExactlyHalf)
{
    const int W = 30, H = 20;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    struct Fall
    {
        int id;
        QRect neuerTeil; ///< the part of frame 1 that shows the new picture
    };
    // With n = 2 the one effect frame lies half way. Sides of 30 and 20 halve to whole pixels, so
    // the border is sharp and can be compared exactly. The corner ids uncover half of each side
    // and thus a quarter of the area.
    const Fall faelle[] = {
        { 4, QRect(0, 0, 15, 20) }, // from the left
        { 6, QRect(15, 0, 15, 20) }, // from the right
        { 8, QRect(0, 0, 30, 10) }, // from the top
        { 10, QRect(0, 10, 30, 10) }, // from the bottom
        { 5, QRect(0, 0, 15, 10) }, // from the top left corner
        { 7, QRect(15, 10, 15, 10) }, // from the bottom right corner
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        const QImage frame = FrameVon(f.id, 2, alt, neu, 1);
        ASSERT_FALSE(frame.isNull());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(frame.pixel(x, y), (f.neuerTeil.contains(x, y) ? neu : alt).pixel(x, y))
                    << x << "," << y;
    }
}

TEST(UeberblendungFrames, PushOutMovesTheOldPictureByWholeSteps)
{
    const int W = 40, H = 20, n = 4; // steps of 10 and 5 pixels
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    for (int j = 1; j <= n - 1; ++j) {
        SCOPED_TRACE(j);
        const int dx = 10 * j, dy = 5 * j;
        const QImage links = FrameVon(94, n, alt, neu, j);
        // The new picture follows the old one in, so its far edge shows first: for a move to the
        // right these are its last dx columns. Both parts are cut out beforehand, so that the
        // compared columns start at 0 on each side.
        EXPECT_TRUE(SpaltenGleich(links.copy(0, 0, dx, H), neu.copy(W - dx, 0, dx, H), 0, dx));
        EXPECT_TRUE(SpaltenGleich(links.copy(dx, 0, W - dx, H), alt, 0, W - dx));
        // The mirrored move: the old picture loses its first dx columns and the new one enters
        // from the right with its own first columns.
        const QImage rechts = FrameVon(95, n, alt, neu, j);
        EXPECT_TRUE(SpaltenGleich(rechts.copy(0, 0, W - dx, H), alt.copy(dx, 0, W - dx, H), 0, W - dx));
        EXPECT_TRUE(SpaltenGleich(rechts.copy(W - dx, 0, dx, H), neu, 0, dx));
        // The vertical moves compare whole cut-outs, which works with == because both sides have
        // the same size.
        const QImage unten = FrameVon(96, n, alt, neu, j);
        EXPECT_EQ(unten.copy(0, dy, W, H - dy), alt.copy(0, 0, W, H - dy));
        EXPECT_EQ(unten.copy(0, 0, W, dy), neu.copy(0, H - dy, W, dy));
        const QImage oben = FrameVon(97, n, alt, neu, j);
        EXPECT_EQ(oben.copy(0, 0, W, H - dy), alt.copy(0, dy, W, H - dy));
        EXPECT_EQ(oben.copy(0, H - dy, W, dy), neu.copy(0, 0, W, dy));
    }
    // A step that rounds to 0 leaves the old picture where it was.
    const QImage schmal = AltesBild(8, 20);
    // 8 / 20 = 0.4 rounds to a step of 0, while the vertical step is 1, so frame 5 still exists
    // and must equal the old picture.
    const QImage f = FrameVon(94, 20, schmal, NeuesBild(8, 20), 5);
    EXPECT_EQ(f, schmal);
}

TEST(UeberblendungFrames, BandsAndFiguresAtTheirEnds)
{
    const int W = 30, H = 20;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    struct Fall
    {
        const char* name;
        int id;
        int n;
        int index;
        bool zeigtNeu; ///< whole new picture, else whole old picture
    };
    // Index 1 is effect frame 0. Id 13 makes n frames, so with n = 6 index 6 is its last effect
    // frame and must already be complete, one before the new picture itself at index 7.
    const Fall faelle[] = {
        { "band from the centre at n = 1 is all new", 13, 1, 1, true },
        { "band to the centre at n = 1 is all new", 36, 1, 1, true },
        { "band from the centre, last effect frame", 13, 6, 6, true },
        { "one diamond, frame 0 has no width", 12, 6, 1, false },
        { "two diamonds, frame 0 has no width", 63, 6, 1, false },
        { "opening zoom band, frame 0 has no height", 68, 6, 1, false },
        { "closing zoom band, frame 0 is the whole old picture", 69, 6, 1, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QImage frame = FrameVon(f.id, f.n, alt, neu, f.index);
        EXPECT_EQ(frame, f.zeigtNeu ? neu : alt);
    }
}

TEST(UeberblendungFrames, TurnAndZoomAtTwoFramesShowsTheNewPictureHalfSizeTurnedHalfRound)
{
    const int W = 80, H = 40;
    const QImage alt = AltesBild(W, H);
    const QImage neu = Viertel(W, H);
    const QRgb rot = qRgb(255, 0, 0), gruen = qRgb(0, 255, 0), blau = qRgb(0, 0, 255),
               gelb = qRgb(255, 255, 0);
    struct Fall
    {
        int id;
        QRect flaeche; ///< where the half-size picture lies
        bool gedreht; ///< turned by 180 degrees (else upright)
    };
    // Half way through, one turn has reached 180 degrees in either direction, and two turns have
    // reached 360, which looks upright again.
    const Fall faelle[] = {
        { 53, QRect(20, 10, 40, 20), true }, // centre, once
        { 54, QRect(20, 10, 40, 20), true }, // centre, once clockwise
        { 57, QRect(20, 10, 40, 20), false }, // centre, twice: a whole turn
        { 55, QRect(0, 0, 40, 20), true }, // out of the corner
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.id);
        const QImage frame = FrameVon(f.id, 2, alt, neu, 1);
        // The sample points are the centres of the four quarters, away from edges where scaling
        // and turning may mix colours. For the centred area the first is (20 + 10, 10 + 5) = (30,
        // 15).
        const QRect& r = f.flaeche;
        // A point well inside each quarter of the half-size picture.
        const QPoint obenLinks = r.topLeft() + QPoint(r.width() / 4, r.height() / 4);
        const QPoint obenRechts = obenLinks + QPoint(r.width() / 2, 0);
        const QPoint untenRechts = obenLinks + QPoint(r.width() / 2, r.height() / 2);
        const QPoint untenLinks = obenLinks + QPoint(0, r.height() / 2);
        // Half a turn swaps opposite quarters: the top left one shows blue, which lies at the
        // bottom right in the upright picture.
        EXPECT_EQ(frame.pixel(obenLinks), f.gedreht ? blau : rot);
        EXPECT_EQ(frame.pixel(obenRechts), f.gedreht ? gelb : gruen);
        EXPECT_EQ(frame.pixel(untenRechts), f.gedreht ? rot : blau);
        EXPECT_EQ(frame.pixel(untenLinks), f.gedreht ? gruen : gelb);
        // Outside it the old picture stays.
        EXPECT_EQ(frame.pixel(W - 2, H - 2), alt.pixel(W - 2, H - 2));
    }
}

TEST(UeberblendungFrames, SwapMovesThePicturesApartAndBack)
{
    const int W = 200, H = 10, n = 20; // s = 10
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    FakeUmgebung fake;
    T engine(fake.umgebung());
    engine.Berechne(AuftragFuer(98, n, alt, neu));
    ASSERT_EQ(engine.Frames().size(), 21u);
    // Frame i + 1: the old picture at po (in front until half way), the new one at pn.
    struct Fall
    {
        int i;
        int po;
        bool altVorn;
    };
    // The offset grows by s = 10 up to i = 9 and then shrinks again: -10 (i + 1) first, -10 (19 -
    // i) afterwards. So i = 9 gives -100, i = 10 gives -90 and i = 18 gives -10.
    for (const Fall f :
        { Fall { 0, -10, true }, Fall { 9, -100, true }, Fall { 10, -90, false }, Fall { 18, -10, false } }) {
        SCOPED_TRACE(f.i);
        const QImage& frame = engine.Frames()[size_t(f.i + 1)];
        // The new picture moves by the same distance the other way. At -100 the old one covers x <
        // 100 and the new one x >= 100, so they just touch; a larger offset would leave a gap. At
        // -90 they overlap in columns 90 to 109, where the new one now lies in front.
        const int pn = -f.po;
        for (int x = 0; x < W; ++x) {
            // Where both lie, the one in front shows.
            const bool zeigtAlt = f.altVorn ? x < W + f.po : x < pn;
            const QRgb erwartet = zeigtAlt ? alt.pixel(x - f.po, 5) : neu.pixel(x - pn, 5);
            ASSERT_EQ(frame.pixel(x, 5), erwartet) << x;
        }
    }
}

TEST(UeberblendungFrames, EscAtTheFourthPollLeavesOldThreeFramesAndNew)
{
    for (const int id : { 1, 4, 13, 16, 53, 68, 94, 98 }) {
        SCOPED_TRACE(id);
        FakeUmgebung fake;
        // One poll goes with each effect frame: three find no key and let a frame through, the
        // fourth stops the effect before the next one.
        fake.escAbAbfrage = 4;
        T engine(fake.umgebung());
        int abbruch = 0;
        auto auftrag = AuftragFuer(id, 20, AltesBild(30, 20), NeuesBild(30, 20));
        auftrag.bTastenabfrage = true;
        auftrag.pAbbruch = &abbruch;
        EXPECT_FALSE(engine.Berechne(auftrag));
        EXPECT_EQ(abbruch, 1);
        // The abort ends the effect but the new picture is still appended, so the list closes with
        // the final picture as in a full run.
        ASSERT_EQ(engine.Frames().size(), 5u);
        EXPECT_EQ(engine.Frames().front(), AltesBild(30, 20));
        EXPECT_EQ(engine.Frames().back(), NeuesBild(30, 20));
    }
}

TEST(UeberblendungFrames, KeysAreOnlyPolledForAnAbortWindow)
{
    FakeUmgebung fake;
    // Esc would be seen at the very first poll, so a single poll would already shorten the list.
    // bTastenabfrage is left at its default here.
    fake.escAbAbfrage = 1;
    T engine(fake.umgebung());
    int abbruch = 5;
    auto auftrag = AuftragFuer(1, 20, AltesBild(30, 20), NeuesBild(30, 20));
    auftrag.pAbbruch = &abbruch;
    engine.Berechne(auftrag);
    EXPECT_EQ(fake.tastenAbfragen, 0);
    // The flag is reset from 5 to 0 although no key was polled, so the caller need not clear it
    // beforehand.
    EXPECT_EQ(abbruch, 0);
    EXPECT_EQ(engine.Frames().size(), 21u);
}

TEST(UeberblendungFrames, SpaceEndsTheEffectAndReportsItsFlag)
{
    FakeUmgebung fake;
    fake.leertasteAbAbfrage = 3;
    T engine(fake.umgebung());
    // Both start at 9 to show that each flag is written: Space sets its own to 1 and clears the
    // abort flag, since it is not an abort.
    int leertaste = 9, abbruch = 9;
    auto auftrag = AuftragFuer(4, 20, AltesBild(30, 20), NeuesBild(30, 20));
    auftrag.bTastenabfrage = true;
    auftrag.pLeertaste = &leertaste;
    auftrag.pAbbruch = &abbruch;
    EXPECT_FALSE(engine.Berechne(auftrag));
    EXPECT_EQ(leertaste, 1);
    EXPECT_EQ(abbruch, 0);
    EXPECT_EQ(engine.Frames().size(), 4u); // old, two frames, new
}

TEST(UeberblendungFrames, MemoryBudgetEndsTheEffectButKeepsTheNewPicture)
{
    // The budget is given in bytes, so the cases are built from the engine's own size of one
    // frame. A remainder of frame - 1 bytes buys no further frame, and with a budget of 0 the old
    // and the new picture are still made.
    const qint64 frame = T::FrameBytes(30, 20);
    struct Fall
    {
        qint64 budget;
        size_t frames;
    };
    // Room for n frames holds old, n - 2 effect frames and new.
    for (const Fall f : { Fall { 6 * frame, 6 }, Fall { 6 * frame + frame - 1, 6 }, Fall { 2 * frame, 2 },
             Fall { 0, 2 }, Fall { 100 * frame, 21 } }) {
        SCOPED_TRACE(f.budget);
        FakeUmgebung fake;
        fake.budget = f.budget;
        T engine(fake.umgebung());
        int abbruch = 3;
        auto auftrag = AuftragFuer(1, 20, AltesBild(30, 20), NeuesBild(30, 20));
        auftrag.bTastenabfrage = true;
        auftrag.pAbbruch = &abbruch;
        engine.Berechne(auftrag);
        EXPECT_EQ(engine.Frames().size(), f.frames);
        // Running out of memory is no abort by the user: the abort flag is cleared, and
        // IsSpeicherEnde reports the shortage instead.
        EXPECT_EQ(abbruch, 0);
        // 21 is the full length for n = 20, so the engine must report the shortage exactly when
        // the list came out shorter.
        EXPECT_EQ(engine.IsSpeicherEnde(), f.frames < 21);
        EXPECT_EQ(engine.Frames().back(), NeuesBild(30, 20));
    }
}

TEST(UeberblendungFrames, NegativeDurationCountsAsZero)
{
    FakeUmgebung fake;
    T engine(fake.umgebung());
    auto auftrag = AuftragFuer(1, 2, AltesBild(30, 20), NeuesBild(30, 20));
    auftrag.nDauer = -1;
    engine.Berechne(auftrag);
    EXPECT_EQ(engine.GetDauer(), 0u);
    // The same engine is used again, so the duration must come from the new order and not stick at
    // the earlier 0.
    auftrag.nDauer = 1500;
    engine.Berechne(auftrag);
    EXPECT_EQ(engine.GetDauer(), 1500u);
}

TEST(UeberblendungFrames, RevealFramesShowTheNewPictureExactlyInsideTheirFigure)
{
    struct Fall
    {
        const char* name;
        int id;
        int n;
        QSize groesse;
        int index; ///< frame in the list (1 = first effect frame)
        std::function<int(double x, double y)> neu; ///< at a pixel centre: 1 new, 0 old, -1 either
    };
    // In the first case the steps are the integer quotients 30 / 4 = 7 and 20 / 4 = 5. After three
    // of them 30 - 21 = 9 columns and 20 - 15 = 5 rows of the old picture remain, starting at 21 /
    // 2 = 10 and 15 / 2 = 7.
    const Fall faelle[] = {
        { "shrinking rectangle keeps W mod n + sx columns of old", 3, 4, { 30, 20 }, 3,
            [](double x, double y) { return QRectF(10, 7, 9, 5).contains(x, y) ? 0 : 1; } },
        { "seven strips of width int(i + t) in frame 1", 99, 3, { 70, 20 }, 2,
            [](double x, double) {
                const int i = int(x) / 10;
                // Each strip is 70 / 7 = 10 pixels wide and runs ahead of its left neighbour by
                // one column: strip 0 shows int(3.33) = 3 new columns, strip 6 shows int(9.33) =
                // 9.
                return int(x) % 10 < int(float(i) + 10.0f / 3.0f) ? 1 : 0;
            } },
        { "seven strips are empty in frame 0", 99, 3, { 70, 20 }, 1, [](double, double) { return 0; } },
        { "circle of radius t in frame 0", 15, 4, { 40, 30 }, 1,
            [](double x, double y) {
                const double r = std::hypot(x - 20, y - 15); // t = 6.25
                // t is half the diagonal over n: 50 / 2 / 4 = 6.25. Pixels between 5.5 and 7 from
                // the centre touch the edge of the circle and may go either way.
                return r < 5.5 ? 1 : (r > 7.0 ? 0 : -1);
            } },
        { "two diamonds a quarter of the width off the centre", 63, 4, { 80, 40 }, 3,
            [](double x, double y) {
                // k = 2: half width k x (W / n) / 2 = 20, half height (k + 6) x H / n = 80
                const double d
                    = std::min(std::abs(x - 20), std::abs(x - 60)) / 20.0 + std::abs(y - 20) / 80.0;
                // d = 1 is the outline of the nearer diamond, with centres at x = 20 and x = 60; a
                // tenth on either side is left open. The half height of 80 exceeds the picture, so
                // at the top edge, 20 above the centre, the diamond is still 20 x (1 - 0.25) = 15
                // pixels wide to each side.
                return d < 0.9 ? 1 : (d > 1.1 ? 0 : -1);
            } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QImage alt = AltesBild(f.groesse.width(), f.groesse.height());
        const QImage neu = NeuesBild(f.groesse.width(), f.groesse.height());
        const QImage frame = FrameVon(f.id, f.n, alt, neu, f.index);
        // A null image has no rows, so without this check the loops below would compare nothing
        // and the case would pass.
        ASSERT_FALSE(frame.isNull());
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                // The figures are described in continuous coordinates, where pixel x covers x to x
                // + 1, so its centre is asked for.
                const int soll = f.neu(x + 0.5, y + 0.5);
                if (soll >= 0) {
                    ASSERT_EQ(frame.pixel(x, y), (soll ? neu : alt).pixel(x, y)) << x << "," << y;
                }
            }
        }
    }
}

} // namespace
