/*
 * Tests CToolBar24, which cuts a normal and a hot picture strip into images and hands them to the
 * toolbar's actions in order. The fixture writes two strips of three images to a temporary folder;
 * the colours differ by image and by strip, so one pixel tells where an icon came from. A load
 * needs both strips and a positive size, and a failed one leaves pictures and button size as they
 * were. CutStrip is also tested on its own, without a toolbar.
 */
#include "ui/controls/ToolBar24.h"

#include "resources/DialogIds.h"
#include "ui/anim/AnimBilder.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QIcon>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Pixels of exactly this colour become transparent when a strip is cut.
constexpr QRgb kTbMagenta = 0xFFFF00FF;

// Image i of a test strip: filled with Farbe(i, hot), its pixel (1, 1) magenta.
QRgb Farbe(int i, bool hot)
{
    // Green carries the image number (0, 40, 80), red and blue tell the hot strip from the normal
    // one. None of these colours is magenta, so just the marked pixel turns transparent.
    return hot ? qRgb(250, 40 * i, 10) : qRgb(10, 40 * i, 250);
}

QImage Strip(int anzahl, int w, int h, bool hot)
{
    QImage bild(anzahl * w, h, QImage::Format_RGB32);
    for (int i = 0; i < anzahl; ++i) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bild.setPixel(i * w + x, y, Farbe(i, hot));
        // Sits at the same place in each image, so a cut at the wrong offset would move the hole.
        // Images must be at least 2 x 2 for it to fit.
        bild.setPixel(i * w + 1, 1, kTbMagenta);
    }
    return bild;
}

class ToolBar24Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Three images of 5 x 4 make a strip of 15 x 4 pixels.
        m_normal = Speichere("normal.bmp", Strip(3, 5, 4, false));
        m_hot = Speichere("hot.bmp", Strip(3, 5, 4, true));
        m_fehlt = m_dir.filePath(QStringLiteral("fehlt.bmp"));
    }

    QString Speichere(const char* name, const QImage& bild)
    {
        const QString pfad = m_dir.filePath(QString::fromLatin1(name));
        // EXPECT because an ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(bild.save(pfad, "BMP"));
        return pfad;
    }

    QTemporaryDir m_dir;
    QString m_normal;
    QString m_hot;
    QString m_fehlt;
};

QRgb IconPixel(const QAction* action, QIcon::Mode mode, int x, int y)
{
    // Asking for the images' own 5 x 4 size avoids scaling, which would blend neighbouring
    // colours. ARGB32 keeps the alpha readable.
    return action->icon()
        .pixmap(QSize(5, 4), mode)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32)
        .pixel(x, y);
}

} // namespace

TEST_F(ToolBar24Test, SucceedsOnlyWhenBothStripsLoadAndTheSizeIsPositive)
{
    const struct
    {
        const char* name;
        // A strip is given either as a file path or as a bitmap number, and the two kinds can be
        // mixed in one call.
        CToolBar24::Strip normal;
        CToolBar24::Strip hot;
        int w;
        int h;
        bool ok;
        // The strips need not hold equally many images: cut at width 4, the 15 pixel wide hot
        // strip has room for three beside two normal ones.
        int bilder; // images cut from the normal strip
    } faelle[] = {
        { "files", m_normal, m_hot, 5, 4, true, 3 },
        { "normal missing, hot present", m_fehlt, m_hot, 5, 4, false, 0 },
        { "hot missing", m_normal, m_fehlt, 5, 4, false, 0 },
        { "both missing", m_fehlt, m_fehlt, 5, 4, false, 0 },
        { "normal bitmap number missing", 999999, m_hot, 5, 4, false, 0 },
        { "image width 0", m_normal, m_hot, 0, 4, false, 0 },
        { "negative width", m_normal, m_hot, -5, 4, false, 0 },
        { "image height 0", m_normal, m_hot, 5, 0, false, 0 },
        { "bitmap numbers", Res::IDB_LOGO, Res::IDB_LOGO, CAnimBilder::kLogoFrameWidth,
            CAnimBilder::kLogoFrameHeight, true, CAnimBilder::kLogoFrames },
        { "number and file", 64001, m_hot, 4, 4, true, 2 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.name);
        CToolBar24 bar;
        // Added before the load, so the icon shows whether the load reached actions that already
        // exist.
        QAction* a = bar.addAction(QStringLiteral("A"));
        EXPECT_EQ(bar.LoadToolBar24(f.normal, f.hot, f.w, f.h), f.ok);
        if (f.ok) {
            // A button is 7 pixels wider and 6 higher than its image: 5 x 4 gives 12 x 10.
            EXPECT_EQ(bar.ButtonSize(), QSize(f.w + 7, f.h + 6));
            EXPECT_EQ(bar.iconSize(), QSize(f.w, f.h));
            EXPECT_EQ(bar.Images().size(), f.bilder);
            EXPECT_FALSE(bar.HotImages().isEmpty());
            EXPECT_FALSE(a->icon().isNull());
        } else {
            EXPECT_TRUE(bar.Images().isEmpty());
            EXPECT_TRUE(bar.HotImages().isEmpty());
            EXPECT_TRUE(bar.ButtonSize().isEmpty());
            EXPECT_TRUE(a->icon().isNull());
        }
    }
}

TEST_F(ToolBar24Test, AFailedLoadKeepsThePicturesOfTheLastGoodOne)
{
    CToolBar24 bar;
    QAction* a = bar.addAction(QStringLiteral("A"));
    ASSERT_TRUE(bar.LoadToolBar24(m_normal, m_hot, 5, 4));
    // The failing calls ask for other sizes than the good one, so a size taken over too early
    // would show in ButtonSize, which must stay 12 x 10.
    EXPECT_FALSE(bar.LoadToolBar24(m_fehlt, m_hot, 2, 2));
    EXPECT_FALSE(bar.LoadToolBar24(m_normal, m_hot, 0, 2));
    EXPECT_EQ(bar.Images().size(), 3);
    EXPECT_EQ(bar.ButtonSize(), QSize(12, 10));
    EXPECT_EQ(IconPixel(a, QIcon::Normal, 0, 0), Farbe(0, false));
}

TEST_F(ToolBar24Test, IconsAreCutFromTheStripsWithMagentaTransparent)
{
    CToolBar24 bar;
    QAction* a0 = bar.addAction(QStringLiteral("A"));
    // A separator is an action too but uses up no picture, so B gets image 1 and not image 2.
    bar.addSeparator();
    QAction* a1 = bar.addAction(QStringLiteral("B"));
    ASSERT_TRUE(bar.LoadToolBar24(m_normal, m_hot, 5, 4));
    // Actions added later continue the count with the images left from the load. Three images
    // serve A, B and C, and D stays without an icon.
    QAction* a2 = bar.addAction(QStringLiteral("C")); // added after the load
    QAction* a3 = bar.addAction(QStringLiteral("D")); // no picture left for it

    const struct
    {
        QAction* action;
        int bild;
    } faelle[] = { { a0, 0 }, { a1, 1 }, { a2, 2 } };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.bild);
        EXPECT_EQ(IconPixel(f.action, QIcon::Normal, 0, 0), Farbe(f.bild, false));
        // The last pixel of the image. A cut one column too far right would take the next image's
        // colour here.
        EXPECT_EQ(IconPixel(f.action, QIcon::Normal, 4, 3), Farbe(f.bild, false));
        EXPECT_EQ(qAlpha(IconPixel(f.action, QIcon::Normal, 1, 1)), 0) << "magenta is transparent";
        EXPECT_EQ(IconPixel(f.action, QIcon::Active, 0, 0), Farbe(f.bild, true)) << "the hot look";
        EXPECT_EQ(qAlpha(IconPixel(f.action, QIcon::Active, 1, 1)), 0);
        const QWidget* knopf = bar.widgetForAction(f.action);
        ASSERT_NE(knopf, nullptr);
        EXPECT_EQ(knopf->size(), QSize(12, 10));
    }
    EXPECT_TRUE(a3->icon().isNull());

    // The images themselves: as many as fit whole, magenta transparent.
    ASSERT_EQ(bar.Images().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar.Images().at(i).size(), QSize(5, 4));
        EXPECT_EQ(bar.Images().at(i).pixel(0, 0), Farbe(i, false));
        // Fully 0, so the colour is cleared along with the alpha.
        EXPECT_EQ(bar.Images().at(i).pixel(1, 1), 0u);
    }
}

TEST_F(ToolBar24Test, CuttingCountsWholeImagesOnly)
{
    // The count is the strip width divided by the image width, rounded down: 14 / 5 gives 2. A
    // width or height of 0 gives an empty list.
    const struct
    {
        int stripBreite;
        int w;
        int h;
        int anzahl;
    } faelle[] = {
        { 15, 5, 4, 3 },
        { 14, 5, 4, 2 }, // a partial image at the end is left out
        { 4, 5, 4, 0 }, // narrower than one image
        { 15, 5, 6, 3 }, // images higher than the strip: the rest transparent
        { 15, 0, 4, 0 },
        { 15, 5, 0, 0 },
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.stripBreite << " / " << f.w << " x " << f.h);
        const QImage strip = Strip(3, 5, 4, false).copy(0, 0, f.stripBreite, 4);
        const QList<QImage> bilder = CToolBar24::CutStrip(strip, f.w, f.h);
        ASSERT_EQ(bilder.size(), f.anzahl);
        for (const QImage& bild : bilder) {
            EXPECT_EQ(bild.size(), QSize(f.w, f.h));
            if (f.h > 4) {
                // Row 5 lies below the four rows of the strip, so nothing was copied there and it
                // must be transparent rather than black.
                EXPECT_EQ(qAlpha(bild.pixel(0, 5)), 0);
            }
        }
    }
    // A null image, such as a failed load returns, gives no images.
    EXPECT_TRUE(CToolBar24::CutStrip(QImage(), 5, 4).isEmpty());
}
