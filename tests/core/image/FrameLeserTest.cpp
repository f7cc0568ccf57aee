// The frames of animated GIFs (giflib) and TIFF pages (libtiff): each frame's colour by probe, in
// order and backwards, the animation values as the Windows imaging library gave them, and a file
// whose header announces more than the full-load budget.

#include "core/image/FrameLeser.h"
#include "core/image/UtilBitmap.h"
#include "tests/support/MehrfachBilder.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QList<QColor> kFarben = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255) };

QColor mitte(const QImage& bild)
{
    return bild.isNull() ? QColor() : bild.pixelColor(bild.width() / 2, bild.height() / 2);
}

TEST(FrameLeserTest, TiffPagesAreReadOneByOneInAnyOrder)
{
    TempTree tmp;
    const QString pfad = tmp.file(u"seiten.tif"_s);
    ASSERT_TRUE(mehrfach::SchreibeFarbTiff(pfad, QSize(30, 20), kFarben));
    EXPECT_EQ(CUtilBitmap::CountFrames(pfad), 3);
    for (int i : { 2, 0, 1 }) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mitte(CUtilBitmap::LoadFrame(pfad, i, false)), kFarben[i]);
    }
    EXPECT_TRUE(CUtilBitmap::LoadFrame(pfad, 3, false).isNull());
    EXPECT_TRUE(CUtilBitmap::LoadFrame(pfad, -1, false).isNull());

    CFrameLeser leser;
    ASSERT_TRUE(leser.Oeffnen(pfad, false));
    EXPECT_EQ(leser.Anzahl(), 3);
    for (int i : { 1, 2, 0, 2 })
        EXPECT_EQ(mitte(leser.Frame(i)), kFarben[i]) << i;
    EXPECT_TRUE(leser.Frame(3).isNull());
}

TEST(FrameLeserTest, GifFramesAreCompositedInOrderAndReadAgainBackwards)
{
    TempTree tmp;
    const QString pfad = tmp.file(u"anim.GIF"_s);
    ASSERT_TRUE(mehrfach::SchreibeFarbGif(pfad, QSize(24, 16), kFarben, 50, 0));
    EXPECT_EQ(CUtilBitmap::CountFrames(pfad), 3);
    EXPECT_EQ(mitte(CUtilBitmap::LoadFrame(pfad, 2, true)), kFarben[2]);

    CFrameLeser leser;
    ASSERT_TRUE(leser.Oeffnen(pfad, true));
    EXPECT_EQ(leser.Anzahl(), 3);
    for (int i : { 0, 1, 2, 0, 2, 1 })
        EXPECT_EQ(mitte(leser.Frame(i)), kFarben[i]) << i;
    EXPECT_EQ(leser.Frame(1).size(), QSize(24, 16));
    EXPECT_TRUE(leser.Frame(3).isNull());
    EXPECT_EQ(mitte(leser.Frame(0)), kFarben[0]) << "a failed read leaves the reader usable";
}

TEST(FrameLeserTest, AnimationValuesAsTheFileStatesThem)
{
    struct Fall
    {
        const char* name;
        int delay;
        int loop;
        int erwartetDelay;
        int erwartetLoop;
    } faelle[] = {
        { "half a second, two passes", 50, 2, 50, 2 },
        { "for ever", 50, 0, 50, 0 },
        { "no loop extension", 7, mehrfach::kOhneSchleife, 7, 0 },
        { "many passes", 10, 300, 10, 300 },
    };
    TempTree tmp;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString pfad = tmp.file(QString::fromLatin1(f.name) + u".gif"_s);
        ASSERT_TRUE(mehrfach::SchreibeFarbGif(pfad, QSize(8, 8), kFarben, f.delay, f.loop));
        CFrameLeser leser;
        ASSERT_TRUE(leser.Oeffnen(pfad, true));
        EXPECT_EQ(leser.FrameDelay(), f.erwartetDelay);
        EXPECT_EQ(leser.LoopCount(), f.erwartetLoop);
    }
}

TEST(FrameLeserTest, AHeaderBeyondTheBudgetIsNotDecoded)
{
    // A GIF that announces a screen of 65535 x 65535 pixels (4 gigapixels) around one pixel: the
    // reader composites on the whole screen, which the allocation limit of the full load refuses.
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("ffffffff800000"
                               "000000ffffff"
                               "2c0000000001000100"
                               "0002024401"
                               "00"
                               "3b");
    TempTree tmp;
    const QString pfad = tmp.write(u"bombe.gif"_s, gif);
    CFrameLeser leser;
    EXPECT_FALSE(leser.Oeffnen(pfad, true));
    EXPECT_TRUE(leser.Frame(0).isNull());
    EXPECT_TRUE(CUtilBitmap::LoadFrame(pfad, 0, true).isNull());
}

} // namespace
