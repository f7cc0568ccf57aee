/*
 * Exercises saving pictures end to end: choosing an encoder, writing to a file or stream, carrying
 * metadata from one format to another, and replacing an existing file only after success. Test
 * pictures are computed, saved through CUtil, CUtilSpeichern or CBild, and the result is read back
 * by the program's loader, Qt, exiv2, libtiff, giflib or outside command-line tools. The fixtures
 * put a temporary folder tree, an INI profile and a recorder for messages into the core services,
 * so a test sees both the files and what the user would be told. The last part stores new pictures
 * through a fake document that hands out keys, and checks what remains when a step on the way
 * fails.
 */
#include "core/image/UtilSpeichern.h"

#include "core/Util.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/BildEigenschaftDatei.h"
#include "core/image/BildEncoder.h"
#include "core/image/KonvertPlugin.h"
#include "core/ini/IniFile.h"
#include "core/record/Bild.h"
#include "core/record/BildAmOrt.h"
#include "core/record/BildServices.h"
#include "platform/exif/PropertyItems.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/values/OleDateTime.h"
#include "tests/support/CoreServicesFixture.h"
#include "tests/support/FakeBildDokument.h"
#include "tests/support/RecordingFeedback.h"
#include "tests/support/TempTree.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <cmath>
#include <csignal>
#include <exiv2/exiv2.hpp>
#include <functional>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <tiffio.h>
#include <unistd.h>

namespace {

using Status = CUtilSpeichern::Status;

// Four flat quadrants: red, green, blue, white.
QImage quadrants(int width = 64, int height = 48, QImage::Format format = QImage::Format_RGB32)
{
    // The right and lower rectangles take the remainder (width - width / 2), so odd sizes are
    // covered too. This matters because a new QImage starts with undefined pixels. At 64 x 48 each
    // quadrant is 32 x 24, which puts the points the tests sample, such as (8, 8) red, (40, 8)
    // green and (56, 40) white, well away from the edges where JPEG mixes colours.
    QImage image(width, height, format);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(255, 0, 0));
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(0, 255, 0));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(0, 0, 255));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(255, 255, 255));
    return image;
}

// Deterministic noise: JPEG sizes depend strongly on the quality for it.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed start value makes two calls of the same size return identical pictures, which byte
    // comparisons of encoded files depend on. The unsigned arithmetic below wraps at 32 bits by
    // definition, so the sequence does not depend on the platform.
    quint32 state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The channels come from the upper three bytes of the state. The lowest byte is left
            // out because the low bits of such a generator repeat after short periods and would
            // put visible patterns into the noise.
            line[x] = qRgb(int(state >> 24), int((state >> 16) & 0xFF), int((state >> 8) & 0xFF));
        }
    }
    return image;
}

// A photo-like picture: smooth gradients in every channel with deterministic noise on top,
// far more than 256 colours.
QImage photo(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 4711;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int n = int(state >> 29) - 4; // -4 to 3
            const double fx = double(x) / width;
            const double fy = double(y) / height;
            // Without noise the values stay between 18 and 240: blue runs from 128 - 110 to 128 +
            // 110, red from 40 up to just below 240, and green from 30 up to just below 220. Noise
            // of -4 to 3 therefore does not reach the bounds, and the clamps only guard against a
            // later change of the gradients.
            line[x] = qRgb(qBound(0, int(40 + 200 * fx) + n, 255), qBound(0, int(30 + 190 * fy) + n, 255),
                qBound(0, int(128 + 110 * std::sin(6.0 * (fx + fy))) + n, 255));
        }
    }
    return image;
}

// Peak signal-to-noise ratio of `b` against `a` over the three colour channels, in dB.
double psnr(const QImage& a, const QImage& b)
{
    // Both pictures are brought to RGB32 first, so their scan lines can be read as QRgb even if
    // one comes from a palette format such as GIF. The loops run over the size of `a` for both, so
    // `b` must be at least as large; the caller asserts equal sizes before calling.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int dr = qRed(p[col]) - qRed(q[col]);
            const int dg = qGreen(p[col]) - qGreen(q[col]);
            const int db = qBlue(p[col]) - qBlue(q[col]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    // Equal pictures would divide by zero, so they get a fixed high value instead. For scale: a
    // mean squared error of 65.025 gives 65025 / 65.025 = 1000 and thus 30 dB, which is an error
    // of about eight levels per channel.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// The metadata of a picture file as exiv2 reads it: every EXIF, IPTC and XMP value by its
// key, and the JPEG comment as "Comment".
std::map<std::string, std::string> exiv2Values(const QString& path)
{
    // A key that occurs several times in a file, as IPTC keywords may, keeps its last value
    // because each assignment overwrites the one before. A file that exiv2 cannot open or parse
    // raises an exception, which fails the calling test.
    std::map<std::string, std::string> values;
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    for (const Exiv2::Exifdatum& datum : image->exifData())
        values[datum.key()] = datum.toString();
    for (const Exiv2::Iptcdatum& datum : image->iptcData())
        values[datum.key()] = datum.toString();
    for (const Exiv2::Xmpdatum& datum : image->xmpData())
        values[datum.key()] = datum.toString();
    // An empty comment gets no entry, so counting the key "Comment" tells whether the file has
    // one.
    if (!image->comment().empty())
        values["Comment"] = image->comment();
    return values;
}

// The packet holds one plain value and one language alternative. exiv2 prints the latter with its
// language in front, so the title reads back as lang="x-default" Hafen am Abend, and the metadata
// tests expect that form.
constexpr char kXmpPacket[]
    = "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
      "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
      "xmlns:dc='http://purl.org/dc/elements/1.1/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>"
      "<xmp:Rating>4</xmp:Rating><dc:title><rdf:Alt><rdf:li xml:lang='x-default'>Hafen am "
      "Abend</rdf:li></rdf:Alt></dc:title></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>";

// A picture as a camera writes it: a JPEG with EXIF (maker, model, dates, exposure,
// resolution, GPS position), IPTC datasets, an XMP packet and a comment, made with exiv2.
QByteArray cameraJpeg()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT is used throughout this helper because the ASSERT macros return without a value and
    // do not compile in a function that returns one.
    EXPECT_TRUE(photo(96, 64).save(&buffer, "JPEG", 92));
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
        reinterpret_cast<const Exiv2::byte*>(bytes.constData()), long(bytes.size()));
    image->readMetadata();
    // The container starts empty and replaces the picture's EXIF as a whole. The uint16_t casts
    // choose the Short type for a value; a plain int would be written as a Long and the tag would
    // have another type than its standard form.
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Canon";
    exif["Exif.Image.Model"] = "Canon EOS 5D";
    exif["Exif.Image.ImageDescription"] = "Hafen am Abend";
    exif["Exif.Image.Orientation"] = uint16_t(1);
    exif["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
    exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
    exif["Exif.Image.YCbCrPositioning"] = uint16_t(2);
    exif["Exif.Image.DateTime"] = "2019:07:14 18:30:05";
    exif["Exif.Photo.DateTimeOriginal"] = "2019:07:14 18:30:05";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(56, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    // Text given to exiv2 is parsed in the tag's own type, here three rationals: 53 degrees, 32
    // minutes and 1234/100 = 12.34 seconds. The fractions are kept as written, not reduced, so
    // tests can compare them literally.
    exif["Exif.GPSInfo.GPSLatitude"] = "53/1 32/1 1234/100";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
    exif["Exif.GPSInfo.GPSLongitude"] = "9/1 58/1 300/100";
    image->setExifData(exif);
    Exiv2::IptcData iptc;
    iptc["Iptc.Application2.Caption"] = "Abendstimmung im Hafen";
    iptc["Iptc.Application2.Keywords"] = "Hafen";
    image->setIptcData(iptc);
    image->setXmpPacket(kXmpPacket);
    image->setComment("Aufgenommen vom Deich");
    image->writeMetadata();
    // writeMetadata changes the copy that exiv2 holds, not `bytes`. The finished file must
    // therefore be fetched from the image's own io object, which has to be opened before it can be
    // read.
    Exiv2::BasicIo& io = image->io();
    EXPECT_EQ(io.open(), 0);
    // The buffer can stay uninitialised because the read below must deliver exactly its size. A
    // short read fails the expectation instead of passing undefined bytes on unnoticed.
    QByteArray result(int(io.size()), Qt::Uninitialized);
    EXPECT_EQ(
        io.read(reinterpret_cast<Exiv2::byte*>(result.data()), long(result.size())), long(result.size()));
    io.close();
    return result;
}

// True when libtiff opens the file and reads its first directory.
bool libtiffOpens(const QString& path)
{
    // TIFFOpen returns null when the header or the first directory cannot be read, so a handle
    // alone is proof enough. Later directories are not visited here; the stricter walk is tested
    // separately with IsReadable.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return false;
    TIFFClose(tif);
    return true;
}

GdiBitmap bitmapOf(const QImage& image, const PropertyItemList& items = {})
{
    // The items are attached as given, without checking their type or length. Tests rely on this
    // to hand malformed items to the saving code. Other members of the bitmap keep their defaults.
    GdiBitmap bitmap;
    bitmap.image = image;
    bitmap.properties = items;
    return bitmap;
}

PropertyItem ascii(quint32 id, const QByteArray& text)
{
    // EXIF counts the closing NUL as part of a text, so it is added here. "Anna" becomes five
    // bytes, which is also the count the exiv2 program prints for the Artist tag in the export
    // test.
    return PropertyItem { id, PropertyItem::TypeAscii, text + '\0' };
}

PropertyItem shortItem(quint32 id, quint16 value)
{
    // The bytes are little-endian whatever the host uses, since that is how these tests read and
    // compare item values. The value 6 becomes 06 00.
    char buf[2];
    qToLittleEndian(value, buf);
    return PropertyItem { id, PropertyItem::TypeShort, QByteArray(buf, 2) };
}

const PropertyItem* find(const PropertyItemList& items, quint32 id)
{
    // The result points into the list that was passed in and the first match wins. With a
    // temporary list, as in find(PropertyItems::read(path), id), it may only be used within the
    // same statement, which is enough for a comparison with nullptr. To look at the item later,
    // keep the list in a variable.
    for (const PropertyItem& item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

QStringList filesBelow(const QString& folder)
{
    QStringList files;
    // Hidden files are included on purpose: a temporary file left behind by a save would otherwise
    // go unnoticed. Comparing the sorted relative paths with one expected name thus shows that
    // nothing else was left in the folder.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// Program INI on a temporary file, the message fake and the error list, for one test.
class SpeichernFixture : public CoreServicesFixture
{
protected:
    void SetUp() override
    {
        CoreServicesFixture::SetUp();
        m_ini = std::make_unique<PrivateProfile>(m_tree.write("Korvinax.ini", "[Allgemein]\n"));
        // The services receive plain pointers to members of this fixture and do not own them.
        // Saving code reaches the INI values and reports its errors through these two.
        changeServices([this](CoreServices& s) {
            s.document.programProfile = m_ini.get();
            s.ui.feedback = &m_meldungen;
        });
        // The pictures get a folder of their own beside the INI file, so a listing of it shows
        // just what a test and the saving code put there.
        m_bilder = m_tree.mkdir("bilder");
    }

    // The tree is declared before the profile and is therefore destroyed after it, so the INI file
    // still exists while the profile object is being closed.
    TempTree m_tree;
    std::unique_ptr<PrivateProfile> m_ini;
    RecordingFeedback m_meldungen;
    QString m_bilder;
};

class UtilSpeichern : public SpeichernFixture
{
};

} // namespace

// ---- encoders ----

TEST_F(UtilSpeichern, EncoderFollowsTheExtensionWithJpegForEverythingElse)
{
    struct Case
    {
        const char* extension;
        int typ;
        const char* format; // what the file holds when read back
    };
    // Extensions are matched without regard to case. An unknown or empty one is not refused but
    // falls back to JPEG, so bild.pcx really holds JPEG data; the format column is checked against
    // what the loader found in the file, not against the name.
    const Case cases[] = {
        { "jpg", CBildEncoder::TYP_JPEG, "jpeg" },
        { "JPEG", CBildEncoder::TYP_JPEG, "jpeg" },
        { "png", CBildEncoder::TYP_PNG, "png" },
        { "tif", CBildEncoder::TYP_TIFF, "tiff" },
        { "Tiff", CBildEncoder::TYP_TIFF, "tiff" },
        { "gif", CBildEncoder::TYP_GIF, "gif" },
        { "bmp", CBildEncoder::TYP_BMP, "bmp" },
        { "pcx", CBildEncoder::TYP_JPEG, "jpeg" },
        { "", CBildEncoder::TYP_JPEG, "jpeg" },
    };
    const GdiBitmap bitmap = bitmapOf(quadrants());
    for (const Case& c : cases) {
        // Starting from -1 shows that the call itself sets the type. The same lookup is repeated
        // with a leading dot, which must make no difference; for the empty extension this passes a
        // lone dot.
        int typ = -1;
        EXPECT_TRUE(CUtil::GetEncoderByExtension(QString::fromLatin1(c.extension), typ)) << c.extension;
        EXPECT_EQ(typ, c.typ) << c.extension;
        int typMitPunkt = -1;
        CUtil::GetEncoderByExtension(QString(".") + c.extension, typMitPunkt);
        EXPECT_EQ(typMitPunkt, c.typ) << c.extension;

        const QString path = m_bilder + "/bild" + (*c.extension ? QString(".") + c.extension : QString());
        // The status starts with an error value, so reading Ok afterwards proves that the save
        // wrote it.
        Status status = Status::GenericError;
        ASSERT_TRUE(CUtil::SaveImage(path, &bitmap, &status, -1)) << c.extension;
        EXPECT_EQ(status, Status::Ok);
        const std::unique_ptr<GdiBitmap> back = CUtil::LoadBitmapFile(path);
        ASSERT_NE(back, nullptr) << c.extension;
        EXPECT_EQ(back->format, QByteArray(c.format)) << c.extension;
        EXPECT_EQ(back->image.size(), QSize(64, 48)) << c.extension;
        // Lossless formats keep the colours exactly, JPEG nearly.
        const QColor red = back->image.pixelColor(8, 8);
        // The tolerance of 3 is for JPEG, whose flat areas come back slightly off after the colour
        // conversion. The point (8, 8) lies inside the red quadrant.
        EXPECT_NEAR(red.red(), 255, 3) << c.extension;
        EXPECT_NEAR(red.green(), 0, 3) << c.extension;
    }
    EXPECT_TRUE(m_meldungen.fehlerListe.isEmpty());
}

TEST_F(UtilSpeichern, EncoderByMimeTypeComparesExactly)
{
    EXPECT_EQ(CUtil::GetEncoderByMimeType(u"image/jpeg"), CBildEncoder::TYP_JPEG);
    EXPECT_EQ(CUtil::GetEncoderByMimeType(u"image/tiff"), CBildEncoder::TYP_TIFF);
    EXPECT_EQ(CUtil::GetEncoderByMimeType(u"image/bmp"), CBildEncoder::TYP_BMP);
    // Here case counts and there is no fallback to JPEG: an unknown type yields -1, unlike the
    // lookup by extension.
    EXPECT_EQ(CUtil::GetEncoderByMimeType(u"image/JPEG"), -1);
    EXPECT_EQ(CUtil::GetEncoderByMimeType(u"image/x-pcx"), -1);
}

TEST_F(UtilSpeichern, LowerJpegQualityGivesASmallerFile)
{
    const GdiBitmap bitmap = bitmapOf(noise(128, 128));
    // The quality becomes part of the file name, so each call leaves a file of its own. The
    // comparison at the end depends on this: quality -1 is written to q-1.jpg and 75 to q75.jpg.
    auto sizeAt = [&](int quality) {
        const QString path = m_bilder + QString("/q%1.jpg").arg(quality);
        EXPECT_TRUE(CUtil::SaveImageQuiet(path, &bitmap, nullptr, quality));
        return QFileInfo(path).size();
    };
    const qint64 q10 = sizeAt(10);
    const qint64 q50 = sizeAt(50);
    const qint64 q95 = sizeAt(95);
    EXPECT_LT(q10, q50);
    EXPECT_LT(q50, q95);
    // -1 passes no parameter: the encoder's own default (75).
    sizeAt(-1);
    sizeAt(75);
    // Identical bytes, not merely similar sizes, show that leaving the parameter out and passing
    // 75 lead to the same encoding. This works because the noise picture and the encoder both give
    // the same result on every run.
    EXPECT_EQ(TempTree::read(m_bilder + "/q-1.jpg"), TempTree::read(m_bilder + "/q75.jpg"));
}

TEST_F(UtilSpeichern, GifKeepsSizePaletteColoursAndTransparency)
{
    QImage image = quadrants(40, 30, QImage::Format_ARGB32);
    {
        // The painter lives in its own block so that painting has ended before the image is copied
        // into the bitmap.
        QPainter painter(&image);
        // With the default mode, painting a transparent colour would blend it over the red and
        // change nothing. Source mode overwrites the pixels, alpha included, and so makes a real 5
        // x 5 hole in the corner.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 5, 5, Qt::transparent);
    }
    const GdiBitmap bitmap = bitmapOf(image);
    const QString path = m_bilder + "/bild.gif";
    ASSERT_TRUE(CUtil::SaveImage(path, &bitmap, nullptr, -1));
    EXPECT_TRUE(TempTree::read(path).startsWith("GIF89a"));

    QImageReader reader(path);
    const QImage back = reader.read();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(40, 30));
    EXPECT_EQ(back.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(30, 10), qRgb(0, 255, 0));
    EXPECT_EQ(back.pixel(10, 20), qRgb(0, 0, 255));
    EXPECT_EQ(back.pixel(30, 20), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(back.pixel(2, 2)), 0);

    // The file's own palette holds the four colours exactly, and a transparent slot.
    int error = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    ASSERT_NE(gif, nullptr);
    // Opening reads just the header and the global palette. DGifSlurp loads the frames with their
    // extension blocks, and the transparency query for frame 0 below needs those.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_NE(gif->SColorMap, nullptr);
    QList<QRgb> palette;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        palette.append(qRgb(c.Red, c.Green, c.Blue));
    }
    GraphicsControlBlock control {};
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, 0, &control), GIF_OK);
    // giflib reports -1 when a frame has no transparent colour, so zero or more means that a
    // palette slot is reserved for it.
    EXPECT_GE(control.TransparentColor, 0);
    DGifCloseFile(gif, &error);
    // GIF colour tables have a power of two as their length. Four colours and one transparent slot
    // make five entries, so the smallest table that fits has eight; a larger one would mean that
    // extra colours had crept in.
    EXPECT_LE(palette.size(), 8);
    for (QRgb colour : { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255) })
        EXPECT_TRUE(palette.contains(colour)) << std::hex << colour;
}

TEST_F(UtilSpeichern, TiffCompressionAndColourDepthAsAsked)
{
    struct Case
    {
        const char* name;
        qint32 compression;
        qint32 depth;
        quint16 expectedCompression; // TIFF tag value
        quint16 expectedBits;
        bool exactColours;
    };
    // The expected compression is the number in the TIFF tag: 1 is uncompressed, 2 the CCITT
    // run-length coding, 3 and 4 the CCITT fax codings, 5 LZW. The expected depth counts bits per
    // sample, not per pixel, so 24 and 32 bit colour both give 8. The first row fixes the
    // defaults: without parameters the file is LZW with full colour. CCITT coding knows black and
    // white alone, hence 1 bit and no exact colours.
    const Case cases[] = {
        { "default", -1, -1, 5, 8, true },
        { "none, 24 bit", CBildEncoder::KOMPRESSION_NONE, 24, 1, 8, true },
        { "LZW, 32 bit", CBildEncoder::KOMPRESSION_LZW, 32, 5, 8, true },
        { "LZW, 8 bit", CBildEncoder::KOMPRESSION_LZW, 8, 5, 8, true },
        { "none, 4 bit", CBildEncoder::KOMPRESSION_NONE, 4, 1, 4, true },
        { "CCITT 4", CBildEncoder::KOMPRESSION_CCITT4, -1, 4, 1, false },
        { "CCITT 3, 1 bit", CBildEncoder::KOMPRESSION_CCITT3, 1, 3, 1, false },
        { "RLE", CBildEncoder::KOMPRESSION_RLE, -1, 2, 1, false },
    };
    const GdiBitmap bitmap = bitmapOf(quadrants());
    for (const Case& c : cases) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        CUtilSpeichern::SaveParameter parameter;
        parameter.compression = c.compression;
        parameter.colorDepth = c.depth;
        Status status = Status::GenericError;
        ASSERT_TRUE(CUtil::SaveImageToStream(u"tif", buffer, bitmap, "bild", &status, &parameter)) << c.name;
        EXPECT_EQ(status, Status::Ok) << c.name;

        // The tags are taken from the encoded bytes themselves, so they show what was written and
        // not what a loader made of it. 0x0103 is Compression and 0x0102 BitsPerSample; of the
        // latter the first sample's value is compared.
        const PropertyItemList tags = PropertyItems::readFromBuffer(bytes);
        const PropertyItem* compression = find(tags, 0x0103);
        const PropertyItem* bits = find(tags, 0x0102);
        ASSERT_NE(compression, nullptr) << c.name;
        ASSERT_NE(bits, nullptr) << c.name;
        EXPECT_EQ(qFromLittleEndian<quint16>(compression->value.constData()), c.expectedCompression)
            << c.name;
        EXPECT_EQ(qFromLittleEndian<quint16>(bits->value.constData()), c.expectedBits) << c.name;

        const QString path = m_tree.write(QString("tiff/%1.tif").arg(c.name), bytes);
        const std::unique_ptr<GdiBitmap> back = CUtil::LoadBitmapFile(path);
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(back->image.size(), QSize(64, 48)) << c.name;
        const QRgb red = back->image.pixel(8, 8);
        const QRgb white = back->image.pixel(56, 40);
        if (c.exactColours) {
            // The mask removes the alpha byte, so the comparison holds whether or not the loader
            // returns an alpha channel.
            EXPECT_EQ(red & 0xFFFFFF, 0xFF0000u) << c.name;
            EXPECT_EQ(back->image.pixel(40, 8) & 0xFFFFFF, 0x00FF00u) << c.name;
        } else {
            EXPECT_EQ(red & 0xFFFFFF, 0x000000u) << c.name; // red is darker than the threshold
        }
        EXPECT_EQ(white & 0xFFFFFF, 0xFFFFFFu) << c.name;
    }
}

TEST_F(UtilSpeichern, StreamParametersOutsideTheirTypeAreRefusedOrIgnored)
{
    const GdiBitmap bitmap = bitmapOf(quadrants());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    CUtilSpeichern::SaveParameter parameter;
    // First a value that names no compression, then below a contradiction between two known ones:
    // CCITT coding together with 24 bit colour. Both must be refused before a byte reaches the
    // stream, and each adds one line with the picture's name to the error list.
    parameter.compression = 99;
    Status status = Status::Ok;
    EXPECT_FALSE(CUtil::SaveImageToStream(u"tiff", buffer, bitmap, "bild-a", &status, &parameter));
    EXPECT_EQ(status, Status::InvalidParameter);
    parameter.compression = CBildEncoder::KOMPRESSION_CCITT4;
    parameter.colorDepth = 24;
    EXPECT_FALSE(CUtil::SaveImageToStream(u"tiff", buffer, bitmap, "bild-b", &status, &parameter));
    EXPECT_TRUE(bytes.isEmpty());
    ASSERT_EQ(m_meldungen.fehlerListe.size(), 2);
    EXPECT_EQ(m_meldungen.fehlerListe[0],
        "Bild \"bild-a\" kann nicht gespeichert werden. Fehler: InvalidParameter");

    // A PNG ignores TIFF parameters; without a block nothing is passed.
    EXPECT_TRUE(CUtil::SaveImageToStream(u"png", buffer, bitmap, "bild", &status, &parameter));
    EXPECT_TRUE(bytes.startsWith("\x89PNG"));
    QByteArray jpeg;
    QBuffer jpegBuffer(&jpeg);
    jpegBuffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(CUtil::SaveImageToStreamQuality(u"jpg", jpegBuffer, bitmap, "bild", 40));
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
}

// The encoded picture lands in a memory stream where the stream stands: an empty buffer holds
// just the file, one with bytes before it keeps them, and a later write goes after the file.
TEST_F(UtilSpeichern, StreamHoldsTheFileWhereItStood)
{
    const GdiBitmap bitmap = bitmapOf(quadrants());
    QByteArray file;
    // The picture is encoded once directly. These bytes are the reference that each stream below
    // must contain, with nothing added or lost around them.
    ASSERT_EQ(CBildEncoder::Encode(bitmap.image, CBildEncoder::TYP_TIFF, {}, file), Status::Ok);
    struct Fall
    {
        const char* name;
        QByteArray before;
        QIODevice::OpenMode mode;
    };
    // Append puts the write position behind the existing bytes when the buffer opens, so the file
    // has to follow KOPF. The first two rows start at position 0 of an empty buffer.
    const Fall faelle[] = {
        { "empty", {}, QIODevice::WriteOnly },
        { "empty, read and write", {}, QIODevice::ReadWrite },
        { "after a header", "KOPF", QIODevice::WriteOnly | QIODevice::Append },
    };
    for (const Fall& f : faelle) {
        QByteArray bytes = f.before;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(f.mode)) << f.name;
        Status status = Status::GenericError;
        ASSERT_TRUE(CUtil::SaveImageToStream(u"tif", buffer, bitmap, "bild", &status, nullptr)) << f.name;
        // The position must end up directly behind the file, for instance at 4 + file.size() after
        // the four bytes of KOPF. If the save left it elsewhere, the next write would overwrite
        // part of the picture or leave a gap.
        EXPECT_EQ(buffer.pos(), f.before.size() + file.size()) << f.name;
        ASSERT_EQ(buffer.write("ENDE", 4), 4) << f.name;
        EXPECT_TRUE(bytes == f.before + file + "ENDE") << f.name;
    }
}

TEST_F(UtilSpeichern, PropertyItemsGoIntoJpegAndTiffFiles)
{
    // The literal for "Straße" is split after \xDF because a hexadecimal escape takes every hex
    // digit that follows; the "e" would otherwise become part of it. \xDF is the letter in
    // Windows-1252, and the byte must come back unchanged.
    const PropertyItemList items {
        ascii(PropertyItems::Tag::DateTime, "2004:03:05 14:30:07"),
        ascii(PropertyItems::Tag::ImageDescription,
            "Stra\xDF"
            "e"),
        shortItem(PropertyItems::Tag::Orientation, 1),
    };
    const GdiBitmap bitmap = bitmapOf(quadrants(), items);
    for (const char* name : { "bild.jpg", "bild.tif" }) {
        const QString path = m_bilder + "/" + name;
        ASSERT_TRUE(CUtil::SaveImage(path, &bitmap, nullptr, 90)) << name;
        const PropertyItemList back = PropertyItems::read(path);
        for (const PropertyItem& item : items) {
            const PropertyItem* found = find(back, item.id);
            ASSERT_NE(found, nullptr) << name << " " << item.id;
            // The whole item is compared, so a value that survives with another type or a
            // different length also fails.
            EXPECT_EQ(*found, item) << name;
        }
        const std::unique_ptr<GdiBitmap> loaded = CUtil::LoadBitmapFile(path);
        ASSERT_NE(loaded, nullptr) << name;
        // Reading a white pixel makes sure that adding the metadata has not damaged the picture
        // data beside it.
        EXPECT_EQ(loaded->image.pixel(56, 40) & 0xFFFFFF, 0xFFFFFFu) << name;
    }
    // Formats without a home for them still save, without metadata.
    for (const char* name : { "bild.png", "bild.gif", "bild.bmp" }) {
        const QString path = m_bilder + "/" + name;
        EXPECT_TRUE(CUtil::SaveImage(path, &bitmap, nullptr, 90)) << name;
        EXPECT_TRUE(PropertyItems::read(path).isEmpty()) << name;
    }
}

TEST_F(UtilSpeichern, GifOfAPhotoGetsAPaletteChosenForIt)
{
    // A fixed palette of 16 colours gave 23.6 dB here; 256 colours chosen for the picture
    // give well above 30 dB.
    const QImage source = photo(240, 160);
    const GdiBitmap bitmap = bitmapOf(source);
    const QString path = m_bilder + "/foto.gif";
    ASSERT_TRUE(CUtil::SaveImage(path, &bitmap, nullptr, -1));
    QImageReader reader(path);
    const QImage back = reader.read();
    // This has to be an assertion: psnr walks both pictures by the size of the first one and would
    // read past the end of a smaller second picture.
    ASSERT_EQ(back.size(), source.size());
    EXPECT_GE(psnr(source, back), 30.0);
    EXPECT_TRUE(m_meldungen.fehlerListe.isEmpty());
}

// ---- metadata through the formats ----

TEST_F(UtilSpeichern, CameraMetadataSurviveJpegToTiffToJpeg)
{
    const QString camera = m_tree.write("bilder/kamera.jpg", cameraJpeg());
    const std::unique_ptr<GdiBitmap> fromCamera = CUtil::LoadBitmapFile(camera);
    ASSERT_NE(fromCamera, nullptr);
    const QString tiff = m_bilder + "/kamera.tif";
    Status status = Status::GenericError;
    ASSERT_TRUE(CUtil::SaveImage(tiff, fromCamera.get(), &status, 90));
    EXPECT_TRUE(libtiffOpens(tiff));
    // The TIFF writer records the camera's resolution itself.
    TIFF* tif = TIFFOpen(QFile::encodeName(tiff).constData(), "r");
    ASSERT_NE(tif, nullptr);
    float xResolution = 0;
    // TIFFGetField returns 1 when the tag is present. The value checked here comes from libtiff
    // alone, independent of the metadata reader used further down.
    EXPECT_EQ(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xResolution), 1);
    EXPECT_EQ(xResolution, 300.0f);
    TIFFClose(tif);
    // A TIFF file has no place for the JPEG comment: that, and only that, is reported.
    ASSERT_EQ(m_meldungen.fehlerListe.size(), 1);
    EXPECT_EQ(m_meldungen.fehlerListe[0],
        "Beim Speichern von \"" + tiff
            + "\" wurden nicht alle Bildeigenschaften übernommen. Es fehlen: Kommentar (0xFFFE)");

    const std::unique_ptr<GdiBitmap> fromTiff = CUtil::LoadBitmapFile(tiff);
    ASSERT_NE(fromTiff, nullptr);
    const QString jpeg = m_bilder + "/wieder.jpg";
    ASSERT_TRUE(CUtil::SaveImage(jpeg, fromTiff.get(), &status, 90));
    // The count stays at one: the comment was already lost on the way into the TIFF, so the second
    // save has nothing left to report and the list still holds the first message alone.
    EXPECT_EQ(m_meldungen.fehlerListe.size(), 1);

    for (const QString& path : { tiff, jpeg }) {
        // This is a changeable copy because the lookup uses operator[]. A missing key then yields
        // an empty text, which fails the comparison and names the key, where at() would end the
        // test with an exception.
        std::map<std::string, std::string> values = exiv2Values(path);
        const std::pair<const char*, const char*> expected[] = {
            { "Exif.Image.Make", "Canon" },
            { "Exif.Image.Model", "Canon EOS 5D" },
            { "Exif.Image.ImageDescription", "Hafen am Abend" },
            { "Exif.Photo.DateTimeOriginal", "2019:07:14 18:30:05" },
            { "Exif.Photo.ExposureTime", "1/250" },
            { "Exif.GPSInfo.GPSLatitudeRef", "N" },
            { "Exif.GPSInfo.GPSLatitude", "53/1 32/1 1234/100" },
            { "Exif.GPSInfo.GPSLongitude", "9/1 58/1 300/100" },
            { "Exif.Image.XResolution", "300/1" },
            { "Iptc.Application2.Caption", "Abendstimmung im Hafen" },
            { "Iptc.Application2.Keywords", "Hafen" },
            { "Xmp.dc.title", "lang=\"x-default\" Hafen am Abend" },
            { "Xmp.xmp.Rating", "4" },
        };
        for (const auto& [key, value] : expected)
            EXPECT_EQ(values[key], value) << qPrintable(path) << " " << key;
    }
}

TEST_F(UtilSpeichern, ReencodedJpegKeepsIptcXmpAndComment)
{
    const QString camera = m_tree.write("bilder/kamera.jpg", cameraJpeg());
    const std::map<std::string, std::string> before = exiv2Values(camera);
    const std::unique_ptr<GdiBitmap> bitmap = CUtil::LoadBitmapFile(camera);
    ASSERT_NE(bitmap, nullptr);
    const QString copy = m_bilder + "/neu.jpg";
    ASSERT_TRUE(CUtil::SaveImage(copy, bitmap.get(), nullptr, 80));
    const std::map<std::string, std::string> after = exiv2Values(copy);
    for (const char* key : { "Iptc.Application2.Caption", "Iptc.Application2.Keywords", "Xmp.dc.title",
             "Xmp.xmp.Rating", "Comment", "Exif.Image.Make", "Exif.GPSInfo.GPSLatitude" }) {
        // This guards the premise: a key that the camera file lacks would make the comparison
        // meaningless, and before.at(key) would throw.
        ASSERT_NE(before.count(key), 0u) << key;
        // A lost key shows up as "(fehlt)" in the failure text, and the loop goes on to the other
        // keys.
        EXPECT_EQ(after.count(key) ? after.at(key) : std::string("(fehlt)"), before.at(key)) << key;
    }
    EXPECT_TRUE(m_meldungen.fehlerListe.isEmpty()) << qPrintable(m_meldungen.fehlerListe.join('\n'));
}

TEST_F(UtilSpeichern, OutsideReaderSeesTheCameraMetadataAfterTiffAndJpeg)
{
    const QString exiv2 = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    if (exiv2.isEmpty())
        GTEST_SKIP() << "the exiv2 program is not installed";
    const QString camera = m_tree.write("bilder/kamera.jpg", cameraJpeg());
    const QString tiff = m_bilder + "/kamera.tif";
    const QString jpeg = m_bilder + "/wieder.jpg";
    // The loaded bitmap is a temporary that lives until the end of the full statement, so the
    // pointer from get() stays valid during the save. The next line does the same with the TIFF,
    // so the final JPEG has received its metadata through both formats.
    ASSERT_TRUE(CUtil::SaveImage(tiff, CUtil::LoadBitmapFile(camera).get(), nullptr, 90));
    ASSERT_TRUE(CUtil::SaveImage(jpeg, CUtil::LoadBitmapFile(tiff).get(), nullptr, 90));

    QProcess process;
    process.start(exiv2, { QStringLiteral("-pa"), jpeg });
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    // The column widths of the output vary, so " +" matches any run of blanks. Text counts include
    // the closing NUL: "Canon" is 6, a date of 19 characters is 20. The latitude's 12.34 seconds
    // appear as 12 because the program prints whole seconds.
    for (const char* line :
        { "Exif.Image.Make +Ascii +6 +Canon", "Exif.Image.Model +Ascii +\\d+ +Canon EOS 5D",
            "Exif.Photo.DateTimeOriginal +Ascii +20 +2019:07:14 18:30:05",
            "Exif.GPSInfo.GPSLatitudeRef +Ascii +2 +North",
            "Exif.GPSInfo.GPSLatitude +Rational +3 +53deg 32' 12\"",
            "Exif.Image.ImageDescription +Ascii +\\d+ +Hafen am Abend" })
        EXPECT_TRUE(output.contains(QRegularExpression(QString::fromLatin1(line)))) << line << "\n"
                                                                                    << qPrintable(output);
}

namespace {

struct Lauf
{
    bool gestartet = false;
    int exitCode = -1;
    QString ausgabe; // stdout and stderr together
    QString fehler; // stderr alone
};

Lauf laufe(const QString& program, const QStringList& arguments)
{
    Lauf lauf;
    QProcess process;
    process.start(program, arguments);
    // This fails both when the program cannot be started and when it runs longer than 60 seconds.
    // The result then keeps its defaults, gestartet false and exitCode -1, so callers that compare
    // the exit code with 0 notice it.
    if (!process.waitForFinished(60000))
        return lauf;
    // In spite of its name, this is true only if the program also ended normally; a crash leaves
    // it false.
    lauf.gestartet = process.exitStatus() == QProcess::NormalExit;
    lauf.exitCode = process.exitCode();
    // Reading a channel empties it, so stderr is stored once and then appended to stdout from the
    // stored text.
    lauf.fehler = QString::fromLocal8Bit(process.readAllStandardError());
    lauf.ausgabe = QString::fromLocal8Bit(process.readAllStandardOutput()) + lauf.fehler;
    return lauf;
}

// Readers stricter than ours take `path` without an error or a warning: ImageMagick with
// warnings as errors, libtiff's tiffinfo (TIFF files), and exiftool's validation, which
// checks every tag's type, count and date form (its minor notes on style and its notes on
// recommended tags the file does not have are allowed).
void expectStrictReadersTake(const QString& path)
{
    const bool tiff = path.endsWith(QLatin1String(".tif"));
    const struct
    {
        const char* program;
        QStringList arguments;
        bool tiffOnly;
    } leser[] = {
        { "identify", { QStringLiteral("-regard-warnings"), path }, false },
        { "tiffinfo", { path }, true },
        { "exiftool",
            { QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-error"),
                QStringLiteral("-a"), path },
            false },
    };
    for (const auto& l : leser) {
        if (l.tiffOnly && !tiff)
            continue;
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(l.program));
        // A missing reader counts as a failure and not as a skipped test, so a machine without
        // these tools cannot pass silently. The loop goes on, and the readers that are installed
        // still check the file.
        if (program.isEmpty()) {
            ADD_FAILURE() << l.program << " is not installed (build.sh installs it)";
            continue;
        }
        const Lauf lauf = laufe(program, l.arguments);
        EXPECT_TRUE(lauf.gestartet) << l.program;
        EXPECT_EQ(lauf.exitCode, 0) << l.program << ": " << qPrintable(lauf.ausgabe);
        // The first letter is left off so that "Error" and "error" both match; "arning" below does
        // the same for warnings.
        EXPECT_FALSE(lauf.ausgabe.contains(QLatin1String("rror")))
            << l.program << " " << qPrintable(path) << ": " << qPrintable(lauf.ausgabe);
        // The output is judged line by line because a warning may be acceptable. Three kinds are
        // let through: lines marked [minor], lines about required tags that are missing, and lines
        // starting with "Validate", which hold the summary. A warning in any other line fails the
        // file.
        for (const QString& zeile : lauf.ausgabe.split(QLatin1Char('\n'))) {
            // Tags the file lacks are no fault of the items that were written.
            EXPECT_FALSE(zeile.contains(QLatin1String("arning")) && !zeile.contains(QLatin1String("[minor]"))
                && !zeile.contains(QLatin1String("Missing required"))
                && !zeile.startsWith(QLatin1String("Validate")))
                << l.program << " " << qPrintable(path) << ": " << qPrintable(lauf.ausgabe);
        }
    }
}

} // namespace

// A camera JPEG whose EXIF carries an embedded thumbnail, as `exiv2 -it` puts it there, saved
// as TIFF: readers stricter than ours (ImageMagick with warnings as errors, libtiff's
// tiffinfo) take the file, and the camera's maker, model and date are still in it.
TEST_F(UtilSpeichern, CameraJpegWithThumbnailSavedAsTiffPassesStrictReaders)
{
    const QString exiv2 = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    if (exiv2.isEmpty())
        GTEST_SKIP() << "the exiv2 program is not installed";
    const QString camera = m_tree.write("bilder/kamera.jpg", cameraJpeg());
    QByteArray thumbnail;
    {
        QBuffer buffer(&thumbnail);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo(48, 32).save(&buffer, "JPEG", 80));
    }
    // The name is not free: exiv2 -it takes the thumbnail from a file beside the picture that has
    // the same base name plus "-thumb.jpg". With another name the insertion would find nothing to
    // insert.
    m_tree.write("bilder/kamera-thumb.jpg", thumbnail);
    const Lauf einfuegen = laufe(exiv2, { QStringLiteral("-it"), camera });
    ASSERT_EQ(einfuegen.exitCode, 0) << qPrintable(einfuegen.ausgabe);
    // Without this check the test could pass on a picture that has no thumbnail and would then
    // prove nothing about saving one as TIFF.
    ASSERT_NE(find(PropertyItems::read(camera), PropertyItems::Tag::ThumbnailData), nullptr)
        << "the camera picture has no embedded thumbnail";

    const QString tiff = m_bilder + "/kamera.tif";
    ASSERT_TRUE(CUtil::SaveImage(tiff, CUtil::LoadBitmapFile(camera).get(), nullptr, 90));
    // A TIFF file has no place for the JPEG comment; the camera's items all arrive.
    const QString fehler = m_meldungen.fehlerListe.join('\n');
    // The list may well contain a message about the comment, so the test does not demand an empty
    // one. It looks for the three tag names that must not be among the missing.
    for (const char* name : { "Make (0x010F)", "Model (0x0110)", "DateTimeOriginal (0x9003)" })
        EXPECT_FALSE(fehler.contains(QLatin1String(name))) << qPrintable(fehler);

    const std::map<std::string, std::string> before = exiv2Values(camera);
    const std::map<std::string, std::string> after = exiv2Values(tiff);
    for (const char* key : { "Exif.Image.Make", "Exif.Image.Model", "Exif.Photo.DateTimeOriginal" }) {
        ASSERT_NE(before.count(key), 0u) << key;
        EXPECT_EQ(after.count(key) ? after.at(key) : std::string("(fehlt)"), before.at(key)) << key;
    }

    expectStrictReadersTake(tiff);
}

// A property file as a fuzzer makes it (texts with a second text behind their NUL, dates of
// 21 bytes, numbers in the wrong type or count), imported into a PNG picture and saved as
// TIFF and as JPEG: the strict readers take both files, what could be cut to its tag's form
// is, the rest is left out, and one line names both. Exported again, the property file holds
// the items in their form and one message says the same.
TEST_F(UtilSpeichern, FuzzerMadePropertyFileSavedAsTiffPassesStrictReaders)
{
    namespace Tag = PropertyItems::Tag;
    const auto raw = [](quint32 id, quint16 type, const QByteArray& bytes) {
        return PropertyItem { id, type, bytes };
    };
    // The low bytes come first, so taking fewer than four keeps the low part of the number:
    // number(6, 4) is 06 00 00 00 and number(6, 2) is 06 00. The size may be at most 4, the length
    // of the buffer.
    const auto number = [](quint32 value, int size) {
        char buf[4];
        qToLittleEndian(value, buf);
        return QByteArray(buf, size);
    };
    const QByteArray rational = number(1, 4) + number(250, 4);
    // Each row breaks its tag's form in another way. The first date has a letter behind its NUL
    // and can be cut to 20 bytes; the second has its NUL after "2019:07", which leaves no date;
    // the third has the right length but month 13 and hour 25. "Can\0on" ends at its first NUL,
    // "EOS" lacks one, Orientation is a Long instead of a Short, ExposureTime has two values where
    // one belongs, and Artist is a number instead of a text.
    const PropertyItemList fuzzed {
        raw(Tag::DateTimeOriginal, PropertyItem::TypeAscii, QByteArray("2019:07:14 18:30:05\0Z", 21)),
        raw(Tag::DateTimeDigitized, PropertyItem::TypeAscii, QByteArray("2019:07\0:14 18:30:055", 21)),
        raw(Tag::DateTime, PropertyItem::TypeAscii, QByteArray("2019:13:40 25:61:61\0", 20)),
        raw(Tag::EquipMake, PropertyItem::TypeAscii, QByteArray("Can\0on\0", 7)),
        raw(Tag::EquipModel, PropertyItem::TypeAscii, "EOS"),
        raw(Tag::Orientation, PropertyItem::TypeLong, number(6, 4)),
        raw(0x829A, PropertyItem::TypeRational, rational + rational), // ExposureTime, two values
        raw(0x9204, PropertyItem::TypeRational, number(0, 4) + number(1, 4)), // ExposureBiasValue
        raw(0x9209, PropertyItem::TypeByte, number(16, 1)), // Flash
        raw(0x9000, PropertyItem::TypeByte, "0230"), // ExifVersion
        raw(0x0000, PropertyItem::TypeByte, "\x02\x02\x00"), // GPSVersionID, three bytes of four
        raw(Tag::GpsLatitudeRef, PropertyItem::TypeAscii, QByteArray("North\0", 6)),
        raw(Tag::GpsLatitude, PropertyItem::TypeRational,
            number(53, 4) + number(1, 4) + number(32, 4) + number(1, 4) + number(1234, 4) + number(100, 4)),
        raw(Tag::Artist, PropertyItem::TypeShort, number(5, 2)),
        raw(Tag::UserComment, PropertyItem::TypeAscii, QByteArray("Hafen\0", 6)),
    };
    const QString krd = m_tree.write("bilder/gefuzzt.krd", CBildEigenschaftDatei::Pack(fuzzed));
    QImage png = photo(96, 64);
    const QString pngPfad = m_bilder + "/bild.png";
    ASSERT_TRUE(png.save(pngPfad, "PNG"));
    std::unique_ptr<GdiBitmap> bitmap = CUtil::LoadBitmapFile(pngPfad);
    ASSERT_NE(bitmap, nullptr);
    QString pfad = krd;
    CBildEigenschaftDatei::ReadBildPropertyFile(pfad, bitmap.get());
    // The import takes the items over unchanged and without a message, all 15 of them. Fitting
    // them to their tags happens when the picture or a property file is written.
    ASSERT_EQ(bitmap->properties.size(), fuzzed.size());
    ASSERT_TRUE(m_meldungen.shown.isEmpty());

    // This is the common tail of the messages; it begins with the quote that closes the file name.
    // Items that merely change their form without losing content, such as Orientation from Long to
    // Short or "EOS" with its NUL added, are named in neither list.
    const QString erwartet
        = "\" wurden nicht alle Bildeigenschaften unverändert übernommen.\nAusgelassen: "
          "DateTimeDigitized (0x9004), DateTime (0x0132), GPSVersionID (0x0000), Artist "
          "(0x013B)\nAuf die vorgeschriebene Form gekürzt: DateTimeOriginal (0x9003), Make "
          "(0x010F), ExposureTime (0x829A), GPSLatitudeRef (0x0001)";
    for (const char* datei : { "gefuzzt.tif", "gefuzzt.jpg" }) {
        // Both rounds save the same bitmap, so the list is emptied to count each format's message
        // separately. That the second round reports the same items also shows that the first save
        // did not alter the bitmap's own items.
        m_meldungen.fehlerListe.clear();
        const QString ziel = m_bilder + "/" + datei;
        ASSERT_TRUE(CUtil::SaveImage(ziel, bitmap.get(), nullptr, 90)) << datei;
        ASSERT_EQ(m_meldungen.fehlerListe.size(), 1) << datei;
        EXPECT_EQ(m_meldungen.fehlerListe[0], "Beim Speichern von \"" + ziel + erwartet) << datei;
        expectStrictReadersTake(ziel);

        const PropertyItemList back = PropertyItems::read(ziel);
        // What the file should hold after fitting. "North" shrinks to "N" with its NUL,
        // ExposureTime keeps the first of its two values, and the plain comment gains the
        // eight-byte character code "ASCII\0\0\0" that EXIF puts in front of a UserComment: 8 + 5
        // letters make 13 bytes.
        const struct
        {
            quint32 id;
            QByteArray value; // empty: left out
        } erwartetZurueck[] = {
            { Tag::DateTimeOriginal, QByteArray("2019:07:14 18:30:05\0", 20) },
            { Tag::EquipMake, QByteArray("Can\0", 4) },
            { Tag::EquipModel, QByteArray("EOS\0", 4) },
            { Tag::Orientation, number(6, 2) },
            { 0x829A, rational },
            { Tag::GpsLatitudeRef, QByteArray("N\0", 2) },
            { Tag::UserComment, QByteArray("ASCII\0\0\0Hafen", 13) },
            { Tag::DateTimeDigitized, {} },
            { Tag::DateTime, {} },
            { Tag::Artist, {} },
        };
        for (const auto& e : erwartetZurueck) {
            const PropertyItem* item = find(back, e.id);
            if (e.value.isEmpty()) {
                EXPECT_EQ(item, nullptr) << datei << " " << e.id;
            } else {
                ASSERT_NE(item, nullptr) << datei << " " << e.id;
                EXPECT_EQ(item->value, e.value) << datei << " " << e.id;
            }
        }
    }

    // Exported as a property file: the items in their form, named once.
    QString export_ = m_bilder + "/wieder.krd";
    EXPECT_EQ(CBildEigenschaftDatei::WriteBildPropertyFile(export_, bitmap.get()),
        CBildEigenschaftDatei::SCHREIBEN_OK);
    // The export answers with a message box, while the two picture saves before it wrote to the
    // error list; the box list was still empty until here.
    ASSERT_EQ(m_meldungen.shown.size(), 1);
    EXPECT_EQ(m_meldungen.shown[0].first, int(CRueckmeldung::ART_AUSRUFEZEICHEN));
    EXPECT_EQ(m_meldungen.shown[0].second, "Beim Speichern von \"" + export_ + erwartet);
    const std::optional<PropertyItemList> gespeichert
        = CBildEigenschaftDatei::Unpack(TempTree::read(export_));
    ASSERT_TRUE(gespeichert.has_value());
    // Four of the 15 items are left out, namely the two dates without a valid value, the GPS
    // version with three bytes and the numeric Artist, so 11 remain.
    EXPECT_EQ(gespeichert->size(), fuzzed.size() - 4);
    // The loop copies each item because fitToTag changes its argument in place. Comparing with the
    // earlier state shows that an exported item already has its final form and a second fitting
    // changes nothing.
    for (PropertyItem item : *gespeichert) {
        const PropertyItem vorher = item;
        EXPECT_EQ(PropertyItems::fitToTag(item), PropertyItems::Form::Fits) << item.id;
        EXPECT_EQ(item, vorher) << item.id;
    }
}

// The check after saving: a TIFF file is taken only when libtiff walks every directory
// without an error. The file of this case is what writing the thumbnail's items into a
// TIFF made: a second image directory without a size.
TEST_F(UtilSpeichern, TiffCheckWalksEveryDirectory)
{
    const QImage image = quadrants();
    QByteArray tiff;
    ASSERT_EQ(CBildEncoder::Encode(image, CBildEncoder::TYP_TIFF, {}, tiff), CBildEncoder::Status::Ok);
    // The untouched file must pass first. Otherwise the refusal further down could have some other
    // cause than the added directory.
    EXPECT_TRUE(CBildEncoder::IsReadable(tiff, CBildEncoder::TYP_TIFF, image.size()));

    QByteArray thumbnail;
    {
        QBuffer buffer(&thumbnail);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(photo(16, 12).save(&buffer, "JPEG", 80));
    }
    Exiv2::Image::AutoPtr file = Exiv2::ImageFactory::open(
        reinterpret_cast<const Exiv2::byte*>(tiff.constData()), long(tiff.size()));
    file->readMetadata();
    // The existing tags are copied and extended. setExifData replaces the whole set, so starting
    // from an empty one would drop the tags read from the file. ExifThumb works on this container
    // by reference and adds the thumbnail's entries to it.
    Exiv2::ExifData exif = file->exifData();
    exif["Exif.Image.Make"] = "Canon";
    Exiv2::ExifThumb(exif).setJpegThumbnail(
        reinterpret_cast<const Exiv2::byte*>(thumbnail.constData()), long(thumbnail.size()));
    file->setExifData(exif);
    file->writeMetadata();
    Exiv2::BasicIo& io = file->io();
    ASSERT_EQ(io.open(), 0);
    QByteArray mitThumbnail(int(io.size()), Qt::Uninitialized);
    ASSERT_EQ(io.read(reinterpret_cast<Exiv2::byte*>(mitThumbnail.data()), long(mitThumbnail.size())),
        long(mitThumbnail.size()));
    io.close();

    EXPECT_FALSE(CBildEncoder::IsReadable(mitThumbnail, CBildEncoder::TYP_TIFF, image.size()));
    // Our own loader reads its first directory all the same: that check alone let it pass.
    const QString path = m_tree.write("bilder/zwei.tif", mitThumbnail);
    const std::unique_ptr<GdiBitmap> loaded = CUtil::LoadBitmapFile(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->image.size(), image.size());
}

// Text that another program wrote into a picture's EXIF as UTF-8 ("Café") reads as
// written, not as Windows-1252 ("CafÃ©"); Windows-1252 bytes of older programs still read.
TEST_F(UtilSpeichern, ExifTextOfOtherProgramsReadsAsUtf8WhenValid)
{
    const QString exiv2 = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    if (exiv2.isEmpty())
        GTEST_SKIP() << "the exiv2 program is not installed";
    // The empty file creates the folder and yields the path; the next line writes the real picture
    // over it.
    const QString path = m_tree.write("bilder/cafe.jpg", QByteArray());
    ASSERT_TRUE(photo(32, 24).save(path, "JPEG", 80));
    const Lauf lauf = laufe(exiv2,
        { QStringLiteral("-M"), QStringLiteral("set Exif.Image.ImageDescription Café"), QStringLiteral("-M"),
            QStringLiteral("set Exif.Image.Artist Anna Müller"), path });
    ASSERT_EQ(lauf.exitCode, 0) << qPrintable(lauf.ausgabe);
    const PropertyItemList items = PropertyItems::read(path);
    const PropertyItem* description = find(items, PropertyItems::Tag::ImageDescription);
    ASSERT_NE(description, nullptr);
    // The raw bytes are checked before the program interprets them: C3 A9 is "é" in UTF-8. This
    // makes sure that the file really holds the case the test is about.
    ASSERT_TRUE(description->value.startsWith("Caf\xC3\xA9")) << description->value.toHex(' ').constData();

    CBild bild;
    bild.TakeFileMetadata(*CUtil::LoadBitmapFile(path));
    // The description and the artist are joined by a line break in one remark, so both texts must
    // have been decoded correctly.
    EXPECT_EQ(bild.GetText(CBild::TEXT_BEMERKUNG), QStringLiteral("Café\r\nAnna Müller"));
}

TEST_F(UtilSpeichern, SampleValueItemsBecomeShortsOrStayOutOfTiffFiles)
{
    auto longs = [](std::initializer_list<quint32> values) {
        QByteArray bytes;
        for (quint32 v : values) {
            char buf[4];
            qToLittleEndian(v, buf);
            bytes.append(buf, 4);
        }
        return bytes;
    };
    auto shorts = [](std::initializer_list<quint16> values) {
        QByteArray bytes;
        for (quint16 v : values) {
            char buf[2];
            qToLittleEndian(v, buf);
            bytes.append(buf, 2);
        }
        return bytes;
    };
    struct Case
    {
        const char* name;
        PropertyItem item;
        QByteArray keptAsShorts; // empty: left out
    };
    using namespace PropertyItems;
    // A value is kept when it fits an unsigned Short and is the same for all samples. So Long 255
    // and the single byte 254 are rewritten as Shorts, while 70000 exceeds 65535, 0xFFFFFFFF read
    // as a signed Long is -1, and 3, 4, 5 differ from each other. Rational and text values are
    // left out whatever they contain.
    const Case cases[] = {
        { "MinSampleValue LONG within a short",
            { Tag::MinSampleValue, PropertyItem::TypeLong, longs({ 0, 0, 0 }) }, shorts({ 0, 0, 0 }) },
        { "MaxSampleValue LONG within a short",
            { Tag::MaxSampleValue, PropertyItem::TypeLong, longs({ 255 }) }, shorts({ 255 }) },
        { "MaxSampleValue BYTE", { Tag::MaxSampleValue, PropertyItem::TypeByte, QByteArray("\xFE", 1) },
            shorts({ 254 }) },
        { "MinSampleValue SHORT", { Tag::MinSampleValue, PropertyItem::TypeShort, shorts({ 3, 3, 3 }) },
            shorts({ 3, 3, 3 }) },
        { "MinSampleValue SHORT differing between the samples",
            { Tag::MinSampleValue, PropertyItem::TypeShort, shorts({ 3, 4, 5 }) }, {} },
        { "MaxSampleValue LONG beyond a short",
            { Tag::MaxSampleValue, PropertyItem::TypeLong, longs({ 70000, 255, 255 }) }, {} },
        { "MinSampleValue SLONG below zero",
            { Tag::MinSampleValue, PropertyItem::TypeSLong, longs({ 0xFFFFFFFF }) }, {} },
        { "MinSampleValue RATIONAL", { Tag::MinSampleValue, PropertyItem::TypeRational, longs({ 0, 1 }) },
            {} },
        { "MaxSampleValue ASCII", { Tag::MaxSampleValue, PropertyItem::TypeAscii, QByteArray("255", 4) },
            {} },
    };
    for (const Case& c : cases) {
        m_meldungen.fehlerListe.clear();
        // The maker travels along as a control: leaving out the sample value must not take the
        // other items with it.
        const GdiBitmap bitmap = bitmapOf(quadrants(), { ascii(Tag::EquipMake, "Canon"), c.item });
        const QString path = m_bilder + "/proben.tif";
        ASSERT_TRUE(CUtil::SaveImage(path, &bitmap, nullptr, 90)) << c.name;
        EXPECT_TRUE(libtiffOpens(path)) << c.name;
        const PropertyItemList back = PropertyItems::read(path);
        ASSERT_NE(find(back, Tag::EquipMake), nullptr) << c.name;
        const PropertyItem* sample = find(back, c.item.id);
        if (c.keptAsShorts.isEmpty()) {
            EXPECT_EQ(sample, nullptr) << c.name;
            ASSERT_EQ(m_meldungen.fehlerListe.size(), 1) << c.name;
            EXPECT_TRUE(
                m_meldungen.fehlerListe[0].endsWith("Es fehlen: " + PropertyItems::tagName(c.item.id)))
                << c.name << ": " << qPrintable(m_meldungen.fehlerListe[0]);
        } else {
            ASSERT_NE(sample, nullptr) << c.name;
            // The parentheses around the braced item are needed because the macro would otherwise
            // take its commas as separators between arguments.
            EXPECT_EQ(*sample, (PropertyItem { c.item.id, PropertyItem::TypeShort, c.keptAsShorts }))
                << c.name;
            EXPECT_TRUE(m_meldungen.fehlerListe.isEmpty()) << c.name;
        }
    }
}

TEST_F(UtilSpeichern, ItemsAFormatCannotHoldAreLeftOutAndNamedTheRestIsKept)
{
    using namespace PropertyItems;
    // The list mixes items to keep with items to lose. The resolution is the rational 72/1 in
    // little-endian bytes; the latitude has 7 bytes where a rational needs a multiple of 8; the
    // XMP item holds no packet. FillOrder and YCbCrPositioning appear in neither expected list
    // below, so they must not be reported as missing.
    const PropertyItemList items {
        ascii(Tag::EquipMake, "Canon"),
        ascii(Tag::Artist, "Anna"),
        shortItem(0x010A, 1), // FillOrder: describes the old file's pixel data
        shortItem(0x0213, 2), // YCbCrPositioning
        { Tag::XResolution, PropertyItem::TypeRational, QByteArray("\x48\0\0\0\x01\0\0\0", 8) },
        { Tag::GpsLatitude, PropertyItem::TypeRational, QByteArray(7, 'x') }, // a length no rational has
        { Tag::JpegComment, PropertyItem::TypeUndefined, "Kommentar" },
        { Tag::XmpPacket, PropertyItem::TypeByte, "kein XMP" },
    };
    struct Case
    {
        const char* file;
        QStringList leftOut;
    };
    // The two formats differ in one entry: JPEG has a place for the comment and TIFF does not. The
    // names must come in the order of the items, since the message is compared as a whole.
    const Case cases[] = {
        { "bild.jpg", { tagName(Tag::GpsLatitude), tagName(Tag::XmpPacket) } },
        { "bild.tif", { tagName(Tag::GpsLatitude), tagName(Tag::JpegComment), tagName(Tag::XmpPacket) } },
    };
    const GdiBitmap bitmap = bitmapOf(quadrants(), items);
    for (const Case& c : cases) {
        m_meldungen.fehlerListe.clear();
        const QString path = m_bilder + "/" + c.file;
        ASSERT_TRUE(CUtil::SaveImage(path, &bitmap, nullptr, 90)) << c.file;
        const PropertyItemList back = PropertyItems::read(path);
        for (quint32 id : { Tag::EquipMake, Tag::Artist, Tag::XResolution }) {
            const PropertyItem* found = find(back, id);
            ASSERT_NE(found, nullptr) << c.file << " " << id;
            EXPECT_EQ(*found, *find(items, id)) << c.file << " " << id;
        }
        ASSERT_EQ(m_meldungen.fehlerListe.size(), 1) << c.file;
        EXPECT_EQ(m_meldungen.fehlerListe[0],
            "Beim Speichern von \"" + path
                + "\" wurden nicht alle Bildeigenschaften übernommen. Es fehlen: " + c.leftOut.join(", "))
            << c.file;
        // The quiet save says nothing.
        EXPECT_TRUE(CUtil::SaveImageQuiet(path, &bitmap, nullptr, 90)) << c.file;
        // The count is still the one from the ordinary save, so the quiet save over the same file
        // has added nothing.
        EXPECT_EQ(m_meldungen.fehlerListe.size(), 1) << c.file;
    }
}

// ---- the save-over rule ----

TEST_F(UtilSpeichern, FailingEncoderLeavesTheOriginalByteForByte)
{
    // The content need not be a picture: the test compares bytes, and a readable text makes any
    // damage easy to see.
    const QByteArray original = "die Datei des Benutzers";
    const QString path = m_tree.write("bilder/urlaub.jpg", original);
    // Wider than any JPEG may be: both tries fail in the encoder.
    const GdiBitmap tooWide = bitmapOf(QImage(70000, 1, QImage::Format_RGB32));
    Status status = Status::Ok;
    EXPECT_FALSE(CUtil::SaveImage(path, &tooWide, &status, 90));
    EXPECT_EQ(status, Status::ValueOverflow);
    EXPECT_EQ(TempTree::read(path), original);
    // The exact listing shows that a failed save leaves no temporary file beside the original.
    EXPECT_EQ(filesBelow(m_bilder), QStringList { "urlaub.jpg" });
    ASSERT_EQ(m_meldungen.fehlerListe.size(), 1);
    EXPECT_EQ(m_meldungen.fehlerListe[0],
        "Bild \"" + path + "\" kann nicht gespeichert werden. Fehler: ValueOverflow");

    // A quiet save reports nothing.
    EXPECT_FALSE(CUtil::SaveImageQuiet(path, &tooWide, nullptr, 90));
    EXPECT_EQ(m_meldungen.fehlerListe.size(), 1);
    // Without a bitmap the call returns an error status and does not dereference the pointer. The
    // status still held ValueOverflow from the first save, so the new value proves that it was set
    // again.
    EXPECT_FALSE(CUtil::SaveImage(path, nullptr, &status, 90));
    EXPECT_EQ(status, Status::InvalidParameter);
}

TEST_F(UtilSpeichern, WriteFailureHalfWayLeavesTheOriginalByteForByte)
{
    // A file-size limit makes the writes fail part of the way, as a full disk does.
    const QByteArray original = "die Datei des Benutzers";
    const QString path = m_tree.write("bilder/gross.png", original);
    const GdiBitmap big = bitmapOf(noise(400, 400)); // about 480 KB as PNG
    rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Exceeding the limit sends SIGXFSZ, which by default ends the process. Ignored, the signal
    // lets the write return an error like any other, so this must happen before the limit is set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    // Lowering the soft limit alone leaves the hard limit in place, and a process without special
    // rights may raise the soft one again afterwards. At 64 KB the first part of the roughly 480
    // KB still goes through, so the failure comes in the middle of the file.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    Status status = Status::Ok;
    const bool saved = CUtil::SaveImage(path, &big, &status, -1);
    // The limit applies to the whole process, the test program's own report file included. It is
    // therefore lifted, and the signal handler put back, before the first expectation can produce
    // output.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(status, Status::Win32Error);
    EXPECT_EQ(TempTree::read(path), original);
    EXPECT_EQ(filesBelow(m_bilder), QStringList { "gross.png" });
    // Without the limit the same save succeeds.
    EXPECT_TRUE(CUtil::SaveImage(path, &big, &status, -1));
    EXPECT_EQ(CUtil::LoadBitmapFile(path)->image.size(), QSize(400, 400));
}

TEST_F(UtilSpeichern, WriteProtectedFileIsReplacedOnlyBySuccess)
{
    const QByteArray original = "schreibgeschuetzt";
    const QString path = m_tree.write("bilder/alt.jpg", original);
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup;
    QFile::setPermissions(path, readOnly);

    const GdiBitmap tooWide = bitmapOf(QImage(70000, 1, QImage::Format_RGB32));
    EXPECT_FALSE(CUtil::SaveImageQuiet(path, &tooWide, nullptr, 90));
    EXPECT_EQ(TempTree::read(path), original);
    // On Unix, Qt reports the current user's rights in a separate group of flags beside the
    // owner's. The mask takes that group out, so that just the owner, group and other bits are
    // compared with what was set.
    EXPECT_EQ(QFile::permissions(path) & ~QFile::Permissions(0x0F00), readOnly);

    const GdiBitmap bitmap = bitmapOf(quadrants());
    EXPECT_TRUE(CUtil::SaveImageQuiet(path, &bitmap, nullptr, 90));
    EXPECT_TRUE(TempTree::read(path).startsWith("\xFF\xD8"));
    // After a successful save the file is writable again, so the read-only state of the replaced
    // file does not pass to the new one.
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
    EXPECT_EQ(filesBelow(m_bilder), QStringList { "alt.jpg" });
}

// ---- property items in memory ----

TEST_F(UtilSpeichern, SetPropertyItemsReplacesByIdAndDropsTheThumbnailData)
{
    const PropertyItem thumbnail { PropertyItems::Tag::ThumbnailData, PropertyItem::TypeByte,
        "\xFF\xD8\xFF\xD9" };
    GdiBitmap bitmap = bitmapOf(quadrants(), { shortItem(PropertyItems::Tag::Orientation, 1), thumbnail });

    // An empty list changes nothing: the call succeeds and even the embedded thumbnail stays. It
    // is dropped only when there is something to set.
    EXPECT_TRUE(CUtil::SetPropertyItems(bitmap, {}));
    EXPECT_NE(find(bitmap.properties, PropertyItems::Tag::ThumbnailData), nullptr);

    // The result is false because one item is malformed: a Long takes four bytes and "abc" has
    // three. The other two are applied all the same, with Orientation replaced where it stood and
    // Artist added, and the thumbnail data is gone afterwards.
    EXPECT_FALSE(CUtil::SetPropertyItems(bitmap,
        { shortItem(PropertyItems::Tag::Orientation, 6), ascii(PropertyItems::Tag::Artist, "Anna"),
            PropertyItem { PropertyItems::Tag::Copyright, PropertyItem::TypeLong, "abc" } }));
    EXPECT_EQ(bitmap.properties,
        (PropertyItemList {
            shortItem(PropertyItems::Tag::Orientation, 6), ascii(PropertyItems::Tag::Artist, "Anna") }));

    EXPECT_TRUE(CUtil::RemoveAllPropertyItems(bitmap));
    EXPECT_TRUE(CUtil::GetAllPropertyItems(&bitmap).isEmpty());
    EXPECT_TRUE(CUtil::GetAllPropertyItems(nullptr).isEmpty());
}

TEST_F(UtilSpeichern, CopyPropertyItemsAddsTheThumbnailOnlyWhenSwitchedOn)
{
    const GdiBitmap source = bitmapOf(quadrants(),
        { ascii(PropertyItems::Tag::Artist, "Anna"),
            PropertyItem { PropertyItems::Tag::ThumbnailData, PropertyItem::TypeByte, "\xFF\xD8 alt" } });
    GdiBitmap target = bitmapOf(QImage(400, 200, QImage::Format_RGB32));
    target.image.fill(Qt::red);
    EXPECT_TRUE(CUtil::CopyPropertyItems(source, target));
    // With the setting off, the source's old thumbnail is left behind and the other items are
    // copied.
    EXPECT_EQ(target.properties, PropertyItemList { ascii(PropertyItems::Tag::Artist, "Anna") });

    m_ini->WriteInt("Allgemein", "MitThumbnailProperties", 1);
    EXPECT_TRUE(CUtil::CopyPropertyItems(source, target));
    // The Artist copied by the first call is replaced, not doubled, so six items are that one plus
    // five for the thumbnail: unit 2 (inch), compression 6 (JPEG), two resolutions of 72/1 and the
    // data. Their order is fixed by the checks that follow.
    ASSERT_EQ(target.properties.size(), 6);
    EXPECT_EQ(target.properties[1], shortItem(PropertyItems::Tag::ThumbnailResolutionUnit, 2));
    EXPECT_EQ(target.properties[2], shortItem(PropertyItems::Tag::ThumbnailCompression, 6));
    EXPECT_EQ(target.properties[3].id, PropertyItems::Tag::ThumbnailResolutionX);
    EXPECT_EQ(target.properties[3].value, QByteArray("\x48\0\0\0\x01\0\0\0", 8));
    EXPECT_EQ(target.properties[4].id, PropertyItems::Tag::ThumbnailResolutionY);
    // The thumbnail is the target's picture, 160 x 120, fitted and centred on black.
    const PropertyItem& data = target.properties[5];
    EXPECT_EQ(data.id, PropertyItems::Tag::ThumbnailData);
    EXPECT_EQ(data.type, PropertyItem::TypeByte);
    QImage thumbnail;
    ASSERT_TRUE(thumbnail.loadFromData(data.value, "JPEG"));
    EXPECT_EQ(thumbnail.size(), QSize(160, 120));
    // The 400 x 200 picture is scaled by 0.4 to 160 x 80, which leaves 20 black rows above and
    // below it. Row 5 lies in the upper band and row 60 in the red middle; the limits 20 and 230
    // allow for JPEG losses.
    EXPECT_LT(qRed(thumbnail.pixel(80, 5)), 20); // black band above the 160 x 80 picture
    EXPECT_GT(qRed(thumbnail.pixel(80, 60)), 230);

    // Saved as JPEG, the thumbnail travels in the file.
    const QString path = m_bilder + "/mit.jpg";
    ASSERT_TRUE(CUtil::SaveImage(path, &target, nullptr, 90));
    const PropertyItemList inFile = PropertyItems::read(path);
    const PropertyItem* back = find(inFile, PropertyItems::Tag::ThumbnailData);
    ASSERT_NE(back, nullptr);
    // The thumbnail's bytes in the file equal those in memory, so saving embeds them as they are
    // and does not encode them again.
    EXPECT_EQ(back->value, data.value);

    const GdiBitmap none = bitmapOf(quadrants());
    // A source without items gives false: there was nothing to copy.
    EXPECT_FALSE(CUtil::CopyPropertyItems(none, target));
}

namespace {

// The picture and the counter are global because the plug-in is a plain function pointer and
// cannot carry state. The bytes must also outlive the call, since the request hands back a pointer
// into them.
QByteArray g_pluginJpeg;
int g_pluginCalls = 0;

int markerPlugin(KORVINAXCX_REQUEST* request)
{
    // Operations other than the conversion are answered with 1 as well but not counted, so the
    // counter shows how many pictures were really requested.
    if (request->nOperation == CDll_KorvinaxCx::OPERATION_CONVERT) {
        ++g_pluginCalls;
        request->pData = g_pluginJpeg.data();
        request->nSize = quint64(g_pluginJpeg.size());
    }
    return 1;
}

} // namespace

TEST_F(UtilSpeichern, ThumbnailBytesComeFromThePluginWhenPresent)
{
    QImage marker(8, 8, QImage::Format_RGB32);
    marker.fill(Qt::green);
    QBuffer buffer(&g_pluginJpeg);
    buffer.open(QIODevice::WriteOnly);
    marker.save(&buffer, "JPEG");
    CDll_KorvinaxCx plugin(&markerPlugin);
    QByteArray bytes;
    {
        // The plug-in is set just for this block and the services return to their former state at
        // its end. That is why `bytes` is declared outside: it is compared after the change has
        // been undone.
        ScopedServicesChange mitPlugin([&](CoreServices& s) { s.settings.conversionPlugin = &plugin; });
        bytes = CUtil::MakeThumbnailJpegBytes(bitmapOf(quadrants()));
    }
    // The plug-in returns the green marker whatever it is given, so equal bytes prove that its
    // result was used and not one made from the quadrants.
    EXPECT_EQ(bytes, g_pluginJpeg);
    EXPECT_EQ(g_pluginCalls, 1);

    // Without the plug-in the program's encoder makes them.
    EXPECT_FALSE(CDll_KorvinaxCx::Instance().IsLoaded());
    const QByteArray own = CUtil::MakeThumbnailJpegBytes(bitmapOf(quadrants()));
    EXPECT_TRUE(own.startsWith("\xFF\xD8"));
    EXPECT_TRUE(CUtil::MakeThumbnailJpegBytes(GdiBitmap()).isEmpty());
}

TEST_F(UtilSpeichern, CloneRedrawsIntoAPaintableLayoutAndKeepsTheItems)
{
    // Qt cannot paint on an indexed image, so the clone of one must come back in another layout.
    // It gets ARGB32, while the RGB32 picture further down keeps its format.
    QImage indexed = quadrants().convertToFormat(QImage::Format_Indexed8);
    const GdiBitmap bitmap = bitmapOf(indexed, { ascii(PropertyItems::Tag::Artist, "Anna") });
    const std::optional<GdiBitmap> copy = CUtil::CloneBitmap(bitmap);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(copy->image.size(), indexed.size());
    EXPECT_EQ(copy->image.pixel(8, 8), indexed.pixel(8, 8));
    EXPECT_EQ(copy->properties, bitmap.properties);
    const GdiBitmap rgb = bitmapOf(quadrants());
    EXPECT_EQ(CUtil::CloneBitmap(rgb)->image.format(), QImage::Format_RGB32);
    // A bitmap without an image has nothing to clone and gives an empty optional, not an empty
    // bitmap.
    EXPECT_FALSE(CUtil::CloneBitmap(GdiBitmap()).has_value());
}

TEST_F(UtilSpeichern, SaveImageScaledFitsIntoTheBox)
{
    int width = 100;
    int height = 100;
    const QString path = m_bilder + "/klein.png";
    // Width and height are passed as the box and come back as the size really used. 400 x 200 in a
    // box of 100 x 100 takes the smaller factor, 100 / 400 = 0.25, and becomes 100 x 50.
    ASSERT_TRUE(CUtil::SaveImageScaled(path, quadrants(400, 200), width, height, -1));
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 50);
    EXPECT_EQ(CUtil::LoadBitmapFile(path)->image.size(), QSize(100, 50));
    EXPECT_FALSE(CUtil::SaveImageScaled(path, QImage(), width, height, -1));
}

TEST_F(UtilSpeichern, ExportBitmapCopyCopiesPropertiesWhenAskedAndReportsFailure)
{
    GdiBitmap edited = bitmapOf(quadrants());
    const GdiBitmap source = bitmapOf(quadrants(), { ascii(PropertyItems::Tag::Artist, "Anna") });
    // An empty path counts as success but does nothing: the source's items have not been copied
    // into the bitmap either.
    EXPECT_TRUE(CUtil::ExportBitmapCopy(QString(), edited, &source, true));
    EXPECT_TRUE(edited.properties.isEmpty());
    const QString path = m_bilder + "/kopie.jpg";
    EXPECT_TRUE(CUtil::ExportBitmapCopy(path, edited, &source, true));
    EXPECT_NE(find(PropertyItems::read(path), PropertyItems::Tag::Artist), nullptr);
    const GdiBitmap tooWide = bitmapOf(QImage(70000, 1, QImage::Format_RGB32));
    // The function takes the bitmap as a changeable argument, so the constant one is copied first.
    // The save fails because no JPEG can be that wide, and this time the user gets a message box.
    GdiBitmap failing = tooWide;
    EXPECT_FALSE(CUtil::ExportBitmapCopy(path, failing, nullptr, false));
    ASSERT_EQ(m_meldungen.shown.size(), 1);
    EXPECT_EQ(m_meldungen.shown[0].second, "Fehler beim Speichern des Bildes");
}

namespace {

PropertyItem longItem(quint32 id, quint32 value)
{
    // Like shortItem but with four bytes. The tests use both to show that an adapted dimension
    // keeps the type it had in the source.
    char buf[4];
    qToLittleEndian(value, buf);
    return PropertyItem { id, PropertyItem::TypeLong, QByteArray(buf, 4) };
}

// A source picture as a camera leaves it: its size in PixelXDimension (a Short) and
// PixelYDimension (a Long), turned by Orientation 6, with an embedded thumbnail and the
// width tag of the thumbnail's directory.
GdiBitmap cameraSource()
{
    QByteArray thumbnail;
    QBuffer buffer(&thumbnail);
    buffer.open(QIODevice::WriteOnly);
    QImage klein(32, 24, QImage::Format_RGB32);
    klein.fill(Qt::yellow);
    EXPECT_TRUE(klein.save(&buffer, "JPEG", 80));
    return bitmapOf(quadrants(96, 64),
        { ascii(PropertyItems::Tag::Artist, "Anna"), shortItem(PropertyItems::Tag::Orientation, 6),
            shortItem(PropertyItems::Tag::PixelXDimension, 96),
            longItem(PropertyItems::Tag::PixelYDimension, 64), longItem(0x5020, 32),
            PropertyItem { PropertyItems::Tag::ThumbnailData, PropertyItem::TypeByte, thumbnail } });
}

} // namespace

// A copy tells its own size and never carries a thumbnail of another picture: exiv2 reads
// in the copy's file what the copy is.
TEST_F(UtilSpeichern, ExportBitmapCopyFitsTheSourcesItemsToTheCopy)
{
    const QString exiv2 = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    if (exiv2.isEmpty())
        GTEST_SKIP() << "the exiv2 program is not installed";
    const GdiBitmap source = cameraSource();
    struct Fall
    {
        const char* name;
        QSize size;
        bool turned;
        bool thumbnailSetting; // [Allgemein] MitThumbnailProperties
        std::vector<const char*> present; // lines of exiv2 -pa, as patterns
        std::vector<const char*> absent;
    };
    // Orientation 6 reads "right, top" in exiv2 and is kept until the copy is marked as turned;
    // then it becomes 1, "top, left". The dimensions follow the copy while their types stay, Short
    // for X and Long for Y. A turned copy loses the source's thumbnail even at the same size,
    // since that still shows the unturned picture. The \n at the end of a pattern keeps 96 from
    // matching a longer number.
    const Fall faelle[] = {
        { "same size", { 96, 64 }, false, false,
            { "Exif.Image.Artist +Ascii +5 +Anna", "Exif.Image.Orientation +Short +1 +right, top",
                "Exif.Photo.PixelXDimension +Short +1 +96\\n", "Exif.Photo.PixelYDimension +Long +1 +64\\n" },
            {} },
        { "other size", { 200, 30 }, false, false,
            { "Exif.Image.Artist +Ascii +5 +Anna", "Exif.Image.Orientation +Short +1 +right, top",
                "Exif.Photo.PixelXDimension +Short +1 +200\\n",
                "Exif.Photo.PixelYDimension +Long +1 +30\\n" },
            { "Exif.Thumbnail" } },
        { "turned", { 64, 96 }, true, false,
            { "Exif.Image.Artist +Ascii +5 +Anna", "Exif.Image.Orientation +Short +1 +top, left",
                "Exif.Photo.PixelXDimension +Short +1 +64\\n", "Exif.Photo.PixelYDimension +Long +1 +96\\n" },
            { "Exif.Thumbnail" } },
        { "turned, same size", { 96, 64 }, true, false,
            { "Exif.Image.Orientation +Short +1 +top, left", "Exif.Photo.PixelXDimension +Short +1 +96\\n" },
            { "Exif.Thumbnail" } },
        { "other size, own thumbnail", { 200, 30 }, false, true,
            { "Exif.Photo.PixelXDimension +Short +1 +200\\n", "Exif.Thumbnail.Compression +Short +1 +JPEG",
                "Exif.Thumbnail.JPEGInterchangeFormatLength" },
            { "Exif.Thumbnail.ImageWidth" } },
    };
    for (const Fall& fall : faelle) {
        // The setting is written in each round, also as 0, because the INI file lasts for the
        // whole test and a value from an earlier row would otherwise carry over.
        m_ini->WriteInt("Allgemein", "MitThumbnailProperties", fall.thumbnailSetting ? 1 : 0);
        GdiBitmap copy = bitmapOf(quadrants(fall.size.width(), fall.size.height()));
        const QString path = m_bilder + "/kopie.jpg";
        ASSERT_TRUE(CUtil::ExportBitmapCopy(path, copy, &source, true, fall.turned)) << fall.name;
        QProcess process;
        process.start(exiv2, { QStringLiteral("-pa"), path });
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        for (const char* line : fall.present)
            EXPECT_TRUE(output.contains(QRegularExpression(QString::fromLatin1(line))))
                << fall.name << ": " << line << "\n"
                << qPrintable(output);
        for (const char* line : fall.absent)
            EXPECT_FALSE(output.contains(QRegularExpression(QString::fromLatin1(line))))
                << fall.name << ": " << line << "\n"
                << qPrintable(output);
        if (fall.thumbnailSetting) {
            // The thumbnail shows the copy: wide, so black bands above and below it.
            QImage thumbnail;
            const PropertyItemList inFile = PropertyItems::read(path);
            const PropertyItem* data = find(inFile, PropertyItems::Tag::ThumbnailData);
            ASSERT_NE(data, nullptr);
            ASSERT_TRUE(thumbnail.loadFromData(data->value, "JPEG"));
            // A copy of 200 x 30 is scaled by 0.8 to 160 x 24, which leaves 48 black rows above
            // and below it, so row 5 is dark. The source's own thumbnail is plain yellow and would
            // fail here.
            EXPECT_LT(qGray(thumbnail.pixel(80, 5)), 20) << fall.name;
        }
    }
    EXPECT_TRUE(m_meldungen.shown.isEmpty());
}

// The import's size conversion saves a smaller copy with the source's items: they describe
// the copy.
TEST_F(UtilSpeichern, SaveImageWithPropertiesFitsTheItemsToTheCopy)
{
    const GdiBitmap source = cameraSource();
    GdiBitmap klein = bitmapOf(quadrants(48, 32));
    const QString path = m_bilder + "/klein.jpg";
    ASSERT_TRUE(CUtil::SaveImageWithProperties(path, klein, &source, true, 90));
    const PropertyItemList inFile = PropertyItems::read(path);
    ASSERT_NE(find(inFile, PropertyItems::Tag::PixelXDimension), nullptr);
    // The copy's size replaces the source's 96 x 64, each value in its former type. Orientation
    // stays 6 because this path scales the picture and does not turn it, and the width tag of the
    // old thumbnail is gone.
    EXPECT_EQ(*find(inFile, PropertyItems::Tag::PixelXDimension),
        shortItem(PropertyItems::Tag::PixelXDimension, 48));
    EXPECT_EQ(*find(inFile, PropertyItems::Tag::PixelYDimension),
        longItem(PropertyItems::Tag::PixelYDimension, 32));
    EXPECT_EQ(*find(inFile, PropertyItems::Tag::Orientation), shortItem(PropertyItems::Tag::Orientation, 6));
    EXPECT_EQ(find(inFile, 0x5020), nullptr);
    EXPECT_NE(find(inFile, PropertyItems::Tag::Artist), nullptr);
}

// A side beyond a Short's range makes the dimension a Long; a source without a picture
// cannot vouch for its thumbnail.
TEST_F(UtilSpeichern, CopyPropertyItemsToCopyWidensTheDimensionAndDropsAThumbnailOfUnknownSize)
{
    // 70000 does not fit a Short, whose largest value is 65535, so PixelXDimension changes from
    // Short to Long. PixelYDimension was a Long before and stays one even for the value 2.
    GdiBitmap wide = bitmapOf(QImage(70000, 2, QImage::Format_RGB32));
    ASSERT_TRUE(CUtil::CopyPropertyItemsToCopy(cameraSource(), wide, false));
    EXPECT_EQ(*find(wide.properties, PropertyItems::Tag::PixelXDimension),
        longItem(PropertyItems::Tag::PixelXDimension, 70000));
    EXPECT_EQ(*find(wide.properties, PropertyItems::Tag::PixelYDimension),
        longItem(PropertyItems::Tag::PixelYDimension, 2));

    GdiBitmap itemsOnly = cameraSource();
    itemsOnly.image = QImage();
    // The target has the very size the source picture had. The thumbnail's tag is dropped
    // nevertheless, because the source has no image left to compare with; the other items are
    // still copied.
    GdiBitmap same = bitmapOf(quadrants(96, 64));
    ASSERT_TRUE(CUtil::CopyPropertyItemsToCopy(itemsOnly, same, false));
    EXPECT_EQ(find(same.properties, 0x5020), nullptr);
    EXPECT_EQ(*find(same.properties, PropertyItems::Tag::Orientation),
        shortItem(PropertyItems::Tag::Orientation, 6));
    EXPECT_FALSE(CUtil::CopyPropertyItemsToCopy(bitmapOf(quadrants()), same, true));
    // The values sit on both sides of the edges: 0x5019 belongs to the thumbnail and 0x501A does
    // not, 0x501B does and 0x501C does not, 0x503B does and 0x503C does not. A range that is off
    // by one shows up here.
    for (quint32 id : { 0x5012u, 0x5019u, 0x501Bu, 0x5020u, 0x503Bu })
        EXPECT_TRUE(CUtil::IsThumbnailItem(id)) << std::hex << id;
    for (quint32 id : { 0x5011u, 0x501Au, 0x501Cu, 0x503Cu, 0x5090u, 0x0112u })
        EXPECT_FALSE(CUtil::IsThumbnailItem(id)) << std::hex << id;
}

// ---- CBild: saving and metadata ----

namespace {

// Gives the tests a hand on the picture bitmap the record holds.
class TestBild : public CBild
{
public:
    // The record gets its own copy and drops the one it held before. bitmap() lends a pointer that
    // is null once the record has released its picture, which is how the tests see whether SaveAs
    // freed it.
    void setBitmap(const GdiBitmap& bitmap) { m_pBitmap = std::make_unique<GdiBitmap>(bitmap); }
    GdiBitmap* bitmap() { return m_pBitmap.get(); }
};

class BildSpeichern : public SpeichernFixture
{
};

} // namespace

TEST_F(BildSpeichern, SetDatumFromPropertyTakesOnlyAnExifDateText)
{
    struct Case
    {
        const char* name;
        PropertyItem item;
        bool expected;
    };
    // Tag 36867 is 0x9003, DateTimeOriginal, and 306 is 0x0132, DateTime. A date text has 19
    // characters and a NUL, so exactly 20 bytes are accepted, and only as text. The last row holds
    // a good date under another tag and must not be used in place of the one asked for.
    const Case cases[] = {
        { "date", ascii(36867, "2004:03:05 14:30:07"), true },
        { "byte type", PropertyItem { 36867, PropertyItem::TypeByte, QByteArray("2004:03:05 14:30:07", 20) },
            false },
        { "19 bytes", PropertyItem { 36867, PropertyItem::TypeAscii, QByteArray("2004:03:05 14:30:0", 19) },
            false },
        { "no date", ascii(36867, "0000:00:00 00:00:00"), false },
        { "other tag", ascii(306, "2004:03:05 14:30:07"), false },
    };
    for (const Case& c : cases) {
        TestBild bild;
        const COleDateTime before = bild.m_Datum;
        bild.setBitmap(bitmapOf(quadrants(), { c.item }));
        EXPECT_EQ(bild.SetDatumFromProperty(36867), c.expected) << c.name;
        if (c.expected) {
            EXPECT_EQ(CUtil::FormatDateTime(bild.m_Datum, true), "05.03.2004 14:30:07") << c.name;
        } else {
            // A refused item leaves the record's date as it was; it is not cleared or set to the
            // current time.
            EXPECT_EQ(bild.m_Datum, before) << c.name;
        }
    }
    TestBild ohneBitmap;
    EXPECT_FALSE(ohneBitmap.SetDatumFromProperty(36867));
}

TEST_F(BildSpeichern, SetBemerkungFromPropertiesCollectsDistinctTexts)
{
    TestBild bild;
    bild.SetText(QStringLiteral("Alt"), CBild::TEXT_BEMERKUNG);
    // The existing remark comes first and each accepted text follows on a line of its own. "CANON"
    // is dropped because it differs from "Canon" in case alone, the empty artist and the
    // byte-typed title add nothing, and \xF6 is read as "ö". The "N" from Software does appear, so
    // the GPS references are skipped by their tag and not by their text.
    bild.setBitmap(bitmapOf(quadrants(),
        {
            ascii(PropertyItems::Tag::EquipMake, "Canon"),
            ascii(PropertyItems::Tag::GpsLatitudeRef, "N"),
            ascii(PropertyItems::Tag::GpsLongitudeRef, "E"),
            ascii(PropertyItems::Tag::EquipModel, "CANON"),
            ascii(PropertyItems::Tag::Artist, ""),
            PropertyItem { 0x9C9B, PropertyItem::TypeByte, "Titel" },
            ascii(PropertyItems::Tag::ImageDescription, "K\xF6ln"),
            ascii(PropertyItems::Tag::Software, "N"),
        }));
    bild.SetBemerkungFromProperties();
    EXPECT_EQ(bild.GetText(CBild::TEXT_BEMERKUNG), QString::fromUtf8("Alt\r\nCanon\r\nKöln\r\nN"));

    TestBild lang;
    lang.setBitmap(bitmapOf(quadrants(),
        { ascii(PropertyItems::Tag::ImageDescription, QByteArray(200, 'a')),
            ascii(PropertyItems::Tag::Artist, QByteArray(200, 'b')) }));
    lang.SetBemerkungFromProperties();
    const QString bemerkung = lang.GetText(CBild::TEXT_BEMERKUNG);
    EXPECT_EQ(bemerkung.size(), 255);
    // The remark is cut at 255 characters: 200 for the first text, 2 for the line break, and 53
    // are left for the second.
    EXPECT_EQ(bemerkung, QString(200, 'a') + "\r\n" + QString(53, 'b'));

    TestBild ohneBitmap;
    ohneBitmap.SetText(QStringLiteral("bleibt"), CBild::TEXT_BEMERKUNG);
    ohneBitmap.SetBemerkungFromProperties();
    EXPECT_EQ(ohneBitmap.GetText(CBild::TEXT_BEMERKUNG), "bleibt");
}

TEST_F(BildSpeichern, SaveAsWithoutPropertiesWritesNoneButKeepsThemInTheBitmap)
{
    const PropertyItemList items { ascii(PropertyItems::Tag::Artist, "Anna"),
        PropertyItem { PropertyItems::Tag::ThumbnailData, PropertyItem::TypeByte, "\xFF\xD8 alt" } };
    TestBild bild;
    bild.setBitmap(bitmapOf(quadrants(), items));
    const QString ohne = m_bilder + "/ohne.jpg";
    // The second argument says whether the items go into the file, the third whether the record
    // releases its bitmap afterwards. Here both are false, so the picture stays loaded and must
    // still have its items after a save that left them out.
    EXPECT_TRUE(bild.SaveAs(ohne, false, false));
    EXPECT_TRUE(PropertyItems::read(ohne).isEmpty());
    ASSERT_NE(bild.bitmap(), nullptr);
    // The items come back, the old embedded thumbnail does not.
    EXPECT_EQ(bild.bitmap()->properties, PropertyItemList { items[0] });

    const QString mit = m_bilder + "/mit.jpg";
    EXPECT_TRUE(bild.SaveAs(mit, true, true));
    EXPECT_NE(find(PropertyItems::read(mit), PropertyItems::Tag::Artist), nullptr);
    // This time the bitmap was to be released, so the record now has neither a picture nor a file
    // name, and the next two calls start from that state.
    EXPECT_EQ(bild.bitmap(), nullptr);

    // Keeping the bitmap needs one; an empty path without a document to ask writes
    // nothing and is no success.
    EXPECT_FALSE(bild.SaveAs(mit, true, false));
    EXPECT_FALSE(bild.SaveAs(QString(), true, true));
    EXPECT_TRUE(m_meldungen.shown.isEmpty());

    // A picture that cannot be loaded: message 304.
    TestBild fehlt;
    fehlt.SetText(m_bilder + "/fehlt.jpg", CBild::TEXT_DATEINAME);
    EXPECT_FALSE(fehlt.SaveAs(m_bilder + "/x.jpg", true, true));
    ASSERT_EQ(m_meldungen.shown.size(), 1);
    EXPECT_EQ(m_meldungen.shown[0].second, "Das Bild ist nicht vorhanden.");
}

// An empty path asks the document's save dialog, which chooses the file and may switch the
// property choice; only a written file is a success.
TEST_F(BildSpeichern, SaveAsWithoutPathAsksTheDocumentsSaveDialog)
{
    FakeBildDokument dokument;
    changeServices([&](CoreServices& s) { s.document.pictureDocument = &dokument; });
    const QString quelle = m_bilder + "/quelle.jpg";
    const GdiBitmap quellBitmap = bitmapOf(quadrants(), { ascii(PropertyItems::Tag::Artist, "Anna") });
    ASSERT_TRUE(CUtilSpeichern::SaveImage(quelle, &quellBitmap, nullptr, 90));
    // A folder without write permission; root writes there anyway, but not into /proc.
    QString gesperrt = m_tree.mkdir("gesperrt");
    // The folder can be read and entered but not written to, so creating a file in it fails. The
    // entry for root below exists because such permissions do not hold root back.
    ASSERT_TRUE(QFile::setPermissions(gesperrt, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (::geteuid() == 0)
        gesperrt = "/proc";

    struct Case
    {
        const char* name;
        QString answer; // what the dialog hands back (empty: Cancel)
        bool withProperties; // the choice in the dialog
        bool result;
        const char* format; // what the written file holds; null: nothing written
        bool artist;
        QStringList messages;
    };
    const Case cases[] = {
        { "PNG without properties", m_bilder + "/neu.png", false, true, "png", false, {} },
        { "JPEG with properties", m_bilder + "/neu.jpg", true, true, "jpeg", true, {} },
        { "cancelled", QString(), true, false, nullptr, false, {} },
        { "refused folder", gesperrt + "/neu.png", true, false, nullptr, false,
            { "Fehler beim Speichern des Bildes" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBild bild;
        // The record gets a file name and no bitmap, so SaveAs has to load the picture itself.
        // This also explains why the bitmap must be gone afterwards in each row, the failing ones
        // included.
        bild.SetText(quelle, CBild::TEXT_DATEINAME);
        // One fake document serves all rows, so its counter and its answer are set anew each time.
        // Exactly one dialog is expected, also when the user cancels or the folder refuses the
        // file.
        dokument.dialogs = 0;
        dokument.dialogAnswer = c.answer;
        dokument.dialogWithProperties = c.withProperties;
        m_meldungen.shown.clear();
        EXPECT_EQ(bild.SaveAs(QString(), true, true), c.result);
        EXPECT_EQ(dokument.dialogs, 1);
        EXPECT_EQ(bild.bitmap(), nullptr) << "freed afterwards";
        QStringList texts;
        for (const auto& [art, text] : m_meldungen.shown)
            texts.append(text);
        EXPECT_EQ(texts, c.messages);
        if (!c.format) {
            // The check matters for the refused folder: no partly written file may remain. For the
            // cancelled dialog there is no path to look at.
            EXPECT_FALSE(!c.answer.isEmpty() && QFile::exists(c.answer));
            continue;
        }
        QImageReader reader(c.answer);
        EXPECT_EQ(reader.format(), QByteArray(c.format));
        EXPECT_EQ(reader.size(), QSize(64, 48));
        EXPECT_EQ(find(PropertyItems::read(c.answer), PropertyItems::Tag::Artist) != nullptr, c.artist);
    }
    // The three names are the source and the two successful saves, so the cancelled and refused
    // rows left nothing in this folder either.
    EXPECT_EQ(QDir(m_bilder).entryList(QDir::Files, QDir::Name),
        (QStringList { "neu.jpg", "neu.png", "quelle.jpg" }));
    // The folder gets its write permission back before the tree is torn down. It is addressed
    // through the tree because `gesperrt` may have been changed to /proc, whose permissions must
    // be left alone.
    QFile::setPermissions(
        m_tree.file("gesperrt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(BildSpeichern, SaveAsDialogEndeRemembersTheQualityAndSaves)
{
    TestBild bild;
    bild.setBitmap(bitmapOf(noise(64, 64)));
    // The quality is remembered even without a path, the call still succeeds and the bitmap stays
    // loaded. With a path, as below, the picture is saved and then released.
    EXPECT_TRUE(bild.SaveAsDialogEnde(QString(), 33));
    EXPECT_EQ(m_ini->GetInt("SaveOptions", "SaveQuality", 0), 33);
    EXPECT_NE(bild.bitmap(), nullptr);

    const QString path = m_bilder + "/dialog.jpg";
    EXPECT_TRUE(bild.SaveAsDialogEnde(path, 20));
    EXPECT_EQ(m_ini->GetInt("SaveOptions", "SaveQuality", 0), 20);
    EXPECT_EQ(bild.bitmap(), nullptr);
    EXPECT_TRUE(TempTree::read(path).startsWith("\xFF\xD8"));

    // The index selects the file type in the dialog: 1 for JPEG, 2 for TIFF, 3 for PNG and 0 for
    // anything else. A leading dot and the letters' case make no difference.
    EXPECT_EQ(CBild::SaveAsFilterIndex(u".JPEG"), 1);
    EXPECT_EQ(CBild::SaveAsFilterIndex(u"jpg"), 1);
    EXPECT_EQ(CBild::SaveAsFilterIndex(u".tif"), 2);
    EXPECT_EQ(CBild::SaveAsFilterIndex(u"TIFF"), 2);
    EXPECT_EQ(CBild::SaveAsFilterIndex(u".png"), 3);
    EXPECT_EQ(CBild::SaveAsFilterIndex(u".bmp"), 0);
    EXPECT_EQ(CBild::SaveAsFilterIndex(u""), 0);
}

// ---- CBild::AddBitmapAsNewBild ----

namespace {

// The document's side of storing a new picture (tests/support/FakeBildDokument.h): a
// database that keeps copies and hands out key 1234; taking a picture back records its key
// (negative for another database's).
class FakeDokument : public FakeBildDokument
{
public:
    FakeDokument()
    {
        keepsCopies = true;
        nextKey = 1234;
    }
    bool DeleteBild(qint64 key, const QString& dbKey) override
    {
        // The sign records which database was addressed, so one list is enough: 1234 means the
        // record was removed from the open database, and -1234 would mean that another one was
        // named.
        deleted.append(dbKey.isEmpty() ? key : -key);
        return true;
    }

    QList<qint64> deleted;
};

class BildSpeichernAddBitmap : public SpeichernFixture
{
protected:
    void SetUp() override
    {
        // The base class sets up the folder tree and the services, and the lines after it use
        // both.
        SpeichernFixture::SetUp();
        m_dokument.root = m_tree.mkdir("db");
        changeServices([this](CoreServices& s) { s.document.pictureDocument = &m_dokument; });
    }
    QStringList messages() const
    {
        // The kind of each box is dropped so that tests can compare the texts alone as one list.
        QStringList texts;
        for (const auto& [art, text] : m_meldungen.shown)
            texts.append(text);
        return texts;
    }

    FakeDokument m_dokument;
};

} // namespace

TEST_F(BildSpeichernAddBitmap, StoresTheFileAndAppendsTheRecord)
{
    const GdiBitmap bitmap = bitmapOf(quadrants(), { ascii(PropertyItems::Tag::Artist, "Anna") });
    const GdiBitmap before = bitmap;
    const COleDateTime start = COleDateTime::GetCurrentTime();
    ASSERT_TRUE(CBild::AddBitmapAsNewBild(bitmap, nullptr, {}));

    // The hints must come in exactly this order. The test of a failed add sees just the 13, so
    // that one is sent before the record is added and the other two after the picture has been
    // stored.
    EXPECT_EQ(m_dokument.hints, (QList<int> { 13, 15, 11 }));
    ASSERT_EQ(m_dokument.added.size(), 1u);
    EXPECT_EQ(m_dokument.added[0].extension, "jpg");
    EXPECT_TRUE(m_dokument.added[0].hadThumbnail);
    ASSERT_EQ(m_dokument.appended.size(), 1u);
    const CBild& neu = *m_dokument.appended[0];
    EXPECT_EQ(neu.m_nKey, 1234);
    EXPECT_EQ(neu.GetBildSize(), QSize(64, 48));
    EXPECT_TRUE(neu.GetText(CBild::TEXT_BESCHREIBUNG).isEmpty());
    // OLE dates count in days, so 1.0 / 86400 is one second. The tolerance allows for a date that
    // is stored in whole seconds and may therefore lie slightly before the start time.
    EXPECT_GE(neu.m_Datum.m_dt, start.m_dt - 1.0 / 86400);
    EXPECT_EQ(neu.GetBitmap(), nullptr);
    // Key 1234 leads to folder 0001 and file 0234. Later tests place a file of their own at this
    // path to provoke a collision.
    EXPECT_EQ(filesBelow(m_dokument.root), QStringList { "0001/0234.jpg" });
    EXPECT_NE(
        find(PropertyItems::read(m_dokument.root + "/0001/0234.jpg"), PropertyItems::Tag::Artist), nullptr);
    EXPECT_EQ(bitmap.properties, before.properties);
    EXPECT_TRUE(m_meldungen.shown.isEmpty());
}

TEST_F(BildSpeichernAddBitmap, TakesTextsDateSortMarkerAndMetadataFromTheSource)
{
    TestBild quelle;
    quelle.SetText(QStringLiteral("Beschreibung"), CBild::TEXT_BESCHREIBUNG);
    quelle.SetText(QStringLiteral("Herkunft"), CBild::TEXT_HERKUNFT);
    quelle.SetText(QStringLiteral("Such1"), CBild::TEXT_SUCH1);
    quelle.SetText(QStringLiteral("Such2"), CBild::TEXT_SUCH2);
    quelle.SetText(QStringLiteral("Bemerkung"), CBild::TEXT_BEMERKUNG);
    quelle.SetText(QStringLiteral("Memo"), CBild::TEXT_MEMO1);
    quelle.SetText(QStringLiteral("Signatur"), CBild::TEXT_SIGNATUR);
    quelle.SetOption(QStringLiteral("K="), QStringLiteral("1"));
    quelle.m_nSort = 17;
    // Two flags are set and only the mark may arrive in the new record; the selection is not taken
    // over.
    quelle.m_nFlags = CBild::FLAG_MARKED | CBild::FLAG_SELECTED;
    CUtil::ParseDatum(QStringLiteral("24.12.1999"), quelle.m_Datum);
    quelle.setBitmap(bitmapOf(quadrants(), { ascii(PropertyItems::Tag::Copyright, "(c) Anna") }));

    ASSERT_TRUE(CBild::AddBitmapAsNewBild(bitmapOf(quadrants()), &quelle, u"png-x"));
    ASSERT_EQ(m_dokument.appended.size(), 1u);
    const CBild& neu = *m_dokument.appended[0];
    for (int slot : { CBild::TEXT_BESCHREIBUNG, CBild::TEXT_HERKUNFT, CBild::TEXT_SUCH1, CBild::TEXT_SUCH2,
             CBild::TEXT_BEMERKUNG, CBild::TEXT_MEMO1, CBild::TEXT_OPTION })
        EXPECT_EQ(neu.GetText(slot), quelle.GetText(slot)) << slot;
    EXPECT_TRUE(neu.GetText(CBild::TEXT_SIGNATUR).isEmpty());
    EXPECT_EQ(neu.m_Datum, quelle.m_Datum);
    EXPECT_EQ(neu.m_nSort, 17);
    EXPECT_EQ(neu.m_nFlags, CBild::FLAG_MARKED);
    EXPECT_EQ(neu.GetExtention(), "png-");
    EXPECT_EQ(filesBelow(m_dokument.root), QStringList { "0001/0234.png-" });
    EXPECT_NE(find(PropertyItems::read(m_dokument.root + "/0001/0234.png-"), PropertyItems::Tag::Copyright),
        nullptr);
    // Storing may load and release the source's picture for its items, but one that was loaded
    // beforehand has to remain.
    EXPECT_NE(quelle.bitmap(), nullptr); // it was loaded before and stays so
}

// The new picture's items describe it, not its source (the turning dialogs pass `turned`).
TEST_F(BildSpeichernAddBitmap, FitsTheSourcesItemsToTheNewPicture)
{
    for (const bool turned : { false, true }) {
        TestBild quelle;
        quelle.setBitmap(cameraSource());
        m_dokument.appended.clear();
        ASSERT_TRUE(CBild::AddBitmapAsNewBild(bitmapOf(quadrants(64, 96)), &quelle, u"jpg", turned));
        ASSERT_EQ(m_dokument.appended.size(), 1u);
        const PropertyItemList items = PropertyItems::read(m_dokument.root + "/0001/0234.jpg");
        EXPECT_EQ(*find(items, PropertyItems::Tag::PixelXDimension),
            shortItem(PropertyItems::Tag::PixelXDimension, 64));
        EXPECT_EQ(*find(items, PropertyItems::Tag::PixelYDimension),
            longItem(PropertyItems::Tag::PixelYDimension, 96));
        // The same source gives 1 or 6 depending only on the `turned` argument. The picture's size
        // is the same in both rounds, so the size alone does not decide it.
        EXPECT_EQ(*find(items, PropertyItems::Tag::Orientation),
            shortItem(PropertyItems::Tag::Orientation, turned ? 1 : 6));
        EXPECT_EQ(find(items, 0x5020), nullptr) << turned;
        // The fake hands out key 1234 again in the second round. A file left under that name would
        // make the store refuse the new picture.
        QFile::remove(m_dokument.root + "/0001/0234.jpg");
    }
}

TEST_F(BildSpeichernAddBitmap, FailedAddShowsMessage295AndStoresNothing)
{
    // A key of 0 means that the database did not accept the record. The process stops there: no
    // file is written, no record is appended and the two later hints are not sent.
    m_dokument.nextKey = 0;
    EXPECT_FALSE(CBild::AddBitmapAsNewBild(bitmapOf(quadrants()), nullptr, u"jpg"));
    EXPECT_EQ(messages(), QStringList { "Bild kann nicht in die Datenbank eingefügt werden." });
    EXPECT_EQ(m_meldungen.shown[0].first, CRueckmeldung::ART_FEHLER);
    EXPECT_TRUE(m_dokument.appended.empty());
    EXPECT_TRUE(filesBelow(m_dokument.root).isEmpty());
    EXPECT_EQ(m_dokument.hints, QList<int> { 13 });
}

TEST_F(BildSpeichernAddBitmap, UnwritablePictureFileTakesTheRecordBackOut)
{
    struct Case
    {
        const char* name;
        QString storePath;
    };
    // A plain file stands where the store path needs a folder, so the folder cannot be created.
    // Unlike missing permissions, this also stops a test that runs as root.
    const QString blocker = m_tree.write("db/datei", "keine Ordner hier");
    const Case cases[] = {
        { "store path not writable", blocker + "/0001/0234.jpg" },
        { "no store path", QString("") },
    };
    for (const Case& c : cases) {
        m_dokument.storePath = c.storePath;
        m_dokument.deleted.clear();
        m_meldungen.shown.clear();
        EXPECT_FALSE(CBild::AddBitmapAsNewBild(bitmapOf(quadrants()), nullptr, {})) << c.name;
        // The record had already been added when writing the file failed, so it must be removed
        // again under its key; otherwise the database would list a picture without a file.
        EXPECT_EQ(m_dokument.deleted, QList<qint64> { 1234 }) << c.name;
        EXPECT_EQ(messages(), QStringList { "Bild kann nicht in die Datenbank eingefügt werden." }) << c.name;
        EXPECT_TRUE(m_dokument.appended.empty()) << c.name;
        EXPECT_EQ(filesBelow(m_dokument.root), QStringList { "datei" }) << c.name;
    }
}

// A file already under the new key's name (left by another program) is never replaced: the
// record goes again and the user is told.
TEST_F(BildSpeichernAddBitmap, AForeignFileUnderTheNewNameStaysAndTheRecordGoes)
{
    const QString fremd = m_tree.write("db/0001/0234.jpg", "fremde Datei");
    EXPECT_FALSE(CBild::AddBitmapAsNewBild(bitmapOf(quadrants()), nullptr, {}));
    // The comparison by content shows that the file was not rewritten. It is also not cleaned up
    // together with the record, because it does not belong to the failed save.
    EXPECT_EQ(TempTree::read(fremd), QByteArray("fremde Datei"));
    EXPECT_EQ(m_dokument.deleted, QList<qint64> { 1234 });
    EXPECT_EQ(messages(), QStringList { "Bild kann nicht in die Datenbank eingefügt werden." });
    EXPECT_TRUE(m_dokument.appended.empty());
}

// Without a database that takes the picture, or without a thumbnail, nothing is stored and
// the user is told so every time.
TEST_F(BildSpeichernAddBitmap, EveryRefusalStoresNothingAndShowsMessage295)
{
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        GdiBitmap bitmap;
    };
    // The rows build on each other: what a `prepare` step changes is not undone, so the document
    // stays read-only after the second row. The row with the missing thumbnail therefore comes
    // first, while the document would still accept a picture.
    const Case cases[] = {
        { "no thumbnail", [] {}, GdiBitmap {} },
        { "read-only database", [this] { m_dokument.writable = false; }, bitmapOf(quadrants()) },
        { "no database",
            [this] { changeServices([](CoreServices& s) { s.document.pictureDocument = nullptr; }); },
            bitmapOf(quadrants()) },
    };
    for (const Case& c : cases) {
        m_meldungen.shown.clear();
        c.prepare();
        EXPECT_FALSE(CBild::AddBitmapAsNewBild(c.bitmap, nullptr, {})) << c.name;
        EXPECT_EQ(messages(), QStringList { "Bild kann nicht in die Datenbank eingefügt werden." }) << c.name;
        // The counter covers all rows so far, so it shows that none of them got as far as asking
        // the database for a record.
        EXPECT_EQ(m_dokument.addCalls, 0) << c.name;
        EXPECT_TRUE(m_dokument.appended.empty()) << c.name;
        EXPECT_TRUE(filesBelow(m_dokument.root).isEmpty()) << c.name;
    }
}

TEST_F(BildSpeichernAddBitmap, LinkingDatabaseLetsTheUserPlaceTheFile)
{
    m_dokument.keepsCopies = false;
    const QString path = m_tree.file("eigene/bild.jpg");
    // The dialog only returns a path, so the folder it names has to exist before the picture is
    // saved there.
    QDir().mkpath(m_tree.file("eigene"));
    m_dokument.dialogAnswer = path;
    m_dokument.dialogWithProperties = false;
    const GdiBitmap bitmap = bitmapOf(quadrants(), { ascii(PropertyItems::Tag::Artist, "Anna") });
    ASSERT_TRUE(CBild::AddBitmapAsNewBild(bitmap, nullptr, {}));
    EXPECT_EQ(m_dokument.dialogs, 1);
    ASSERT_EQ(m_dokument.added.size(), 1u);
    EXPECT_EQ(m_dokument.added[0].dateiname, path);
    EXPECT_TRUE(TempTree::read(path).startsWith("\xFF\xD8"));
    // The picture has an artist, but the dialog's answer says without properties, and that choice
    // decides what goes into the file.
    EXPECT_TRUE(PropertyItems::read(path).isEmpty());
    EXPECT_TRUE(filesBelow(m_dokument.root).isEmpty());

    // A cancelled dialog ends as a failure with message 295, before anything is stored.
    m_dokument.dialogAnswer.clear();
    EXPECT_FALSE(CBild::AddBitmapAsNewBild(bitmap, nullptr, {}));
    // The one call comes from the successful add above. The cancelled dialog therefore ended the
    // process before the database was asked for a record.
    EXPECT_EQ(m_dokument.addCalls, 1);
    EXPECT_EQ(messages(), QStringList { "Bild kann nicht in die Datenbank eingefügt werden." });
}

// The form for a file a worker encoded already: the file becomes the store file; what fails says
// why instead of showing a box, takes the record back and leaves the file to its caller.
TEST_F(BildSpeichernAddBitmap, AnEncodedFileBecomesTheStoreFileOrSaysWhyNot)
{
    struct Dokument : FakeDokument
    {
        bool bBox = false;
        qint64 AddBild(CBild& bild) override
        {
            // The box is raised inside AddBild, as a database would do when it refuses a record.
            // The test expects it not to be shown but to reach the caller as the reason text.
            if (bBox)
                Rueckmeldung().ProgMessageBox(
                    CRueckmeldung::ART_FEHLER, QStringLiteral("Datenbank gesperrt"));
            return FakeDokument::AddBild(bild);
        }
    };
    struct Fall
    {
        const char* name;
        bool bZielBelegt;
        bool bBox;
        qint64 nKey;
        bool bOk;
        const char* grund;
    };
    const Fall faelle[] = {
        { "stored", false, false, 1234, true, "" },
        { "store name taken", true, false, 1234, false, "ist schon vorhanden" },
        { "no record, the database's box held", false, true, 0, false, "Datenbank gesperrt" },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Dokument dok;
        // Each row gets its own folder, with the names enc-1234, enc-1234b and enc-0x, so a file
        // stored by one row cannot look like a collision in the next.
        dok.root = m_tree.mkdir(
            QStringLiteral("enc-%1").arg(f.nKey) + (f.bZielBelegt ? "b" : "") + (f.bBox ? "x" : ""));
        dok.folders = { { QString(), dok.root } };
        dok.bBox = f.bBox;
        dok.nextKey = f.nKey;
        changeServices([&dok](CoreServices& s) { s.document.pictureDocument = &dok; });
        m_meldungen.shown.clear();
        if (f.bZielBelegt)
            m_tree.write(QStringLiteral("%1/0001/0234.png").arg(QFileInfo(dok.root).fileName()), "fremd");
        const QString datei = dok.root + "/.import-1@host~paar-x.png";
        ASSERT_TRUE(quadrants().save(datei));
        TestBild quelle;
        quelle.SetText(QStringLiteral("Beschreibung"), CBild::TEXT_BESCHREIBUNG);
        // The worker's result consists of the file, its extension, the picture's size and a small
        // picture of 20 x 15, which is the 4:3 shape of 64 x 48. With these the record can be
        // filled without decoding the file again.
        CBild::NeueBildDatei neu { datei, QStringLiteral("png"), QSize(64, 48), quadrants().scaled(20, 15) };
        QString grund;
        EXPECT_EQ(CBild::AddBitmapAsNewBild(neu, &quelle, &grund), f.bOk);
        EXPECT_TRUE(m_meldungen.shown.isEmpty()) << qPrintable(messages().join(u'|'));
        EXPECT_TRUE(grund.contains(QString::fromUtf8(f.grund))) << qPrintable(grund);
        if (f.bOk) {
            ASSERT_EQ(dok.appended.size(), 1u);
            EXPECT_EQ(dok.appended[0]->GetText(CBild::TEXT_BESCHREIBUNG), QStringLiteral("Beschreibung"));
            EXPECT_EQ(dok.appended[0]->GetBildSize(), QSize(64, 48));
            EXPECT_EQ(dok.hints, (QList<int> { 13, 15, 11 }));
            EXPECT_FALSE(QFile::exists(datei));
            // QImage compares the pixel format as well, so the loaded picture is converted to that
            // of the reference. PNG is lossless, which allows the comparison of every pixel.
            EXPECT_EQ(QImage(dok.root + "/0001/0234.png").convertToFormat(QImage::Format_RGB32), quadrants());
        } else {
            EXPECT_TRUE(dok.appended.empty());
            EXPECT_TRUE(QFile::exists(datei)) << "the caller removes its file";
            // The record is taken back only if there was one: with the name already taken, key
            // 1234 is deleted, while a refused record leaves nothing to delete.
            EXPECT_EQ(dok.deleted, f.nKey != 0 ? QList<qint64> { 1234 } : QList<qint64> {});
        }
    }
}

// A file already at its place for good (a linking database, the user named it): the record names
// it and the file stays where it is. The form fits only its kind of database: a file to stay put
// into a database that keeps copies, or one to move into a linking database, is refused with
// nothing added.
TEST_F(BildSpeichernAddBitmap, AFileAtItsPlaceJoinsOnlyALinkingDatabase)
{
    struct Fall
    {
        const char* name;
        bool bKopien;
        bool bAmOrt;
        bool bOk;
    };
    const Fall faelle[] = {
        { "linking, at its place", false, true, true },
        { "keeping copies, at its place", true, true, false },
        { "linking, to be moved", false, false, false },
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        FakeDokument dok;
        dok.root = m_tree.mkdir(QStringLiteral("amort-%1%2").arg(int(f.bKopien)).arg(int(f.bAmOrt)));
        dok.folders = { { QString(), dok.root } };
        dok.keepsCopies = f.bKopien;
        dok.nextKey = 77;
        changeServices([&dok](CoreServices& s) { s.document.pictureDocument = &dok; });
        // The file lies in a folder outside the document's root, so a listing of the root stays
        // empty unless something was copied or moved into it.
        const QString datei
            = m_tree.mkdir(QStringLiteral("woanders-%1%2").arg(int(f.bKopien)).arg(int(f.bAmOrt)))
            + "/bild.png";
        ASSERT_TRUE(quadrants().save(datei));
        CBild::NeueBildDatei neu { datei, QStringLiteral("png"), QSize(64, 48), quadrants().scaled(20, 15) };
        QString grund;
        // The two entry points differ in what they promise for the file: AddBildAmOrt leaves it
        // where it is, and AddBitmapAsNewBild moves it into the store. Each row pairs one of them
        // with a kind of database.
        const bool bOk
            = f.bAmOrt ? AddBildAmOrt(neu, nullptr, &grund) : CBild::AddBitmapAsNewBild(neu, nullptr, &grund);
        EXPECT_EQ(bOk, f.bOk) << qPrintable(grund);
        EXPECT_TRUE(QFile::exists(datei));
        EXPECT_TRUE(filesBelow(dok.root).isEmpty());
        if (f.bOk) {
            ASSERT_EQ(dok.appended.size(), 1u);
            EXPECT_EQ(dok.appended[0]->GetText(CBild::TEXT_DATEINAME), datei);
            EXPECT_EQ(dok.appended[0]->GetExtention(), QStringLiteral("png"));
            EXPECT_EQ(dok.appended[0]->GetBildSize(), QSize(64, 48));
        } else {
            // A mismatch is found before the database is asked, so no record has to be taken back.
            // The file also survives the refusals, as the check above the branch shows.
            EXPECT_EQ(dok.addCalls, 0);
            EXPECT_TRUE(dok.appended.empty());
        }
    }
}
