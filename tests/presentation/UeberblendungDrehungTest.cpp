// The turn-over in space (with CDrehung, which turns and projects the sheet's corners) and
// the page roll.

#include "presentation/Drehung.h"
#include "presentation/Ueberblendung.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;
using T = CUeberblendung;
using P = CDrehung::Punkt3D;

std::vector<QImage> DrehFramesVon(int id, int n, const QImage& alt, const QImage& neu)
{
    FakeUmgebung fake;
    T engine(fake.umgebung());
    engine.Berechne(AuftragFuer(id, n, alt, neu));
    return engine.TakeFrames();
}

QImage Flach(int w, int h, QRgb farbe)
{
    QImage bild(w, h, QImage::Format_ARGB32_Premultiplied);
    bild.fill(farbe);
    return bild;
}

bool Enthaelt(const QImage& bild, QRgb farbe)
{
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            if (bild.pixel(x, y) == farbe)
                return true;
    return false;
}

TEST(UeberblendungDrehung, TurnsAndProjectsTheCorners)
{
    const std::array<P, 4> ecken = { { { -100, -50, 0 }, { 100, -50, 0 }, { 100, 50, 0 }, { -100, 50, 0 } } };
    struct Fall
    {
        const char* name;
        int z1, ax, ay, az, d, z2;
        std::array<QPoint, 4> soll; ///< relative to the centre (10, 20)
    };
    const Fall faelle[] = {
        { "no turn: the corners offset by the centre", 0, 0, 0, 0, 10000, 0,
            { { { -100, -50 }, { 100, -50 }, { 100, 50 }, { -100, 50 } } } },
        // About x by 90: y goes to 0 (cos of the tuned pi is not quite 0), z = y, so the lower
        // edge (z = 50) is wider by 1.005 and the upper one (z = -50) narrower.
        { "about x by 90", 0, 90, 0, 0, 10000, 0, { { { -99, 0 }, { 99, 0 }, { 100, 0 }, { -100, 0 } } } },
        // About y by 90: x goes to 0, z = -x: the left edge (z = 100) is nearer, 1.01 higher.
        { "about y by 90", 0, 0, 90, 0, 10000, 0, { { { 0, -50 }, { 0, -49 }, { 0, 49 }, { 0, 50 } } } },
        // About z by 90: (x, y) -> (-y, x), truncated toward 0 where cos is a hair above 0.
        { "about z by 90", 0, 0, 0, 90, 10000, 0,
            { { { 49, -100 }, { 50, 99 }, { -49, 100 }, { -50, -99 } } } },
        // z1 and z2 lift the whole sheet toward the viewer: (z + d) / d = 2 doubles everything.
        { "z1 lifts before turning", 50, 0, 0, 0, 50, 0,
            { { { -200, -100 }, { 200, -100 }, { 200, 100 }, { -200, 100 } } } },
        { "z2 lifts after turning", 0, 0, 0, 0, 100, 100,
            { { { -200, -100 }, { 200, -100 }, { 200, 100 }, { -200, 100 } } } },
        // z1 = 100 turned about x by 180 becomes z = -100: (z + d) / d = 0.5, and y flips;
        // the tuned pi leaves the upper corners a hair short of it.
        { "z1 turned away", 100, 180, 0, 0, 200, 0,
            { { { -49, 24 }, { 49, 24 }, { 50, -25 }, { -50, -25 } } } },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const auto q = CDrehung::Berechne(ecken, 10, 20, f.z1, f.ax, f.ay, f.az, f.d, f.z2);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(q[i], f.soll[i] + QPoint(10, 20)) << i;
    }
}

TEST(UeberblendungDrehung, TurnOverShowsTheOldFrontUpTo89DegreesAndTheNewBackFrom90)
{
    // n = 20: frame j turns by 9 j degrees; the old picture (red) for j <= 9, none at j = 10
    // (the back squeezed to a line), the new one (blue) from j = 11 on, over black or grey.
    const int W = 60, H = 40, n = 20;
    const QRgb rot = qRgb(255, 0, 0), blau = qRgb(0, 0, 255);
    const QImage alt = Flach(W, H, rot), neu = Flach(W, H, blau);
    struct Fall
    {
        int id;
        QRgb grund;
    };
    for (const Fall f : { Fall { 120, qRgb(0, 0, 0) }, Fall { 121, qRgb(0xC0, 0xC0, 0xC0) },
             Fall { 122, qRgb(0, 0, 0) }, Fall { 123, qRgb(0xC0, 0xC0, 0xC0) } }) {
        SCOPED_TRACE(f.id);
        const auto frames = DrehFramesVon(f.id, n, alt, neu);
        ASSERT_EQ(frames.size(), size_t(n + 1));
        for (int j = 1; j <= n - 1; ++j) {
            SCOPED_TRACE(j);
            const QImage& frame = frames[size_t(j)];
            EXPECT_EQ(Enthaelt(frame, blau), j >= 11);
            EXPECT_EQ(Enthaelt(frame, rot), j <= 9);
            if (j != 10) {
                EXPECT_EQ(frame.pixel(W / 2, H / 2), j <= 9 ? rot : blau);
            }
            EXPECT_EQ(frame.pixel(0, 0) | frame.pixel(W - 1, H - 1), f.grund);
        }
    }
}

TEST(UeberblendungDrehung, TheTurnedBackShowsTheNewPictureUpright)
{
    // Four flat quarters: near the end of the turn the new picture stands as it will in the
    // last frame, not mirrored.
    const int W = 80, H = 60, n = 20;
    const QImage alt = AltesBild(W, H), neu = Viertel(W, H);
    for (const int id : { 120, 122 }) {
        SCOPED_TRACE(id);
        const auto frames = DrehFramesVon(id, n, alt, neu);
        const QImage& f = frames[19]; // 171 degrees
        EXPECT_EQ(f.pixel(W / 2 - 10, H / 2 - 8), neu.pixel(0, 0));
        EXPECT_EQ(f.pixel(W / 2 + 10, H / 2 - 8), neu.pixel(W - 1, 0));
        EXPECT_EQ(f.pixel(W / 2 + 10, H / 2 + 8), neu.pixel(W - 1, H - 1));
        EXPECT_EQ(f.pixel(W / 2 - 10, H / 2 + 8), neu.pixel(0, H - 1));
    }
}

TEST(UeberblendungDrehung, TurnOverAtTwoFramesIsOneEmptyFrameAt90Degrees)
{
    const QImage alt = Flach(30, 20, qRgb(255, 0, 0)), neu = Flach(30, 20, qRgb(0, 0, 255));
    const auto frames = DrehFramesVon(122, 2, alt, neu);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1], Flach(30, 20, qRgb(0, 0, 0)));
}

TEST(UeberblendungDrehung, PageRollShowsNewLeftOfTheFoldAndTheDarkenedBackBesideIt)
{
    // W = 220, n = 20: m = 22 frames, fold step 10, rolled strip 50 wide.
    const int W = 220, H = 20, n = 20;
    const QImage alt = AltesBild(W, H), neu = NeuesBild(W, H);
    const auto frames = DrehFramesVon(220, n, alt, neu);
    ASSERT_EQ(frames.size(), 24u);
    const QRgb grau = qRgb(0x80, 0x80, 0x80);
    for (const int e : { 0, 2, 10, 21 }) {
        SCOPED_TRACE(e);
        const QImage& f = frames[size_t(e + 1)];
        const int x = (e + 1) * 10;
        for (int y = 1; y < H; ++y) {
            for (int sx = 0; sx < x; ++sx)
                ASSERT_EQ(f.pixel(sx, y), neu.pixel(sx, y)) << sx << "," << y;
            for (int sx = x + 51; sx < W; ++sx)
                ASSERT_EQ(f.pixel(sx, y), alt.pixel(sx, y)) << sx << "," << y;
            if (x < W) {
                ASSERT_EQ(f.pixel(x, y), grau) << y;
            }
            // Inside the strip: the old picture's column mirrored about the fold, its colour
            // times 0.48 and alpha 0.8 over the old picture; beyond the mirrored strip the old
            // picture alone.
            for (int sx = x + 1; sx < std::min(x + 50, W); ++sx) {
                const QRgb ist = f.pixel(sx, y);
                const int spiegel = 2 * x - 1 - sx;
                if (spiegel < 0) {
                    ASSERT_EQ(ist, alt.pixel(sx, y)) << sx << "," << y;
                    continue;
                }
                const QRgb vorn = alt.pixel(spiegel, y), hinten = alt.pixel(sx, y);
                auto kanal = [](int v, int h) { return v * 0.48 + h * 0.2; };
                ASSERT_NEAR(qRed(ist), kanal(qRed(vorn), qRed(hinten)), 2.0) << sx << "," << y;
                ASSERT_NEAR(qGreen(ist), kanal(qGreen(vorn), qGreen(hinten)), 2.0) << sx << "," << y;
                ASSERT_NEAR(qBlue(ist), kanal(qBlue(vorn), qBlue(hinten)), 2.0) << sx << "," << y;
                ASSERT_EQ(qAlpha(ist), 255);
            }
        }
    }
    // n = 5: n / 10 is 0, so 5 frames with a fold step of 44.
    EXPECT_EQ(DrehFramesVon(220, 5, alt, neu).size(), 7u);
}

} // namespace
