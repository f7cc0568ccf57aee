// Arcs, clock sweeps, tiles, mosaics and ribbons: where their frames show the new picture,
// checked against geometry worked out independently of the effects.

#include "presentation/Ueberblendung.h"
#include "tests/presentation/StreifenFrameZahlen.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <QtCore/QLineF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;
using T = CUeberblendung;

std::vector<QImage> StreifenFramesVon(
    int id, int n, const QImage& alt, const QImage& neu, quint32 startwert = 42)
{
    FakeUmgebung fake;
    fake.startwert = startwert;
    T engine(fake.umgebung());
    engine.Berechne(AuftragFuer(id, n, alt, neu));
    return engine.TakeFrames();
}

/// 1 where `frame` shows the new picture, 0 where the old; -1 where it shows neither.
int Art(const QImage& frame, const QImage& alt, const QImage& neu, int x, int y)
{
    const QRgb p = frame.pixel(x, y);
    return p == neu.pixel(x, y) ? 1 : (p == alt.pixel(x, y) ? 0 : -1);
}

int StreifenNeuePixel(const QImage& frame, const QImage& alt, const QImage& neu)
{
    int anzahl = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            anzahl += Art(frame, alt, neu, x, y) == 1 ? 1 : 0;
    return anzahl;
}

/// Every effect frame shows only old and new pixels, and a pixel once new stays new.
void PrueftAnwachsen(const std::vector<QImage>& frames, const QImage& alt, const QImage& neu)
{
    for (size_t i = 1; i + 1 < frames.size(); ++i) {
        for (int y = 0; y < alt.height(); ++y) {
            for (int x = 0; x < alt.width(); ++x) {
                const int art = Art(frames[i], alt, neu, x, y);
                ASSERT_GE(art, 0) << "frame " << i << " at " << x << "," << y;
                if (i > 1 && Art(frames[i - 1], alt, neu, x, y) == 1) {
                    ASSERT_EQ(art, 1) << "frame " << i << " lost the new pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(UeberblendungStreifen, TinyPicturesRunEveryEffectOfTheseFamilies)
{
    // Tile and ribbon sizes below a pixel, steps that round to 0, a tooth depth of 0: every
    // seam, star, sweep, tile, ribbon, turn-over and page-roll id makes its frames.
    const QSize groessen[] = { { 3, 3 }, { 1, 1 }, { 2, 9 }, { 30, 20 } };
    for (int zeile = 0; zeile < T::UEBERBLENDUNG_ANZAHL; ++zeile) {
        const int id = T::UEBERBLENDUNG_TABELLE[zeile].nId;
        if (ErwarteteStreifenFrames(id, 1, 1, 1) < 0)
            continue;
        for (const QSize g : groessen) {
            for (const int n : { 1, 2, 3, 20 }) {
                SCOPED_TRACE(
                    testing::Message() << "id " << id << " n " << n << " " << g.width() << "x" << g.height());
                const QImage alt = AltesBild(g.width(), g.height()), neu = NeuesBild(g.width(), g.height());
                const auto frames = StreifenFramesVon(id, n, alt, neu);
                ASSERT_EQ(int(frames.size()), ErwarteteStreifenFrames(id, n, g.width(), g.height()) + 2);
                for (const QImage& f : frames)
                    ASSERT_EQ(f.size(), g);
            }
        }
    }
}

TEST(UeberblendungStreifen, EscAndTheMemoryBudgetStopBeforeTheNextFrame)
{
    // Every effect asks before each frame it appends (tiles and mosaics too, so a frame
    // beyond the budget is never made): Esc at the fourth poll leaves three effect frames.
    const qint64 frame = T::FrameBytes(30, 20);
    for (const int id : { 300, 310, 17, 208, 216, 150, 154, 155, 156, 228, 120, 220 }) {
        SCOPED_TRACE(id);
        {
            FakeUmgebung fake;
            fake.escAbAbfrage = 4;
            T engine(fake.umgebung());
            int abbruch = 0;
            auto auftrag = AuftragFuer(id, 20, AltesBild(30, 20), NeuesBild(30, 20));
            auftrag.bTastenabfrage = true;
            auftrag.pAbbruch = &abbruch;
            engine.Berechne(auftrag);
            EXPECT_EQ(abbruch, 1);
            ASSERT_EQ(engine.Frames().size(), 5u);
            EXPECT_EQ(engine.Frames().back(), NeuesBild(30, 20));
        }
        {
            FakeUmgebung fake;
            fake.budget = 6 * frame;
            T engine(fake.umgebung());
            engine.Berechne(AuftragFuer(id, 20, AltesBild(30, 20), NeuesBild(30, 20)));
            EXPECT_TRUE(engine.IsSpeicherEnde());
            EXPECT_EQ(engine.Frames().size(), 6u);
            EXPECT_EQ(engine.Frames().back(), NeuesBild(30, 20));
        }
    }
}

// ---- arcs ---------------------------------------------------------------------------------

TEST(UeberblendungStreifen, ArcSegmentsMatchTheDiscCutByTheChord)
{
    // The circle of radius W about (W/2, W/2), for any height; screen angles (0 right, 90
    // down), the sweep clockwise for a positive value. A circular segment is the disc on the
    // arc's side of the chord.
    const int W = 60, H = 100, n = 6;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    for (int id = 17; id <= 24; ++id) {
        const int variante = id - 17;
        const double start = (variante & 6) / 2 * 90.0;
        const bool gegen = variante & 1;
        const auto frames = StreifenFramesVon(id, n, alt, neu);
        ASSERT_EQ(frames.size(), size_t(n + 1));
        for (int j = 1; j <= n - 1; ++j) {
            SCOPED_TRACE(testing::Message() << "id " << id << " j " << j);
            const double weite = gegen ? -(j * 180.0 / n) - 90 : 90 + j * 180.0 / n;
            const QPointF c(W / 2.0, W / 2.0);
            auto aufKreis = [&](double grad) {
                const double r = grad * std::numbers::pi / 180.0;
                return c + QPointF(W * std::cos(r), W * std::sin(r));
            };
            const QPointF a = aufKreis(start), b = aufKreis(start + weite),
                          mitte = aufKreis(start + weite / 2);
            const QLineF sehne(a, b);
            auto seite = [&](QPointF p) {
                return (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
            };
            const double laenge = sehne.length();
            const QImage& f = frames[size_t(j)];
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    const QPointF p(x + 0.5, y + 0.5);
                    const double abstandKreis = QLineF(c, p).length() - W;
                    const double abstandSehne = seite(p) / laenge;
                    if (std::abs(abstandKreis) < 1.5 || std::abs(abstandSehne) < 1.5)
                        continue;
                    const bool innen = abstandKreis < 0 && (abstandSehne > 0) == (seite(mitte) > 0);
                    ASSERT_EQ(Art(f, alt, neu, x, y), innen ? 1 : 0) << x << "," << y;
                }
            }
        }
    }
}

// ---- clock sweeps ---------------------------------------------------------------------------

TEST(UeberblendungStreifen, ClockSweepOfFourFramesAddsQuarters)
{
    // 40 x 30: diagonal 50, the square (-5, -10, 50, 50) is centred on (20, 15).
    const int W = 40, H = 30;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    // The quarter each frame adds: 0 bottom right, 1 bottom left, 2 top left, 3 top right.
    auto viertel = [&](int x, int y) {
        const bool rechts = x >= 20, unten = y >= 15;
        return unten ? (rechts ? 0 : 1) : (rechts ? 3 : 2);
    };
    struct Fall
    {
        int id;
        int ersterViertel; ///< quarter of frame 0
        int richtung; ///< +1 clockwise, -1 counter-clockwise
    };
    const Fall faelle[] = { { 208, 0, 1 }, { 209, 1, 1 }, { 210, 2, 1 }, { 211, 3, 1 }, { 212, 3, -1 },
        { 213, 0, -1 }, { 214, 1, -1 }, { 215, 2, -1 } };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.id);
        const auto frames = StreifenFramesVon(fall.id, 4, alt, neu);
        ASSERT_EQ(frames.size(), 6u);
        for (int i = 0; i < 4; ++i) {
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    // How many quarters after the first this pixel's quarter comes.
                    const int nach = ((viertel(x, y) - fall.ersterViertel) * fall.richtung + 8) % 4;
                    ASSERT_EQ(Art(frames[size_t(i + 1)], alt, neu, x, y), nach <= i ? 1 : 0)
                        << "frame " << i << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(frames[4], neu);
    }
}

TEST(UeberblendungStreifen, SweepsGrowEveryFrameAndEndAllNew)
{
    const int W = 61, H = 37, n = 9;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    for (int id = 208; id <= 219; ++id) {
        SCOPED_TRACE(id);
        const auto frames = StreifenFramesVon(id, n, alt, neu);
        ASSERT_EQ(frames.size(), size_t(n + 2));
        PrueftAnwachsen(frames, alt, neu);
        int vorher = 0;
        for (int i = 1; i <= n; ++i) {
            const int jetzt = StreifenNeuePixel(frames[size_t(i)], alt, neu);
            EXPECT_GT(jetzt, vorher) << i;
            vorher = jetzt;
        }
        EXPECT_EQ(frames[size_t(n)], neu);
    }
}

TEST(UeberblendungStreifen, DoubleSweepTurnsOutsideClockwiseAndInsideCounterClockwise)
{
    // 80 x 80, n = 4: circle of radius 20 about (40, 40). Frame 0 of the start at the right:
    // outside the circle the bottom right quarter, inside it the top right one.
    const int W = 80, H = 80;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const auto frames = StreifenFramesVon(216, 4, alt, neu);
    ASSERT_EQ(frames.size(), 6u);
    struct Fall
    {
        QPoint p;
        bool neu;
    };
    const Fall faelle[] = {
        { { 70, 70 }, true }, // outside, bottom right
        { { 70, 10 }, false }, // outside, top right
        { { 10, 70 }, false }, // outside, bottom left
        { { 50, 30 }, true }, // inside, top right
        { { 50, 50 }, false }, // inside, bottom right
        { { 30, 30 }, false }, // inside, top left
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(Art(frames[1], alt, neu, f.p.x(), f.p.y()), f.neu ? 1 : 0) << f.p.x() << "," << f.p.y();
    // Frame 1 goes on: outside to the bottom left, inside to the top left.
    EXPECT_EQ(Art(frames[2], alt, neu, 10, 70), 1);
    EXPECT_EQ(Art(frames[2], alt, neu, 30, 30), 1);
    EXPECT_EQ(Art(frames[2], alt, neu, 70, 10), 0);
    EXPECT_EQ(Art(frames[2], alt, neu, 30, 50), 0);
    EXPECT_EQ(frames[4], neu);
}

// ---- tiles ------------------------------------------------------------------------------------

TEST(UeberblendungStreifen, TilesComeInTheOrderOfTheirVariant)
{
    // n = 3: g = trunc(sqrt(3) + 1.5) = 3, so 3 x 3 tiles of 10 x 10 pixels; each frame adds
    // exactly the next tile (column, row).
    const int W = 30, H = 30;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    using Kachel = std::pair<int, int>;
    struct Fall
    {
        int id;
        std::vector<Kachel> folge;
    };
    const Fall faelle[] = {
        { 150, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 0, 1 }, { 1, 1 }, { 2, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } } },
        { 151, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 }, { 0, 1 }, { 0, 2 }, { 1, 2 }, { 2, 2 } } },
        { 152, { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 }, { 2, 0 }, { 2, 1 }, { 2, 2 } } },
        { 153, { { 0, 0 }, { 0, 1 }, { 0, 2 }, { 1, 2 }, { 1, 1 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 2, 2 } } },
        { 154, { { 0, 0 }, { 1, 0 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 1, 2 }, { 0, 2 }, { 0, 1 }, { 1, 1 } } },
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.id);
        const auto frames = StreifenFramesVon(fall.id, 3, alt, neu);
        ASSERT_EQ(frames.size(), fall.folge.size() + 2);
        for (size_t i = 0; i < fall.folge.size(); ++i) {
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    const auto stelle
                        = std::find(fall.folge.begin(), fall.folge.end(), Kachel(x / 10, y / 10));
                    const bool neuSchon = size_t(stelle - fall.folge.begin()) <= i;
                    ASSERT_EQ(Art(frames[i + 1], alt, neu, x, y), neuSchon ? 1 : 0)
                        << "frame " << i << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(UeberblendungStreifen, TilesOnUnevenSizesCoverEveryPixelOnce)
{
    // Tile edges at fractions of a pixel: neighbours share them without gap or overlap, so the
    // last tile leaves no old pixel, and every frame only adds.
    const QSize groessen[] = { { 37, 23 }, { 101, 7 }, { 3, 3 }, { 1, 5 } };
    for (const QSize g : groessen) {
        const QImage alt = AltesBild(g.width(), g.height()), neu = NeuesBild(g.width(), g.height());
        for (int id = 150; id <= 156; ++id) {
            for (const int n : { 1, 7, 20 }) {
                SCOPED_TRACE(
                    testing::Message() << "id " << id << " n " << n << " " << g.width() << "x" << g.height());
                const auto frames = StreifenFramesVon(id, n, alt, neu);
                ASSERT_EQ(int(frames.size()), ErwarteteStreifenFrames(id, n, g.width(), g.height()) + 2);
                PrueftAnwachsen(frames, alt, neu);
                if (id <= 154 || (id == 156 && g.width() < 8 && g.height() < 8)) {
                    EXPECT_EQ(frames[frames.size() - 2], neu);
                }
            }
        }
    }
}

TEST(UeberblendungStreifen, FineMosaicLeavesTheUnfinishedGroupToTheNewPicture)
{
    // 1024 x 768: 256 x 192 = 49152 tiles of 4 x 4 pixels; n = 20 groups of 2457 tiles make 20
    // frames and leave 12 tiles for the new picture.
    const int W = 1024, H = 768;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const auto frames = StreifenFramesVon(156, 20, alt, neu);
    ASSERT_EQ(frames.size(), 22u);
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StreifenNeuePixel(frames[size_t(i)], alt, neu), i * 2457 * 16);
    }
    // Whole tiles turn at once: every 4 x 4 block of the last effect frame is all old or all new.
    int alteKacheln = 0;
    const QImage& letzter = frames[20];
    for (int ty = 0; ty < H / 4; ++ty) {
        for (int tx = 0; tx < W / 4; ++tx) {
            const int art = Art(letzter, alt, neu, 4 * tx, 4 * ty);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    ASSERT_EQ(Art(letzter, alt, neu, 4 * tx + x, 4 * ty + y), art) << tx << "," << ty;
            alteKacheln += art == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(alteKacheln, 12);
}

TEST(UeberblendungStreifen, FineMosaicDrawsTilesFromTheWholePictureAlike)
{
    // The tile list runs column by column; a draw that never reached entries past 32767 would
    // leave the columns from 171 on (x >= 684) to the end. The first group of 2457 tiles falls
    // on every quarter of the picture in proportion to its share.
    const int W = 1024, H = 768;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const auto frames = StreifenFramesVon(156, 20, alt, neu);
    ASSERT_EQ(frames.size(), 22u);
    const int streifen = 4;
    for (int s = 0; s < streifen; ++s) {
        int neue = 0;
        for (int ty = 0; ty < H / 4; ++ty)
            for (int tx = s * 64; tx < (s + 1) * 64; ++tx)
                neue += Art(frames[1], alt, neu, 4 * tx, 4 * ty) == 1 ? 1 : 0;
        // 2457 / 4 = 614 expected per quarter, standard deviation about 21.
        SCOPED_TRACE(s);
        EXPECT_GT(neue, 500);
        EXPECT_LT(neue, 730);
    }
}

TEST(UeberblendungStreifen, SameSeedSameMosaicOtherSeedOther)
{
    const QImage alt = AltesBild(64, 48), neu = NeuesBild(64, 48);
    for (const int id : { 155, 156 }) {
        SCOPED_TRACE(id);
        const auto a = StreifenFramesVon(id, 6, alt, neu, 7);
        const auto b = StreifenFramesVon(id, 6, alt, neu, 7);
        EXPECT_EQ(a, b);
        bool anders = false;
        for (const quint32 startwert : { 8u, 9u, 10u }) {
            const auto c = StreifenFramesVon(id, 6, alt, neu, startwert);
            anders = anders || c != a;
        }
        EXPECT_TRUE(anders);
    }
}

// ---- ribbons -------------------------------------------------------------------------------------

TEST(UeberblendungStreifen, WideUprightRibbonsAreFiveOf200PixelsEvenOnesFromTheTop)
{
    // W = 1000, H = 100, n = 4: ribbons of 200 pixels growing by 25 rows per frame.
    const int W = 1000, H = 100, n = 4;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const auto frames = StreifenFramesVon(228, n, alt, neu);
    ASSERT_EQ(frames.size(), size_t(n + 2));
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const int lang = 25 * (k + 1);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; x += 3) {
                const int band = x / 200;
                const bool neuHier = (band % 2 == 0) ? y < lang : y >= H - lang;
                ASSERT_EQ(Art(frames[size_t(k + 1)], alt, neu, x, y), neuHier ? 1 : 0) << x << "," << y;
            }
        }
    }
    // Narrow ones are 50 pixels: frame 0 shows the top of columns 0-49 and 100-149.
    const auto schmal = StreifenFramesVon(222, n, alt, neu);
    for (const int x : { 0, 49, 100, 149 })
        EXPECT_EQ(Art(schmal[1], alt, neu, x, 5), 1) << x;
    for (const int x : { 50, 99, 150 })
        EXPECT_EQ(Art(schmal[1], alt, neu, x, 5), 0) << x;
}

TEST(UeberblendungStreifen, LyingRibbonsAreTheUprightLayoutTurnedAQuarterClockwise)
{
    // 1000 x 100 lying: ribbons 20 rows high; the layout's top edge ends up at the right, so
    // even ribbons grow from the right edge and odd ones from the left, 250 columns a frame.
    const int W = 1000, H = 100, n = 4;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const auto frames = StreifenFramesVon(227, n, alt, neu);
    ASSERT_EQ(frames.size(), size_t(n + 2));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; x += 3) {
            const int band = y / 20;
            const bool neuHier = (band % 2 == 0) ? x >= 750 : x < 250;
            ASSERT_EQ(Art(frames[1], alt, neu, x, y), neuHier ? 1 : 0) << x << "," << y;
        }
    }
}

TEST(UeberblendungStreifen, RibbonsReachTheirFullLengthInTheLastFrame)
{
    const int W = 90, H = 50, n = 5;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    for (const int id : { 221, 222, 227, 228 }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(StreifenFramesVon(id, n, alt, neu)[size_t(n)], neu);
    }
    // Slanted ones over the diagonal: the centre is covered from the start by one ribbon or
    // the other only when it lies on one; at the end the square of the diagonal covers all.
    for (const int id : { 223, 224, 229, 230 }) {
        SCOPED_TRACE(id);
        const auto frames = StreifenFramesVon(id, n, alt, neu);
        EXPECT_EQ(StreifenNeuePixel(frames[size_t(n)], alt, neu), W * H);
        EXPECT_LT(StreifenNeuePixel(frames[1], alt, neu), W * H);
    }
}

TEST(UeberblendungStreifen, SlantedRibbonsLieAtFortyFiveDegrees)
{
    // 100 x 100, wide ribbons over the diagonal D = 141.4, each 28.3 across; n = 2, so frame 0
    // has every ribbon half as long as D. The middle ribbon lies on a diagonal through the
    // centre and grows from the layout's top to the centre; its odd neighbour grows from the
    // other end. Turned by -45 degrees (229) the ribbons run from the upper left to the lower
    // right, the layout's top at the upper left; by +45 (230) from the upper right (top) to
    // the lower left.
    const int W = 100, H = 100, n = 2;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    struct Fall
    {
        int id;
        QPoint p;
        bool neu;
    };
    const Fall faelle[] = {
        { 229, { 30, 30 }, true }, // middle ribbon, before the centre
        { 229, { 45, 45 }, true },
        { 229, { 60, 60 }, false }, // middle ribbon, past the centre
        { 229, { 75, 75 }, false },
        { 229, { 84, 44 }, true }, // odd neighbour up and right, lower end
        { 229, { 56, 16 }, false }, // odd neighbour, upper end
        { 230, { 60, 40 }, true },
        { 230, { 70, 30 }, true },
        { 230, { 40, 60 }, false },
        { 230, { 56, 84 }, true },
        { 230, { 84, 56 }, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.id << " at " << f.p.x() << "," << f.p.y());
        const auto frames = StreifenFramesVon(f.id, n, alt, neu);
        ASSERT_EQ(frames.size(), size_t(n + 2));
        EXPECT_EQ(Art(frames[1], alt, neu, f.p.x(), f.p.y()), f.neu ? 1 : 0);
    }
}

TEST(UeberblendungStreifen, TurningRibbonsTurnByAnEighthPerFrameAtEightFrames)
{
    // Frame k turns the diagonal layout by -k 360 / n (231, 225) or +k 360 / n (232, 226); at
    // n = 8 frame k = 1 lies exactly as the slanted ribbons of the same width (-45 or +45).
    const int W = 70, H = 50, n = 8;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    struct Fall
    {
        int drehend;
        int schraeg;
    };
    for (const Fall f : { Fall { 231, 229 }, Fall { 232, 230 }, Fall { 225, 223 }, Fall { 226, 224 } }) {
        SCOPED_TRACE(f.drehend);
        const auto frames = StreifenFramesVon(f.drehend, n, alt, neu);
        const auto vergleich = StreifenFramesVon(f.schraeg, n, alt, neu);
        ASSERT_EQ(frames.size(), size_t(n + 2));
        EXPECT_EQ(frames[2], vergleich[2]);
        EXPECT_NE(frames[3], vergleich[3]);
    }
}

} // namespace
