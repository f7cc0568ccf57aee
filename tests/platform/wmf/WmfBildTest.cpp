#include "platform/wmf/WmfBild.h"

#include "platform/wmf/MetafileChild.h"
#include "tests/platform/wmf/EmfTestDatei.h"
#include "tests/platform/wmf/WmfTestDatei.h"
#include "tests/support/TempTree.h"

#include <QtCore/QtEndian>
#include <gtest/gtest.h>
#include <vector>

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

/// The two crafted files that crashed the metafile library inside the program.
struct Angriff
{
    const char* name;
    QByteArray data;
};

std::vector<Angriff> angriffe()
{
    // 65535 x 16385 pixels at 32 bits are 4,295,163,900 bytes: in 32 bits that wraps to
    // 196,604, which the record does hold, and the library then reads gigabytes past it.
    const QByteArray wrapped = WmfTestDatei::DibZumGeraet(
        100, 100, WmfTestDatei::DibKopf(65535, 16385, 32) + QByteArray(196604, '\0'));
    // 41 bytes whose header names a largest record of 3.8 GB, which the library sets aside.
    const QByteArray greedy = WmfTestDatei::Datei(100, 100, 96, QByteArray(1, '\0'), 0x71C71C71);
    return { { "bitmap size wraps in 32 bits", wrapped }, { "header asks for 3.8 GB", greedy } };
}

TEST(WmfBildTest, CraftedFilesAreRefusedBeforeTheLibrarySeesThem)
{
    for (const Angriff& angriff : angriffe()) {
        SCOPED_TRACE(angriff.name);
        ASSERT_TRUE(WmfBild::IsWmf(angriff.data));
        EXPECT_FALSE(WmfBild::PreCheck(angriff.data));
        EXPECT_FALSE(WmfBild::NaturalSize(angriff.data).isValid());
        EXPECT_TRUE(WmfBild::Render(angriff.data).isNull());
        EXPECT_TRUE(WmfBild::Render(angriff.data, QSize(64, 64)).isNull());
    }
    EXPECT_EQ(angriffe()[1].data.size(), 41);
}

QByteArray blauesDib(qint32 width, qint32 height)
{
    // 24 bits: the fourth byte of a 32-bit pixel is read as alpha by some players.
    QByteArray dib = WmfTestDatei::DibKopf(width, height, 24);
    for (qint32 i = 0; i < width * qAbs(height); ++i)
        dib.append("\xFF\x00\x00", 3); // B, G, R
    return dib;
}

TEST(WmfBildTest, PreCheckWalksRecordsAndBitmaps)
{
    using namespace WmfTestDatei;
    const QByteArray rechteck = Rechteck(200, 100, 96, kRot);
    const QByteArray bitmap = DibZumGeraet(40, 20, blauesDib(40, 20));

    // The rectangle record (the fifth, 42 bytes after the headers) claims one word more
    // than the file has left; the header's largest record allows it.
    QByteArray zuLang = rechteck;
    qToLittleEndian<quint32>(31, zuLang.data() + 22 + 12);
    qToLittleEndian<quint32>(11, zuLang.data() + 40 + 42);
    QByteArray ueberMaximum = rechteck; // header allows 4 words, the records need 7
    qToLittleEndian<quint32>(4, ueberMaximum.data() + 22 + 12);
    QByteArray leererSatz = rechteck; // a record of no words would never move the walk on
    qToLittleEndian<quint32>(0, leererSatz.data() + 40);
    QByteArray topDown = DibZumGeraet(40, 20, blauesDib(40, -20));
    QByteArray ohneEnde = rechteck.left(rechteck.size() - 6);
    // An RLE bitmap is small in the file but unpacks to width x height: past 2 GB the
    // library's 32-bit sizes wrap as well.
    const QByteArray rle
        = DibZumGeraet(100, 100, DibKopf(65535, 65535, 8, 1, 4) + QByteArray(1024 + 4, '\0'));
    const QByteArray rleKlein = DibZumGeraet(100, 100, DibKopf(16, 16, 8, 1, 4) + QByteArray(1024 + 4, '\0'));
    const QByteArray bitmapKurz = DibZumGeraet(40, 20, blauesDib(40, 20).chopped(8));
    const QByteArray jpegDib = DibZumGeraet(40, 20, DibKopf(40, 20, 0, 4, 16) + QByteArray(16, '\0'));
    const QByteArray ohneBreite = DibZumGeraet(40, 20, DibKopf(0, 20, 32));

    const struct
    {
        const char* name;
        QByteArray data;
        bool ok;
    } faelle[] = {
        { "rectangle", rechteck, true },
        { "bitmap that fits its record", bitmap, true },
        { "top-down bitmap", topDown, true },
        { "small RLE bitmap", rleKlein, true },
        { "record past the end", zuLang, false },
        { "record larger than the header's largest", ueberMaximum, false },
        { "record of no words", leererSatz, false },
        { "no end record", ohneEnde, false },
        { "bitmap pixels cut short", bitmapKurz, false },
        { "RLE bitmap unpacking past 2 GB", rle, false },
        { "JPEG inside the bitmap", jpegDib, false },
        { "bitmap without width", ohneBreite, false },
        { "empty", QByteArray(), false },
        { "header only", rechteck.left(40), false },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(WmfBild::PreCheck(fall.data), fall.ok);
    }
}

TEST(WmfBildTest, BitmapRecordsStillDraw)
{
    const QByteArray wmf = WmfTestDatei::DibZumGeraet(40, 20, blauesDib(40, 20));
    EXPECT_EQ(WmfBild::NaturalSize(wmf), QSize(40, 20));
    const QImage image = WmfBild::Render(wmf);
    ASSERT_EQ(image.size(), QSize(40, 20));
    EXPECT_EQ(mitte(image), qRgba(0, 0, 255, 255));
}

TEST(WmfBildTest, ChildFailingOnAFileMeansCannotLoad)
{
    // Straight to the child, past the check: the library there asks for 3.8 GB, the
    // child's own memory limit refuses it, and this process sees a failure, not a
    // picture and not a crash.
    const QByteArray greedy = angriffe()[1].data;
    EXPECT_FALSE(MetafileChild::Groesse(MetafileChild::Art::Wmf, greedy).isValid());
    EXPECT_TRUE(MetafileChild::Bild(MetafileChild::Art::Wmf, greedy, QSize()).isNull());
    EXPECT_TRUE(MetafileChild::Bild(MetafileChild::Art::Emf, QByteArray("kein Metafile"), QSize()).isNull());
    EXPECT_TRUE(MetafileChild::Bild(MetafileChild::Art::Wmf, QByteArray(), QSize(10, 10)).isNull());

    const QImage image
        = MetafileChild::Bild(MetafileChild::Art::Wmf, WmfTestDatei::Rechteck(20, 10, 96, kRot), QSize());
    ASSERT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(mitte(image), qRgba(255, 0, 0, 255));
    EXPECT_FALSE(MetafileChild::Programm().isEmpty());
}

TEST(WmfBildTest, EnhancedMetafileDrawsAtItsFrameSize)
{
    const QByteArray emf = EmfTestDatei::Bild(240, 120);
    ASSERT_TRUE(WmfBild::IsEmf(emf));
    EXPECT_TRUE(WmfBild::PreCheck(emf));
    EXPECT_EQ(WmfBild::NaturalSize(emf), QSize(240, 120));

    const struct
    {
        QSize asked;
        QSize drawn;
    } faelle[] = {
        { QSize(), QSize(240, 120) },
        { QSize(60, 30), QSize(60, 30) },
        { QSize(480, 240), QSize(480, 240) },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.drawn.width());
        const QImage image = WmfBild::Render(emf, fall.asked);
        ASSERT_EQ(image.size(), fall.drawn);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        const int w = image.width(), h = image.height();
        EXPECT_EQ(image.pixel(w / 4, h / 2), qRgba(255, 0, 0, 255)) << "rectangle, left half";
        EXPECT_EQ(image.pixel(3 * w / 4, h / 2), qRgba(0, 0, 255, 255)) << "ellipse, right half";
        EXPECT_EQ(qAlpha(image.pixel(w - 2, 1)), 0) << "outside the ellipse";
    }
}

TEST(WmfBildTest, DamagedEnhancedMetafilesAreRefused)
{
    const QByteArray emf = EmfTestDatei::Bild(240, 120);
    constexpr int kErsterSatz = 108;
    QByteArray zuLang = emf; // first record claims more bytes than the file has
    qToLittleEndian<quint32>(quint32(emf.size()), zuLang.data() + kErsterSatz + 4);
    QByteArray leer = emf; // a record of no bytes would never move the walk on
    qToLittleEndian<quint32>(0, leer.data() + kErsterSatz + 4);
    QByteArray schief = emf; // not a whole number of 32-bit words
    qToLittleEndian<quint32>(14, schief.data() + kErsterSatz + 4);
    QByteArray kopfZuLang = emf; // header record longer than the file
    qToLittleEndian<quint32>(quint32(emf.size() + 4), kopfZuLang.data() + 4);
    QByteArray gesamtZuLang = emf; // header's byte count beyond the file
    qToLittleEndian<quint32>(0x7FFFFFF0, gesamtZuLang.data() + 48);

    const struct
    {
        const char* name;
        QByteArray data;
    } faelle[] = {
        { "record past the end", zuLang },
        { "record of no bytes", leer },
        { "record size not in words", schief },
        { "header past the end", kopfZuLang },
        { "byte count past the end", gesamtZuLang },
        { "no end record", emf.left(emf.size() - 20) },
        { "header only", emf.left(108) },
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_FALSE(WmfBild::PreCheck(fall.data));
        EXPECT_FALSE(WmfBild::NaturalSize(fall.data).isValid());
        EXPECT_TRUE(WmfBild::Render(fall.data).isNull());
    }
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
