// What the picture loader decides before it decodes: small files that announce huge
// pictures (a TIFF of 23,040 x 23,040 pixels in about a megabyte, a JPEG header of
// 65,500 x 65,500 with a few hundred bytes behind it). The bombs are made here: the TIFF
// through libtiff with one compressed strip or tile written again and again, the JPEG by
// writing a small one with Qt and changing the size in its frame header.

#include "core/Util.h"
#include "platform/gdi/GdiBitmap.h"
#include "tests/core/image/BildBomben.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/TempTree.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImageWriter>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <tiffio.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORVINAX_UNTER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KORVINAX_UNTER_SANITIZER 1
#endif
#endif

using namespace BildBomben;

namespace {

using Way = CUtilBitmap::DecodePlan::Way;

const char* wayName(Way way)
{
    switch (way) {
    case Way::Refused:
        return "Refused";
    case Way::Reader:
        return "Reader";
    case Way::ReaderScaled:
        return "ReaderScaled";
    case Way::TiffRows:
        return "TiffRows";
    case Way::TiffRgba:
        return "TiffRgba";
    }
    return "?";
}

std::string sizeText(const QSize& s)
{
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

/// One layout of a test TIFF; the pixels are a pattern of every sample value.
struct TiffArt
{
    const char* name;
    uint16_t photometric, samples, bits, compression;
    bool tiled;
    int extra; ///< -1: no extra sample, else its EXTRASAMPLE_ kind
    uint16_t predictor;
    bool separatePlanes = false;
};

void writeTiff(const QString& path, int width, int height, const TiffArt& art)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, art.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, art.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, art.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, art.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, art.compression);
    if (art.predictor != PREDICTOR_NONE)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, art.predictor);
    if (art.extra >= 0) {
        const uint16_t extra[] = { uint16_t(art.extra) };
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    std::vector<uint16_t> red(size_t(1) << art.bits), green(red.size()), blue(red.size());
    if (art.photometric == PHOTOMETRIC_PALETTE) {
        for (size_t i = 0; i < red.size(); ++i) {
            red[i] = uint16_t(i * 4111);
            green[i] = uint16_t(65535 - i * 4111);
            blue[i] = uint16_t((i * 9000) & 0xFFFF);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    if (art.compression == COMPRESSION_JPEG) {
        TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
    }
    const auto pattern = [&art](std::vector<uint8_t>& bytes, int seed) {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t((i * 37 + size_t(seed) * 11) & 0xFF);
        if (art.extra != EXTRASAMPLE_ASSOCALPHA)
            return;
        // Premultiplied samples never exceed their alpha.
        const size_t sampleBytes = art.bits / 8, pixelBytes = sampleBytes * art.samples;
        for (size_t p = 0; p + pixelBytes <= bytes.size(); p += pixelBytes) {
            const auto sample = [&](size_t index) {
                uint16_t value = bytes[p + index * sampleBytes];
                if (sampleBytes == 2)
                    std::memcpy(&value, &bytes[p + index * 2], 2);
                return value;
            };
            const uint16_t alpha = sample(art.samples - 1u);
            for (size_t c = 0; c + 1 < art.samples; ++c) {
                const uint16_t value = std::min(sample(c), alpha);
                if (sampleBytes == 2)
                    std::memcpy(&bytes[p + c * 2], &value, 2);
                else
                    bytes[p + c] = uint8_t(value);
            }
        }
    };
    if (art.tiled) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
        std::vector<uint8_t> tile(size_t(TIFFTileSize(tif)));
        for (int ty = 0; ty < height; ty += 16) {
            for (int tx = 0; tx < width; tx += 16) {
                pattern(tile, tx + 3 * ty);
                ASSERT_GE(TIFFWriteTile(tif, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0), 0);
            }
        }
    } else if (art.separatePlanes) {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8);
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
        for (uint16_t plane = 0; plane < art.samples; ++plane) {
            for (int y = 0; y < height; ++y) {
                pattern(row, y + 100 * plane);
                ASSERT_EQ(TIFFWriteScanline(tif, row.data(), uint32_t(y), plane), 1);
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, art.compression == COMPRESSION_JPEG ? 16 : 8);
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)));
        for (int y = 0; y < height; ++y) {
            pattern(row, y);
            if (art.compression == COMPRESSION_JPEG) {
                // Smooth rows: JPEG keeps them close, so the two readers are compared on
                // pictures and not on JPEG noise.
                for (size_t i = 0; i < row.size(); ++i)
                    row[i] = uint8_t(4 * y + i / 3);
            }
            ASSERT_EQ(TIFFWriteScanline(tif, row.data(), uint32_t(y), 0), 1);
        }
    }
    TIFFClose(tif);
}

/// The file's first page as libtiff's RGBA reader gives it: premultiplied ARGB.
QImage libtiffReference(const QString& path)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    EXPECT_NE(tif, nullptr);
    if (!tif)
        return {};
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    std::vector<uint32_t> raster(size_t(width) * height);
    EXPECT_EQ(TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 0), 1);
    TIFFClose(tif);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = raster[size_t(y) * width + x];
            image.setPixel(int(x), int(y),
                qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p))));
        }
    }
    return image;
}

/// Largest difference of one channel between two premultiplied pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < pa.height(); ++y) {
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y), q = pb.pixel(x, y);
            largest = std::max({ largest, std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
        }
    }
    return largest;
}

/// `image` shrunk by `factor` in both directions, each target pixel the mean of its
/// factor x factor block (premultiplied, rounded).
QImage boxMean(const QImage& image, int factor)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage result(source.width() / factor, source.height() / factor, QImage::Format_ARGB32_Premultiplied);
    const int n = factor * factor;
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            int sum[4] = { 0, 0, 0, 0 };
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) {
                    const QRgb p = source.pixel(x * factor + i, y * factor + j);
                    sum[0] += qAlpha(p);
                    sum[1] += qRed(p);
                    sum[2] += qGreen(p);
                    sum[3] += qBlue(p);
                }
            }
            const auto mean = [n](int total) { return (total + n / 2) / n; };
            result.setPixel(x, y, qRgba(mean(sum[1]), mean(sum[2]), mean(sum[3]), mean(sum[0])));
        }
    }
    return result;
}

struct BudgetDecodeLog
{
    static inline std::vector<std::pair<QString, QSize>> calls;
    static void hook(const QString& path, const QSize& size) { calls.emplace_back(path, size); }
};

class UtilBitmapBudget : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        BudgetDecodeLog::calls.clear();
        changeServices([](CoreServices& s) { s.settings.decodeHook = &BudgetDecodeLog::hook; });
    }

    /// The four bombs: the TIFF in strips and in tiles, the JPEG baseline and progressive.
    struct Bomb
    {
        const char* name;
        QString path;
        QSize size;
        bool thumbnail; ///< a thumbnail can be made within the budget
    };
    std::vector<Bomb> bombs()
    {
        return {
            { "TIFF in strips", writeTiffBomb(m_tree, QStringLiteral("streifen.tif"), 23040, false),
                QSize(23040, 23040), true },
            { "TIFF in tiles", writeTiffBomb(m_tree, QStringLiteral("kacheln.tif"), 23040, true),
                QSize(23040, 23040), true },
            { "JPEG baseline",
                m_tree.write(QStringLiteral("baseline.jpg"), jpegBomb(QSize(65500, 65500), false)),
                QSize(65500, 65500), false },
            { "JPEG progressive",
                m_tree.write(QStringLiteral("progressiv.jpg"), jpegBomb(QSize(65500, 65500), true)),
                QSize(65500, 65500), false },
        };
    }

    TempTree m_tree;
};

/// The address space this process has mapped now, in bytes (VmSize).
[[maybe_unused]] qint64 addressSpace() // unused where sanitizers skip the limit
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

TEST_F(UtilBitmapBudget, BombsAreMeasuredFromTheirHeaders)
{
    for (const Bomb& bomb : bombs()) {
        SCOPED_TRACE(bomb.name);
        EXPECT_LT(QFileInfo(bomb.path).size(), 4 * 1024 * 1024);
        QSize size;
        ASSERT_TRUE(CUtil::GetBildSize(bomb.path, size));
        EXPECT_EQ(size, bomb.size);
    }
    EXPECT_TRUE(BudgetDecodeLog::calls.empty()) << "the sizes come from the headers";
}

TEST_F(UtilBitmapBudget, ThumbnailsOfBombsDecodeReducedOrAreRefused)
{
    const QSize thumbnail(200, 200);
    for (const Bomb& bomb : bombs()) {
        SCOPED_TRACE(bomb.name);
        const CUtilBitmap::DecodePlan plan = CUtil::PlanDecode(bomb.path, thumbnail);
        EXPECT_EQ(plan.pictureSize, bomb.size);
        BudgetDecodeLog::calls.clear();
        const QImage image = CUtil::LoadScaledImage(bomb.path, thumbnail);
        if (bomb.thumbnail) {
            // Read row by row (or tile by tile) into the thumbnail: the full raster never exists.
            EXPECT_STREQ(wayName(plan.way), "TiffRows");
            EXPECT_EQ(plan.decodeSize, thumbnail);
            EXPECT_LT(plan.peakBytes, 16 * 1024 * 1024);
            ASSERT_EQ(image.size(), thumbnail);
            EXPECT_EQ(image.pixel(5, 100), kLinks);
            EXPECT_EQ(image.pixel(194, 100), kRechts);
            ASSERT_EQ(BudgetDecodeLog::calls.size(), 1u);
            EXPECT_EQ(BudgetDecodeLog::calls[0].second, thumbnail);
        } else {
            // Even an eighth of 65,500 x 65,500 is a 268 MB raster: no thumbnail, nothing decoded.
            EXPECT_STREQ(wayName(plan.way), "Refused");
            EXPECT_TRUE(image.isNull());
            EXPECT_TRUE(BudgetDecodeLog::calls.empty());
        }
    }
}

TEST_F(UtilBitmapBudget, FullLoadsOfBombsAreRefusedBeforeDecoding)
{
    for (const Bomb& bomb : bombs()) {
        SCOPED_TRACE(bomb.name);
        const CUtilBitmap::DecodePlan plan = CUtil::PlanDecode(bomb.path);
        EXPECT_STREQ(wayName(plan.way), "Refused");
        EXPECT_EQ(plan.pictureSize, bomb.size);
        EXPECT_GT(plan.peakBytes, CUtilBitmap::kFullPixelBudget * 4);
        BudgetDecodeLog::calls.clear();
        EXPECT_FALSE(CUtil::LoadBitmapFile(bomb.path));
        EXPECT_TRUE(BudgetDecodeLog::calls.empty()) << "refused before decoding";
    }
}

TEST_F(UtilBitmapBudget, BombsStayWithinThreeHundredMegabytesOfAddressSpace)
{
#ifdef KORVINAX_UNTER_SANITIZER
    GTEST_SKIP() << "sanitizers reserve terabytes of address space";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, not a fork of this one
    constexpr qint64 kLimit = qint64(300) * 1024 * 1024;
    for (const Bomb& bomb : bombs()) {
        SCOPED_TRACE(bomb.name);
        // The child may map 300 MB more than the test program holds when it gets there; a
        // failed allocation makes the thumbnail null, and that makes the exit code 1.
        EXPECT_EXIT(
            {
                const qint64 base = addressSpace();
                rlimit limit {};
                limit.rlim_cur = limit.rlim_max = rlim_t(base + kLimit);
                if (base < 0 || setrlimit(RLIMIT_AS, &limit) != 0)
                    std::_Exit(2);
                const QImage thumbnail = CUtil::LoadScaledImage(bomb.path, QSize(200, 150));
                const bool thumbnailOk
                    = bomb.thumbnail ? thumbnail.size() == QSize(200, 150) : thumbnail.isNull();
                const bool fullOk = !CUtil::LoadBitmapFile(bomb.path);
                std::_Exit(thumbnailOk && fullOk ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
#endif
}

TEST_F(UtilBitmapBudget, FullLoadBudgetIsTwoHundredFiftySixMegapixels)
{
    // TIFF headers of sizes around the budget; only the plans are made, nothing is loaded.
    const struct
    {
        uint32_t edge;
        const char* full;
    } cases[] = {
        { 4096, "TiffRows" }, // 16.8 megapixels
        { 16000, "TiffRows" }, // 256.0 million pixels, just under 2^28
        { 16448, "Refused" }, // 270.5 million
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        const QString path = writeTiffBomb(m_tree, QStringLiteral("%1.tif").arg(c.edge), c.edge, false);
        const CUtilBitmap::DecodePlan plan = CUtil::PlanDecode(path);
        EXPECT_STREQ(wayName(plan.way), c.full);
        EXPECT_EQ(plan.decodeSize, QSize(int(c.edge), int(c.edge)));
        EXPECT_GE(plan.peakBytes, qint64(c.edge) * c.edge * 4);
        // A thumbnail of each is read row by row, whatever the size.
        const CUtilBitmap::DecodePlan thumbnail = CUtil::PlanDecode(path, QSize(200, 200));
        EXPECT_STREQ(wayName(thumbnail.way), "TiffRows");
        EXPECT_EQ(thumbnail.decodeSize, QSize(200, 200));
    }
}

TEST_F(UtilBitmapBudget, ProgressiveJpegsCountTheirCoefficients)
{
    // 6000 x 4000 with Qt's 2 x 2 luminance sampling: 375 x 250 MCUs of six 8 x 8 blocks, and
    // a progressive decode keeps every block's 64 coefficients of 2 bytes: 72 MB.
    constexpr qint64 kCoefficients = qint64(375) * 250 * 6 * 64 * 2;
    const QSize picture(6000, 4000);
    const QSize thumbnail(200, 133);
    const QSize eighth(750, 500); // libjpeg's smallest scale at or above the thumbnail
    const struct
    {
        bool progressive;
        qint64 extra;
    } cases[] = { { false, 0 }, { true, kCoefficients } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progressive ? "progressive" : "baseline");
        const QString path
            = m_tree.write(QStringLiteral("%1.jpg").arg(c.progressive), jpegBomb(picture, c.progressive));
        const CUtilBitmap::DecodePlan small = CUtil::PlanDecode(path, thumbnail);
        EXPECT_STREQ(wayName(small.way), "ReaderScaled");
        EXPECT_EQ(small.pictureSize, picture);
        EXPECT_EQ(small.decodeSize, eighth) << sizeText(small.decodeSize);
        EXPECT_EQ(small.peakBytes, c.extra + qint64(750) * 500 * 4 + qint64(200) * 133 * 4);
        const CUtilBitmap::DecodePlan full = CUtil::PlanDecode(path);
        EXPECT_STREQ(wayName(full.way), "Reader");
        EXPECT_EQ(full.decodeSize, picture);
        EXPECT_EQ(full.peakBytes, c.extra + qint64(6000) * 4000 * 4);
    }
}

TEST_F(UtilBitmapBudget, RowReaderGivesWhatLibtiffsRgbaReaderGives)
{
    // Every layout the row reader decodes itself, and two it leaves to libtiff's reader;
    // the pictures must match libtiff's own RGBA reader (to rounding), in full and halved.
    const TiffArt arts[] = {
        { "RGB, deflate with predictor", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_ADOBE_DEFLATE, false, -1,
            PREDICTOR_HORIZONTAL },
        { "RGBA straight, LZW tiles", PHOTOMETRIC_RGB, 4, 8, COMPRESSION_LZW, true, EXTRASAMPLE_UNASSALPHA,
            PREDICTOR_NONE },
        { "RGBA premultiplied, 16 bits", PHOTOMETRIC_RGB, 4, 16, COMPRESSION_NONE, false,
            EXTRASAMPLE_ASSOCALPHA, PREDICTOR_NONE },
        { "RGB, 16 bits, tiles", PHOTOMETRIC_RGB, 3, 16, COMPRESSION_ADOBE_DEFLATE, true, -1,
            PREDICTOR_NONE },
        { "palette of 16, PackBits", PHOTOMETRIC_PALETTE, 1, 4, COMPRESSION_PACKBITS, false, -1,
            PREDICTOR_NONE },
        { "palette of 256", PHOTOMETRIC_PALETTE, 1, 8, COMPRESSION_NONE, false, -1, PREDICTOR_NONE },
        { "grey, 16 bits", PHOTOMETRIC_MINISBLACK, 1, 16, COMPRESSION_NONE, false, -1, PREDICTOR_NONE },
        // (Grey with straight alpha is left out: libtiff's reader takes its alpha as premultiplied.)
        { "grey and premultiplied alpha", PHOTOMETRIC_MINISBLACK, 2, 8, COMPRESSION_NONE, false,
            EXTRASAMPLE_ASSOCALPHA, PREDICTOR_NONE },
        { "grey, 2 bits", PHOTOMETRIC_MINISBLACK, 1, 2, COMPRESSION_NONE, false, -1, PREDICTOR_NONE },
        { "bilevel, white is zero, fax group 4", PHOTOMETRIC_MINISWHITE, 1, 1, COMPRESSION_CCITTFAX4, false,
            -1, PREDICTOR_NONE },
        { "YCbCr in JPEG", PHOTOMETRIC_YCBCR, 3, 8, COMPRESSION_JPEG, false, -1, PREDICTOR_NONE },
        { "CMYK (libtiff's reader)", PHOTOMETRIC_SEPARATED, 4, 8, COMPRESSION_NONE, false, -1,
            PREDICTOR_NONE },
        { "RGB in separate planes (libtiff's reader)", PHOTOMETRIC_RGB, 3, 8, COMPRESSION_NONE, false, -1,
            PREDICTOR_NONE, true },
    };
    constexpr int kWidth = 48, kHeight = 32;
    for (const TiffArt& art : arts) {
        SCOPED_TRACE(art.name);
        const QString path
            = m_tree.file(QString::fromLatin1(art.name).replace(QLatin1Char(' '), QLatin1Char('_'))
                + QStringLiteral(".tif"));
        writeTiff(path, kWidth, kHeight, art);
        const bool ownReader = art.photometric != PHOTOMETRIC_SEPARATED && !art.separatePlanes;
        const QImage reference = libtiffReference(path);
        ASSERT_EQ(reference.size(), QSize(kWidth, kHeight));

        EXPECT_STREQ(wayName(CUtil::PlanDecode(path).way), ownReader ? "TiffRows" : "TiffRgba");
        const auto bitmap = CUtil::LoadBitmapFile(path);
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(bitmap->image.size(), reference.size());
        EXPECT_EQ(bitmap->image.hasAlphaChannel(), art.extra >= 0);
        EXPECT_LE(largestDifference(bitmap->image, reference), 1);

        const QImage halved = CUtil::LoadScaledImage(path, QSize(kWidth / 2, kHeight / 2));
        ASSERT_EQ(halved.size(), QSize(kWidth / 2, kHeight / 2));
        EXPECT_LE(largestDifference(halved, boxMean(reference, 2)), ownReader ? 1 : 2);
    }
}

TEST_F(UtilBitmapBudget, SixteenBitPngsCountEightBytesAPixel)
{
    // Qt hands a PNG of 16 bits a sample over as RGBA64.
    const struct
    {
        QImage::Format format;
        qint64 bytesPerPixel;
    } cases[] = { { QImage::Format_ARGB32, 4 }, { QImage::Format_RGBA64, 8 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytesPerPixel);
        QImage picture(300, 200, c.format);
        picture.fill(QColor(10, 200, 90, 180));
        const QString path = m_tree.file(QStringLiteral("%1.png").arg(c.bytesPerPixel));
        ASSERT_TRUE(picture.save(path, "PNG"));
        const CUtilBitmap::DecodePlan plan = CUtil::PlanDecode(path);
        EXPECT_STREQ(wayName(plan.way), "Reader");
        EXPECT_EQ(plan.peakBytes, 300 * 200 * c.bytesPerPixel);
        const auto bitmap = CUtil::LoadBitmapFile(path);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->image.bytesPerLine(), 300 * c.bytesPerPixel);
    }
}
