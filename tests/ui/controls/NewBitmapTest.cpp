/*
 * Draws tiny hand-made bitmaps through CNewBitmap into a small green image and reads single pixels
 * back to see which were written and which were left alone. Plain, colour-keyed, stretched and
 * strip drawing each get a test, mostly as a table of cases run in a loop. Green stands for
 * "untouched", so the source pictures avoid it. The last test turns to loading by resource id and
 * from a file, where the order of the calls matters: a failing load follows a successful one on
 * the same object.
 */
#include "ui/controls/NewBitmap.h"

#include "resources/DialogIds.h"
#include "ui/anim/AnimBilder.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The alpha byte is 0xFF throughout because pixel() on a Format_RGB32 image reports opaque
// colours; with any other alpha the comparisons would fail although the colours agree.
constexpr QRgb kNbMagenta = 0xFFFF00FF;
constexpr QRgb kNbGruen = 0xFF00A000;
constexpr QRgb kNbRot = 0xFFC80000;
constexpr QRgb kBlau = 0xFF0000C8;
constexpr QRgb kNbGelb = 0xFFE0E000;

// Builds a picture from colours listed row by row: entry i goes to column i % w and row i / w, so
// with w = 4 entry 5 lands at (1, 1). The list must hold at least w * h colours, as the access is
// not range-checked.
QImage Bild(int w, int h, const std::vector<QRgb>& pixel)
{
    QImage bild(w, h, QImage::Format_RGB32);
    for (int i = 0; i < w * h; ++i)
        bild.setPixel(i % w, i / w, pixel[size_t(i)]);
    return bild;
}

// A fresh target for one drawing. Its default colour marks pixels that no drawing call has
// reached, so a case must not reuse the image of the case before it.
QImage Ziel(QRgb farbe = kNbGruen)
{
    QImage ziel(12, 12, QImage::Format_RGB32);
    ziel.fill(farbe);
    return ziel;
}

// The button colour depends on the palette in force, so the expected value is read from the
// application instead of being a constant.
QRgb Face()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Button).rgb();
}

} // namespace

TEST(NewBitmapTest, TransparentDrawingLeavesKeyPixelsToTheDestination)
{
    // Row 0: magenta, red, magenta, blue; row 1: yellow, magenta, red, red.
    const CNewBitmap bitmap(
        Bild(4, 2, { kNbMagenta, kNbRot, kNbMagenta, kBlau, kNbGelb, kNbMagenta, kNbRot, kNbRot }));
    // The key decides which source pixels stay green in the target. The red key 200, 0, 0 equals
    // 0xC80000, the red in the bitmap, so there the magenta pixels are drawn like any other
    // colour. A key that occurs nowhere gives a full copy.
    const struct
    {
        const char* name;
        ColorRef key;
        std::vector<QRgb> zeile0; // destination x = 3..6 at y = 4
        std::vector<QRgb> zeile1; // at y = 5
    } faelle[] = {
        { "magenta key", ColorRef::fromRgb(255, 0, 255), { kNbGruen, kNbRot, kNbGruen, kBlau },
            { kNbGelb, kNbGruen, kNbRot, kNbRot } },
        { "red key", ColorRef::fromRgb(200, 0, 0), { kNbMagenta, kNbGruen, kNbMagenta, kBlau },
            { kNbGelb, kNbMagenta, kNbGruen, kNbGruen } },
        { "key absent", ColorRef::fromRgb(1, 2, 3), { kNbMagenta, kNbRot, kNbMagenta, kBlau },
            { kNbGelb, kNbMagenta, kNbRot, kNbRot } },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage ziel = Ziel();
        {
            // The inner block ends the painter before the target's pixels are read.
            QPainter p(&ziel);
            bitmap.DrawTransparent(p, 3, 4, f.key);
        }
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(ziel.pixel(3 + i, 4), f.zeile0[size_t(i)]) << "x " << 3 + i;
            EXPECT_EQ(ziel.pixel(3 + i, 5), f.zeile1[size_t(i)]) << "x " << 3 + i;
        }
        // Nothing outside the bitmap's place is touched.
        EXPECT_EQ(ziel.pixel(2, 4), kNbGruen);
        // The 4 x 2 bitmap at (3, 4) covers x 3 to 6 and y 4 to 5, so (2, 4), (7, 5) and (3, 6)
        // are its direct neighbours on the left, on the right and below.
        EXPECT_EQ(ziel.pixel(7, 5), kNbGruen);
        EXPECT_EQ(ziel.pixel(3, 6), kNbGruen);
    }
}

TEST(NewBitmapTest, PlainDrawingCopiesEveryPixelAndIgnoresAlpha)
{
    QImage mitAlpha(2, 1, QImage::Format_ARGB32);
    mitAlpha.setPixel(0, 0, qRgba(255, 0, 255, 255));
    mitAlpha.setPixel(1, 0, qRgba(0, 0, 200, 0)); // a bitmap has no alpha: still drawn
    const CNewBitmap bitmap(mitAlpha);
    QImage ziel = Ziel();
    {
        QPainter p(&ziel);
        bitmap.Draw(p, 1, 1);
    }
    EXPECT_EQ(ziel.pixel(1, 1), kNbMagenta);
    // The second source pixel has alpha 0; if alpha counted, the green target would show through.
    // The check asks only that something was drawn, not for an exact colour.
    EXPECT_NE(ziel.pixel(2, 1), kNbGruen);
    EXPECT_EQ(ziel.pixel(3, 1), kNbGruen);
}

TEST(NewBitmapTest, DrawingKeepsThePaintersLogicalUnits)
{
    const CNewBitmap bitmap(Bild(2, 1, { kNbMagenta, kNbRot }));
    QImage ziel = Ziel();
    {
        QPainter p(&ziel);
        p.scale(2, 2);
        bitmap.DrawTransparent(p, 1, 1, ColorRef::fromRgb(255, 0, 255));
    }
    // Logical (1, 1) is device (2, 2); each bitmap pixel covers 2 x 2 device pixels.
    for (int y = 2; y < 4; ++y) {
        EXPECT_EQ(ziel.pixel(2, y), kNbGruen);
        EXPECT_EQ(ziel.pixel(3, y), kNbGruen);
        EXPECT_EQ(ziel.pixel(4, y), kNbRot);
        EXPECT_EQ(ziel.pixel(5, y), kNbRot);
    }
    EXPECT_EQ(ziel.pixel(6, 2), kNbGruen);
}

TEST(NewBitmapTest, StripFramesAreCutByIndexAndBadCountsAreRefused)
{
    // Three frames of 2 x 2, stacked: red, blue, yellow; each frame's top-left is magenta.
    const CNewBitmap strip(Bild(2, 6,
        { kNbMagenta, kNbRot, kNbRot, kNbRot, kNbMagenta, kBlau, kBlau, kBlau, kNbMagenta, kNbGelb, kNbGelb,
            kNbGelb }));
    // The frame height is the bitmap height divided by the count, in whole pixels: 6 / 3 = 2, 6 /
    // 2 = 3, and 6 / 7 = 0, which is refused. For index 1 of 2 the frame starts at row 3, so its
    // (1, 1) is row 4 of the strip, a yellow one.
    const struct
    {
        int index;
        int count;
        bool ok;
        QRgb farbe; // the frame's colour at (1, 1) of the frame
        int hoehe; // rows drawn
    } faelle[] = {
        { 0, 3, true, kNbRot, 2 }, { 1, 3, true, kBlau, 2 }, { 2, 3, true, kNbGelb, 2 },
        { 0, 1, true, kNbRot, 6 }, // one frame: the whole bitmap
        { 1, 2, true, kNbGelb, 3 }, // frames of 3 rows: the second is rows 3 to 5
        { 0, 0, false, 0, 0 }, // no frames: refused, never divided by
        { 0, -2, false, 0, 0 }, { 3, 3, false, 0, 0 }, // past the last frame
        { -1, 3, false, 0, 0 }, { 0, 7, false, 0, 0 }, // frames less than a pixel high
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << "index " << f.index << " of " << f.count);
        QImage ziel = Ziel();
        // Declared outside the block so that the result outlives the painter, which has to be
        // finished before the images are compared.
        bool ok = false;
        {
            QPainter p(&ziel);
            ok = strip.DrawStrip(p, 5, 2, f.index, f.count);
        }
        EXPECT_EQ(ok, f.ok);
        if (!f.ok) {
            EXPECT_EQ(ziel, Ziel()) << "a refused frame draws nothing";
            continue;
        }
        EXPECT_EQ(ziel.pixel(6, 3), f.farbe);
        EXPECT_EQ(ziel.pixel(5, 1), kNbGruen);
        // Drawing starts at y = 2, so the last row drawn is 2 + hoehe - 1 and the next one must
        // still be green. With frames of 2 rows these are y = 3 and y = 4.
        EXPECT_NE(ziel.pixel(5, 2 + f.hoehe - 1), kNbGruen);
        EXPECT_EQ(ziel.pixel(5, 2 + f.hoehe), kNbGruen) << "only the frame's rows";
    }

    QImage ziel = Ziel();
    QPainter p(&ziel);
    // Index 0 of 1 is a valid request, so the refusal here comes from the missing picture and not
    // from the numbers.
    EXPECT_FALSE(CNewBitmap().DrawStrip(p, 0, 0, 0, 1)) << "an empty bitmap";
}

TEST(NewBitmapTest, StretchingFillsTheRectangleByWholePixels)
{
    const CNewBitmap bitmap(Bild(2, 1, { kNbMagenta, kBlau }));
    const ColorRef key = ColorRef::fromRgb(255, 0, 255);
    const struct
    {
        const char* name;
        bool transparent;
        QRgb links; // the left half of the 8 x 4 rectangle at (2, 3)
        QRgb rechts;
    } faelle[] = {
        { "StretchDraw", false, kNbMagenta, kBlau },
        { "StretchDrawTransparent", true, kNbGruen, kBlau },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        QImage ziel = Ziel();
        {
            QPainter p(&ziel);
            if (f.transparent)
                bitmap.StretchDrawTransparent(p, QRect(2, 3, 8, 4), key);
            else
                bitmap.StretchDraw(p, QRect(2, 3, 8, 4));
        }
        // Two source pixels over a width of 8 give 4 columns each: x 2 to 5 and x 6 to 9. Checking
        // both sides of the seam, 5 and 6, shows that the colours are not blended there; with
        // blending, the key colour would also no longer match exactly.
        for (int y = 3; y < 7; ++y) {
            EXPECT_EQ(ziel.pixel(2, y), f.links);
            EXPECT_EQ(ziel.pixel(5, y), f.links);
            EXPECT_EQ(ziel.pixel(6, y), f.rechts);
            EXPECT_EQ(ziel.pixel(9, y), f.rechts);
        }
        EXPECT_EQ(ziel.pixel(10, 3), kNbGruen);
        EXPECT_EQ(ziel.pixel(2, 7), kNbGruen);
    }

    // Without a bitmap the rectangle still gets the button face.
    QImage ziel = Ziel();
    {
        QPainter p(&ziel);
        CNewBitmap().StretchDraw(p, QRect(0, 0, 4, 4));
    }
    EXPECT_EQ(ziel.pixel(3, 3), Face());
    EXPECT_EQ(ziel.pixel(4, 4), kNbGruen);
}

TEST(NewBitmapTest, LoadsPaintedPicturesResourcesAndFiles)
{
    CNewBitmap bitmap;
    EXPECT_TRUE(bitmap.LoadBitmap(Res::IDB_LOGO));
    EXPECT_EQ(bitmap.Size(),
        QSize(CAnimBilder::kLogoFrames * CAnimBilder::kLogoFrameWidth, CAnimBilder::kLogoFrameHeight));
    // The list arrows: square, on the key colour, pointing up and down (one the other mirrored).
    CNewBitmap auf;
    CNewBitmap ab;
    ASSERT_TRUE(auf.LoadBitmap(Res::IDB_AUF));
    ASSERT_TRUE(ab.LoadBitmap(Res::IDB_AB));
    EXPECT_EQ(auf.Size(), QSize(CAnimBilder::kPfeilSeite, CAnimBilder::kPfeilSeite));
    EXPECT_EQ(auf.Image().pixel(0, 0), CAnimBilder::kKeyColour);
    EXPECT_EQ(auf.Image().pixel(7, 3), 0xFF000000u) << "the tip at the top";
    EXPECT_EQ(auf.Image().pixel(7, 12), 0xFF000000u) << "the shaft at the bottom";
    EXPECT_EQ(auf.Image().pixel(2, 12), CAnimBilder::kKeyColour);
    // Both pictures are converted to the same format first, so that the comparison is about
    // colours and not about how the pixels are stored.
    EXPECT_EQ(auf.Image().mirrored(false, true).convertToFormat(QImage::Format_RGB32),
        ab.Image().convertToFormat(QImage::Format_RGB32));

    EXPECT_TRUE(bitmap.LoadBitmap(64001)); // the test program's own bitmap resource
    EXPECT_EQ(bitmap.Size(), QSize(8, 8));
    // The alpha byte of a loaded picture is not part of what is tested, so it is set to 0xFF
    // before comparing.
    EXPECT_EQ(bitmap.Image().pixel(0, 0) | 0xFF000000, kNbMagenta);
    // The object still holds the 8 x 8 picture at this point; that is what makes the IsNull check
    // after it meaningful.
    EXPECT_FALSE(bitmap.LoadBitmap(999999));
    EXPECT_TRUE(bitmap.IsNull()) << "a failed load leaves no old picture behind";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pfad = dir.filePath(QStringLiteral("bild.bmp"));
    ASSERT_TRUE(Bild(3, 2, { kNbRot, kBlau, kNbGelb, kNbGelb, kBlau, kNbRot }).save(pfad, "BMP"));
    EXPECT_TRUE(bitmap.LoadBitmapFile(pfad));
    EXPECT_EQ(bitmap.Size(), QSize(3, 2));
    EXPECT_EQ(bitmap.Image().pixel(1, 0) | 0xFF000000, kBlau);
    // Again the load fails on an object that holds a picture, the 3 x 2 one just read, so an old
    // image that survived would be noticed.
    EXPECT_FALSE(bitmap.LoadBitmapFile(dir.filePath(QStringLiteral("fehlt.bmp"))));
    EXPECT_TRUE(bitmap.IsNull());
}
