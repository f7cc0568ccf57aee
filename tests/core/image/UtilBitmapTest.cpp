/*
 * Exercises the picture helpers of CUtil and the free functions beside them: fitting a size into a
 * box, scaling, rotating, filtering, drawing, loading and the fixed lists for dialogs. Expected
 * pixels are worked out from images built in code, and the loading tests first write encoded bytes
 * into a TempTree and then read them back by path. The Scoped and Recording helpers change
 * CoreServices through a ScopedServicesChange member, so a test has to create them before the call
 * they observe. Painters sit in inner blocks where the canvas is read afterwards, because the
 * drawing has to be finished by then. DecodeLog keeps its list in a static member shared by the
 * tests, which is why it is cleared before it is counted.
 */
#include "core/image/UtilBitmap.h"

#include "core/Util.h"
#include "core/diag/Rueckmeldung.h"
#include "core/ini/IniFile.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/ini/PrivateProfile.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/ImageBytes.h"
#include "tests/support/TempTree.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QFont>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <gtest/gtest.h>
#include <string>
#include <tiffio.h>
#include <vector>

namespace {

// Sizes are compared as text so that a failing check prints something like "266x200" for both
// sides.
std::string str(const QSize& s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

// A new QImage has undefined pixels, so the fill is what makes the comparisons in the tests
// repeatable. The default format carries alpha; tests that want opaque pixels pass Format_RGB32.
QImage solid(int w, int h, QColor colour, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    image.fill(colour);
    return image;
}

QByteArray encode(const QImage& image, const char* format, int quality = -1)
{
    return EncodeImage(image, format, quality);
}

// A GIF of three 1 x 1 frames, written by hand (Qt has no GIF writer): each frame is
// the LZW stream clear, index 0, end in 3-bit codes.
QByteArray threeFrameGif()
{
    QByteArray gif("GIF89a");
    // The explicit lengths here and below are needed because the data contains zero bytes; append
    // without a length would stop at the first one.
    gif.append("\x01\x00\x01\x00\x80\x00\x00", 7); // 1 x 1, global table of 2 colours
    gif.append("\x00\x00\x00\xff\xff\xff", 6);
    for (int frame = 0; frame < 3; ++frame) {
        gif.append("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8); // graphic control, 0.1 s
        gif.append("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        gif.append("\x02\x02\x44\x01\x00", 5);
    }
    gif.append('\x3b');
    return gif;
}

// A TIFF with `pages` RGBA pages of 4 x 3 through libtiff: opaque red but for a
// half-transparent blue top-left pixel.
void writeTiff(const QString& path, int pages)
{
    // The ASSERT macros return from the function they stand in, which therefore has to be void. A
    // failure here ends only writeTiff and is recorded; the calling test goes on with its next
    // line.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tif, nullptr);
    for (int page = 0; page < pages; ++page) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 3);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // Unassociated alpha means the colour samples are stored without being multiplied by
        // alpha. The marked pixel is therefore written as full blue 255 with alpha 128, not as
        // blue 128.
        const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
        // Only a file with several pages marks its directories as pages; a single picture gets the
        // plain subfile type 0.
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, pages > 1 ? FILETYPE_PAGE : 0);
        for (uint32_t row = 0; row < 3; ++row) {
            // One row is 4 pixels of 4 samples of 8 bits, so 16 bytes. This has to match the
            // width, samples and planar tags set above, since libtiff takes the row length from
            // them.
            uint8_t line[16];
            for (int x = 0; x < 4; ++x) {
                const bool mark = row == 0 && x == 0;
                line[x * 4 + 0] = mark ? 0 : 255;
                line[x * 4 + 1] = 0;
                line[x * 4 + 2] = mark ? 255 : 0;
                line[x * 4 + 3] = mark ? 128 : 255;
            }
            ASSERT_EQ(TIFFWriteScanline(tif, line, row, 0), 1);
        }
        // Closes the current page and starts an empty directory. The tags do not carry over, so
        // each pass of the loop has to set all of them again.
        TIFFWriteDirectory(tif);
    }
    TIFFClose(tif);
}

// Collects the path and the size of each decode reported through the hook. Both members are static
// because the hook is installed as the address of a function that has no object to work on; the
// list therefore outlives a single test.
struct DecodeLog
{
    static inline std::vector<std::pair<QString, QSize>> calls;
    static void hook(const QString& path, const QSize& size) { calls.emplace_back(path, size); }
};

class ScopedDecodeLog
{
public:
    // Members are initialised before the constructor body runs, so the hook is already installed
    // when the list is emptied. The test then starts with no entries left over from an earlier
    // one.
    ScopedDecodeLog() { DecodeLog::calls.clear(); }

private:
    ScopedServicesChange m_installiert { [](CoreServices& s) { s.settings.decodeHook = &DecodeLog::hook; } };
};

// The program INI on a temporary file, registered while the object lives.
class ScopedProgramIni
{
public:
    explicit ScopedProgramIni(TempTree& tree)
        : m_ini(tree.write(QStringLiteral("Korvinax.ini"), QByteArray()))
    {
    }
    PrivateProfile& ini() { return m_ini; }

private:
    // Has to be declared before m_installiert. The profile then exists when its address is put
    // into the services, and because members are destroyed in reverse order it still exists while
    // m_installiert is being destroyed.
    PrivateProfile m_ini;
    ScopedServicesChange m_installiert { [this](CoreServices& s) { s.document.programProfile = &m_ini; } };
};

// Installed while it lives; keeps the boxes in a vector.
class RecordingRueckmeldung : public CRueckmeldung
{
public:
    // The kind and the text of each box, in the order they were requested.
    std::vector<std::pair<int, QString>> boxes;

protected:
    // Answers as if the user had pressed OK and opens no window, so a test that provokes an error
    // does not wait for input.
    int showMessageBox(int art, const QString& text) override
    {
        boxes.emplace_back(art, text);
        return IDOK;
    }

private:
    // The services hold a bare pointer to this object, so it has to stay where it is for as long
    // as it is installed.
    ScopedServicesChange m_installiert { [this](CoreServices& s) { s.ui.feedback = this; } };
};

QRgb pixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y);
}

} // namespace

// ---- box fitting ----

TEST(UtilBitmap, ScaleToFitAndScaleToFillTable)
{
    // One row per size and box, with the results expected from both functions; the text in what
    // names the row when a check fails.
    struct Case
    {
        const char* what;
        QSize in;
        QSize box;
        QSize fit;
        QSize fill;
    };
    // The side that is not set to the box is cut to a whole number, not rounded. For 4000 x 3000
    // in 200 x 200 the fit is 200 * 3000 / 4000 = 150 high, while the fill is 200 * 4000 / 3000 =
    // 266.67, so 266 wide. A very flat picture can thus be fitted to height 0: 200 * 1 / 10000 is
    // 0.02. Sizes that already have a zero side come back as they were.
    const Case cases[] = {
        { "enlarged landscape", { 100, 50 }, { 400, 400 }, { 400, 200 }, { 800, 400 } },
        { "enlarged portrait", { 50, 100 }, { 400, 400 }, { 200, 400 }, { 400, 800 } },
        { "photo landscape", { 4000, 3000 }, { 200, 200 }, { 200, 150 }, { 266, 200 } },
        { "photo portrait", { 3000, 4000 }, { 200, 200 }, { 150, 200 }, { 200, 266 } },
        { "same aspect", { 640, 480 }, { 800, 600 }, { 800, 600 }, { 800, 600 } },
        { "wide screen", { 1920, 1080 }, { 1000, 1000 }, { 1000, 562 }, { 1777, 1000 } },
        { "tiny", { 1, 1 }, { 200, 200 }, { 200, 200 }, { 200, 200 } },
        { "extreme wide truncates", { 10000, 1 }, { 200, 200 }, { 200, 0 }, { 2000000, 200 } },
        { "extreme tall", { 1, 10000 }, { 200, 200 }, { 0, 200 }, { 200, 2000000 } },
        { "zero width unchanged", { 0, 50 }, { 400, 400 }, { 0, 50 }, { 0, 50 } },
        { "zero height unchanged", { 50, 0 }, { 400, 400 }, { 50, 0 }, { 50, 0 } },
    };
    for (const Case& c : cases) {
        QSize fit = c.in;
        ScaleToFit(fit, c.box.width(), c.box.height());
        EXPECT_EQ(str(fit), str(c.fit)) << c.what;
        QSize fill = c.in;
        ScaleToFill(fill, c.box.width(), c.box.height());
        EXPECT_EQ(str(fill), str(c.fill)) << c.what;

        // The overload on two ints has to agree with the QSize one, whose result was checked
        // against the table just above.
        int w = c.in.width(), h = c.in.height();
        ScaleToFit(w, h, c.box.width(), c.box.height());
        EXPECT_EQ(QSize(w, h), fit) << c.what << " (int overload)";
        // A size with a zero side is returned unchanged and so need not touch the box: 0 x 50 in
        // 400 x 400 would fail the checks below.
        if (!c.in.isEmpty()) {
            // Independent of the arithmetic: a fit stays inside and touches the box, a
            // fill covers it and touches it.
            EXPECT_TRUE(fit.width() <= c.box.width() && fit.height() <= c.box.height()) << c.what;
            // At least one side has to equal the box exactly; without this a result that is merely
            // too small would pass the check above.
            EXPECT_TRUE(fit.width() == c.box.width() || fit.height() == c.box.height()) << c.what;
            EXPECT_TRUE(fill.width() >= c.box.width() && fill.height() >= c.box.height()) << c.what;
            EXPECT_TRUE(fill.width() == c.box.width() || fill.height() == c.box.height()) << c.what;
        }
    }
}

// ---- rendering quality ----

TEST(UtilBitmap, InterpolationModeMappingTable)
{
    // Pairs a requested mode with the mode really used and with the three properties that follow
    // from it.
    struct Case
    {
        int mode;
        int effective;
        bool smoothHint;
        bool prefilter;
        bool nearest;
    };
    // Modes 0 to 7 are taken as they are, while -1 and 8 on either side of the range fall back to
    // 0. Mode 5 is the only one that turns smoothing off, and modes 2, 6 and 7 are the ones that
    // filter before shrinking.
    const Case cases[] = {
        { 0, 0, true, false, false },
        { 1, 1, true, false, false },
        { 2, 2, true, true, false },
        { 3, 3, true, false, false },
        { 4, 4, true, false, false },
        { 5, 5, false, false, true },
        { 6, 6, true, true, false },
        { 7, 7, true, true, false },
        { -1, 0, true, false, false },
        { 8, 0, true, false, false },
    };
    QImage canvas = solid(4, 4, Qt::white);
    for (const Case& c : cases) {
        QPainter painter(&canvas);
        // Sets the hint to the opposite of what is expected, so the check below can only pass if
        // ApplyInterpolation really changes it, in both directions.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !c.smoothHint);
        const GraphicsQuality q = ApplyInterpolation(painter, c.mode);
        EXPECT_EQ(q.interpolation, c.effective) << c.mode;
        EXPECT_EQ(painter.testRenderHint(QPainter::SmoothPixmapTransform), c.smoothHint) << c.mode;
        EXPECT_EQ(q.prefilter(), c.prefilter) << c.mode;
        EXPECT_EQ(q.nearest(), c.nearest) << c.mode;
        EXPECT_EQ(q.transformationMode(), c.nearest ? Qt::FastTransformation : Qt::SmoothTransformation)
            << c.mode;
    }
}

TEST(UtilBitmap, QualitySettersReadTheirIniKeysAtEveryCall)
{
    TempTree tree;
    QImage canvas = solid(4, 4, Qt::white);
    {
        // Without a program INI the defaults (0) hold.
        QPainter painter(&canvas);
        EXPECT_EQ(SetGraphicsQuality(painter).interpolation, 0);
        EXPECT_TRUE(painter.testRenderHint(QPainter::TextAntialiasing));
        EXPECT_EQ(SetThumbnailGraphicsQuality(painter).interpolation, 0);
    }
    ScopedProgramIni ini(tree);
    // The two keys get different values, 5 and 6, so a setter that read the other one's key would
    // be noticed.
    ini.ini().WriteInt(QStringLiteral("Anzeige"), QStringLiteral("ModeBig"), 5);
    ini.ini().WriteInt(QStringLiteral("Anzeige"), QStringLiteral("ModeThumb"), 6);
    // Qt allows one active painter per image, which is why the painter of the block above had to
    // be gone before this one starts on the same canvas.
    QPainter painter(&canvas);
    EXPECT_EQ(SetGraphicsQuality(painter).interpolation, 5);
    EXPECT_FALSE(painter.testRenderHint(QPainter::SmoothPixmapTransform));
    EXPECT_EQ(SetThumbnailGraphicsQuality(painter).interpolation, 6);
    EXPECT_TRUE(painter.testRenderHint(QPainter::SmoothPixmapTransform));
    // The same painter is used again after the key has changed from 5 to 2. A value remembered
    // from the first call would show up here as 5.
    ini.ini().WriteInt(QStringLiteral("Anzeige"), QStringLiteral("ModeBig"), 2);
    EXPECT_EQ(SetGraphicsQuality(painter).interpolation, 2);
    // This setter gives mode 7 although ModeBig holds 2 and ModeThumb holds 6, so it does not
    // follow either key.
    EXPECT_EQ(SetHighQualityInterpolation(painter).interpolation, 7);
}

TEST(UtilBitmap, NearestNeighbourDrawsHardPixelBlocksAlsoThroughAScaledPainter)
{
    // Four different colours, so a swapped row or column shows as well as a blurred edge.
    QImage checker(2, 2, QImage::Format_RGB32);
    checker.setPixel(0, 0, qRgb(255, 0, 0));
    checker.setPixel(1, 0, qRgb(0, 255, 0));
    checker.setPixel(0, 1, qRgb(0, 0, 255));
    checker.setPixel(1, 1, qRgb(255, 255, 0));
    const GraphicsQuality nearest = GraphicsQuality::ForMode(InterpolationModeNearestNeighbor);

    // Both passes cover the same device area, once through a scaled painter and once directly, so
    // a single expected picture serves for the two.
    for (bool worldScale : { false, true }) {
        QImage canvas = solid(10, 10, Qt::white, QImage::Format_RGB32);
        {
            QPainter painter(&canvas);
            ApplyInterpolation(painter, InterpolationModeNearestNeighbor);
            if (worldScale) {
                painter.scale(2, 2); // logical (1, 1, 4, 4) is device (2, 2, 8, 8)
                ASSERT_TRUE(CUtil::DrawImage(painter, QRectF(1, 1, 4, 4), checker, nearest));
            } else {
                ASSERT_TRUE(CUtil::DrawImage(painter, QRectF(2, 2, 8, 8), checker, nearest));
            }
        }
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Each source pixel becomes a block of 4 x 4, starting at 2. Device pixel (5, 6),
                // for example, gives (5 - 2) / 4 = 0 and (6 - 2) / 4 = 1, so it must be the blue
                // of (0, 1). Everything left of or above 2 stays white.
                const QRgb expected
                    = (x < 2 || y < 2) ? qRgb(255, 255, 255) : checker.pixel((x - 2) / 4, (y - 2) / 4);
                ASSERT_EQ(pixelAt(canvas, x, y), expected) << x << "," << y << " world " << worldScale;
            }
        }
    }
}

TEST(UtilBitmap, PrefilteredModesAverageWhenShrinkingAndNearestDoesNot)
{
    // One white column in ten: the true mean is 25.5 per channel.
    QImage stripes = solid(100, 100, Qt::black, QImage::Format_RGB32);
    for (int x = 0; x < 100; x += 10) {
        for (int y = 0; y < 100; ++y)
            stripes.setPixel(x, y, qRgb(255, 255, 255));
    }
    // Each target pixel covers ten source columns, one of them white, so averaging has to give
    // about 255 / 10. The tolerance of 3 leaves room for the different filters.
    for (int mode : { 2, 6, 7 }) {
        const QImage small = CUtil::ScaleImage(stripes, QSize(10, 10), GraphicsQuality::ForMode(mode));
        ASSERT_EQ(small.size(), QSize(10, 10));
        for (int x = 0; x < 10; ++x)
            EXPECT_NEAR(qRed(small.pixel(x, 5)), 25, 3) << "mode " << mode << " x " << x;
    }
    // Without averaging a target pixel is a copy of one source pixel, so only pure black or pure
    // white may appear. Which of the two depends on the column that is hit, and both are accepted.
    const QImage hard = CUtil::ScaleImage(stripes, QSize(10, 10), GraphicsQuality::ForMode(5));
    for (int x = 0; x < 10; ++x) {
        const int red = qRed(hard.pixel(x, 5));
        EXPECT_TRUE(red == 0 || red == 255) << x;
    }
}

TEST(UtilBitmap, ScaleNearestPicksThePixelUnderEachCentre)
{
    QImage row(3, 1, QImage::Format_RGB32);
    row.setPixel(0, 0, qRgb(1, 0, 0));
    row.setPixel(1, 0, qRgb(2, 0, 0));
    row.setPixel(2, 0, qRgb(3, 0, 0));
    // The centre of target pixel x lies at (x + 0.5) * 3 / 6 in the source: 0.25, 0.75, 1.25,
    // 1.75, 2.25 and 2.75. Cut to whole numbers this gives columns 0, 0, 1, 1, 2, 2, whose reds
    // are 1, 1, 2, 2, 3, 3.
    const QImage wide = CUtil::ScaleNearest(row, QSize(6, 1));
    std::vector<int> reds;
    for (int x = 0; x < 6; ++x)
        reds.push_back(qRed(wide.pixel(x, 0)));
    EXPECT_EQ(reds, (std::vector<int> { 1, 1, 2, 2, 3, 3 }));

    QImage six(6, 1, QImage::Format_Indexed8); // converted on the way
    six.setColorCount(6);
    for (int i = 0; i < 6; ++i) {
        six.setColor(i, qRgb(i * 10, 0, 0));
        // In an indexed image setPixel takes a position in the colour table and not a colour, so
        // column i ends up with red 10 * i.
        six.setPixel(i, 0, uint(i));
    }
    // Shrinking from 6 to 3 puts the centres at (x + 0.5) * 2 = 1, 3 and 5. The right one of each
    // pair of columns is taken, hence 10, 30 and 50.
    const QImage narrow = CUtil::ScaleNearest(six, QSize(3, 1));
    EXPECT_EQ(qRed(narrow.pixel(0, 0)), 10);
    EXPECT_EQ(qRed(narrow.pixel(1, 0)), 30);
    EXPECT_EQ(qRed(narrow.pixel(2, 0)), 50);
    // A target without width gives a null image, so callers have to expect one.
    EXPECT_TRUE(CUtil::ScaleNearest(row, QSize(0, 3)).isNull());
}

// ---- new pictures from old ----

TEST(UtilBitmap, ScaleBitmapFitsAndScaleBitmapCenteredLetterboxes)
{
    const QImage wide = solid(400, 200, QColor(10, 200, 30));
    // 400 x 200 into a box of 100 x 100 gives 100 x 50: the result has the fitted size and is not
    // padded to the box.
    const QImage fitted = CUtil::ScaleBitmap(wide, 100, 100);
    EXPECT_EQ(fitted.size(), QSize(100, 50));
    EXPECT_EQ(fitted.format(), QImage::Format_ARGB32);
    EXPECT_EQ(fitted.pixel(50, 25), qRgb(10, 200, 30));
    EXPECT_EQ(CUtil::ScaleBitmap(wide, 800, 800).size(), QSize(800, 400)); // enlarges
    EXPECT_TRUE(CUtil::ScaleBitmap(QImage(), 100, 100).isNull());

    // Here the result does have the size of the box. The picture shrinks to 200 x 100 and fills
    // rows 50 to 149, with black above and below. Rows 49 and 150 are the bar rows next to it; the
    // picture is probed one row inside its edges.
    const QImage centred = CUtil::ScaleBitmapCentered(wide, 200, 200);
    ASSERT_EQ(centred.size(), QSize(200, 200));
    EXPECT_EQ(centred.format(), QImage::Format_RGB888);
    for (int y : { 0, 49, 150, 199 })
        EXPECT_EQ(centred.pixel(100, y), qRgb(0, 0, 0)) << y;
    for (int y : { 51, 100, 148 })
        EXPECT_EQ(centred.pixel(100, y), qRgb(10, 200, 30)) << y;

    // Only the extent of the rectangle counts for the size of the result; its position at (10, 10)
    // adds nothing.
    EXPECT_EQ(CUtil::ScaleBitmapToRect(wide, QRect(10, 10, 60, 60)).size(), QSize(60, 30));
}

TEST(UtilBitmap, CopyBitmapRectTilesOrScalesThePart)
{
    QImage four(2, 2, QImage::Format_RGB32);
    four.setPixel(0, 0, qRgb(255, 0, 0));
    four.setPixel(1, 0, qRgb(0, 255, 0));
    four.setPixel(0, 1, qRgb(0, 0, 255));
    four.setPixel(1, 1, qRgb(255, 255, 255));
    // An empty source rectangle stands for the whole picture. The width of 5 is not a multiple of
    // 2, so the last tile is cut: column 4 repeats column 0, and pixel (4, 3) has to equal (0, 1)
    // of the source.
    const QImage tiled = CUtil::CopyBitmapRect(four, QRect(), QRect(0, 0, 5, 4), true, 0);
    ASSERT_EQ(tiled.size(), QSize(5, 4));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(tiled.pixel(x, y), four.pixel(x % 2, y % 2)) << x << "," << y;
    }
    // One green pixel is stretched over 3 x 3. The target's offset of (7, 7) does not appear in
    // the result, which is as large as the target and no larger.
    const QImage part = CUtil::CopyBitmapRect(four, QRect(1, 0, 1, 1), QRect(7, 7, 3, 3), false, 5);
    ASSERT_EQ(part.size(), QSize(3, 3));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(part.pixel(x, y), qRgb(0, 255, 0));
    }
}

TEST(UtilBitmap, RotateBitmapTurnsCounterClockwiseAndGrowsToHoldThePicture)
{
    QImage picture = solid(400, 300, QColor(0, 0, 255));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0)); // top-left corner marked
    }
    const Argb background(0xFF00FF00);

    // At angle 0 the size must not change and nothing of the background may show, not even at the
    // last pixel (399, 299).
    const QImage same = CUtil::RotateBitmap(picture, 0, background);
    ASSERT_EQ(same.size(), QSize(400, 300));
    EXPECT_EQ(same.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(same.pixel(200, 150), qRgb(0, 0, 255));
    EXPECT_EQ(same.pixel(399, 299), qRgb(0, 0, 255));

    // The result is 400 x 400 and not 300 x 400: the width does not drop below that of the
    // original, so the turned picture is centred with (400 - 300) / 2 = 50 columns of background
    // on each side.
    const QImage turned = CUtil::RotateBitmap(picture, 90, background);
    ASSERT_EQ(turned.size(), QSize(400, 400));
    EXPECT_EQ(turned.format(), QImage::Format_ARGB32);
    // The 300 x 400 turned picture sits at x 50 .. 349; the old top-left corner is now
    // bottom-left.
    EXPECT_EQ(turned.pixel(20, 200), qRgb(0, 255, 0));
    EXPECT_EQ(turned.pixel(380, 200), qRgb(0, 255, 0));
    // A counter-clockwise quarter turn takes the old (x, y) to (50 + y, 399 - x). So (58, 392)
    // shows the old (7, 8) inside the red mark, (58, 8) shows the old (391, 8) and (340, 392) the
    // old (7, 290), both blue. A clockwise turn would put the red at the top right instead.
    EXPECT_EQ(turned.pixel(58, 392), qRgb(255, 0, 0));
    EXPECT_EQ(turned.pixel(58, 8), qRgb(0, 0, 255));
    EXPECT_EQ(turned.pixel(340, 392), qRgb(0, 0, 255));

    // At 45 degrees the bounding box outgrows the original in both directions, and its corners lie
    // outside the slanted picture, so they show the background. The exact size is left open.
    const QImage slanted = CUtil::RotateBitmap(picture, 45, background);
    EXPECT_GT(slanted.width(), 400);
    EXPECT_GT(slanted.height(), 300);
    EXPECT_EQ(slanted.pixel(0, 0), qRgb(0, 255, 0));
}

TEST(UtilBitmap, KonvertToBitmapReplacesEveryNotOpaquePixelByTheBackground)
{
    // Three vertical bands: columns 0 to 39 fully transparent, 40 to 59 half-transparent and 60 to
    // 99 opaque. The probes at x = 10, 50 and 80 hit one band each.
    QImage picture(100, 100, QImage::Format_ARGB32);
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            picture.setPixel(x, y,
                x < 40       ? qRgba(0, 0, 0, 0)
                    : x < 60 ? qRgba(255, 0, 0, 128)
                             : qRgba(0, 255, 0, 255));
    }
    const QImage flat = CUtil::KonvertToBitmap(picture, QSize(100, 100), Argb(0xFF0000FF));
    ASSERT_EQ(flat.size(), QSize(100, 100));
    // Whole rows are checked, borders between the bands included, but only every eleventh row,
    // since all rows are alike.
    for (int y = 0; y < 100; y += 11) {
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(qAlpha(flat.pixel(x, y)), 255) << x << "," << y;
    }
    EXPECT_EQ(flat.pixel(10, 50), qRgb(0, 0, 255));
    EXPECT_EQ(flat.pixel(50, 50), qRgb(0, 0, 255)); // half-transparent: replaced, not blended
    EXPECT_EQ(flat.pixel(80, 50), qRgb(0, 255, 0));
    // The requested size is a box to fit into and not the final size: a square picture in 50 x 20
    // becomes 20 x 20.
    EXPECT_EQ(CUtil::KonvertToBitmap(picture, QSize(50, 20), Argb(0xFF0000FF)).size(), QSize(20, 20));
}

TEST(UtilBitmap, MittelwertFilterAveragesBlocksInPlaceWithChangedPixels)
{
    // Red grows by 40 per column. Worked by hand: block (1,1) averages columns 1 and 4
    // (100); block (3,1) averages column 0, already 100, and column 3 (110); rows 3 the
    // same.
    QImage image(5, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgb(40 * x, 0, 0));
    }
    // The three callbacks write into one list, so the order between range, position and text is
    // checked and not just the values.
    std::vector<std::string> log;
    CUtil::MittelwertAnzeige anzeige;
    anzeige.setRange
        = [&](int a, int b) { log.push_back("range " + std::to_string(a) + "-" + std::to_string(b)); };
    anzeige.setPos = [&](int p) { log.push_back("pos " + std::to_string(p)); };
    anzeige.setText = [&](const QString& t) { log.push_back("text " + t.toStdString()); };

    // Columns 1 and 4 hold 40 and 160, which gives 100. The next block already sees that 100 in
    // column 0 and averages it with 120 to 110. Reading from an untouched copy would give (0 +
    // 120) / 2 = 60 instead.
    ASSERT_TRUE(CUtil::MittelwertFilter(image, 1, 0, anzeige));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y) {
        std::vector<int> reds;
        for (int x = 0; x < 5; ++x)
            reds.push_back(qRed(image.pixel(x, y)));
        EXPECT_EQ(reds, (std::vector<int> { 100, 100, 110, 110, 110 })) << "row " << y;
    }
    // The position is reset and the text emptied before the range is set and again at the end. In
    // between the text is the position as a share of the range: 2 of 5 is 40% and 4 of 5 is 80%.
    EXPECT_EQ(log,
        (std::vector<std::string> {
            "pos 0", "text ", "range 0-5", "pos 2", "text 40%", "pos 4", "text 80%", "pos 0", "text " }));

    QImage untouched = image;
    // Zero for both numbers is refused with false, and the picture must stay as it was. The copy
    // shares its pixels with image only until one of them is written to, so a change would show in
    // the comparison.
    EXPECT_FALSE(CUtil::MittelwertFilter(untouched, 0, 0));
    EXPECT_EQ(untouched, image);

    // Pictures too small for any inner block are left alone, without dividing by zero.
    for (QSize size : { QSize(1, 1), QSize(2, 7), QSize(7, 2) }) {
        QImage tiny = solid(size.width(), size.height(), QColor(9, 9, 9));
        const QImage before = tiny;
        // Having nothing to average still counts as success, unlike the refusal of zeros above.
        EXPECT_TRUE(CUtil::MittelwertFilter(tiny, 2, 2));
        EXPECT_EQ(tiny, before);
    }

    // Created only now, so the calls above add nothing to its list. The null picture has to give
    // both the return value false and exactly one error box.
    RecordingRueckmeldung rueckmeldung;
    QImage none;
    EXPECT_FALSE(CUtil::MittelwertFilter(none, 1, 1));
    ASSERT_EQ(rueckmeldung.boxes.size(), 1u);
    EXPECT_EQ(rueckmeldung.boxes[0].first, CRueckmeldung::ART_FEHLER);
}

TEST(UtilBitmap, ErrorBitmapIsRedWithWhiteText)
{
    const QImage error = MakeErrorBitmap();
    ASSERT_EQ(error.size(), QSize(200, 200));
    EXPECT_EQ(error.format(), QImage::Format_ARGB32);
    // The four corners and a point above the text have to be pure red, written as 0xFFFF0000 with
    // full alpha.
    for (QPoint p : { QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199), QPoint(100, 30) })
        EXPECT_EQ(error.pixel(p), 0xFFFF0000u) << p.x() << "," << p.y();
    int white = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QRgb p = error.pixel(x, y);
            ASSERT_EQ(qAlpha(p), 255);
            // Only fully white pixels count. The smoothed edges of the letters are mixtures of red
            // and white and are neither counted nor rejected.
            if (p == 0xFFFFFFFFu) {
                ++white;
                EXPECT_GE(y, 64) << "text starts at y = (200 - 72) / 2";
            }
        }
    }
    // Asks for a fair number of white pixels and not for exact letter shapes, since these depend
    // on the fonts of the machine.
    EXPECT_GT(white, 200);
}

// ---- drawing ----

TEST(UtilBitmap, DrawBitmapBufferedAndDrawImagePartPaintOnlyTheTarget)
{
    // The source part is just the right, blue pixel. Red inside the target would mean that the
    // neighbour had bled in or that the part was ignored, black that the background showed
    // through.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    // The two functions take their rectangles in opposite order: DrawBitmapBuffered wants the
    // target first and then the source part, DrawImagePart the source part first. Swapping them
    // compiles without complaint.
    for (int variant = 0; variant < 2; ++variant) {
        QImage canvas = solid(30, 30, Qt::white, QImage::Format_RGB32);
        {
            QPainter painter(&canvas);
            if (variant == 0)
                CUtil::DrawBitmapBuffered(
                    painter, picture, QRect(5, 6, 10, 8), QRect(1, 0, 1, 1), Argb(0xFF000000));
            else
                DrawImagePart(picture, painter, QRect(1, 0, 1, 1), QRect(5, 6, 10, 8), Argb(0xFF000000));
        }
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                // Target (5, 6, 10, 8) covers columns 5 to 14 and rows 6 to 13. All other pixels
                // of the canvas have to stay white.
                const bool inside = x >= 5 && x < 15 && y >= 6 && y < 14;
                ASSERT_EQ(canvas.pixel(x, y), inside ? qRgb(0, 0, 255) : qRgb(255, 255, 255))
                    << x << "," << y << " variant " << variant;
            }
        }
    }
}

TEST(UtilBitmap, SunkenFrameIsBlackTopLeftAndWhiteBottomRight)
{
    QImage canvas = solid(20, 20, QColor(128, 128, 128), QImage::Format_RGB32);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, true); // the frame turns it off
        CUtil::DrawSunkenFrame(painter, QRect(2, 2, 10, 10));
    }
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = qRgb(128, 128, 128);
    struct Probe
    {
        int x, y;
        QRgb colour;
    };
    // For the rectangle (2, 2, 10, 10) the outer lines lie at 2 and 2 + 10 = 12 and the inner ones
    // at 3 and 11. The frame therefore spans 11 pixels and reaches one beyond the last pixel of
    // the QRect. The grey probes at 1 and 13 show that nothing is painted outside, those at 4 and
    // 6 that the inside is left alone.
    const Probe probes[] = {
        { 2, 6, black },
        { 6, 2, black },
        { 3, 6, black },
        { 6, 3, black }, // outer, inner left/top
        { 12, 6, white },
        { 6, 12, white },
        { 11, 6, white },
        { 6, 11, white }, // outer, inner right/bottom
        { 6, 6, grey },
        { 4, 4, grey },
        { 13, 6, grey },
        { 1, 6, grey },
    };
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST(UtilBitmap, DrawStringNeedsFontAndBrush)
{
    QImage canvas = solid(120, 40, Qt::black, QImage::Format_RGB32);
    // Shares its pixels with canvas until something is painted there, so it keeps the state before
    // drawing for the comparisons below.
    const QImage blank = canvas;
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(20);
    const QBrush brush(Qt::white);
    {
        QPainter painter(&canvas);
        // The font is missing in the first call and the brush in the second. Both have to report
        // false, and the canvas must not have changed afterwards.
        EXPECT_FALSE(CUtil::DrawString(
            painter, QRect(0, 0, 120, 40), QStringLiteral("Größe"), nullptr, &brush, nullptr));
        EXPECT_FALSE(CUtil::DrawStringF(
            painter, QRectF(0, 0, 120, 40), QStringLiteral("Größe"), &font, nullptr, nullptr));
    }
    EXPECT_EQ(canvas, blank);
    {
        QPainter painter(&canvas);
        EXPECT_TRUE(CUtil::DrawString(
            painter, QRect(0, 0, 120, 40), QStringLiteral("Größe"), &font, &brush, nullptr));
    }
    // Any change will do here; which pixels are set depends on the font that Qt finds or
    // substitutes.
    EXPECT_NE(canvas, blank);
}

TEST(UtilBitmap, GradientBrushRunsFromLeftToRight)
{
    const QBrush brush = CUtil::CreateGradientBrush(QSize(100, 10), Argb(0xFFFF0000), Argb(0xFF0000FF));
    ASSERT_EQ(brush.style(), Qt::TexturePattern);
    const QImage texture = brush.textureImage();
    ASSERT_EQ(texture.size(), QSize(100, 10));
    // The end colours are tested with some slack, since the outermost pixels may already lie a
    // little way into the gradient.
    EXPECT_GT(qRed(texture.pixel(0, 5)), 245);
    EXPECT_GT(qBlue(texture.pixel(99, 5)), 245);
    EXPECT_EQ(texture.pixel(50, 0), texture.pixel(50, 9)); // horizontal only
    // Without an area there is no texture to build, and the result is an empty brush instead of a
    // textured one.
    EXPECT_EQ(
        CUtil::CreateGradientBrush(QSize(0, 10), Argb(0xFFFF0000), Argb(0xFF0000FF)).style(), Qt::NoBrush);
}

// ---- loading ----

TEST(UtilBitmap, LoadsJpegPngWithAlphaGifFramesAndTiffPages)
{
    TempTree tree;
    const QString jpeg
        = tree.write(QStringLiteral("a.jpg"), encode(solid(64, 48, QColor(200, 20, 20)), "jpeg", 95));
    QImage alpha = solid(10, 10, QColor(0, 0, 255, 255));
    alpha.setPixel(3, 4, qRgba(0, 255, 0, 0));
    const QString png = tree.write(QStringLiteral("b.png"), encode(alpha, "png"));
    // PNG bytes under a JPEG name: the format reported further down has to be "png", so the
    // content counts and not the extension.
    const QString pngNamedJpg = tree.write(QStringLiteral("c.jpg"), encode(alpha, "png"));
    const QString gif = tree.write(QStringLiteral("d.gif"), threeFrameGif());
    // Only the path is formed here; writeTiff creates the file itself through libtiff.
    const QString tif = tree.file(QStringLiteral("e.tif"));
    writeTiff(tif, 2);

    auto bitmap = CUtil::LoadBitmapFile(jpeg);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->image.size(), QSize(64, 48));
    EXPECT_EQ(bitmap->format, QByteArray("jpeg"));
    EXPECT_EQ(bitmap->frameCount, 1);
    EXPECT_EQ(bitmap->sourcePath, jpeg);
    // JPEG is lossy, so even a picture of one colour is compared with a tolerance of 4 despite the
    // quality of 95.
    EXPECT_NEAR(qRed(bitmap->image.pixel(30, 30)), 200, 4);

    for (const QString& path : { png, pngNamedJpg }) {
        bitmap = CUtil::LoadBitmapFile(path);
        ASSERT_TRUE(bitmap) << path.toStdString();
        EXPECT_EQ(bitmap->format, QByteArray("png"));
        EXPECT_TRUE(bitmap->image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(bitmap->image.pixel(3, 4)), 0);
        EXPECT_EQ(bitmap->image.pixel(5, 5), qRgba(0, 0, 255, 255));
    }

    bitmap = CUtil::LoadBitmapFile(gif);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->format, QByteArray("gif"));
    // The frames are counted over the whole file, while the image that is returned is a single one
    // of 1 x 1.
    EXPECT_EQ(bitmap->frameCount, 3);
    EXPECT_EQ(bitmap->image.size(), QSize(1, 1));

    bitmap = CUtil::LoadBitmapFile(tif);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->format, QByteArray("tiff"));
    EXPECT_EQ(bitmap->frameCount, 2);
    EXPECT_EQ(bitmap->image.size(), QSize(4, 3));
    EXPECT_EQ(bitmap->image.pixel(3, 2), qRgba(255, 0, 0, 255));
    const QRgb marked = bitmap->image.pixel(0, 0);
    EXPECT_NEAR(qAlpha(marked), 128, 1);
    EXPECT_NEAR(qBlue(marked), 255, 2); // straight alpha again after libtiff's premultiplied
    QSize size;
    ASSERT_TRUE(CUtil::GetBildSize(tif, size));
    EXPECT_EQ(size, QSize(4, 3));
}

TEST(UtilBitmap, DamagedMissingAndEmptyFilesLoadAsNothing)
{
    TempTree tree;
    QByteArray jpeg = encode(solid(64, 64, Qt::red), "jpeg");
    const QString cut = tree.write(QStringLiteral("cut.jpg"), jpeg.left(20));
    QByteArray scrambled = jpeg;
    // Bytes 0 and 1 stay as they are, so the file still begins with the JPEG start marker and is
    // damaged only after that.
    for (qsizetype i = 2; i < scrambled.size(); i += 3)
        scrambled[i] = char(0xFF);
    const QString garbage = tree.write(QStringLiteral("garbage.jpg"), scrambled);
    const QString empty = tree.write(QStringLiteral("empty.png"), QByteArray());
    const QString text = tree.write(QStringLiteral("text.gif"), QByteArray("no picture at all"));
    // The length is given so that the closing zero of the TIFF signature is kept. The filler after
    // it makes the offset of the first directory point far beyond the end of the 44-byte file.
    QByteArray tiff("II*\0", 4);
    tiff.append(QByteArray(40, '\x7f'));
    const QString badTiff = tree.write(QStringLiteral("bad.tif"), tiff);
    // A file that does not exist and an empty path have to end the same way as the damaged files:
    // no bitmap and a null thumbnail.
    for (const QString& path :
        { cut, garbage, empty, text, badTiff, tree.file(QStringLiteral("missing.jpg")), QString() }) {
        EXPECT_FALSE(CUtil::LoadBitmapFile(path)) << path.toStdString();
        QSize size;
        if (path != cut && path != garbage) { // a JPEG header alone still tells the size
            EXPECT_FALSE(CUtil::GetBildSize(path, size)) << path.toStdString();
        }
        EXPECT_TRUE(CUtil::LoadScaledImage(path, QSize(10, 10)).isNull()) << path.toStdString();
    }
}

TEST(UtilBitmap, ScaledLoadingDecodesJpegAtTheThumbnailSize)
{
    TempTree tree;
    QImage picture(3200, 2400, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        // The diagonal gradient makes opposite corners differ, so the thumbnail can be checked for
        // holding the whole picture the right way round.
        QLinearGradient gradient(0, 0, 3200, 2400);
        gradient.setColorAt(0, Qt::red);
        gradient.setColorAt(1, Qt::blue);
        painter.fillRect(picture.rect(), gradient);
    }
    const QString jpeg = tree.write(QStringLiteral("big.jpg"), encode(picture, "jpeg", 85));
    const QString png = tree.write(QStringLiteral("big.png"), encode(picture.scaled(400, 300), "png"));

    ScopedDecodeLog log;
    QSize size;
    ASSERT_TRUE(CUtil::GetBildSize(jpeg, size));
    EXPECT_EQ(size, QSize(3200, 2400));
    EXPECT_TRUE(DecodeLog::calls.empty()) << "the size comes from the header";

    // The logged size is the one the decoder delivered. 200 x 150 instead of 3200 x 2400 shows
    // that the reduction happened during decoding and not afterwards.
    const QImage thumb = CUtil::LoadScaledImage(jpeg, QSize(200, 150));
    EXPECT_EQ(thumb.size(), QSize(200, 150));
    ASSERT_EQ(DecodeLog::calls.size(), 1u);
    EXPECT_EQ(DecodeLog::calls[0].first, jpeg);
    EXPECT_EQ(DecodeLog::calls[0].second, QSize(200, 150));
    EXPECT_GT(qRed(thumb.pixel(2, 2)), 200);
    EXPECT_GT(qBlue(thumb.pixel(197, 147)), 200);

    // A reader that cannot scale while decoding says so: the full size is decoded.
    DecodeLog::calls.clear();
    EXPECT_EQ(CUtil::LoadScaledImage(png, QSize(100, 75)).size(), QSize(100, 75));
    ASSERT_EQ(DecodeLog::calls.size(), 1u);
    // The thumbnail is 100 x 75 as asked, yet the log shows 400 x 300: the scaling came as a
    // second step after the decode.
    EXPECT_EQ(DecodeLog::calls[0].second, QSize(400, 300));
}

TEST(UtilBitmap, WindowsMetafilesLoadAndDamagedMetafilesFailCleanly)
{
    TempTree tree;
    // The last argument has red in its lowest byte, as in a Windows COLORREF, so 0x000000FF has to
    // come back as pure red in the middle of the picture.
    const QByteArray wmf = WmfTestDatei::Rechteck(300, 150, 96, 0x000000FF);
    const QString named = tree.write(QStringLiteral("bild.wmf"), wmf);
    const QString misnamed = tree.write(QStringLiteral("bild.jpg"), wmf); // content decides

    ScopedDecodeLog log;
    for (const QString& path : { named, misnamed }) {
        SCOPED_TRACE(path.toStdString());
        QSize size;
        ASSERT_TRUE(CUtil::GetBildSize(path, size));
        EXPECT_EQ(size, QSize(300, 150));
        const auto bitmap = CUtil::LoadBitmapFile(path);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->image.size(), QSize(300, 150));
        EXPECT_EQ(bitmap->image.pixel(150, 75), qRgba(255, 0, 0, 255));
        EXPECT_EQ(bitmap->frameCount, 1);
        EXPECT_EQ(bitmap->sourcePath, path);
        EXPECT_TRUE(CUtil::IsMetafile(*bitmap));
    }

    // Thumbnails are drawn right at their size, never through the full picture.
    DecodeLog::calls.clear();
    const QImage thumb = CUtil::LoadScaledImage(named, QSize(60, 30));
    ASSERT_EQ(thumb.size(), QSize(60, 30));
    EXPECT_EQ(thumb.pixel(30, 15), qRgba(255, 0, 0, 255));
    ASSERT_EQ(DecodeLog::calls.size(), 1u);
    EXPECT_EQ(DecodeLog::calls[0].second, QSize(60, 30));

    // An enhanced metafile with a header record and nothing after it: damaged.
    QByteArray emfBytes(120, '\0');
    emfBytes[0] = 1;
    // Overwrites four of the zero bytes in place, so the length stays at 120.
    emfBytes.replace(40, 4, " EMF");
    const QString emf = tree.write(QStringLiteral("bild.emf"), emfBytes);
    const QString cut = tree.write(QStringLiteral("cut.wmf"), wmf.left(wmf.size() / 2));
    // The first 22 bytes are kept from the good file. The rest comes from a fixed formula,
    // starting with 7, 60, 113, so each run reads the same damaged file.
    QByteArray noise = wmf.left(22);
    for (int i = 0; i < 100; ++i)
        noise.append(char((i * 53 + 7) & 0xFF));
    const QString garbage = tree.write(QStringLiteral("garbage.wmf"), noise);
    for (const QString& path : { emf, cut, garbage }) {
        SCOPED_TRACE(path.toStdString());
        QSize size;
        EXPECT_FALSE(CUtil::GetBildSize(path, size));
        EXPECT_FALSE(CUtil::LoadBitmapFile(path));
        EXPECT_TRUE(CUtil::LoadScaledImage(path, QSize(10, 10)).isNull());
    }
}

TEST(UtilBitmap, EmbeddedThumbnailIsTheJpegOfTag0x501B)
{
    const QByteArray jpeg = encode(solid(16, 12, Qt::green), "jpeg", 95);
    QList<PropertyItem> items;
    // The length of 7 includes the closing zero, which belongs to the value of an ASCII tag in
    // EXIF.
    items.append({ 0x010F, PropertyItem::TypeAscii, QByteArray("Kamera", 7) });
    // Other tags alone give a null image, so a picture without a thumbnail is not an error of its
    // own kind.
    EXPECT_TRUE(CUtil::ReadEmbeddedThumbnail(items).isNull());
    items.append({ 0x501B, PropertyItem::TypeByte, jpeg });
    const QImage thumb = CUtil::ReadEmbeddedThumbnail(items);
    EXPECT_EQ(thumb.size(), QSize(16, 12));
    EXPECT_GT(qGreen(thumb.pixel(8, 6)), 240);
    // The tag is still there but its value is no longer a JPEG, which has to give the same null
    // image as a missing tag.
    items.last().value = QByteArray("kaputt");
    EXPECT_TRUE(CUtil::ReadEmbeddedThumbnail(items).isNull());
}

// ---- small things ----

TEST(UtilBitmap, NewBitmapsAreClearedAndResourcesMayBeMissing)
{
    const QImage argb = CUtil::NewBitmap32(3, 2);
    EXPECT_EQ(argb.format(), QImage::Format_ARGB32);
    // All four channels are zero, so the new picture is fully transparent and not black.
    EXPECT_EQ(argb.pixel(2, 1), 0u);
    EXPECT_TRUE(CUtil::NewBitmap32(0, 5).isNull());
    // RGB888 has no alpha channel, so the cleared pixel reads as opaque black: qRgb sets alpha to
    // 255.
    EXPECT_EQ(CUtil::NewBitmap(4, 4, QImage::Format_RGB888).pixel(1, 1), qRgb(0, 0, 0));
    GdiBitmap metafile;
    // IsMetafile goes by the format field alone; this object never gets a picture.
    metafile.format = "WMF";
    EXPECT_TRUE(CUtil::IsMetafile(metafile));
    metafile.format = "png";
    EXPECT_FALSE(CUtil::IsMetafile(metafile));
    EXPECT_TRUE(CUtil::LoadBitmapResource(999999, "TEXTUR").isNull());
}

TEST(UtilBitmap, BitmapResourcesComeFromTheProgramsQtResources)
{
    // The type is turned to lower case and becomes a folder below ":/bitmaps/". An id of 0 is
    // valid, a negative one is not. A type that is null, empty or holds a slash, dots or a blank
    // gives an empty path, so a type cannot lead out of its folder.
    const struct
    {
        int id;
        const char* type;
        const char* path;
    } paths[] = {
        { 4711, "TEXTUR", ":/bitmaps/textur/4711.png" },
        { 12, "PNG", ":/bitmaps/png/12.png" },
        { 0, "Textur_2", ":/bitmaps/textur_2/0.png" },
        { -1, "TEXTUR", "" },
        { 5, "", "" },
        { 5, nullptr, "" },
        { 5, "../textur", "" },
        { 5, "tex/tur", "" },
        { 5, "TEXTUR ", "" },
    };
    for (const auto& c : paths) {
        SCOPED_TRACE(c.type ? c.type : "(null)");
        EXPECT_EQ(CUtil::BitmapResourcePath(c.id, c.type), QString::fromLatin1(c.path));
    }

    // The test program carries ":/bitmaps/textur/4711.png": 3 x 2 pixels, red, green, blue
    // over white, black and half-transparent orange.
    const QImage textur = CUtil::LoadBitmapResource(4711, "TEXTUR");
    ASSERT_FALSE(textur.isNull());
    ASSERT_EQ(textur.size(), QSize(3, 2));
    EXPECT_EQ(textur.pixel(0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(textur.pixel(1, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(textur.pixel(2, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(textur.pixel(0, 1), qRgba(255, 255, 255, 255));
    EXPECT_EQ(textur.pixel(1, 1), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(textur.convertToFormat(QImage::Format_ARGB32).pixel(2, 1)), 128);
    EXPECT_FALSE(CUtil::LoadBitmapResource(4711, "textur").isNull()); // the type in any case

    // Each pair misses for a different reason: an unknown id, a known id under another type, a
    // negative id and a type with a path in it. Joined unchecked, the last one would lead back to
    // the real 4711.png, so its null image shows that the type itself is refused.
    for (const auto& [id, type] : { std::pair { 4712, "TEXTUR" }, std::pair { 4711, "PNG" },
             std::pair { -4711, "TEXTUR" }, std::pair { 4711, "../bitmaps/textur" } }) {
        EXPECT_TRUE(CUtil::LoadBitmapResource(id, type).isNull()) << id << " " << type;
    }
}

TEST(UtilBitmap, FixedListsOfTheDialogs)
{
    const auto modes = CUtil::InterpolationEntries();
    ASSERT_EQ(modes.size(), 8);
    const char* texts[] = { "Standard", "niedrige Qualität", "hohe Qualität", "Bilinear", "Bicubic", "Pixel",
        "Bilinear (hohe Qualität)", "Bicubic (hohe Qualität)" };
    for (int i = 0; i < 8; ++i) {
        // The number of an entry equals its position, so a selected row can be used directly as
        // one of the modes 0 to 7 from the mapping table.
        EXPECT_EQ(modes[i].first, i);
        EXPECT_EQ(modes[i].second, QString::fromUtf8(texts[i]));
    }
    // The argument decides whether the sixth entry, the one for keeping the original's format, is
    // included.
    EXPECT_EQ(CUtil::FormatEntries(false).size(), 5);
    const auto formats = CUtil::FormatEntries(true);
    ASSERT_EQ(formats.size(), 6);
    EXPECT_EQ(formats[2].second, QStringLiteral("JPEG - JFIF-kompatibel (*.jpg)"));
    EXPECT_EQ(formats[5], std::make_pair(5, QStringLiteral("Format wie Originaldatei")));

    // The order has to match the format entries: number 2 is JPEG in both lists. Entry 5 names no
    // format of its own and so has no extension, just like a number outside the list.
    const char* extensions[] = { ".bmp", ".gif", ".jpg", ".png", ".tif" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CUtil::GetFormatExtension(i), QString::fromLatin1(extensions[i]));
    EXPECT_TRUE(CUtil::GetFormatExtension(5).isEmpty());
    EXPECT_TRUE(CUtil::GetFormatExtension(-1).isEmpty());

    // Levels 1 to 3 grow in steps of 0.5, while 0 and 4 both give 0. These values are exact in
    // binary, so they can be compared without a tolerance.
    const float expected[] = { 0.0f, 0.5f, 1.0f, 1.5f, 0.0f };
    for (int level = 0; level <= 4; ++level) {
        // Starting from -1 proves that both outputs are written at each level, including those
        // where the result is 0.
        float a = -1, b = -1;
        CUtil::GetScharfzeichnenFaktor(level, a, b);
        EXPECT_EQ(a, expected[level]) << level;
        EXPECT_EQ(b, expected[level]) << level;
    }
}
