// The step map of the bit-by-bit effects: which pixels a tile edge gives to which side,
// and frames over a new picture that is not opaque.

#include "presentation/Stufenkarte.h"
#include "presentation/Ueberblendung.h"
#include "tests/presentation/UeberblendungFixture.h"

#include <QtGui/QPainter>
#include <utility>

#include <gtest/gtest.h>

namespace {

using namespace ueb_test;

QImage Karte(int w, int h)
{
    return QImage(w, h, QImage::Format_ARGB32_Premultiplied);
}

TEST(Stufenkarte, EdgesGivePixelsByTheirCentres)
{
    struct Fall
    {
        double kante;
        int erstes;
    };
    // Pixel x has its centre at x + 0.5: an edge on a centre gives that pixel to the right.
    for (const Fall f : { Fall { 0.0, 0 }, Fall { 0.5, 0 }, Fall { 0.51, 1 }, Fall { 1.49, 1 },
             Fall { 1.5, 1 }, Fall { 2.0, 2 }, Fall { 6.6, 7 }, Fall { -3.2, -3 } })
        EXPECT_EQ(CStufenkarte::ErstePixel(f.kante), f.erstes) << f.kante;
}

TEST(Stufenkarte, RectanglesAreCutToTheMapAndStepsChooseThePicture)
{
    CStufenkarte karte(Karte(6, 4));
    ASSERT_TRUE(karte.IsOk());
    karte.SetzeRechteck(-5, -5, 2, 2, 0); // cut to (0, 0) - (2, 2)
    karte.SetzeRechteck(4, 1, 99, 3, 1);
    karte.SetzeRechteck(3, 3, 3, 4, 0); // empty
    const QImage alt = AltesBild(6, 4), neu = NeuesBild(6, 4);
    QImage frame = Karte(6, 4);
    for (const std::uint32_t i : { 0u, 1u }) {
        karte.SchreibeFrame(frame, alt, neu, i, true);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                const bool neuHier = (x < 2 && y < 2) || (i >= 1 && x >= 4 && y >= 1 && y < 3);
                ASSERT_EQ(frame.pixel(x, y), (neuHier ? neu : alt).pixel(x, y)) << i << ": " << x << "," << y;
            }
        }
    }
    EXPECT_FALSE(CStufenkarte(QImage()).IsOk());
}

TEST(Stufenkarte, TranslucentNewPictureIsDrawnOverTheOld)
{
    // Half-transparent new picture: the tiles' last frame is the new picture over the old one,
    // as QPainter draws it; and the opaque check sees the one translucent pixel.
    const int W = 30, H = 20;
    const QImage alt = AltesBild(W, H);
    QImage neu = NeuesBild(W, H);
    EXPECT_TRUE(CStufenkarte::Deckend(neu));
    neu.fill(qRgba(0, 60, 120, 128));
    QImage einPixel = NeuesBild(W, H);
    einPixel.setPixel(17, 11, qRgba(10, 10, 10, 200));
    EXPECT_FALSE(CStufenkarte::Deckend(einPixel));
    EXPECT_FALSE(CStufenkarte::Deckend(neu));

    QImage soll = alt.copy();
    {
        QPainter p(&soll);
        p.drawImage(0, 0, neu);
    }
    // The fine mosaic at n = 1 puts all its tiles in its one frame.
    const std::pair<int, int> faelle[] = { { 150, 4 }, { 156, 1 }, { 208, 4 }, { 216, 4 } };
    for (const auto& [id, n] : faelle) {
        SCOPED_TRACE(id);
        FakeUmgebung fake;
        CUeberblendung engine(fake.umgebung());
        engine.Berechne(AuftragFuer(id, n, alt, neu));
        const auto& frames = engine.Frames();
        ASSERT_GE(frames.size(), 3u);
        const QImage& letzter = frames[frames.size() - 2];
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const QRgb a = letzter.pixel(x, y), b = soll.pixel(x, y);
                ASSERT_NEAR(qRed(a), qRed(b), 1) << x << "," << y;
                ASSERT_NEAR(qGreen(a), qGreen(b), 1) << x << "," << y;
                ASSERT_NEAR(qBlue(a), qBlue(b), 1) << x << "," << y;
                ASSERT_NEAR(qAlpha(a), qAlpha(b), 1) << x << "," << y;
            }
        }
    }
}

} // namespace
