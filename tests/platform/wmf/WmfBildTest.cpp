#include "platform/wmf/WmfBild.h"

#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 kRot = 0x000000FF; // COLORREF red

QRgb mitte(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

TEST(WmfBildTest, RendersPlaceableMetafileAtNaturalSize)
{
    const QByteArray wmf = WmfTestDatei::Rechteck(200, 100, 96, kRot);
    ASSERT_TRUE(WmfBild::IsWmf(wmf));
    EXPECT_EQ(WmfBild::NaturalSize(wmf), QSize(200, 100));

    const QImage image = WmfBild::Render(wmf);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(200, 100));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(mitte(image), qRgba(255, 0, 0, 255));
}

TEST(WmfBildTest, SizeFollowsUnitsPerInchAndRequestedSize)
{
    // 1440 units per inch (twips): 2880 x 1440 units are 2 x 1 inches, 192 x 96 pixels.
    const QByteArray twips = WmfTestDatei::Rechteck(2880, 1440, 1440, kRot);
    EXPECT_EQ(WmfBild::NaturalSize(twips), QSize(192, 96));

    const QImage klein = WmfBild::Render(twips, QSize(40, 20));
    ASSERT_EQ(klein.size(), QSize(40, 20));
    EXPECT_EQ(mitte(klein), qRgba(255, 0, 0, 255));
}

TEST(WmfBildTest, HugeMetafileIsCappedWithAspectKept)
{
    const QByteArray gross = WmfTestDatei::Rechteck(30000, 15000, 96, kRot);
    EXPECT_EQ(WmfBild::NaturalSize(gross), QSize(WmfBild::kMaxKante, WmfBild::kMaxKante / 2));
    EXPECT_EQ(WmfBild::Render(gross, QSize(20000, 100)).size(), QSize(WmfBild::kMaxKante, 20));
}

TEST(WmfBildTest, DamagedOrForeignDataFailsCleanly)
{
    const QByteArray wmf = WmfTestDatei::Rechteck(200, 100, 96, kRot);
    QByteArray garbage = wmf.left(22); // placeable header, then noise
    for (int i = 0; i < 200; ++i)
        garbage.append(char((i * 37 + 11) & 0xFF));
    QByteArray badRecord = wmf;
    badRecord[22 + 18] = char(0xFF); // first record claims a size far past the end
    badRecord[22 + 19] = char(0xFF);
    QByteArray emf(44, '\0');
    emf[0] = 1;
    emf.replace(40, 4, " EMF");

    const struct
    {
        const char* name;
        QByteArray data;
    } faelle[] = {
        { "empty", QByteArray() },
        { "placeable header only", wmf.left(22) },
        { "cut in the header", wmf.left(30) },
        { "cut in the records", wmf.left(wmf.size() - 20) },
        { "noise after the header", garbage },
        { "oversized record", badRecord },
        { "png bytes", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) },
        { "emf", emf },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_TRUE(WmfBild::Render(fall.data).isNull());
        EXPECT_TRUE(WmfBild::Render(fall.data, QSize(10, 10)).isNull());
        EXPECT_FALSE(WmfBild::NaturalSize(fall.data).isValid());
    }
    EXPECT_TRUE(WmfBild::IsEmf(emf));
    EXPECT_FALSE(WmfBild::IsWmf(emf));
}

TEST(WmfBildTest, RecognisesHeaders)
{
    EXPECT_TRUE(WmfBild::IsWmf(QByteArray("\xD7\xCD\xC6\x9A", 4)));
    EXPECT_TRUE(WmfBild::IsWmf(QByteArray("\x01\x00\x09\x00\x00\x03", 6)));
    EXPECT_TRUE(WmfBild::IsWmf(QByteArray("\x02\x00\x09\x00\x00\x01", 6)));
    EXPECT_FALSE(WmfBild::IsWmf(QByteArray("\x03\x00\x09\x00\x00\x03", 6)));
    EXPECT_FALSE(WmfBild::IsWmf(QByteArray("\x01\x00\x08\x00\x00\x03", 6)));
    EXPECT_FALSE(WmfBild::IsWmf(QByteArray("\x01\x00\x09", 3)));
}

TEST(WmfBildTest, ReadFileReadsBytes)
{
    TempTree tree;
    const QByteArray wmf = WmfTestDatei::Rechteck(20, 10, 96, kRot);
    const QString path = tree.write("bild.wmf", wmf);
    EXPECT_EQ(WmfBild::ReadFile(path), wmf);
    EXPECT_TRUE(WmfBild::ReadFile(tree.file("fehlt.wmf")).isEmpty());
}

} // namespace
