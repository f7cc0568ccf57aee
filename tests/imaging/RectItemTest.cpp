// A text object drawn onto a transparent 200 × 100 picture: the border inside the rectangle at
// the scale, where each alignment puts the text box, the picture under a partly transparent
// brush, the font fitted in 10 % steps against a loop of the test's own, the huge box that must
// end, pictures that must not be opened or decoded whole, and the cache that must not change a
// single pixel.

#include "imaging/RectItem.h"

#include "core/util/UtilPfad.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Draws a CRectItem into an image and reads pixels back, comparing them with numbers worked out by
// hand, with Planen() and FitFont(), or with a second drawing. The canvas starts transparent, so
// alpha above zero is ink from the object. objekt() turns the border and background brushes off,
// and a test turns on those it needs. For the large picture, merkeDecode() is set as the services'
// decode hook and notes sizes in a global list, which the test empties before drawing and reads
// afterwards.
QMutex g_mutex;
// Each access holds g_mutex, so the hook may also be called from another thread.
QList<QSize> g_decodiert;

void merkeDecode(const QString&, const QSize& size)
{
    QMutexLocker lock(&g_mutex);
    g_decodiert.append(size);
}

class RectItemTest : public CoreServicesFixture
{
protected:
    static QImage leinwand()
    {
        QImage bild(200, 100, QImage::Format_ARGB32);
        bild.fill(Qt::transparent);
        return bild;
    }
    static QImage zeichne(const CRectItem& o, CRectItemCache* cache = nullptr)
    {
        QImage bild = leinwand();
        QPainter p(&bild);
        o.Draw(p, cache);
        // Ended by hand, as the image should not be handed back while a painter is still active on
        // it.
        p.end();
        return bild;
    }
    static CRectItem objekt(const QRect& r)
    {
        CRectItem o;
        o.SetRect(r);
        o.SetLayout(1.0, 200, 100);
        // Type 9 paints nothing, so an object without text and picture leaves the canvas fully
        // transparent.
        o.m_brushBk.Typ = 9;
        o.m_brushRand.Typ = 9;
        return o;
    }
    static int alpha(const QImage& bild, int x, int y) { return qAlpha(bild.pixel(x, y)); }
    /// The first and last columns with ink inside rows `y0` to `y1`; (-1, -1) when there is none.
    static std::pair<int, int> tinte(const QImage& bild, int y0, int y1)
    {
        // x runs upwards, so the first hit fixes `links` and later ones only move `rechts`.
        // Without ink both stay at -1.
        int links = -1, rechts = -1;
        for (int x = 0; x < bild.width(); ++x)
            for (int y = y0; y <= y1; ++y)
                if (qAlpha(bild.pixel(x, y)) > 0) {
                    if (links < 0)
                        links = x;
                    rechts = x;
                }
        return { links, rechts };
    }

    TempTree m_tmp;
};

TEST_F(RectItemTest, TheBorderIsScaledAndLiesWhollyInside)
{
    CRectItem o = objekt(QRect(20, 10, 100, 60));
    o.m_nRandBreite = 4;
    o.m_dScale = 0.5;
    o.m_brushRand = BRUSHDATEN { Argb(0xFF000000u), Argb(0xFF000000u), 0, 6 };
    const QImage bild = zeichne(o);
    // Border width times scale: 4 × 0.5 = 2 pixels.
    EXPECT_DOUBLE_EQ(o.Planen().dRand, 2.0);
    // Four samples run across each side: one outside, two in the border, one inside. The rectangle
    // covers x 20 to 119 and y 10 to 69, so the right border is 118 and 119. A border centred on
    // the edge would colour 19 as well and miss 21.
    const struct
    {
        int x, y, alpha;
    } proben[] = {
        { 19, 40, 0 }, { 20, 40, 255 }, { 21, 40, 255 }, { 22, 40, 0 }, // left
        { 117, 40, 0 }, { 118, 40, 255 }, { 119, 40, 255 }, { 120, 40, 0 }, // right
        { 60, 9, 0 }, { 60, 10, 255 }, { 60, 11, 255 }, { 60, 12, 0 }, // top
        { 60, 67, 0 }, { 60, 68, 255 }, { 60, 69, 255 }, { 60, 70, 0 }, // bottom
    };
    for (const auto& p : proben)
        EXPECT_EQ(alpha(bild, p.x, p.y), p.alpha) << p.x << "," << p.y;
    // A border brush of type 9 draws no border.
    o.m_brushRand.Typ = 9;
    EXPECT_EQ(tinte(zeichne(o), 0, 99).first, -1);
}

TEST_F(RectItemTest, AlignmentPlacesTheTextBoxAtTheInnerBorderEdge)
{
    const struct
    {
        int nAlignment;
        const char* name;
    } faelle[] = { { 0, "left" }, { 1, "centre" }, { 2, "right" } };
    for (const auto& f : faelle) {
        CRectItem o = objekt(QRect(10, 20, 180, 60));
        o.m_strText = u"Hallo"_s;
        o.m_nFitMode = 0;
        // The border brush is off and paints nothing, but the width still moves the text box
        // inwards.
        o.m_nRandBreite = 4;
        o.m_brushText = BRUSHDATEN { Argb(0xFF0000FFu), Argb(0xFF0000FFu), 0, 6 };
        o.m_nAlignment = f.nAlignment;
        const CRectItem::Plan plan = o.Planen();
        ASSERT_TRUE(plan.schrift.bText) << f.name;
        // Fit mode 0 keeps a size that fits, so at scale 1 this is the font's own height.
        EXPECT_EQ(plan.schrift.nHoehe, -16) << f.name;
        const QRectF& box = plan.textBox;
        // Centred vertically in the rectangle, which starts at 20 and is 60 high.
        EXPECT_DOUBLE_EQ(box.y(), 20 + (60 - box.height()) / 2) << f.name;
        // Distances from where each alignment should put the box, so the chosen one has to be 0.
        // The inner edges are 10 + 4 = 14 and 190 - 4 = 186, and the middle is 100.
        const double erwartet[]
            = { box.x() - 14.0, box.x() + box.width() / 2 - 100.0, box.x() + box.width() - 186.0 };
        EXPECT_NEAR(erwartet[f.nAlignment], 0.0, 1e-9) << f.name;
        // The ink stays inside the box (glyphs start a little inside their advance).
        const QImage bild = zeichne(o);
        const auto [links, rechts] = tinte(bild, 21, 78);
        ASSERT_GE(links, 0) << f.name;
        EXPECT_GE(links, int(box.x())) << f.name;
        EXPECT_LE(rechts, int(std::ceil(box.x() + box.width()))) << f.name;
        EXPECT_LT(links - int(box.x()), 4) << f.name;
    }
}

TEST_F(RectItemTest, APartlyTransparentPictureIsLiftedAndTakesTheConstantAlpha)
{
    // A red picture with a fully transparent right half.
    QImage quelle(40, 20, QImage::Format_ARGB32);
    quelle.fill(QColor(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            quelle.setPixel(x, y, 0);
    const QString pfad = m_tmp.file(u"rot.png"_s);
    ASSERT_TRUE(quelle.save(pfad));

    // At 128 the red comes out with green and blue at 51, a fifth of 255, and the half that is
    // transparent in the file gets alpha 128 as well. At 255 the picture appears as it is, at 0
    // nothing is drawn.
    const struct
    {
        int nTransparenz;
        QColor links; ///< straight colour and alpha at the red part
        int alphaRechts;
    } faelle[] = { { 128, QColor(255, 51, 51, 128), 128 }, { 255, QColor(255, 0, 0, 255), 0 },
        { 0, QColor(0, 0, 0, 0), 0 } };
    for (const auto& f : faelle) {
        CRectItem o = objekt(QRect(0, 0, 200, 100));
        o.m_strBildDatei = pfad;
        o.m_nSeitenverhaeltnis = 0;
        o.m_nTransparenz = f.nTransparenz;
        const QImage bild = zeichne(o);
        // The picture is stretched from 40 to 200 columns, five times, so x 50 shows source column
        // 10 (red) and x 150 column 30 (transparent).
        const QColor c = QColor::fromRgba(bild.pixel(50, 50));
        EXPECT_EQ(c.alpha(), f.links.alpha()) << f.nTransparenz;
        if (f.links.alpha() > 0) {
            // One step either way is allowed, as colours mixed at partial alpha are rounded.
            EXPECT_NEAR(c.red(), f.links.red(), 1) << f.nTransparenz;
            EXPECT_NEAR(c.green(), f.links.green(), 1) << f.nTransparenz;
            EXPECT_NEAR(c.blue(), f.links.blue(), 1) << f.nTransparenz;
        }
        EXPECT_EQ(alpha(bild, 150, 50), f.alphaRechts) << f.nTransparenz;
    }

    // An opaque background hides the picture; keeping the aspect draws it 200 × 100 from the corner.
    CRectItem o = objekt(QRect(0, 0, 200, 100));
    o.m_strBildDatei = pfad;
    // The background brush goes over the picture, so an opaque green leaves no red to be seen.
    o.m_brushBk = BRUSHDATEN { Argb(0xFF00FF00u), Argb(0xFF00FF00u), 0, 6 };
    EXPECT_EQ(QColor(zeichne(o).pixel(50, 50)), QColor(0, 255, 0));
}

TEST_F(RectItemTest, PicturesThatMustNotBeOpenedOrDecodedWhole)
{
    // A Windows path from an old file is never opened, even where a file of that name exists.
    const QString windows = u"C:\\Bilder\\a.png"_s;
    QImage rot(20, 20, QImage::Format_RGB32);
    rot.fill(Qt::red);
    ASSERT_TRUE(rot.save(m_tmp.file(windows), "PNG"));
    const QString alt = QDir::currentPath();
    // Outside Windows the backslash path is an ordinary relative file name. From this folder it
    // would open the red picture just saved, so an empty canvas shows that it was not tried.
    QDir::setCurrent(m_tmp.path());
    CRectItem o = objekt(QRect(0, 0, 200, 100));
    o.m_strBildDatei = windows;
    EXPECT_EQ(CUtilPfad::FileExists(windows), 0);
    EXPECT_EQ(tinte(zeichne(o), 0, 99).first, -1);
    QDir::setCurrent(alt);

    // A large JPEG is decoded near the drawn size, never whole.
    const QString gross = m_tmp.file(u"gross.jpg"_s);
    QImage bild(4000, 3000, QImage::Format_RGB32);
    bild.fill(QColor(30, 90, 200));
    ASSERT_TRUE(bild.save(gross, "JPEG", 80));
    {
        // The lock has a scope of its own because the drawing below calls the hook, which takes
        // the same mutex; still held here, it would block for good.
        QMutexLocker lock(&g_mutex);
        g_decodiert.clear();
    }
    changeServices([](CoreServices& s) { s.settings.decodeHook = &merkeDecode; });
    o.m_strBildDatei = gross;
    o.m_nSeitenverhaeltnis = 1;
    const QImage gemalt = zeichne(o);
    // JPEG does not keep colours exactly, hence the tolerance.
    EXPECT_NEAR(QColor(gemalt.pixel(60, 50)).blue(), 200, 4);
    EXPECT_EQ(alpha(gemalt, 160, 50), 0) << "4:3 fitted into 200 × 100 is 133 wide";
    QMutexLocker lock(&g_mutex);
    ASSERT_FALSE(g_decodiert.isEmpty());
    // 500 × 375 is 4000 × 3000 divided by 8 on each side, a reduction JPEG decoders can apply
    // while decoding.
    for (const QSize& s : g_decodiert)
        EXPECT_LE(qint64(s.width()) * s.height(), qint64(500) * 375) << s.width() << "x" << s.height();
}

// The test's own fitting loop: from the nominal height, 10 % steps up while the text fits
// (the last fitting height), or down until it fits.
int referenzHoehe(const CRectItem& o, double bw, double bh)
{
    // Font heights are negative here, so growing means moving away from zero. `s` keeps its
    // fraction and only the measured height is cut: -16 becomes -17.6, measured as -17, then
    // -19.36, measured as -19.
    double s = int(o.m_font.lfHeight * o.m_dScale);
    const auto passt = [&](int h) {
        const QSizeF g = CRectItem::MessText(o.m_strText, o.m_font, h);
        // Strictly smaller: text exactly as wide or as high as the box does not fit.
        return g.width() < bw && g.height() < bh;
    };
    if (passt(int(s))) {
        int letzte = int(s);
        // Ends at the first step that no longer fits and returns the height before it.
        for (;;) {
            s += s * 0.1;
            if (!passt(int(s)))
                return letzte;
            letzte = int(s);
        }
    }
    // Takes a tenth off the current value each time: -60, -54, -48.6 (measured as -48). Below 2
    // pixels it gives up, and 0 then stands for no text.
    while (!passt(int(s)) && std::fabs(s) >= 2)
        s -= s * 0.1;
    return std::fabs(s) >= 2 ? int(s) : 0;
}

TEST_F(RectItemTest, TheFontIsFittedInTenPercentSteps)
{
    // At half scale -16 starts as -8, which fits and is kept in mode 0. A nominal -3 at half scale
    // is cut from -1.5 to -1, which is below 2 pixels and gives no text, although the box has
    // plenty of room.
    const struct
    {
        const char* name;
        QString text;
        int nHoehe; ///< nominal
        double dScale;
        int nMode;
        QRect rect;
        int erwartet; ///< 1: the reference loop's; 0: no text; else this height
    } faelle[] = {
        { "grows into the box", u"Ab"_s, -16, 1.0, 1, QRect(0, 0, 180, 80), 1 },
        { "grows, two lines", u"Zeile eins\nzwei"_s, -10, 1.0, 1, QRect(0, 0, 190, 90), 1 },
        { "shrinks until it fits", u"Ein langer Satz"_s, -60, 1.0, 1, QRect(0, 0, 150, 40), 1 },
        { "only shrinking keeps a fitting size", u"Ab"_s, -16, 1.0, 0, QRect(0, 0, 180, 80), -16 },
        { "only shrinking at half scale", u"Ab"_s, -16, 0.5, 0, QRect(0, 0, 180, 80), -8 },
        { "only shrinking, too large", u"Ein langer Satz"_s, -60, 1.0, 0, QRect(0, 0, 150, 40), 1 },
        { "nominal below 2 pixels", u"Ab"_s, -3, 0.5, 1, QRect(0, 0, 180, 80), 0 },
        { "shrinks below 2 pixels", u"Ein viel zu langer Satz für das Kästchen"_s, -16, 1.0, 1,
            QRect(0, 0, 12, 6), 0 },
        { "empty text", QString(), -16, 1.0, 1, QRect(0, 0, 180, 80), 0 },
    };
    for (const auto& f : faelle) {
        CRectItem o = objekt(f.rect);
        o.m_strText = f.text;
        o.m_font.lfHeight = f.nHoehe;
        o.m_dScale = f.dScale;
        o.m_nFitMode = f.nMode;
        const CRectItem::Schrift s = o.FitFont(f.rect.width(), f.rect.height(), f.nMode);
        // "No text" is checked twice, in the fitting result and on the canvas, where nothing may
        // be drawn.
        if (f.erwartet == 0) {
            EXPECT_FALSE(s.bText) << f.name;
            EXPECT_EQ(tinte(zeichne(o), 0, 99).first, -1) << f.name;
            continue;
        }
        ASSERT_TRUE(s.bText) << f.name;
        // Text that is too large shrinks in the same way in both modes, so the reference loop also
        // serves for that case in mode 0.
        const int erwartet = f.erwartet == 1 ? referenzHoehe(o, f.rect.width(), f.rect.height()) : f.erwartet;
        EXPECT_EQ(s.nHoehe, erwartet) << f.name;
        const QSizeF g = CRectItem::MessText(f.text, o.m_font, s.nHoehe);
        // The reported width has to be the one measured at the chosen height, not at a step tried
        // before or after it.
        EXPECT_DOUBLE_EQ(s.dBreite, g.width()) << f.name;
        EXPECT_LT(s.dHoehe, f.rect.height()) << f.name;
        EXPECT_LT(s.dBreite, f.rect.width()) << f.name;
    }
}

TEST_F(RectItemTest, AHugeBoxEndsTheGrowing)
{
    CRectItem o = objekt(QRect(0, 0, 20000, 20000));
    o.m_strText = u"Ab"_s;
    const CRectItem::Schrift s = o.FitFont(20000, 20000, 1);
    ASSERT_TRUE(s.bText);
    // The upper bound shows that growing comes to an end, the lower one that it is not cut off
    // early: from 16 pixels it takes about 50 steps of 10 % to pass 2000.
    EXPECT_LE(std::abs(s.nHoehe), 20000);
    EXPECT_GT(std::abs(s.nHoehe), 2000);
    EXPECT_LT(s.dHoehe, 20000);
}

TEST_F(RectItemTest, TheCacheChangesNoPixelAndFollowsTheFile)
{
    QImage quelle(300, 200, QImage::Format_RGB32);
    quelle.fill(QColor(200, 150, 20));
    const QString pfad = m_tmp.file(u"bild.jpg"_s);
    ASSERT_TRUE(quelle.save(pfad, "JPEG", 90));
    CRectItem o = objekt(QRect(10, 10, 180, 80));
    o.m_strText = u"Sommer"_s;
    o.m_strBildDatei = pfad;
    // Picture, constant alpha, border, background and text all take part, so a cache that changed
    // one of the layers would show in the comparison.
    o.m_nTransparenz = 100;
    o.m_nRandBreite = 3;
    o.m_brushRand = BRUSHDATEN { Argb(0xFF000080u), Argb(0xFFFFFFFFu), 0, 1 };
    o.m_brushText = BRUSHDATEN { Argb(0xFFFFFFFFu), Argb(0xFFFF0000u), 0, 2 };
    o.m_brushBk = BRUSHDATEN { Argb(0x40000000u), Argb(0x40000000u), 0, 6 };

    CRectItemCache cache;
    const QImage ohne = zeichne(o);
    // The first drawing fills the cache and the second uses it. Both have to equal the one without
    // a cache, and the counters below stay at 1.
    EXPECT_EQ(zeichne(o, &cache), ohne);
    EXPECT_EQ(zeichne(o, &cache), ohne);
    EXPECT_EQ(cache.nDekodiert, 1);
    EXPECT_EQ(cache.nGefittet, 1);

    // Another picture in the same file: decoded again, drawn as without the cache.
    quelle.fill(QColor(20, 150, 200));
    // The path stays the same while content and format change, so a cache that went by the path
    // alone would still draw the old colour.
    ASSERT_TRUE(quelle.save(pfad, "PNG"));
    const QImage neu = zeichne(o);
    // Makes sure the new file really looks different; otherwise the next comparison would prove
    // nothing.
    EXPECT_NE(neu, ohne);
    EXPECT_EQ(zeichne(o, &cache), neu);
    EXPECT_EQ(cache.nDekodiert, 2);
    // Another text is fitted again.
    o.m_strText = u"Winter"_s;
    // The text is part of what a fitted size depends on, so the size kept for "Sommer" must not be
    // used for "Winter".
    EXPECT_EQ(zeichne(o, &cache), zeichne(o));
    EXPECT_EQ(cache.nGefittet, 2);
}

TEST_F(RectItemTest, Screenshot)
{
    QImage bild(400, 250, QImage::Format_ARGB32);
    bild.fill(QColor(70, 110, 160));
    QImage foto(320, 200, QImage::Format_RGB32);
    // Red rises to the right and green downwards, so a picture that is mirrored, turned or cropped
    // can be told by eye.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            foto.setPixel(x, y, qRgb(x * 255 / 320, y * 255 / 200, 120));
    const QString pfad = m_tmp.file(u"foto.png"_s);
    ASSERT_TRUE(foto.save(pfad));

    CRectItem titel;
    titel.SetRect(QRect(20, 15, 360, 60));
    titel.SetLayout(1.0, 400, 250);
    titel.m_strText = u"Grüße aus Köln"_s;
    titel.m_brushText = BRUSHDATEN { Argb(0xFFFFFF00u), Argb(0xFFFF4000u), 0, 2 };
    titel.m_brushBk = BRUSHDATEN { Argb(0x80000000u), Argb(0x20000000u), 0, 1 };
    titel.m_brushRand = BRUSHDATEN { Argb(0xFFFFFFFFu), Argb(0xFFFFFFFFu), 0, 6 };
    titel.m_nRandBreite = 3;
    // The two lower objects start as copies of the title and keep its font, layout and border
    // unless a line below changes them.
    CRectItem bildObjekt = titel;
    bildObjekt.SetRect(QRect(20, 95, 180, 135));
    bildObjekt.m_strText = u"Dom"_s;
    bildObjekt.m_strBildDatei = pfad;
    bildObjekt.m_nTransparenz = 160;
    bildObjekt.m_brushBk.Typ = 9;
    bildObjekt.m_nAlignment = 0;
    CRectItem textur = titel;
    textur.SetRect(QRect(215, 95, 165, 135));
    textur.m_strText = u"Rechts\nbündig"_s;
    textur.m_nAlignment = 2;
    textur.m_brushBk = BRUSHDATEN { Argb(0xFF000000u), Argb(0xFF000000u), 13, 8 };
    textur.m_brushText = BRUSHDATEN { Argb(0xFF202020u), Argb(0xFF202020u), 0, 6 };
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The rectangles do not overlap: the title ends at y 74 and the others start at 95, side by
    // side with a gap from x 200 to 214.
    for (const CRectItem* o : { &titel, &bildObjekt, &textur })
        o->Draw(p);
    p.end();
    EXPECT_TRUE(SaveScreenshot(bild, u"textobjekt"_s));
}

} // namespace
