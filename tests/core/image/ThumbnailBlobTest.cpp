// Stored thumbnail blobs: the exact bytes of the raw form, exact round trips of the raw
// form (transparency included), the JPEG form within tolerance, and damaged blobs of every
// kind, which must be refused without reading past them.

#include "core/image/ThumbnailBlob.h"

#include "core/image/LempelZiv.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QRadialGradient>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A thumbnail as the picture record makes it for a GIF or an icon: flat colours, a
// gradient, soft edges and a transparent background.
QImage PaintedThumbnail(int width = 200, int height = 150)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(20, 80, 200));
    gradient.setColorAt(1, QColor(250, 220, 40, 180));
    painter.setBrush(gradient);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(QRectF(0.05 * width, 0.05 * height, 0.9 * width, 0.9 * height));
    painter.setBrush(QColor(200, 30, 30, 128));
    painter.drawRect(QRectF(0.3 * width, 0.33 * height, 0.4 * width, 0.27 * height));
    painter.end();
    return image;
}

// An opaque photo-like thumbnail for the JPEG form: smooth gradients only, which JPEG keeps
// close.
QImage PhotoThumbnail()
{
    QImage image(200, 150, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(90, 140, 220));
    sky.setColorAt(1, QColor(230, 200, 150));
    painter.fillRect(image.rect(), sky);
    QRadialGradient sun(150, 40, 30);
    sun.setColorAt(0, QColor(255, 250, 200));
    sun.setColorAt(1, QColor(255, 250, 200, 0));
    painter.fillRect(image.rect(), sun);
    painter.end();
    return image;
}

// Writes a little-endian field into a blob at a header offset.
void PutLe32(QByteArray& blob, int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        blob[offset + i] = char((value >> (8 * i)) & 0xFF);
}

quint32 GetLe32(const QByteArray& blob, int offset)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(blob[offset + i]);
    return value;
}

// Decodes from a buffer of exactly the blob's size (no terminating NUL behind it as
// QByteArray would keep), so the sanitizer run notices a read past the end.
bool DecodeExact(const QByteArray& blob, QImage& out, ThumbnailBlob::Result* why)
{
    std::vector<char> exact(blob.begin(), blob.end());
    exact.reserve(1);
    return ThumbnailBlob::Decode(QByteArray::fromRawData(exact.data(), qsizetype(exact.size())), out, why);
}

void ExpectSamePixels(const QImage& actual, const QImage& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    ASSERT_EQ(actual.format(), QImage::Format_ARGB32);
    const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < want.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(want.constScanLine(y));
        for (int x = 0; x < want.width(); ++x)
            ASSERT_EQ(a[x], e[x]) << "pixel " << x << "," << y;
    }
}

} // namespace

TEST(ThumbnailBlobTest, RawThumbnailTypes)
{
    for (const char* raw : { "ico", "WMF", "Gif", "emf" })
        EXPECT_TRUE(ThumbnailBlob::IsRawThumbnailType(QString::fromLatin1(raw))) << raw;
    for (const char* other : { "jpg", "png", "", "gi", "gifs", "tif" })
        EXPECT_FALSE(ThumbnailBlob::IsRawThumbnailType(QString::fromLatin1(other))) << other;
}

TEST(ThumbnailBlobTest, RawTypesAndJpegQuality)
{
    for (const char* ext : { "ico", "wmf", "gif", "emf", "GIF", "Ico", "eMf" })
        EXPECT_TRUE(ThumbnailBlob::IsRawThumbnailType(QString::fromLatin1(ext))) << ext;
    for (const char* ext : { "jpg", "png", "bmp", "tif", "", "gi", "gifs", ".gif", "icon" })
        EXPECT_FALSE(ThumbnailBlob::IsRawThumbnailType(QString::fromLatin1(ext))) << ext;

    struct Case
    {
        qint32 setting;
        int quality;
    };
    for (const Case& c : { Case { 80, 80 }, Case { 0, 0 }, Case { 97, 97 }, Case { 98, 98 }, Case { 100, 98 },
             Case { -1, 98 }, Case { -80, 98 } })
        EXPECT_EQ(ThumbnailBlob::JpegQuality(c.setting), c.quality) << c.setting;
}

TEST(ThumbnailBlobTest, RawBlobExactBytes)
{
    // Two pixels: half-transparent (A 0x80, R 0x11, G 0x22, B 0x33) and fully transparent
    // magenta, whose colour must survive as well.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0x11, 0x22, 0x33, 0x80));
    image.setPixel(1, 0, qRgba(0xFF, 0x00, 0xFF, 0x00));

    // Eight pixel bytes do not pack: flag bytes, control word and the first literals pass
    // eight bytes before a copy could pay, so the codec stores them: flag 1, three zeros,
    // the bytes.
    const QByteArray expected = QByteArray::fromHex("01000000" // version 1: raw
                                                    "02000000" // width
                                                    "01000000" // height
                                                    "08000000" // stride = 4 * width
                                                    "0A202600" // pixel format 0x0026200A
                                                    "02000000" // compression = codec method 2, padding
                                                    "0C000000" // stored size: 12-byte block
                                                    "08000000" // raw size = 2 * 1 * 4
                                                    "01000000" // block: copy flag
                                                    "33221180" // B G R A
                                                    "FF00FF00");
    EXPECT_EQ(ThumbnailBlob::Encode(image, QStringLiteral("gif"), 80).toHex(), expected.toHex());

    THUMB_HEADER header;
    ASSERT_TRUE(ThumbnailBlob::ReadHeader(expected, header));
    EXPECT_EQ(header.nPixelFormat, ThumbnailBlob::PIXELFORMAT_32BPP_ARGB);
    EXPECT_EQ(ThumbnailBlob::WriteHeader(header), expected.left(ThumbnailBlob::HEADER_SIZE));

    QImage back;
    ASSERT_TRUE(ThumbnailBlob::Decode(expected, back));
    ExpectSamePixels(back, image);
}

TEST(ThumbnailBlobTest, RawFormKeepsEveryPixelExactly)
{
    // An indexed picture with a transparent colour, as GIF thumbnails may come in.
    QImage indexed(40, 30, QImage::Format_Indexed8);
    indexed.setColorTable({ qRgba(0, 255, 0, 0), qRgb(255, 0, 0), qRgba(0, 0, 255, 77) });
    for (int y = 0; y < indexed.height(); ++y)
        for (int x = 0; x < indexed.width(); ++x)
            indexed.setPixel(x, y, uint((x / 5 + y / 3) % 3));

    const QImage painted = PaintedThumbnail();
    struct Case
    {
        const char* ext;
        QImage image;
    };
    for (const Case& c : { Case { "gif", painted }, Case { "ico", painted }, Case { "WMF", painted },
             Case { "emf", PaintedThumbnail(17, 200) }, Case { "gif", indexed },
             Case { "ico", painted.convertToFormat(QImage::Format_ARGB32_Premultiplied) } }) {
        SCOPED_TRACE(c.ext);
        const QByteArray blob = ThumbnailBlob::Encode(c.image, QString::fromLatin1(c.ext), 80);
        ASSERT_GE(blob.size(), ThumbnailBlob::HEADER_SIZE);
        THUMB_HEADER header;
        ASSERT_TRUE(ThumbnailBlob::ReadHeader(blob, header));
        EXPECT_EQ(header.nVersion, 1u);
        EXPECT_EQ(header.nWidth, quint32(c.image.width()));
        EXPECT_EQ(header.nHeight, quint32(c.image.height()));
        EXPECT_EQ(header.nStride, header.nWidth * 4);
        EXPECT_EQ(header.nCompression, CLempelZiv::METHOD);
        EXPECT_EQ(header.nStoredSize, quint32(blob.size() - ThumbnailBlob::HEADER_SIZE));
        EXPECT_EQ(header.nRawSize, header.nWidth * header.nHeight * 4);
        EXPECT_LT(header.nStoredSize, header.nRawSize) << "a drawing packs";

        QImage back;
        ThumbnailBlob::Result why = ThumbnailBlob::Result::Empty;
        ASSERT_TRUE(DecodeExact(blob, back, &why));
        EXPECT_EQ(why, ThumbnailBlob::Result::Ok);
        ExpectSamePixels(back, c.image);
    }
}

TEST(ThumbnailBlobTest, UnpackedRawBlobIsReadWithoutTheCodec)
{
    const QImage image = PaintedThumbnail(30, 20);
    THUMB_HEADER header;
    header.nVersion = 1;
    header.nWidth = 30;
    header.nHeight = 20;
    header.nStride = 120;
    header.nPixelFormat = ThumbnailBlob::PIXELFORMAT_32BPP_ARGB;
    header.nCompression = 0; // the size fields stay 0, as the writer of this form left them
    QByteArray blob = ThumbnailBlob::WriteHeader(header);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            const QRgb p = image.pixel(x, y);
            blob.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p))).append(char(qAlpha(p)));
        }
    QImage back;
    ASSERT_TRUE(DecodeExact(blob, back, nullptr));
    ExpectSamePixels(back, image);

    // One pixel byte more or less does not fit the header.
    QImage none;
    EXPECT_FALSE(DecodeExact(blob + 'x', none, nullptr));
    EXPECT_FALSE(DecodeExact(blob.chopped(1), none, nullptr));
}

TEST(ThumbnailBlobTest, JpegFormRoundTrip)
{
    const QImage photo = PhotoThumbnail();
    const QByteArray blob = ThumbnailBlob::Encode(photo, QStringLiteral("jpg"), 80);
    ASSERT_GT(blob.size(), 2);
    EXPECT_EQ(quint8(blob[0]), 0xFF);
    EXPECT_EQ(quint8(blob[1]), 0xD8);

    QImage back;
    ThumbnailBlob::Result why = ThumbnailBlob::Result::Empty;
    ASSERT_TRUE(DecodeExact(blob, back, &why));
    EXPECT_EQ(why, ThumbnailBlob::Result::Ok);
    ASSERT_EQ(back.size(), photo.size());
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
    qint64 total = 0;
    int worst = 0;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x) {
            const QRgb a = back.pixel(x, y);
            const QRgb e = photo.pixel(x, y);
            for (int d : { qRed(a) - qRed(e), qGreen(a) - qGreen(e), qBlue(a) - qBlue(e) }) {
                total += std::abs(d);
                worst = std::max(worst, std::abs(d));
            }
        }
    EXPECT_LT(double(total) / (photo.width() * photo.height() * 3), 2.0);
    EXPECT_LT(worst, 24);

    // Settings of 98 and above (and negative ones) all store quality 98.
    const QByteArray at98 = ThumbnailBlob::Encode(photo, QStringLiteral("jpg"), 98);
    EXPECT_EQ(ThumbnailBlob::Encode(photo, QStringLiteral("JPG"), 100), at98);
    EXPECT_EQ(ThumbnailBlob::Encode(photo, QStringLiteral("png"), -1), at98);
    EXPECT_NE(blob, at98);
}

TEST(ThumbnailBlobTest, ForeignPicturesAreFlattenedOntoBlack)
{
    QImage png(4, 1, QImage::Format_ARGB32);
    png.setPixel(0, 0, qRgba(255, 255, 255, 0));
    png.setPixel(1, 0, qRgba(255, 0, 0, 255));
    png.setPixel(2, 0, qRgba(0, 0, 255, 128));
    png.setPixel(3, 0, qRgba(10, 20, 30, 255));
    QByteArray blob;
    QBuffer buffer(&blob);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(png.save(&buffer, "PNG"));

    QImage back;
    ASSERT_TRUE(DecodeExact(blob, back, nullptr));
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
    EXPECT_EQ(back.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(back.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_NEAR(qBlue(back.pixel(2, 0)), 128, 1);
    EXPECT_EQ(back.pixel(3, 0), qRgb(10, 20, 30));
}

TEST(ThumbnailBlobTest, JpegBlobsLargerThanAThumbnailAreRefusedUndecoded)
{
    // A small JPEG whose frame header is changed to announce another size: the decoder
    // would allocate the announced picture and fill it with grey.
    QImage small(32, 32, QImage::Format_RGB32);
    small.fill(QColor(40, 90, 160));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(small.save(&buffer, "JPEG"));
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0"));
    ASSERT_GT(frame, 0);
    const auto announcing = [&](int width, int height) {
        QByteArray bytes = jpeg;
        bytes[frame + 5] = char(height >> 8);
        bytes[frame + 6] = char(height & 0xFF);
        bytes[frame + 7] = char(width >> 8);
        bytes[frame + 8] = char(width & 0xFF);
        return bytes;
    };
    const int edge = int(ThumbnailBlob::MAX_RAW_EDGE);
    const struct
    {
        int width, height;
        bool decoded;
    } cases[] = {
        { 32, 32, true },
        { edge, 16, true },
        { 16, edge, true },
        { edge + 1, 16, false },
        { 16, edge + 1, false },
        { 8000, 6000, false },
        { 65500, 65500, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        QImage back;
        ThumbnailBlob::Result why = ThumbnailBlob::Result::Ok;
        EXPECT_EQ(DecodeExact(announcing(c.width, c.height), back, &why), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(back.size(), QSize(c.width, c.height));
        } else {
            EXPECT_TRUE(back.isNull());
            EXPECT_EQ(why, ThumbnailBlob::Result::NotAPicture);
        }
    }
}

TEST(ThumbnailBlobTest, EncodeRefusesWhatItCannotStore)
{
    QString fehler;
    EXPECT_TRUE(ThumbnailBlob::Encode(QImage(), QStringLiteral("gif"), 80, &fehler).isEmpty());
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_TRUE(ThumbnailBlob::Encode(QImage(), QStringLiteral("jpg"), 80).isEmpty());

    // Raw thumbnails larger than any reader accepts are not written either.
    QImage wide(int(ThumbnailBlob::MAX_RAW_EDGE) + 1, 1, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    EXPECT_TRUE(ThumbnailBlob::EncodeRaw(wide).isEmpty());
    QImage widest(int(ThumbnailBlob::MAX_RAW_EDGE), 2, QImage::Format_ARGB32);
    widest.fill(Qt::red);
    QImage back;
    ASSERT_TRUE(ThumbnailBlob::Decode(ThumbnailBlob::EncodeRaw(widest), back));
    ExpectSamePixels(back, widest);
}

TEST(ThumbnailBlobTest, DamagedBlobsCountAsMissing)
{
    using Result = ThumbnailBlob::Result;
    const QByteArray good = ThumbnailBlob::EncodeRaw(PaintedThumbnail(20, 10));
    ASSERT_EQ(GetLe32(good, 24), quint32(good.size() - 32));
    ASSERT_EQ(quint8(good[32]), CLempelZiv::FLAG_COMPRESS) << "the cases below need a packed block";
    QImage check;
    ASSERT_TRUE(DecodeExact(good, check, nullptr));

    struct Case
    {
        const char* name;
        std::function<void(QByteArray&)> damage;
        Result why;
    };
    const std::vector<Case> cases = {
        { "version 2 is no raw blob and no picture", [](QByteArray& b) { PutLe32(b, 0, 2); },
            Result::NotAPicture },
        { "version 0", [](QByteArray& b) { PutLe32(b, 0, 0); }, Result::NotAPicture },
        { "width 0", [](QByteArray& b) { PutLe32(b, 4, 0); }, Result::BadHeader },
        { "height 0", [](QByteArray& b) { PutLe32(b, 8, 0); }, Result::BadHeader },
        { "width beyond the limit",
            [](QByteArray& b) {
                PutLe32(b, 4, 1025);
                PutLe32(b, 12, 4100);
                PutLe32(b, 28, 4100 * 10);
            },
            Result::BadHeader },
        { "height beyond the limit",
            [](QByteArray& b) {
                PutLe32(b, 8, 0xFFFFFFFF);
                PutLe32(b, 28, 0);
            },
            Result::BadHeader },
        { "width that does not match the stride", [](QByteArray& b) { PutLe32(b, 4, 21); },
            Result::BadHeader },
        { "stride not 4 * width", [](QByteArray& b) { PutLe32(b, 12, 84); }, Result::BadHeader },
        { "stride of another pixel size",
            [](QByteArray& b) {
                PutLe32(b, 12, 60);
                PutLe32(b, 28, 600);
            },
            Result::BadHeader },
        { "pixel format 24-bit RGB", [](QByteArray& b) { PutLe32(b, 16, 0x00021808); }, Result::BadHeader },
        { "pixel format 32-bit premultiplied", [](QByteArray& b) { PutLe32(b, 16, 0x000E200B); },
            Result::BadHeader },
        { "stored size one more than the blob holds",
            [](QByteArray& b) { PutLe32(b, 24, quint32(b.size() - 32 + 1)); }, Result::BadHeader },
        { "stored size one less", [](QByteArray& b) { PutLe32(b, 24, quint32(b.size() - 32 - 1)); },
            Result::BadHeader },
        { "stored size huge", [](QByteArray& b) { PutLe32(b, 24, 0xFFFFFFF0); }, Result::BadHeader },
        { "raw size not width * height * 4", [](QByteArray& b) { PutLe32(b, 28, 804); }, Result::BadHeader },
        { "raw size 0", [](QByteArray& b) { PutLe32(b, 28, 0); }, Result::BadHeader },
        { "compression 0 with a packed block", [](QByteArray& b) { b[20] = 0; }, Result::BadHeader },
        { "trailing byte", [](QByteArray& b) { b.append('\0'); }, Result::BadHeader },
        { "one row more than the block unpacks to",
            [](QByteArray& b) {
                PutLe32(b, 8, 11);
                PutLe32(b, 28, 880);
            },
            Result::BadData },
        { "one row less than the block unpacks to",
            [](QByteArray& b) {
                PutLe32(b, 8, 9);
                PutLe32(b, 28, 720);
            },
            Result::BadData },
        { "unknown block flag", [](QByteArray& b) { b[32] = 5; }, Result::BadData },
        { "block cut after its first control word",
            [](QByteArray& b) {
                b.truncate(32 + 6);
                PutLe32(b, 24, 6);
            },
            Result::BadData },
        { "block of literals longer than the picture",
            [](QByteArray& b) {
                // 800 bytes of pixels, but 816 literals in 51 groups.
                QByteArray block("\0\0\0\0", 4);
                for (int g = 0; g < 51; ++g)
                    block.append(QByteArray(2, '\0')).append(QByteArray(16, 'x'));
                b = b.left(32) + block;
                PutLe32(b, 24, quint32(block.size()));
            },
            Result::BadData },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray blob = good;
        c.damage(blob);
        QImage out(1, 1, QImage::Format_ARGB32);
        Result why = Result::Ok;
        EXPECT_FALSE(DecodeExact(blob, out, &why));
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(out.isNull());
    }

    // Cut at every length: below 4 bytes there is no version to read (the picture decoder
    // gets them and fails), then the header is incomplete, then the block is short.
    for (qsizetype len = 0; len < good.size(); ++len) {
        QImage out;
        Result why = Result::Ok;
        EXPECT_FALSE(DecodeExact(good.left(len), out, &why)) << "cut at " << len;
        const Result want = len == 0 ? Result::Empty : len < 4 ? Result::NotAPicture : Result::BadHeader;
        EXPECT_EQ(why, want) << "cut at " << len;
    }

    // Cut blocks whose stored size was corrected to match: the codec notices.
    for (qsizetype len = 32; len < good.size(); ++len) {
        QByteArray blob = good.left(len);
        PutLe32(blob, 24, quint32(len - 32));
        QImage out;
        EXPECT_FALSE(DecodeExact(blob, out, nullptr)) << "block cut at " << len - 32;
    }

    // Flipped bytes in the block: refused or some picture of the right size, never a read
    // or write outside the buffers.
    for (qsizetype i = 32; i < good.size(); ++i) {
        QByteArray blob = good;
        blob[i] = char(blob[i] ^ 0x5A);
        QImage out;
        if (DecodeExact(blob, out, nullptr)) {
            EXPECT_EQ(out.size(), QSize(20, 10));
        }
    }

    // Garbage that is no raw blob.
    QImage out;
    Result why = Result::Ok;
    EXPECT_FALSE(DecodeExact(QByteArray("\xFF\xD8\xFF\xE0 not really a JPEG"), out, &why));
    EXPECT_EQ(why, Result::NotAPicture);
    EXPECT_FALSE(ThumbnailBlob::Decode(QByteArray(), out, &why));
    EXPECT_EQ(why, Result::Empty);
}

namespace {

// What Qt's own reader makes of a blob, in the form Decode promises (RGB32, or null).
QImage QtReaderImage(const QByteArray& blob)
{
    QImage image;
    if (!image.loadFromData(blob))
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

QByteArray JpegBytes(const QImage& image, int quality, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

} // namespace

TEST(ThumbnailBlobTest, JpegBlobsDecodeToExactlyWhatQtsReaderGives)
{
    // Decode reads plain JPEG itself; its pixels (the padding byte included) must be those
    // of Qt's reader, for every kind a thumbnail may come in.
    const QImage photo = PhotoThumbnail();
    const QImage grey = photo.convertToFormat(QImage::Format_Grayscale8);
    const QImage odd = PaintedThumbnail(37, 23).convertToFormat(QImage::Format_RGB32);
    const struct
    {
        const char* name;
        QByteArray blob;
    } cases[] = {
        { "colour, quality 80", JpegBytes(photo, 80, false) },
        { "colour, quality 98", JpegBytes(photo, 98, false) },
        { "colour, quality 5", JpegBytes(photo, 5, false) },
        { "progressive", JpegBytes(photo, 80, true) },
        { "grey", JpegBytes(grey, 80, false) },
        { "odd edges", JpegBytes(odd, 80, false) },
        { "one pixel", JpegBytes(photo.copy(0, 0, 1, 1), 80, false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage expected = QtReaderImage(c.blob);
        ASSERT_FALSE(expected.isNull());
        QImage back;
        ThumbnailBlob::Result why = ThumbnailBlob::Result::Empty;
        ASSERT_TRUE(DecodeExact(c.blob, back, &why));
        EXPECT_EQ(why, ThumbnailBlob::Result::Ok);
        ASSERT_EQ(back.format(), QImage::Format_RGB32);
        ASSERT_EQ(back.size(), expected.size());
        for (int y = 0; y < back.height(); ++y)
            ASSERT_EQ(
                std::memcmp(back.constScanLine(y), expected.constScanLine(y), size_t(back.width()) * 4), 0)
                << "row " << y;
    }
}

TEST(ThumbnailBlobTest, CutAndDamagedJpegBlobsReadAsQtsReaderReadsThem)
{
    // Damaged rows: whatever the blob still holds is read as Qt's reader reads it (grey
    // where data is missing), or refused where it refuses.
    const QByteArray good = JpegBytes(PhotoThumbnail(), 80, false);
    std::vector<QByteArray> blobs;
    for (qsizetype len : { qsizetype(3), qsizetype(20), qsizetype(200), good.size() / 2, good.size() - 2 })
        blobs.push_back(good.left(len));
    for (qsizetype at : { qsizetype(30), good.size() / 3, good.size() - 10 }) {
        QByteArray flipped = good;
        flipped[at] = char(flipped[at] ^ 0x5A);
        blobs.push_back(flipped);
    }
    for (const QByteArray& blob : blobs) {
        SCOPED_TRACE(blob.size());
        const QImage expected = QtReaderImage(blob);
        QImage back;
        const bool ok = DecodeExact(blob, back, nullptr);
        EXPECT_EQ(ok, !expected.isNull());
        EXPECT_EQ(back.isNull(), expected.isNull());
        if (ok && !expected.isNull()) {
            ASSERT_EQ(back.size(), expected.size());
            EXPECT_EQ(back, expected);
        }
    }
}

TEST(ThumbnailBlobTest, DecodedImagesKeepNothingOfTheBlob)
{
    // A database row's bytes are valid only while the row is read: the image must own its
    // pixels, in both forms.
    for (const QByteArray& stored :
        { ThumbnailBlob::EncodeRaw(PaintedThumbnail()), ThumbnailBlob::EncodeJpeg(PhotoThumbnail(), 80) }) {
        std::vector<char> row(stored.begin(), stored.end());
        QImage back;
        ASSERT_TRUE(ThumbnailBlob::Decode(QByteArrayView(row.data(), qsizetype(row.size())), back));
        const QImage copy = back.copy();
        std::fill(row.begin(), row.end(), char(0x55));
        row.clear();
        row.shrink_to_fit();
        EXPECT_EQ(back, copy);
    }
}
