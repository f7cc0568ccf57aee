// The red-eye pixel rules on small pictures: which pixels count as red and what they become, the
// hole filling of the pupil, work rectangles met with the picture, steps taken back, and the older
// rule's fixed colour, glint, pupil, iris ring and softened edge.

#include "imaging/RoteAugenRegel.h"
#include "core/image/RGBtoHLS.h"

#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Apart from the check of the bare pixel formulas, the tests paint a picture in memory, run
// CRoteAugenRegel on it through Neu or Alt and compare pixels with values worked out by hand, by a
// slow second implementation or from the HLS conversion. Both calls change the picture in place
// and return a record of the work rectangle, or nothing when that rectangle misses the picture. A
// test that needs the earlier state therefore copies the picture first. Zuruecknehmen writes a
// record's pixels back, and overlapping records must go back in reverse order. Alt also draws on a
// random generator owned by the caller, so comparable runs each need a freshly seeded one.
constexpr QRgb kHaut = 0xFFE6BEA0; // (230, 190, 160): skin, never red
constexpr QRgb kRot = 0xFFC85A50; // (200, 90, 80): red eye, red becomes 102
// The grey is 0.587 x 150 + 0.299 x 100 + 0.114 x 100 = 129.35, cut to 129. A filled hole is thus
// easy to tell from an untouched one.
constexpr QRgb kLoch = 0xFF649664; // (100, 150, 100): not red, grey 129 when filled

QImage bild(int w, int h, QRgb farbe)
{
    QImage b(w, h, QImage::Format_ARGB32);
    b.fill(farbe);
    return b;
}

QPainterPath rechteck(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addRect(x, y, w, h);
    return p;
}

// The pixel (120, 100, 100) appears twice because the tolerance alone decides it: refused at 0,
// red at 40. Rows that are not red carry 0 as new red, and that value is not compared.
TEST(RoteAugenRegelTest, RedTestAndNewRedFollowTheRule)
{
    struct Fall
    {
        int R, G, B, t;
        bool bRot;
        int nNeuesRot;
    };
    const Fall faelle[] = {
        { 200, 90, 80, 0, true, 102 }, // r = 102 >= 90, b = 15; (90 + 15) x 0.974 = 102
        { 120, 100, 100, 0, false, 0 }, // r = 61 < 100
        { 120, 100, 100, 40, true, 115 }, // 61 >= 60; (100 + 19) x 0.974 = 115
        { 230, 190, 160, 0, false, 0 }, // skin
        { 50, 60, 250, 20, false, 0 }, // blue: r = 25 < 40
        { 60, 10, 10, 0, true, 10 }, // dark red: (10 + 1) x 0.974
        { 5, 0, 0, 0, true, 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.R << "," << f.G << "," << f.B << " t " << f.t);
        EXPECT_EQ(CRoteAugenRegel::IstRot(f.R, f.G, f.B, f.t), f.bRot);
        if (f.bRot) {
            EXPECT_EQ(CRoteAugenRegel::NeuesRot(f.R, f.G, f.B), f.nNeuesRot);
        }
    }
}

// The single mark inside the region makes the marks' bounds one pixel large, so no hole can be
// filled and only the red channel changes.
TEST(RoteAugenRegelTest, RedPixelsInsideLoseTheirRedOthersStay)
{
    QImage b = bild(40, 30, kHaut);
    b.setPixel(10, 10, kRot);
    b.setPixel(30, 20, kRot); // outside the region
    const QImage vorher = b;
    const auto undo = CRoteAugenRegel::Neu(b, rechteck(5, 5, 15, 15), 0);
    ASSERT_TRUE(undo);
    EXPECT_EQ(b.pixel(10, 10), qRgb(102, 90, 80));
    EXPECT_EQ(b.pixel(30, 20), kRot);
    EXPECT_EQ(b.pixel(6, 6), kHaut);
    EXPECT_EQ(undo->left, 5);
    EXPECT_EQ(undo->top, 5);
    EXPECT_EQ(undo->width, 15);
    EXPECT_EQ(undo->height, 15);
    EXPECT_EQ(undo->pixel.size(), QSize(15, 15));
    // The record counts from its own corner: picture pixel (10, 10) less the corner (5, 5) is (5,
    // 5). It must hold the colour from before the step.
    EXPECT_EQ(undo->pixel.pixel(5, 5), kRot);
    CRoteAugenRegel::Zuruecknehmen(b, *undo);
    EXPECT_EQ(b, vorher);
}

// A side of 8 gives a distance of 7 between the outermost marks, where one mark per side is
// enough; a side of 12 gives 11, where two are needed. The hole at (2, 9) of the larger square
// just passes, with columns 0 and 1 to its left and rows 10 and 11 below.
TEST(RoteAugenRegelTest, HolesFillWithOneMarkForSmallEyesAndTwoForLarger)
{
    struct Fall
    {
        const char* name;
        int nAuge; // side of the red square
        QPoint loch; // in the square
        bool bGrau;
    };
    const Fall faelle[] = {
        { "8 x 8: one mark on the left is enough", 8, QPoint(1, 4), true },
        { "8 x 8: in the middle", 8, QPoint(4, 3), true },
        { "8 x 8: on the left edge nothing lies left of it", 8, QPoint(0, 4), false },
        { "8 x 8: on the bottom edge nothing lies below", 8, QPoint(3, 7), false },
        { "12 x 12: one mark on the left is not enough", 12, QPoint(1, 6), false },
        { "12 x 12: one mark above is not enough", 12, QPoint(6, 1), false },
        { "12 x 12: two marks on each side are", 12, QPoint(2, 9), true },
        { "12 x 12: in the middle", 12, QPoint(6, 6), true },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage b = bild(40, 40, kHaut);
        for (int y = 0; y < f.nAuge; ++y)
            for (int x = 0; x < f.nAuge; ++x)
                b.setPixel(10 + x, 10 + y, kRot);
        // The hole replaces one red pixel after the square is painted. Even on the edge it leaves
        // the marks' bounds unchanged, because its neighbours still mark that row or column, so it
        // stays a candidate and fails only by the count.
        b.setPixel(QPoint(10, 10) + f.loch, kLoch);
        ASSERT_TRUE(CRoteAugenRegel::Neu(b, rechteck(4, 4, 26, 26), 0));
        EXPECT_EQ(b.pixel(QPoint(10, 10) + f.loch), f.bGrau ? qRgb(129, 129, 129) : kLoch);
        // A skin pixel beside the eye has no marks on one side: it stays.
        EXPECT_EQ(b.pixel(8, 12), kHaut);
    }
}

/// The step as first written down: the red test per pixel, then for every unmarked pixel of the
/// marks' bounds a count of the marks anywhere to its left, right, above and below.
QImage schrittWieGeschrieben(QImage b, const QRect& r, int t)
{
    // The marks are kept in region coordinates, so red pixels of the picture outside r can neither
    // be marked nor count for a hole.
    std::vector<std::vector<bool>> mark(std::size_t(r.height()), std::vector<bool>(std::size_t(r.width())));
    // The bounds start inside out, so the first mark sets all four. If x1 is still -1 after the
    // scan there was no mark, and the picture goes back unchanged.
    int x0 = r.width(), y0 = r.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            const QRgb p = b.pixel(r.left() + x, r.top() + y);
            if (!CRoteAugenRegel::IstRot(qRed(p), qGreen(p), qBlue(p), t))
                continue;
            // Green, blue and alpha are kept. The mark has to be remembered separately, because a
            // pixel with its red lowered might no longer pass the red test.
            b.setPixel(r.left() + x, r.top() + y,
                qRgba(
                    CRoteAugenRegel::NeuesRot(qRed(p), qGreen(p), qBlue(p)), qGreen(p), qBlue(p), qAlpha(p)));
            mark[std::size_t(y)][std::size_t(x)] = true;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (x1 < 0)
        return b;
    // These are distances between the outermost marks, not widths: 6 to 9 means 7 to 10 pixels.
    // Both directions must lie in that range; a patch 8 wide and 12 high already needs two marks
    // per side.
    const int n = (x1 - x0 >= 6 && x1 - x0 <= 9 && y1 - y0 >= 6 && y1 - y0 <= 9) ? 1 : 2;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            if (mark[std::size_t(y)][std::size_t(x)])
                continue;
            int l = 0, re = 0, o = 0, u = 0;
            // The conditional picks the counter to add to. At i == x the sum gains 0, so the pixel
            // never counts for itself. Marks need not touch the hole; any distance within the
            // region counts.
            for (int i = 0; i < r.width(); ++i)
                (i < x ? l : re) += i != x && mark[std::size_t(y)][std::size_t(i)];
            for (int j = 0; j < r.height(); ++j)
                (j < y ? o : u) += j != y && mark[std::size_t(j)][std::size_t(x)];
            if (l >= n && re >= n && o >= n && u >= n) {
                // The pixel has no mark, so its colour is still the original one although the red
                // step has already run. Filled pixels are not marked either, so one filled hole
                // cannot help to fill the next.
                const QRgb p = b.pixel(r.left() + x, r.top() + y);
                const int g = int(0.587 * qGreen(p) + 0.299 * qRed(p) + 0.114 * qBlue(p));
                b.setPixel(r.left() + x, r.top() + y, qRgba(g, g, g, qAlpha(p)));
            }
        }
    return b;
}

TEST(RoteAugenRegelTest, LargeRegionsInBandsGiveTheBytesOfTheRuleAsWritten)
{
    // Sparse red pixels over several bands of rows: most holes have marks far away in other bands.
    struct Fall
    {
        const char* name;
        QSize groesse;
        QRect region;
        int nRotJe; // one pixel in this many is red
    };
    const Fall faelle[] = {
        { "many bands, sparse marks", QSize(180, 260), QRect(0, 0, 180, 260), 7 },
        { "dense marks", QSize(150, 270), QRect(0, 0, 150, 270), 2 },
        { "a region inside", QSize(160, 330), QRect(30, 17, 90, 300), 5 },
        { "one red column only", QSize(120, 200), QRect(0, 0, 120, 200), 0 },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage b(f.groesse, QImage::Format_ARGB32);
        // The fixed start value and the wrapping 32-bit arithmetic give the same picture in every
        // run, so a mismatch can be reproduced.
        quint32 seed = 99;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                // A value of 0 in nRotJe selects column 40 instead, which also keeps the remainder
                // from dividing by zero.
                const bool bRot = f.nRotJe ? (seed >> 8) % quint32(f.nRotJe) == 0 : x == 40;
                // The intended red pixels have alpha 200 and the others 255, so a step that loses
                // or resets alpha fails the comparison. Their red runs from 180 to 195, as seed >>
                // 28 gives 0 to 15.
                b.setPixel(x, y,
                    bRot ? qRgba(180 + int(seed >> 28), 50, 40, 200) : qRgba(90, int(seed >> 24), 120, 255));
            }
        // The expected picture is computed before Neu runs and from the same input, as the
        // function takes its picture by value and leaves b alone.
        const QImage erwartet = schrittWieGeschrieben(b, f.region, 0);
        QImage ist = b;
        QList<int> zeilen;
        const auto undo = CRoteAugenRegel::Neu(ist,
            rechteck(f.region.x(), f.region.y(), f.region.width(), f.region.height()), 0,
            [&](int nZeile, int nZeilen) {
                EXPECT_EQ(nZeilen, f.region.height());
                // The list has no lock, so this callback relies on its calls not overlapping,
                // whichever way Neu divides its work.
                zeilen.append(nZeile);
            });
        ASSERT_TRUE(undo);
        EXPECT_EQ(ist, erwartet);
        ASSERT_FALSE(zeilen.isEmpty());
        EXPECT_EQ(zeilen.last(), f.region.height()) << "the progress reaches every row";
        // Sorted order allows the same row number twice but no step backwards. Rows count within
        // the region, so the case with 300 rows ends at 300 although its picture has 330.
        EXPECT_TRUE(std::is_sorted(zeilen.begin(), zeilen.end()));
        CRoteAugenRegel::Zuruecknehmen(ist, *undo);
        EXPECT_EQ(ist, b);
    }
}

TEST(RoteAugenRegelTest, AGreyPixelNeedsMarksOnAllFourSides)
{
    // A cross of red: the pixel where its arms meet is surrounded, a pixel between two arms has
    // marks on two sides only.
    QImage b = bild(30, 30, kHaut);
    // The arms cover 5 to 12 in both directions, a distance of 7, so one mark per side is enough.
    // Pixel (9, 9) has 4 marks left and above and 3 right and below. Pixel (7, 7) has only (9, 7)
    // to its right and (7, 9) below it, and (11, 11) has marks only to its left and above.
    for (int i = 5; i < 13; ++i) {
        b.setPixel(i, 9, kRot);
        b.setPixel(9, i, kRot);
    }
    b.setPixel(9, 9, kLoch);
    b.setPixel(7, 7, kLoch);
    ASSERT_TRUE(CRoteAugenRegel::Neu(b, rechteck(0, 0, 30, 30), 0));
    EXPECT_EQ(b.pixel(9, 9), qRgb(129, 129, 129));
    EXPECT_EQ(b.pixel(7, 7), kLoch);
    EXPECT_EQ(b.pixel(11, 11), kHaut);
}

TEST(RoteAugenRegelTest, TheWorkRectangleMeetsThePicture)
{
    struct Fall
    {
        const char* name;
        QPainterPath pfad;
        QRect erwartet; // empty: nothing happens
    };
    QPainterPath kurz;
    const Fall faelle[] = {
        { "top left outside", rechteck(-10, -10, 20, 20), QRect(0, 0, 10, 10) },
        { "bottom right outside", rechteck(30, 20, 20, 20), QRect(30, 20, 10, 10) },
        { "right of the picture", rechteck(45, 5, 10, 10), QRect() },
        { "below the picture", rechteck(5, 31, 10, 10), QRect() },
        { "above and left", rechteck(-30, -30, 10, 10), QRect() },
        { "no region", kurz, QRect() },
    };
    // The older rule grows the bounds by 25 pixels first: a region that close still reaches in.
    std::mt19937 zufall(1);
    QImage alt = bild(40, 30, kRot);
    // The bounds start at 45 - 25 = 20 and reach past the right edge, leaving columns 20 to 39. In
    // height they run from -20 to 39, cut to the picture's 30 rows. A region at 66 starts at 41
    // after growing, beyond the last column 39, so nothing is returned.
    const auto nah = CRoteAugenRegel::Alt(alt, rechteck(45, 5, 10, 10), ROTE_AUGEN_ALT {}, zufall);
    ASSERT_TRUE(nah);
    EXPECT_EQ(QRect(nah->left, nah->top, nah->width, nah->height), QRect(20, 0, 20, 30));
    EXPECT_FALSE(CRoteAugenRegel::Alt(alt, rechteck(66, 5, 10, 10), ROTE_AUGEN_ALT {}, zufall));
    EXPECT_FALSE(CRoteAugenRegel::Alt(alt, rechteck(-60, -60, 10, 10), ROTE_AUGEN_ALT {}, zufall));
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage b = bild(40, 30, kRot);
        const QImage vorher = b;
        const auto undo = CRoteAugenRegel::Neu(b, f.pfad, 0);
        if (f.erwartet.isEmpty()) {
            EXPECT_FALSE(undo);
            EXPECT_EQ(b, vorher);
            continue;
        }
        ASSERT_TRUE(undo);
        EXPECT_EQ(QRect(undo->left, undo->top, undo->width, undo->height), f.erwartet);
        // The whole picture is red, so each pixel of the rectangle is marked and no hole remains.
        // The centre stands for the rest.
        EXPECT_EQ(b.pixel(f.erwartet.center()), qRgb(102, 90, 80));
        // Nothing outside the rectangle changed.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                if (!f.erwartet.contains(x, y)) {
                    ASSERT_EQ(b.pixel(x, y), kRot) << x << "," << y;
                }
    }
}

// The regions share columns 20 to 33, and the second record holds them as the first step left
// them. Taken back in the wrong order, the first record would restore the red there and the second
// would then put the lowered red back.
TEST(RoteAugenRegelTest, StepsAreTakenBackLatestFirst)
{
    QImage b = bild(60, 40, kHaut);
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 55; ++x)
            b.setPixel(x, y, kRot);
    const QImage anfang = b;
    const auto erster = CRoteAugenRegel::Neu(b, rechteck(4, 8, 30, 14), 0);
    const QImage nachErstem = b;
    const auto zweiter = CRoteAugenRegel::Neu(b, rechteck(20, 8, 36, 14), 0); // overlaps the first
    ASSERT_TRUE(erster && zweiter);
    EXPECT_NE(b, nachErstem);
    CRoteAugenRegel::Zuruecknehmen(b, *zweiter);
    EXPECT_EQ(b, nachErstem);
    CRoteAugenRegel::Zuruecknehmen(b, *erster);
    EXPECT_EQ(b, anfang);
    // A record that does not fit the picture is refused whole.
    UNDO_BEREICH fremd { 50, 30, 20, 20, bild(20, 20, qRgb(0, 0, 0)) };
    CRoteAugenRegel::Zuruecknehmen(b, fremd);
    EXPECT_EQ(b, anfang);
}

/// HLS of an ARGB pixel, as the rule sees it.
HLSDATEN hls(QRgb p)
{
    HLSDATEN h;
    // The converter takes red in the lowest byte, whereas QRgb has blue there. Passing the pixel
    // directly would swap the two and give another hue.
    CRGBtoHLS::RGBtoHLS(quint32(qRed(p)) | quint32(qGreen(p)) << 8 | quint32(qBlue(p)) << 16, h);
    return h;
}

QRgb ausHls(int H, int L, int S)
{
    // The casts are needed because braces do not allow narrowing from int. The result again has
    // red in the lowest byte, and qRgb makes it opaque.
    const quint32 c = CRGBtoHLS::HLStoRGB(HLSDATEN { std::uint16_t(H), std::uint16_t(L), std::uint16_t(S) });
    return qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

TEST(RoteAugenRegelTest, OlderRuleGlintPupilAndFixedColour)
{
    const QRgb rot = qRgb(200, 40, 40);
    const HLSDATEN h = hls(rot);
    ASSERT_GT(h.saturation, 25);
    struct Fall
    {
        const char* name;
        int nGlanzgroesse;
        int nGlanzhell;
        int nPupille;
        int nToleranz;
        bool bFest;
        QRgb erwartet;
    };
    // Expected colours keep the hue and set saturation to 0, which makes them grey. A glint of 100
    // doubles the lightness up to the limit of 240, and a pupil value of 50 halves it. The last
    // case still changes the pixel at tolerance 0, so the fixed colour does not depend on the hue
    // test.
    const Fall faelle[] = {
        { "glint size 100: every red pixel is a glint", 100, 100, 50, 50, false,
            ausHls(h.hue, std::min(240, h.lightness * 100 / 50), 0) },
        { "glint size 0: none is, the pupil lightness holds", 0, 100, 50, 50, false,
            ausHls(h.hue, h.lightness * 50 / 100, 0) },
        { "start values: half the lightness, grey", 50, 50, 50, 50, false,
            ausHls(h.hue, h.lightness / 2, 0) },
        { "colour tolerance 0: no hue counts as red", 100, 100, 50, 0, false, rot },
        { "fixed colour: red or not", 50, 50, 50, 0, true, qRgb(10, 20, 30) },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage b = bild(120, 120, rot);
        ROTE_AUGEN_ALT p;
        p.nGlanzgroesse = f.nGlanzgroesse;
        p.nGlanzhelligkeit = f.nGlanzhell;
        p.nPupillenhelligkeit = f.nPupille;
        p.nFarbtoleranz = f.nToleranz;
        // Without ring and softening, the centre shows the result of the glint and pupil rule
        // alone.
        p.nIrisgroesse = 0;
        p.nRandunschaerfe = 0;
        p.bFesteFarbe = f.bFest;
        p.festeFarbe = 10 | 20 << 8 | 30 << 16;
        std::mt19937 zufall(3);
        const auto undo = CRoteAugenRegel::Alt(b, rechteck(30, 30, 60, 60), p, zufall);
        ASSERT_TRUE(undo);
        // The work rectangle is the bounds grown by 25 pixels.
        EXPECT_EQ(QRect(undo->left, undo->top, undo->width, undo->height), QRect(5, 5, 110, 110));
        EXPECT_EQ(b.pixel(60, 60), f.erwartet);
        // Pixel (10, 10) lies inside the work rectangle but outside the path, so the path and not
        // the rectangle limits the recolouring.
        EXPECT_EQ(b.pixel(10, 10), rot) << "outside the region";
    }
}

TEST(RoteAugenRegelTest, OlderRuleRingTakesTheIrisColour)
{
    QImage b = bild(120, 120, qRgb(200, 40, 40));
    ROTE_AUGEN_ALT p;
    p.nRandunschaerfe = 0;
    p.nIrisgroesse = 20; // (60 + 60) / 2 x 0.2 = a 12-pixel pen
    p.irisFarbe = 0xFF0000; // blue
    std::mt19937 zufall(3);
    ASSERT_TRUE(CRoteAugenRegel::Alt(b, rechteck(30, 30, 60, 60), p, zufall));
    // The pen is centred on the outline at x = 30 and covers about 24 to 36, so column 32 lies in
    // its inner half, and row 60 is far from the corners.
    const QRgb ring = b.pixel(32, 60);
    EXPECT_GT(qBlue(ring), qRed(ring) + 50) << "the inner half of the ring is bluish";
    const QRgb mitte = b.pixel(60, 60);
    EXPECT_EQ(qRed(mitte), qBlue(mitte)) << "the pupil is grey";
}

TEST(RoteAugenRegelTest, SofteningTouchesOnlyTheEdgeStaysInRangeAndRepeatsWithTheSeed)
{
    // Tolerance 0: only the softening can change anything, and only along the outline.
    QImage streifen = bild(100, 100, qRgb(255, 255, 255));
    // The colour boundary at x = 50 crosses the outline's top and bottom edges, so the softened
    // band meets both colours.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 50; ++x)
            streifen.setPixel(x, y, qRgb(20, 60, 200));
    ROTE_AUGEN_ALT p;
    p.nFarbtoleranz = 0;
    p.nRandunschaerfe = 10;
    const QPainterPath pfad = rechteck(30, 30, 40, 40);
    // The mask is built for the whole picture, so its coordinates match those of the picture and
    // one byte per pixel can be looked up directly.
    const QImage rand = CRoteAugenRegel::Maske(pfad, QRect(0, 0, 100, 100), 10);

    QImage a = streifen;
    std::mt19937 z1(42);
    ASSERT_TRUE(CRoteAugenRegel::Alt(a, pfad, p, z1));
    int nGeaendert = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            if (a.pixel(x, y) == streifen.pixel(x, y))
                continue;
            ++nGeaendert;
            ASSERT_NE(rand.constScanLine(y)[x], 0) << "changed off the edge " << x << "," << y;
        }
    // Without this check the loop above would also pass if no softening took place at all.
    EXPECT_GT(nGeaendert, 0);
    // White on white plus up to 2 stays white: no channel wraps round.
    for (int y = 0; y < 100; ++y)
        for (int x = 60; x < 100; ++x)
            ASSERT_EQ(a.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;

    QImage b = streifen;
    // A new generator is needed: z1 has already moved on in its sequence and would give other
    // numbers.
    std::mt19937 z2(42);
    ASSERT_TRUE(CRoteAugenRegel::Alt(b, pfad, p, z2));
    EXPECT_EQ(a, b) << "the same seed gives the same bytes";

    p.nRandunschaerfe = 0;
    QImage c = streifen;
    std::mt19937 z3(42);
    ASSERT_TRUE(CRoteAugenRegel::Alt(c, pfad, p, z3));
    EXPECT_EQ(c, streifen) << "no softening at 0";
}

} // namespace
