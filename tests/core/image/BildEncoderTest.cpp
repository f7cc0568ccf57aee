#include "core/image/BildEncoder.h"

#include "core/image/UtilBitmap.h"
#include "tests/support/TempTree.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>
#include <gtest/gtest.h>
#include <memory>
#include <tiffio.h>

namespace {

// A picture with what the TIFF writer's row conversions meet: colour ramps with a pattern on
// top, partly and fully transparent pixels that still carry colour, an odd width, and more
// pixels than one band of converted rows holds (the last band is a short one).
QImage vielfalt(QImage::Format format, int width = 301, int height = 250)
{
    QImage image(width, height, QImage::Format_ARGB32);
    quint32 state = 777;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int alpha = x % 7 == 0 ? int(state >> 24) : (x % 11 == 0 ? 0 : 255);
            line[x] = qRgba(x * 255 / width, y * 255 / height, int((state >> 16) & 0xFF), alpha);
        }
    }
    image.setDotsPerMeterX(11811); // 300 dpi
    image.setDotsPerMeterY(11811);
    return image.convertToFormat(format);
}

// The rows of a TIFF file as stored (decompressed, not converted), read by libtiff.
QList<QByteArray> gespeicherteZeilen(const QString& path)
{
    QList<QByteArray> zeilen;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!tif)
        return zeilen;
    uint32_t height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    QByteArray zeile(qsizetype(TIFFScanlineSize(tif)), '\0');
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, zeile.data(), y, 0) != 1)
            break;
        zeilen.append(zeile);
    }
    TIFFClose(tif);
    return zeilen;
}

// The pixel bytes of `image` row by row, without the padding at the end of each row.
QList<QByteArray> bildZeilen(const QImage& image, int bytesProZeile)
{
    QList<QByteArray> zeilen;
    for (int y = 0; y < image.height(); ++y)
        zeilen.append(QByteArray(reinterpret_cast<const char*>(image.constScanLine(y)), bytesProZeile));
    return zeilen;
}

// ImageMagick's reading of `path` as raw pixels of `map` ("rgb", "rgba"); empty when it fails.
QByteArray imageMagickPixel(const QString& path, const QString& map)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty())
        return {};
    QProcess process;
    process.start(
        convert, { path, QStringLiteral("-depth"), QStringLiteral("8"), map + QStringLiteral(":-") });
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QByteArray encode(const QImage& image, qint32 compression, qint32 depth)
{
    CBildEncoder::Parameter parameter;
    parameter.compression = compression;
    parameter.colorDepth = depth;
    QByteArray bytes;
    const CBildEncoder::Status status = CBildEncoder::Encode(image, CBildEncoder::TYP_TIFF, parameter, bytes);
    EXPECT_EQ(status, CBildEncoder::Status::Ok) << CBildEncoder::StatusName(status);
    return bytes;
}

// A TIFF is written row by row from the picture as it is, without a converted copy of the whole
// picture: whatever the picture's pixel layout, the file must be the very file of the picture
// first converted to the file's layout (tags, strips and pixels), its rows must be those pixels,
// and an outside reader must see them.
TEST(BildEncoder, TiffRowsFromEveryPixelLayoutGiveTheFileOfTheConvertedPicture)
{
    const QImage::Format formate[] = {
        QImage::Format_RGB32,
        QImage::Format_ARGB32,
        QImage::Format_ARGB32_Premultiplied,
        QImage::Format_RGB888,
        QImage::Format_BGR888,
        QImage::Format_RGBA8888,
        QImage::Format_RGBX8888,
        QImage::Format_RGBA8888_Premultiplied,
        QImage::Format_RGB16,
        QImage::Format_RGBA64,
        QImage::Format_Grayscale8,
        QImage::Format_Grayscale16,
        QImage::Format_Indexed8,
        QImage::Format_Mono,
        QImage::Format_MonoLSB,
    };
    struct Ziel
    {
        const char* name;
        qint32 compression;
        qint32 depth;
        QImage::Format layout; // the layout the file's rows have in memory
        int bytesProPixel; // 0: packed bits, the rows are not compared
    };
    const Ziel ziele[] = {
        { "24 bit LZW", CBildEncoder::KOMPRESSION_LZW, 24, QImage::Format_RGB888, 3 },
        { "24 bit none", CBildEncoder::KOMPRESSION_NONE, 24, QImage::Format_RGB888, 3 },
        { "32 bit LZW", CBildEncoder::KOMPRESSION_LZW, 32, QImage::Format_RGBA8888, 4 },
        { "1 bit CCITT 4", CBildEncoder::KOMPRESSION_CCITT4, 1, QImage::Format_RGB32, 0 },
        { "1 bit LZW", CBildEncoder::KOMPRESSION_LZW, 1, QImage::Format_RGB32, 0 },
    };
    TempTree tree;
    for (const QImage::Format format : formate) {
        const QImage bild = vielfalt(format);
        ASSERT_FALSE(bild.isNull()) << format;
        for (const Ziel& ziel : ziele) {
            const std::string fall = std::string(ziel.name) + ", format " + std::to_string(int(format));
            const QImage umgewandelt = bild.convertToFormat(ziel.layout);
            const QByteArray erwartet = encode(umgewandelt, ziel.compression, ziel.depth);
            const QByteArray bytes = encode(bild, ziel.compression, ziel.depth);
            ASSERT_FALSE(bytes.isEmpty()) << fall;
            EXPECT_TRUE(bytes == erwartet) << fall << ": " << bytes.size() << " bytes, " << erwartet.size()
                                           << " from the converted picture";
            // The array holds the file, not the reservation it was written into.
            EXPECT_LE(bytes.capacity() - bytes.size(), bytes.size() / 8) << fall;
            if (ziel.bytesProPixel == 0)
                continue;
            const QString path = tree.write(QStringLiteral("zeilen.tif"), bytes);
            const QList<QByteArray> zeilen = gespeicherteZeilen(path);
            EXPECT_TRUE(zeilen == bildZeilen(umgewandelt, bild.width() * ziel.bytesProPixel)) << fall;
        }
    }

    // ImageMagick reads the pixels of the common layouts, colour under transparency included.
    struct Aussen
    {
        QImage::Format format;
        qint32 depth;
        QImage::Format layout;
        const char* map;
        int bytesProPixel;
    };
    const Aussen aussen[] = {
        { QImage::Format_RGB32, 24, QImage::Format_RGB888, "rgb", 3 },
        { QImage::Format_ARGB32, 24, QImage::Format_RGB888, "rgb", 3 },
        { QImage::Format_ARGB32, 32, QImage::Format_RGBA8888, "rgba", 4 },
        { QImage::Format_ARGB32_Premultiplied, 32, QImage::Format_RGBA8888, "rgba", 4 },
    };
    for (const Aussen& a : aussen) {
        const QImage bild = vielfalt(a.format);
        const QString path = tree.write(QStringLiteral("aussen.tif"), encode(bild, -1, a.depth));
        const QByteArray gelesen = imageMagickPixel(path, QString::fromLatin1(a.map));
        ASSERT_FALSE(gelesen.isEmpty()) << "ImageMagick's convert (package imagemagick) reads " << a.map;
        EXPECT_TRUE(
            gelesen == bildZeilen(bild.convertToFormat(a.layout), bild.width() * a.bytesProPixel).join())
            << a.map << ", format " << int(a.format);
    }
}

// A 4-bit file of a palette picture: one of up to 16 colours keeps them exactly; one of more
// colours is dithered onto the 16 standard colours (it used to fail as out of memory, since Qt
// hands a palette picture back unchanged when asked for a palette picture).
TEST(BildEncoder, FourBitTiffOfPalettePictures)
{
    struct Fall
    {
        const char* name;
        int farben;
        bool exakt;
    };
    const Fall faelle[] = {
        { "5 colours", 5, true },
        { "16 colours", 16, true },
        { "200 colours", 200, false },
    };
    for (const Fall& f : faelle) {
        QImage bild(40, 30, QImage::Format_Indexed8);
        QList<QRgb> tabelle;
        for (int i = 0; i < f.farben; ++i)
            tabelle.append(qRgb(i * 37 % 256, i * 91 % 256, 255 - i));
        bild.setColorTable(tabelle);
        for (int y = 0; y < bild.height(); ++y) {
            for (int x = 0; x < bild.width(); ++x)
                bild.setPixel(x, y, uint((x + y * 7) % f.farben));
        }
        const QByteArray bytes = encode(bild, CBildEncoder::KOMPRESSION_NONE, 4);
        ASSERT_FALSE(bytes.isEmpty()) << f.name;
        TempTree tree;
        const QString path = tree.write(QStringLiteral("vier.tif"), bytes);
        TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
        ASSERT_NE(tif, nullptr) << f.name;
        uint16_t bits = 0;
        uint16_t photometric = 0;
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFClose(tif);
        EXPECT_EQ(bits, 4) << f.name;
        EXPECT_EQ(photometric, PHOTOMETRIC_PALETTE) << f.name;

        const QImage zurueck = CUtilBitmap::LoadBitmapData(bytes).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(zurueck.size(), bild.size()) << f.name;
        if (f.exakt) {
            EXPECT_TRUE(zurueck == bild.convertToFormat(QImage::Format_RGB32)) << f.name;
        } else {
            QSet<QRgb> farben;
            for (int y = 0; y < zurueck.height(); ++y) {
                for (int x = 0; x < zurueck.width(); ++x)
                    farben.insert(zurueck.pixel(x, y));
            }
            EXPECT_LE(farben.size(), 16) << f.name;
            EXPECT_GT(farben.size(), 2) << f.name;
        }
    }
}

} // namespace
