#pragma once
// Small files that announce huge pictures, made by the tests that check the loader's
// budgets: a TIFF through libtiff with one compressed strip or tile written again and
// again, a JPEG written small by Qt whose frame header is then changed to another size.

#include "tests/support/TempTree.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QSize>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <gtest/gtest.h>
#include <tiffio.h>
#include <vector>

namespace BildBomben {

constexpr QRgb kLinks = 0xFFC81E1E; // the left half of every bomb
constexpr QRgb kRechts = 0xFF1E32C8; // the right half

/// The compressed bytes of one block (strip or tile) of `width` x `height` RGB pixels,
/// left of `split` kLinks, from there on kRechts, as libtiff's deflate writes them.
inline QByteArray compressedBlock(const QString& scratch, uint32_t width, uint32_t height, uint32_t split)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(scratch).constData(), "w");
    EXPECT_NE(tif, nullptr);
    if (!tif)
        return {};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    std::vector<uint8_t> row(size_t(width) * 3);
    for (uint32_t x = 0; x < width; ++x) {
        const QRgb colour = x < split ? kLinks : kRechts;
        row[x * 3] = uint8_t(qRed(colour));
        row[x * 3 + 1] = uint8_t(qGreen(colour));
        row[x * 3 + 2] = uint8_t(qBlue(colour));
    }
    for (uint32_t y = 0; y < height; ++y)
        EXPECT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
    TIFFClose(tif);

    tif = TIFFOpen(QFile::encodeName(scratch).constData(), "r");
    EXPECT_NE(tif, nullptr);
    if (!tif)
        return {};
    QByteArray raw(qsizetype(TIFFRawStripSize64(tif, 0)), Qt::Uninitialized);
    EXPECT_EQ(TIFFReadRawStrip(tif, 0, raw.data(), tmsize_t(raw.size())), tmsize_t(raw.size()));
    TIFFClose(tif);
    return raw;
}

/// A TIFF of `edge` x `edge` RGB pixels, deflate, left half kLinks and right half kRechts,
/// in strips of 64 rows or tiles of 512 x 512 (`edge` a multiple of both): one compressed
/// block written for every strip or tile, so the file stays small.
inline QString writeTiffBomb(TempTree& tree, const QString& name, uint32_t edge, bool tiled)
{
    const QString path = tree.file(name);
    const QString scratch = tree.file(name + QStringLiteral(".block"));
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    EXPECT_NE(tif, nullptr);
    if (!tif)
        return path;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, edge);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, edge);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    if (tiled) {
        constexpr uint32_t kTile = 512;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
        const QByteArray left = compressedBlock(scratch, kTile, kTile, kTile);
        const QByteArray right = compressedBlock(scratch, kTile, kTile, 0);
        const uint32_t across = edge / kTile;
        for (uint32_t tile = 0; tile < across * across; ++tile) {
            const QByteArray& block = (tile % across) < across / 2 ? left : right;
            EXPECT_EQ(
                TIFFWriteRawTile(tif, tile, const_cast<char*>(block.constData()), tmsize_t(block.size())),
                tmsize_t(block.size()));
        }
    } else {
        constexpr uint32_t kRows = 64;
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kRows);
        const QByteArray block = compressedBlock(scratch, edge, kRows, edge / 2);
        for (uint32_t strip = 0; strip < edge / kRows; ++strip) {
            EXPECT_EQ(
                TIFFWriteRawStrip(tif, strip, const_cast<char*>(block.constData()), tmsize_t(block.size())),
                tmsize_t(block.size()));
        }
    }
    TIFFClose(tif);
    QFile::remove(scratch);
    return path;
}

/// A JPEG whose frame header announces `size` while its data is that of a 32 x 32
/// picture; `progressive` writes a progressive one (its frame marker is SOF2).
inline QByteArray jpegBomb(QSize size, bool progressive)
{
    QImage small(32, 32, QImage::Format_RGB32);
    small.fill(QColor(90, 140, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(small));
    const char frame = progressive ? '\xC2' : '\xC0';
    const qsizetype at = bytes.indexOf(QByteArray("\xFF") + frame);
    EXPECT_GT(at, 0);
    if (at <= 0)
        return bytes;
    // Marker, length (2), precision (1), height (2), width (2).
    bytes[at + 5] = char(size.height() >> 8);
    bytes[at + 6] = char(size.height() & 0xFF);
    bytes[at + 7] = char(size.width() >> 8);
    bytes[at + 8] = char(size.width() & 0xFF);
    return bytes;
}

} // namespace BildBomben
