#include "core/image/UtilBitmap.h"

#include "core/diag/Debug.h"
#include "core/diag/MyWaitCursor.h"
#include "core/diag/Rueckmeldung.h"
#include "core/image/TiffSpeicher.h"
#include "core/ini/IniFile.h"
#include "core/ini/SettingsKeys.h"
#include "core/services/ProcessSettings.h"
#include "platform/exif/PropertyItems.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/wmf/WmfBild.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QColorSpace>
#include <QtGui/QFont>
#include <QtGui/QImageReader>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>
#include <QtGui/QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <numbers>
#include <tiffio.h>
#include <vector>

namespace {

/// GDI+ property tag of the embedded thumbnail's bytes (JPEG in EXIF files).
constexpr quint32 kTagThumbnailData = 0x501B;

/// Largest picture Qt's readers may allocate, in MB: the full-load budget at 4 bytes a
/// pixel. It only guards files whose header does not tell their size (the plan refuses
/// the others before they reach a reader); Qt's own default refuses today's photos.
constexpr int kAllocationLimitMb = int(CUtilBitmap::kFullPixelBudget * 4 / (1024 * 1024));

void reportDecode(const QString& path, const QSize& size)
{
    if (const CUtilBitmap::DecodeHook hook = ProcessSettings::current().decodeHook)
        hook(path, size);
}

void ensureAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const int limit = QImageReader::allocationLimit();
        if (limit != 0 && limit < kAllocationLimitMb)
            QImageReader::setAllocationLimit(kAllocationLimitMb);
    });
}

qint64 clampToInt(qint64 value)
{
    return std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// ---- TIFF through libtiff ----

bool isTiffHead(const QByteArray& head)
{
    return head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4) || head == QByteArray("II+\0", 4)
        || head == QByteArray("MM\0+", 4);
}

bool isTiff(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return isTiffHead(file.read(4));
}

int ignoreTiffMessage(TIFF*, void*, const char*, const char*, va_list)
{
    return 1; // handled: libtiff prints nothing, failures show in the return values
}

struct TiffCloser
{
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

TiffPtr openTiff(const QString& path)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    TiffPtr tif(TIFFOpenExt(QFile::encodeName(path).constData(), "r", options));
    TIFFOpenOptionsFree(options);
    return tif;
}

/// `speicher` opened as a TIFF file; it must outlive the result.
TiffPtr openTiffSpeicher(TiffSpeicher& speicher)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, ignoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffMessage, nullptr);
    TiffPtr tif(TiffSpeicherOeffnen(speicher, "rm", options));
    TIFFOpenOptionsFree(options);
    return tif;
}

QSize tiffSize(TIFF* tif)
{
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    if (width == 0 || height == 0 || width > uint32_t(std::numeric_limits<int>::max())
        || height > uint32_t(std::numeric_limits<int>::max()))
        return {};
    return QSize(int(width), int(height));
}

/// TIFF files with more strips or tiles than this are refused: each costs a call into
/// libtiff, so a picture cut into millions of pieces takes minutes however small it is.
constexpr qint64 kMaxTiffBlocks = qint64(1) << 20;

qint64 tiffBlockCount(TIFF* tif)
{
    return TIFFIsTiled(tif) ? qint64(TIFFNumberOfTiles(tif)) : qint64(TIFFNumberOfStrips(tif));
}

/// How many bytes a TIFF strip or tile holds at most in the file, for the decoder's raw
/// buffer; never more than the file itself.
qint64 largestRawBlock(TIFF* tif, qint64 fileBytes)
{
    const qint64 blocks = tiffBlockCount(tif);
    if (blocks > kMaxTiffBlocks)
        return fileBytes;
    qint64 largest = 0;
    for (uint32_t i = 0; i < uint32_t(blocks) && largest < fileBytes; ++i)
        largest = std::max<qint64>(
            largest, qint64(std::min<uint64_t>(TIFFGetStrileByteCount(tif, i), INT64_MAX)));
    return std::min(largest, fileBytes);
}

/// A TIFF layout the row reader decodes itself: one plane of interleaved samples, top
/// row first, grey (1 to 16 bits), palette (1 to 8 bits) or RGB (8 or 16 bits), each with
/// an optional alpha sample, and JPEG-compressed YCbCr that libjpeg hands over as RGB.
/// Everything else goes through libtiff's RGBA reader.
struct TiffLayout
{
    enum class Alpha { None, Straight, Premultiplied };
    enum class Colour { Grey, GreyInverted, Palette, Rgb };

    uint32_t width = 0, height = 0;
    uint16_t samples = 1, bits = 1;
    Colour colour = Colour::Grey;
    Alpha alpha = Alpha::None;
    bool tiled = false;
    uint32_t tileWidth = 0, tileHeight = 0;
    qint64 blockBytes = 0; ///< what one TIFFReadScanline / TIFFReadTile writes
    qint64 blockRowBytes = 0; ///< bytes of one row inside that block
    const uint16_t* red = nullptr; ///< palette, 1 << bits entries each
    const uint16_t* green = nullptr;
    const uint16_t* blue = nullptr;
    int paletteShift = 8; ///< 16-bit palette entries; 0 for the old files that wrote 8-bit ones

    /// The samples of pixel `x` of a row as straight ARGB.
    QRgb pixel(const uchar* row, uint32_t x) const
    {
        const auto sample = [&](uint32_t index) -> uint32_t {
            const uint64_t bit = uint64_t(x) * samples * bits + uint64_t(index) * bits;
            switch (bits) {
            case 8:
                return row[bit / 8];
            case 16: {
                uint16_t value;
                std::memcpy(&value, row + bit / 8, 2);
                return value;
            }
            default: // 1, 2 or 4 bits, the first pixel in the high bits
                return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            }
        };
        const auto to8 = [&](uint32_t value) -> int {
            return bits == 16 ? int(value >> 8)
                : bits == 8   ? int(value)
                              : int(value * 255 / ((1u << bits) - 1));
        };
        int r, g, b;
        int colourSamples = 1;
        switch (colour) {
        case Colour::Grey:
            r = g = b = to8(sample(0));
            break;
        case Colour::GreyInverted:
            r = g = b = 255 - to8(sample(0));
            break;
        case Colour::Palette: {
            const uint32_t index = sample(0); // < 1 << bits, the palette's length
            r = red[index] >> paletteShift;
            g = green[index] >> paletteShift;
            b = blue[index] >> paletteShift;
            break;
        }
        case Colour::Rgb:
        default:
            r = to8(sample(0));
            g = to8(sample(1));
            b = to8(sample(2));
            colourSamples = 3;
            break;
        }
        if (alpha == Alpha::None)
            return qRgb(r, g, b);
        const int a = to8(sample(uint32_t(colourSamples)));
        if (alpha == Alpha::Straight)
            return qRgba(r, g, b, a);
        return qUnpremultiply(qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a));
    }
};

/// Fills `layout` when the row reader can decode the file's first page; false sends it
/// to libtiff's RGBA reader. May switch the JPEG codec to hand over RGB.
bool readTiffLayout(TIFF* tif, TiffLayout& layout)
{
    const QSize size = tiffSize(tif);
    if (size.isEmpty())
        return false;
    layout.width = uint32_t(size.width());
    layout.height = uint32_t(size.height());
    uint16_t photometric = 0, planar = PLANARCONFIG_CONTIG, orientation = ORIENTATION_TOPLEFT,
             compression = COMPRESSION_NONE;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        return false;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &layout.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    if (orientation != ORIENTATION_TOPLEFT || (planar != PLANARCONFIG_CONTIG && layout.samples > 1))
        return false;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
    if (sampleFormat != SAMPLEFORMAT_UINT)
        return false;

    int colourSamples = 1;
    const uint16_t bits = layout.bits;
    switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16)
            return false;
        layout.colour = photometric == PHOTOMETRIC_MINISBLACK ? TiffLayout::Colour::Grey
                                                              : TiffLayout::Colour::GreyInverted;
        break;
    case PHOTOMETRIC_PALETTE: {
        if (bits != 1 && bits != 2 && bits != 4 && bits != 8)
            return false;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &layout.red, &layout.green, &layout.blue))
            return false;
        layout.colour = TiffLayout::Colour::Palette;
        // Old writers put 8-bit values into the 16-bit palette; libtiff's own reader takes
        // a palette without any value above 255 for one of those.
        bool eightBit = true;
        for (uint32_t i = 0; i < (1u << bits) && eightBit; ++i)
            eightBit = layout.red[i] < 256 && layout.green[i] < 256 && layout.blue[i] < 256;
        layout.paletteShift = eightBit ? 0 : 8;
        break;
    }
    case PHOTOMETRIC_YCBCR:
        // JPEG-compressed YCbCr (the usual photo TIFF): libjpeg upsamples and converts.
        if (compression != COMPRESSION_JPEG || bits != 8 || layout.samples != 3
            || !TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB))
            return false;
        [[fallthrough]];
    case PHOTOMETRIC_RGB:
        if (bits != 8 && bits != 16)
            return false;
        layout.colour = TiffLayout::Colour::Rgb;
        colourSamples = 3;
        break;
    default:
        return false;
    }
    if (layout.samples < colourSamples)
        return false;
    if (layout.samples > colourSamples) {
        uint16_t extraCount = 0;
        const uint16_t* extra = nullptr;
        TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
        if (extraCount > 0 && extra && extra[0] == EXTRASAMPLE_UNASSALPHA)
            layout.alpha = TiffLayout::Alpha::Straight;
        else if (extraCount > 0 && extra && extra[0] == EXTRASAMPLE_ASSOCALPHA)
            layout.alpha = TiffLayout::Alpha::Premultiplied;
        else if (extraCount == 0 && colourSamples == 3 && layout.samples == 4)
            layout.alpha = TiffLayout::Alpha::Premultiplied; // as libtiff's reader takes it
    }

    // The rows the decoder hands over must hold what the layout reads from them.
    layout.tiled = TIFFIsTiled(tif);
    const uint32_t rowPixels = layout.tiled ? 0 : layout.width;
    if (layout.tiled) {
        if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &layout.tileWidth)
            || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &layout.tileHeight) || layout.tileWidth == 0
            || layout.tileHeight == 0)
            return false;
        layout.blockBytes = qint64(TIFFTileSize64(tif));
        layout.blockRowBytes = qint64(TIFFTileRowSize64(tif));
        const qint64 needed = (qint64(layout.tileWidth) * layout.samples * bits + 7) / 8;
        return layout.blockRowBytes >= needed
            && layout.blockBytes >= layout.blockRowBytes * layout.tileHeight;
    }
    layout.blockBytes = layout.blockRowBytes = qint64(TIFFScanlineSize64(tif));
    return layout.blockBytes > 0 && layout.blockBytes >= (qint64(rowPixels) * layout.samples * bits + 7) / 8;
}

/// Averages pixels into a small picture as rows arrive. Each target pixel is the mean of
/// the source pixels that fall on it (premultiplied, so transparent pixels lend it no
/// colour); when a target pixel covers many rows only about four of them, spread evenly,
/// are taken, so rows in between need only be read.
class RowReducer
{
public:
    RowReducer(QSize source, QSize target)
        : m_target(target)
        , m_rowStep(std::max<qint64>(1, qint64(source.height()) / target.height() / 4))
        , m_columns(size_t(source.width()))
        , m_rowTarget(size_t(source.height()))
        , m_sums(size_t(target.width()) * size_t(target.height()) * 5, 0)
    {
        for (qint64 x = 0; x < source.width(); ++x)
            m_columns[size_t(x)] = int(x * target.width() / source.width());
        for (qint64 y = 0; y < source.height(); ++y)
            m_rowTarget[size_t(y)] = int(y * target.height() / source.height());
    }
    /// The memory it holds for a target of `target` from a source of `source`.
    static qint64 bytes(QSize source, QSize target)
    {
        return (qint64(source.width()) + source.height()) * qint64(sizeof(int))
            + qint64(target.width()) * target.height() * 5 * qint64(sizeof(quint64));
    }
    bool wants(uint32_t y) const { return y % m_rowStep == m_rowStep / 2 || m_rowStep == 1; }
    void add(uint32_t y, uint32_t x0, const QRgb* pixels, uint32_t count)
    {
        quint64* row = m_sums.data() + size_t(m_rowTarget[y]) * size_t(m_target.width()) * 5;
        for (uint32_t i = 0; i < count; ++i) {
            const QRgb p = qPremultiply(pixels[i]);
            quint64* sum = row + size_t(m_columns[x0 + i]) * 5;
            sum[0] += qAlpha(p);
            sum[1] += qRed(p);
            sum[2] += qGreen(p);
            sum[3] += qBlue(p);
            sum[4] += 1;
        }
    }
    QImage result(bool alpha) const
    {
        QImage image(m_target, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return image;
        for (int y = 0; y < m_target.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            const quint64* sum = m_sums.data() + size_t(y) * size_t(m_target.width()) * 5;
            for (int x = 0; x < m_target.width(); ++x, sum += 5) {
                const quint64 n = std::max<quint64>(1, sum[4]);
                const auto mean = [n](quint64 total) { return int((total + n / 2) / n); };
                out[x] = qRgba(mean(sum[1]), mean(sum[2]), mean(sum[3]), alpha ? mean(sum[0]) : 255);
            }
        }
        image.convertTo(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        return image;
    }

private:
    QSize m_target;
    qint64 m_rowStep;
    std::vector<int> m_columns;
    std::vector<int> m_rowTarget;
    std::vector<quint64> m_sums;
};

/// Reads the first page row by row (strips) or tile by tile and hands every wanted row
/// to `sink(y, x0, pixels, count)` as straight ARGB. `wants(y)` tells which rows are
/// needed; the others are still read when the compression allows no skipping. False on
/// a read error.
template<typename Wants, typename Sink>
bool readTiffRows(TIFF* tif, const TiffLayout& layout, Wants wants, Sink sink)
{
    std::vector<uchar> block(size_t(layout.blockBytes));
    if (!layout.tiled) {
        std::vector<QRgb> argb(layout.width);
        for (uint32_t y = 0; y < layout.height; ++y) {
            // Compressed strips decode only forwards, row after row.
            if (TIFFReadScanline(tif, block.data(), y, 0) < 0)
                return false;
            if (!wants(y))
                continue;
            for (uint32_t x = 0; x < layout.width; ++x)
                argb[x] = layout.pixel(block.data(), x);
            sink(y, 0, argb.data(), layout.width);
        }
        return true;
    }
    std::vector<QRgb> argb(layout.tileWidth);
    for (uint32_t ty = 0; ty < layout.height; ty += layout.tileHeight) {
        for (uint32_t tx = 0; tx < layout.width; tx += layout.tileWidth) {
            if (TIFFReadTile(tif, block.data(), tx, ty, 0, 0) < 0)
                return false;
            const uint32_t columns = std::min(layout.tileWidth, layout.width - tx);
            const uint32_t rows = std::min(layout.tileHeight, layout.height - ty);
            for (uint32_t r = 0; r < rows; ++r) {
                if (!wants(ty + r))
                    continue;
                const uchar* row = block.data() + size_t(r) * size_t(layout.blockRowBytes);
                for (uint32_t x = 0; x < columns; ++x)
                    argb[x] = layout.pixel(row, x);
                sink(ty + r, tx, argb.data(), columns);
            }
        }
    }
    return true;
}

/// What decoding the first page of the TIFF `path` at `target` (empty: full size) costs
/// and how it is done. `layoutOut` receives the row reader's layout.
CUtilBitmap::DecodePlan planTiff(TIFF* tif, qint64 fileBytes, const QSize& target, TiffLayout* layoutOut)
{
    using Way = CUtilBitmap::DecodePlan::Way;
    CUtilBitmap::DecodePlan plan;
    plan.pictureSize = tiffSize(tif);
    if (plan.pictureSize.isEmpty())
        return plan;
    TiffLayout layout;
    const bool rows = readTiffLayout(tif, layout);
    const qint64 raw = largestRawBlock(tif, fileBytes);
    const qint64 pixels = qint64(plan.pictureSize.width()) * plan.pictureSize.height();
    const bool reduce = !target.isEmpty() && target.width() <= plan.pictureSize.width()
        && target.height() <= plan.pictureSize.height();
    if (rows) {
        plan.way = Way::TiffRows;
        plan.decodeSize = reduce ? target : plan.pictureSize;
        const qint64 rowPixels = layout.tiled ? layout.tileWidth : layout.width;
        plan.peakBytes = raw + layout.blockBytes + rowPixels * 4
            + (reduce ? RowReducer::bytes(plan.pictureSize, target) : pixels * 4);
    } else {
        plan.way = Way::TiffRgba;
        plan.decodeSize = plan.pictureSize;
        const qint64 block = TIFFIsTiled(tif) ? qint64(TIFFTileSize64(tif)) : qint64(TIFFStripSize64(tif));
        plan.peakBytes = raw + block + pixels * 4;
    }
    if (!target.isEmpty() && plan.decodeSize != target)
        plan.peakBytes += qint64(target.width()) * target.height() * 4;
    if (layoutOut)
        *layoutOut = layout;
    return plan;
}

/// The first page of a TIFF file through libtiff's RGBA reader, as RGB32 or ARGB32.
QImage readTiffRgba(TIFF* tif, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    // libtiff fills packed ABGR words (red in the low byte), premultiplied; the QImage
    // rows are contiguous 32-bit words, so it decodes straight into them and the words
    // are turned into straight ARGB in place.
    auto* raster = reinterpret_cast<uint32_t*>(image.bits());
    if (!TIFFReadRGBAImageOriented(
            tif, uint32_t(size.width()), uint32_t(size.height()), raster, ORIENTATION_TOPLEFT, 0))
        return {};
    bool opaque = true;
    const qsizetype count = qsizetype(size.width()) * size.height();
    for (qsizetype i = 0; i < count; ++i) {
        const uint32_t abgr = raster[i];
        const uint32_t alpha = TIFFGetA(abgr);
        opaque = opaque && alpha == 255;
        raster[i]
            = qUnpremultiply((alpha << 24) | (TIFFGetR(abgr) << 16) | (TIFFGetG(abgr) << 8) | TIFFGetB(abgr));
    }
    if (opaque)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

/// The first page of a TIFF file at full size, decoded straight into the result.
QImage readTiffFull(TIFF* tif, const CUtilBitmap::DecodePlan& plan, const TiffLayout& layout)
{
    if (plan.way == CUtilBitmap::DecodePlan::Way::TiffRgba)
        return readTiffRgba(tif, plan.pictureSize);
    QImage image(plan.pictureSize, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    bool opaque = true;
    const bool read = readTiffRows(
        tif, layout, [](uint32_t) { return true; },
        [&](uint32_t y, uint32_t x0, const QRgb* pixels, uint32_t count) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y))) + x0;
            std::memcpy(out, pixels, size_t(count) * sizeof(QRgb));
            if (layout.alpha != TiffLayout::Alpha::None) {
                for (uint32_t i = 0; i < count && opaque; ++i)
                    opaque = qAlpha(pixels[i]) == 255;
            }
        });
    if (!read)
        return {};
    if (opaque)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

/// The first page of a TIFF file reduced to `target` while it is read.
QImage readTiffReduced(TIFF* tif, const CUtilBitmap::DecodePlan& plan, const TiffLayout& layout)
{
    RowReducer reducer(plan.pictureSize, plan.decodeSize);
    const bool read = readTiffRows(
        tif, layout, [&](uint32_t y) { return reducer.wants(y); },
        [&](uint32_t y, uint32_t x0, const QRgb* pixels, uint32_t count) {
            reducer.add(y, x0, pixels, count);
        });
    if (!read)
        return {};
    return reducer.result(layout.alpha != TiffLayout::Alpha::None);
}

// ---- metafiles ----

enum class Metafile { Keine, Wmf, Emf };

/// What kind of metafile the file's first bytes show. Content decides, as for the other
/// formats: a WMF under another name still loads, a ".wmf" holding a PNG loads as PNG.
Metafile metafileKind(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Metafile::Keine;
    const QByteArray head = file.read(44);
    if (WmfBild::IsWmf(head))
        return Metafile::Wmf;
    if (WmfBild::IsEmf(head))
        return Metafile::Emf;
    return Metafile::Keine;
}

void configureReader(QImageReader& reader)
{
    // Content decides, as it did for the Windows loader: a PNG named ".jpg" still loads.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
}

// ---- JPEG headers ----

/// What a JPEG's header tells the plan: its size, and the DCT coefficients libjpeg keeps
/// for the whole picture while it decodes a progressive file or one whose first scan
/// does not carry every component (at any output scale).
struct JpegHeader
{
    QSize size;
    qint64 coefficientBytes = 0;
};

JpegHeader readJpegHeader(const QString& path)
{
    JpegHeader header;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(2) != QByteArray("\xFF\xD8", 2))
        return header;
    const auto byte = [&file]() -> int {
        char c;
        return file.getChar(&c) ? int(uchar(c)) : -1;
    };
    int components = 0;
    bool progressive = false;
    qint64 blocks = 0;
    // Segments up to the first scan; a file that never gets there tells nothing more.
    for (int segment = 0; segment < 4096; ++segment) {
        int marker = byte();
        if (marker != 0xFF)
            break;
        while (marker == 0xFF)
            marker = byte();
        if (marker < 0 || marker == 0xD9)
            break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // no length
        const int high = byte(), low = byte();
        if (high < 0 || low < 0 || (high << 8 | low) < 2)
            break;
        const int length = (high << 8 | low) - 2;
        const bool frame
            = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            const QByteArray body = file.read(length);
            if (body.size() < 6)
                break;
            const auto at = [&body](int i) { return int(uchar(body[i])); };
            const int height = at(1) << 8 | at(2), width = at(3) << 8 | at(4);
            components = at(5);
            if (body.size() < 6 + 3 * components || components == 0)
                break;
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            header.size = QSize(width, height);
            int maxH = 1, maxV = 1;
            for (int c = 0; c < components; ++c) {
                maxH = std::max(maxH, std::max(1, at(7 + 3 * c) >> 4));
                maxV = std::max(maxV, std::max(1, at(7 + 3 * c) & 15));
            }
            const qint64 mcuColumns = (qint64(width) + 8 * maxH - 1) / (8 * maxH);
            const qint64 mcuRows = (qint64(height) + 8 * maxV - 1) / (8 * maxV);
            for (int c = 0; c < components; ++c) {
                const int h = std::max(1, at(7 + 3 * c) >> 4), v = std::max(1, at(7 + 3 * c) & 15);
                blocks += mcuColumns * h * mcuRows * v;
            }
        } else if (marker == 0xDA) {
            const int scanComponents = byte();
            const bool multiScan = scanComponents >= 0 && scanComponents < components;
            if (progressive || multiScan)
                header.coefficientBytes = blocks * 64 * qint64(sizeof(short));
            break;
        } else if (!file.seek(file.pos() + length)) {
            break;
        }
    }
    return header;
}

/// The size libjpeg decodes a `picture` at when Qt asks for `wanted`: the nearest eighth
/// at or above it.
QSize jpegScaledDecodeSize(const QSize& picture, const QSize& wanted)
{
    const double factor
        = std::min(double(picture.width()) / wanted.width(), double(picture.height()) / wanted.height());
    const qint64 eighths = std::clamp<qint64>(qint64(std::ceil(8.0 / factor)), 1, 8);
    return QSize(
        int((qint64(picture.width()) * eighths + 7) / 8), int((qint64(picture.height()) * eighths + 7) / 8));
}

// ---- planning ----

/// Bytes a pixel takes in the picture Qt's reader of `format` returns: 8 for a PNG of
/// 16 bits a sample (RGBA64), else at most 4. (The reader's own answer is not asked: for
/// some damaged JPEG headers it is no format at all.)
qint64 decodedBytesPerPixel(const QString& path, const QByteArray& format)
{
    if (format != "png")
        return 4;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 4;
    // Signature (8), IHDR length and type (8), width and height (8), then the bit depth.
    const QByteArray head = file.read(25);
    return head.size() == 25 && head[24] == 16 ? 8 : 4;
}

/// A file opened for decoding and what the plan decided for it.
struct OpenedPicture
{
    CUtilBitmap::DecodePlan plan;
    TiffPtr tif; ///< set for a TIFF, positioned on its first page
    TiffLayout layout; ///< the row reader's layout of a TIFF
};

OpenedPicture openForDecode(const QString& path, const QSize& size)
{
    using Way = CUtilBitmap::DecodePlan::Way;
    OpenedPicture opened;
    CUtilBitmap::DecodePlan& plan = opened.plan;
    const bool thumbnail = !size.isEmpty();
    if (path.isEmpty())
        return opened;
    if (isTiff(path)) {
        opened.tif = openTiff(path);
        if (!opened.tif)
            return opened;
        TIFF* tif = opened.tif.get();
        plan = planTiff(tif, QFileInfo(path).size(), size, &opened.layout);
        if (tiffBlockCount(tif) > kMaxTiffBlocks)
            plan.way = Way::Refused;
    } else {
        QImageReader reader(path);
        configureReader(reader);
        if (!reader.canRead())
            return opened;
        const QByteArray format = reader.format();
        plan.pictureSize = reader.size();
        plan.way = Way::Reader;
        plan.decodeSize = plan.pictureSize;
        if (format == "jpeg") {
            const JpegHeader header = readJpegHeader(path);
            if (!header.size.isEmpty())
                plan.pictureSize = header.size;
            if (thumbnail && !plan.pictureSize.isEmpty()) {
                plan.way = Way::ReaderScaled;
                plan.decodeSize = jpegScaledDecodeSize(plan.pictureSize, size);
            }
            plan.peakBytes = header.coefficientBytes;
        } else if (thumbnail && (format == "svg" || format == "svgz")) {
            // Drawn right at the size. (Other readers that take a scaled size, such as
            // PNG's, decode the whole picture first.)
            plan.way = Way::ReaderScaled;
            plan.decodeSize = size;
        } else if (format == "gif") {
            // The GIF reader keeps the frame it draws on besides the picture it returns.
            plan.peakBytes = qint64(plan.pictureSize.width()) * plan.pictureSize.height() * 4;
        }
        if (plan.pictureSize.isValid()) {
            const qint64 bytesPerPixel = decodedBytesPerPixel(path, format);
            plan.peakBytes += qint64(plan.decodeSize.width()) * plan.decodeSize.height() * bytesPerPixel;
            if (thumbnail && plan.decodeSize != size)
                plan.peakBytes += qint64(size.width()) * size.height() * 4;
        }
    }
    if (plan.way == Way::Refused || !plan.pictureSize.isValid())
        return opened;
    const qint64 pixels = qint64(plan.pictureSize.width()) * plan.pictureSize.height();
    const qint64 budget = thumbnail ? CUtilBitmap::kThumbnailPixelBudget : CUtilBitmap::kFullPixelBudget;
    const qint64 sourceLimit = thumbnail ? CUtilBitmap::kThumbnailSourceLimit : CUtilBitmap::kFullPixelBudget;
    if (pixels > sourceLimit || plan.peakBytes > budget * 4)
        plan.way = Way::Refused;
    return opened;
}

void traceRefused(const QString& path, const CUtilBitmap::DecodePlan& plan, const QSize& size)
{
    DEBUG_MELDUNG("Bild %s (%dx%d) ueberschreitet das Budget %s: %lld Bytes", qUtf8Printable(path),
        plan.pictureSize.width(), plan.pictureSize.height(),
        size.isEmpty() ? "zum Laden" : "fuer Miniaturbilder", plan.peakBytes);
}

} // namespace

// ---- rendering quality ----

GraphicsQuality GraphicsQuality::ForMode(int mode)
{
    GraphicsQuality quality;
    quality.interpolation = mode >= InterpolationModeDefault && mode <= InterpolationModeHighQualityBicubic
        ? mode
        : InterpolationModeDefault;
    return quality;
}

bool GraphicsQuality::prefilter() const
{
    return interpolation == InterpolationModeHighQuality
        || interpolation == InterpolationModeHighQualityBilinear
        || interpolation == InterpolationModeHighQualityBicubic;
}

bool GraphicsQuality::nearest() const
{
    return interpolation == InterpolationModeNearestNeighbor;
}

Qt::TransformationMode GraphicsQuality::transformationMode() const
{
    return nearest() ? Qt::FastTransformation : Qt::SmoothTransformation;
}

GraphicsQuality ApplyInterpolation(QPainter& painter, int mode)
{
    const GraphicsQuality quality = GraphicsQuality::ForMode(mode);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !quality.nearest());
    return quality;
}

GraphicsQuality SetGraphicsQuality(QPainter& painter)
{
    const GraphicsQuality quality
        = ApplyInterpolation(painter, CIniFile::GetProgramInt(SettingsKeys::Anzeige::ModeBig));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    return quality;
}

GraphicsQuality SetThumbnailGraphicsQuality(QPainter& painter)
{
    return ApplyInterpolation(painter, CIniFile::GetProgramInt(SettingsKeys::Anzeige::ModeThumb));
}

GraphicsQuality SetHighQualityInterpolation(QPainter& painter)
{
    return ApplyInterpolation(painter, InterpolationModeHighQualityBicubic);
}

// ---- box fitting ----

// Scales width x height with its aspect ratio so it fits into the box (`fill` false: the
// larger of the two scales that keep it inside) or covers it (`fill` true). At full box
// height first; when that width breaks the rule, at full box width, unless that height
// breaks it too (then the size stays as it was).
static void scaleIntoBox(int& width, int& height, int boxWidth, int boxHeight, bool fill)
{
    if (width == 0 || height == 0)
        return;
    const qint64 w = width, h = height;
    const qint64 atFullHeight = qint64(boxHeight) * w / h;
    if (fill ? atFullHeight < boxWidth : boxWidth < atFullHeight) {
        const qint64 newHeight = qint64(boxWidth) * h / w;
        if (fill ? newHeight < boxHeight : boxHeight < newHeight)
            return;
        height = int(clampToInt(newHeight));
        width = boxWidth;
    } else {
        height = boxHeight;
        width = int(clampToInt(atFullHeight));
    }
}

void ScaleToFit(int& width, int& height, int boxWidth, int boxHeight)
{
    scaleIntoBox(width, height, boxWidth, boxHeight, false);
}

void ScaleToFit(QSize& size, int boxWidth, int boxHeight)
{
    int width = size.width(), height = size.height();
    ScaleToFit(width, height, boxWidth, boxHeight);
    size = QSize(width, height);
}

void ScaleToFill(int& width, int& height, int boxWidth, int boxHeight)
{
    scaleIntoBox(width, height, boxWidth, boxHeight, true);
}

void ScaleToFill(QSize& size, int boxWidth, int boxHeight)
{
    int width = size.width(), height = size.height();
    ScaleToFill(width, height, boxWidth, boxHeight);
    size = QSize(width, height);
}

QImage MakeErrorBitmap()
{
    constexpr int kEdge = 200;
    constexpr int kFontPixels = 72;
    QImage bitmap = CUtilBitmap::NewBitmap32(kEdge, kEdge);
    if (bitmap.isNull())
        return bitmap;
    bitmap.fill(QColor(255, 0, 0, 255));
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kFontPixels);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 255));
    const qreal top = (kEdge - kFontPixels) / 2;
    painter.drawText(
        QRectF(0, top, kEdge, kEdge - top), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Error"));
    return bitmap;
}

void DrawImagePart(
    const QImage& image, QPainter& painter, const QRect& source, const QRect& target, Argb background)
{
    CUtilBitmap::DrawBitmapBuffered(painter, image, target, source, background);
}

// ---- making and loading ----

QImage CUtilBitmap::NewBitmap32(int width, int height)
{
    return NewBitmap(width, height, QImage::Format_ARGB32);
}

QImage CUtilBitmap::NewBitmap(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0 || format == QImage::Format_Invalid)
        return {};
    QImage bitmap(width, height, format);
    if (!bitmap.isNull())
        bitmap.fill(0);
    return bitmap;
}

bool CUtilBitmap::IsMetafile(const GdiBitmap& bitmap)
{
    const QByteArray format = bitmap.format.toLower();
    return format == "wmf" || format == "emf";
}

bool CUtilBitmap::GetBildSize(const QString& path, QSize& size)
{
    if (path.isEmpty())
        return false;
    // Before any reader here: the limit is one unguarded value of Qt's, so it is set once
    // before the first reader of any thread reads it.
    ensureAllocationLimit();
    switch (metafileKind(path)) {
    case Metafile::Emf:
    case Metafile::Wmf: {
        const QSize natural = WmfBild::NaturalSize(WmfBild::ReadFile(path));
        if (natural.isEmpty())
            return false;
        size = natural;
        return true;
    }
    case Metafile::Keine:
        break;
    }
    if (isTiff(path)) {
        const TiffPtr tif = openTiff(path);
        const QSize tiff = tif ? tiffSize(tif.get()) : QSize();
        if (tiff.isEmpty())
            return false;
        size = tiff;
        return true;
    }
    QImageReader reader(path);
    configureReader(reader);
    QSize found = reader.size();
    if (!found.isValid() && reader.canRead()) {
        reportDecode(path, QSize());
        found = reader.read().size();
    }
    if (found.isEmpty())
        return false;
    size = found;
    return true;
}

CUtilBitmap::DecodePlan CUtilBitmap::PlanDecode(const QString& path, const QSize& size)
{
    return openForDecode(path, size).plan;
}

std::unique_ptr<GdiBitmap> CUtilBitmap::LoadBitmapFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    ensureAllocationLimit();
    auto bitmap = std::make_unique<GdiBitmap>();
    if (const Metafile metafile = metafileKind(path); metafile != Metafile::Keine) {
        // Drawn at its natural size; a metafile carries no property items.
        const QByteArray data = WmfBild::ReadFile(path);
        reportDecode(path, WmfBild::NaturalSize(data));
        bitmap->image = WmfBild::Render(data);
        if (bitmap->image.isNull())
            return nullptr;
        bitmap->format = metafile == Metafile::Emf ? "emf" : "wmf";
        bitmap->sourcePath = path;
        return bitmap;
    }
    // The header decides before anything is decoded.
    const OpenedPicture opened = openForDecode(path, QSize());
    const DecodePlan& plan = opened.plan;
    if (plan.way == DecodePlan::Way::Refused) {
        if (plan.pictureSize.isValid())
            traceRefused(path, plan, QSize());
        return nullptr;
    }
    if (opened.tif) {
        reportDecode(path, plan.decodeSize);
        bitmap->image = readTiffFull(opened.tif.get(), plan, opened.layout);
        bitmap->frameCount = std::max<int>(1, TIFFNumberOfDirectories(opened.tif.get()));
        bitmap->format = "tiff";
    } else {
        QImageReader reader(path);
        configureReader(reader);
        // Frames are counted before decoding: the GIF reader scans the file for them
        // and puts the device back where it was.
        const int frames = reader.imageCount();
        bitmap->format = reader.format(); // known only before the device is read to its end
        reportDecode(path, reader.size());
        bitmap->image = reader.read();
        bitmap->frameCount = std::max(1, frames);
    }
    if (bitmap->image.isNull())
        return nullptr;
    bitmap->properties = PropertyItems::read(path);
    bitmap->sourcePath = path;
    return bitmap;
}

QImage CUtilBitmap::LoadBitmapData(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    ensureAllocationLimit();
    const auto imBudget = [](const QSize& size) {
        return size.isValid() && qint64(size.width()) * size.height() <= kFullPixelBudget;
    };
    if (isTiffHead(bytes.left(4))) {
        QByteArray geteilt = bytes; // read only: the bytes are not copied
        TiffSpeicher speicher { &geteilt };
        const TiffPtr tif = openTiffSpeicher(speicher);
        if (!tif)
            return {};
        TiffLayout layout;
        const DecodePlan plan = planTiff(tif.get(), bytes.size(), QSize(), &layout);
        if (plan.way == DecodePlan::Way::Refused || !imBudget(plan.pictureSize)
            || plan.peakBytes > kFullPixelBudget * 4 || tiffBlockCount(tif.get()) > kMaxTiffBlocks)
            return {};
        return readTiffFull(tif.get(), plan, layout);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    configureReader(reader);
    if (!reader.canRead())
        return {};
    // A header that tells no size is left to the allocation limit, as with files.
    const QSize size = reader.size();
    if (size.isValid() && !imBudget(size))
        return {};
    return reader.read();
}

QImage CUtilBitmap::LoadScaledImage(const QString& path, const QSize& size)
{
    if (path.isEmpty() || size.isEmpty())
        return {};
    ensureAllocationLimit();
    const GraphicsQuality quality = GraphicsQuality::ForMode(InterpolationModeHighQualityBicubic);
    if (metafileKind(path) != Metafile::Keine) {
        // Drawn right at the asked size: sharper than scaling the natural size, and no
        // full picture is made.
        reportDecode(path, size);
        QImage image = WmfBild::Render(WmfBild::ReadFile(path), size);
        if (!image.isNull() && image.size() != size)
            image = ScaleImage(image, size, quality); // asked beyond the metafile cap
        return image;
    }
    const OpenedPicture opened = openForDecode(path, size);
    const DecodePlan& plan = opened.plan;
    if (plan.way == DecodePlan::Way::Refused) {
        if (plan.pictureSize.isValid())
            traceRefused(path, plan, size);
        return {};
    }
    if (opened.tif) {
        reportDecode(path, plan.decodeSize);
        QImage image = plan.way == DecodePlan::Way::TiffRows && plan.decodeSize == size
            ? readTiffReduced(opened.tif.get(), plan, opened.layout)
            : readTiffFull(opened.tif.get(), plan, opened.layout);
        return image.isNull() || image.size() == size ? image : ScaleImage(image, size, quality);
    }
    QImageReader reader(path);
    configureReader(reader);
    // The JPEG reader decodes at the nearest eighth of the size at or above the one
    // asked for (libjpeg's DCT scaling) and area-averages the rest; the other readers
    // decode everything and scale it the same way.
    const bool scaledDecode = plan.way == DecodePlan::Way::ReaderScaled;
    reportDecode(path, scaledDecode ? size : reader.size());
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.size() != size)
        image = ScaleImage(image, size, quality);
    return image;
}

int CUtilBitmap::CountFrames(const QString& path)
{
    if (path.isEmpty())
        return 0;
    ensureAllocationLimit();
    if (isTiff(path)) {
        const TiffPtr tif = openTiff(path);
        return tif ? std::max<int>(1, TIFFNumberOfDirectories(tif.get())) : 0;
    }
    QImageReader reader(path);
    configureReader(reader);
    if (!reader.canRead())
        return 0;
    return std::max(1, reader.imageCount());
}

QImage CUtilBitmap::LoadFrame(const QString& path, int index, bool zeitFrames)
{
    if (path.isEmpty() || index < 0)
        return {};
    ensureAllocationLimit();
    if (!zeitFrames && isTiff(path)) {
        // A page is a directory of its own, with its own size and layout: planned as a
        // first page would be.
        TiffPtr tif = openTiff(path);
        if (!tif || !TIFFSetDirectory(tif.get(), tdir_t(index)))
            return {};
        TiffLayout layout;
        DecodePlan plan = planTiff(tif.get(), QFileInfo(path).size(), QSize(), &layout);
        const qint64 pixels = qint64(plan.pictureSize.width()) * plan.pictureSize.height();
        if (tiffBlockCount(tif.get()) > kMaxTiffBlocks || pixels > kFullPixelBudget
            || plan.peakBytes > kFullPixelBudget * 4)
            plan.way = DecodePlan::Way::Refused;
        if (plan.way == DecodePlan::Way::Refused) {
            if (plan.pictureSize.isValid())
                traceRefused(path, plan, QSize());
            return {};
        }
        reportDecode(path, plan.decodeSize);
        return readTiffFull(tif.get(), plan, layout);
    }
    // Animations composite each frame over the ones before, so they are read in order; every
    // frame has the picture's size, which the plan of the file has judged.
    const DecodePlan plan = PlanDecode(path);
    if (plan.way == DecodePlan::Way::Refused) {
        if (plan.pictureSize.isValid())
            traceRefused(path, plan, QSize());
        return {};
    }
    QImageReader reader(path);
    configureReader(reader);
    if (!zeitFrames && index > 0 && reader.jumpToImage(index)) {
        reportDecode(path, reader.size());
        return reader.read();
    }
    QImage frame;
    for (int i = 0; i <= index; ++i) {
        frame = reader.read();
        if (frame.isNull())
            return {};
    }
    reportDecode(path, frame.size());
    return frame;
}

QImage CUtilBitmap::ReadEmbeddedThumbnail(const QList<PropertyItem>& items)
{
    for (const PropertyItem& item : items) {
        if (item.id == kTagThumbnailData && !item.value.isEmpty())
            return QImage::fromData(item.value);
    }
    return {};
}

// ---- scaling and drawing ----

bool CUtilBitmap::DrawImage(QPainter& painter, const QRectF& target, const QImage& image,
    const QRectF& source, const GraphicsQuality& quality)
{
    if (image.isNull() || !painter.isActive())
        return false;
    if (target.isEmpty())
        return true;
    const QRectF sourceRect = source.isNull() ? QRectF(image.rect()) : source;
    const QTransform world = painter.worldTransform();
    if ((!quality.prefilter() && !quality.nearest()) || world.type() > QTransform::TxScale) {
        painter.drawImage(target, image, sourceRect);
        return true;
    }
    // Our own resampling works in device pixels: the target rectangle is snapped to
    // whole device pixels and the result drawn there 1:1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QRectF logical = world.mapRect(target);
    const QPoint topLeft(qRound(logical.left() * ratio), qRound(logical.top() * ratio));
    const QPoint bottomRight(qRound(logical.right() * ratio), qRound(logical.bottom() * ratio));
    const QSize deviceSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y());
    if (deviceSize.isEmpty())
        return true;
    if (quality.prefilter() && deviceSize.width() >= sourceRect.width()
        && deviceSize.height() >= sourceRect.height()) {
        painter.drawImage(target, image, sourceRect); // enlarging: bilinear
        return true;
    }
    const QRect sourcePixels = sourceRect.toAlignedRect();
    const QImage part = sourcePixels == image.rect() ? image : image.copy(sourcePixels);
    QImage scaled = ScaleImage(part, deviceSize, quality);
    if (scaled.isNull())
        return false;
    scaled.setDevicePixelRatio(ratio);
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.drawImage(QPointF(topLeft) / ratio, scaled);
    painter.restore();
    return true;
}

bool CUtilBitmap::DrawImage(
    QPainter& painter, const QRectF& target, const QImage& image, const GraphicsQuality& quality)
{
    return DrawImage(painter, target, image, QRectF(), quality);
}

QImage CUtilBitmap::ScaleImage(const QImage& image, const QSize& size, const GraphicsQuality& quality)
{
    if (image.isNull() || size.isEmpty())
        return {};
    if (size == image.size())
        return image;
    if (quality.nearest())
        return ScaleNearest(image, size);
    if (quality.prefilter())
        return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Bilinear without prefilter, as the painter draws it.
    QImage scaled(size, image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (scaled.isNull())
        return scaled;
    scaled.fill(0);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(scaled.rect()), image);
    return scaled;
}

QImage CUtilBitmap::ScaleNearest(const QImage& image, const QSize& size)
{
    if (image.isNull() || size.isEmpty())
        return {};
    QImage source = image;
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        source = image.convertToFormat(
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    QImage scaled(size, source.format());
    if (scaled.isNull())
        return scaled;
    const qint64 sourceWidth = source.width(), sourceHeight = source.height();
    const qint64 width = size.width(), height = size.height();
    // Each target pixel centre falls on exactly one source pixel.
    std::vector<int> columns(static_cast<size_t>(width));
    for (qint64 x = 0; x < width; ++x)
        columns[size_t(x)] = int((2 * x + 1) * sourceWidth / (2 * width));
    for (qint64 y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(
            source.constScanLine(int((2 * y + 1) * sourceHeight / (2 * height))));
        auto* out = reinterpret_cast<QRgb*>(scaled.scanLine(int(y)));
        for (qint64 x = 0; x < width; ++x)
            out[x] = in[columns[size_t(x)]];
    }
    scaled.setColorSpace(source.colorSpace());
    return scaled;
}

QImage CUtilBitmap::ScaleBitmap(const QImage& image, int boxWidth, int boxHeight)
{
    if (image.isNull())
        return {};
    QSize fitted = image.size();
    ScaleToFit(fitted, boxWidth, boxHeight);
    const QImage scaled
        = ScaleImage(image, fitted, GraphicsQuality::ForMode(InterpolationModeHighQualityBicubic));
    return scaled.isNull() ? scaled : scaled.convertToFormat(QImage::Format_ARGB32);
}

QImage CUtilBitmap::ScaleBitmapCentered(const QImage& image, int width, int height)
{
    if (image.isNull())
        return {};
    QImage result = NewBitmap(width, height, QImage::Format_RGB888);
    if (result.isNull())
        return result;
    QSize fitted = image.size();
    ScaleToFit(fitted, width, height);
    QPainter painter(&result);
    const GraphicsQuality quality = ApplyInterpolation(painter, InterpolationModeDefault);
    const QRect target(QPoint((width - fitted.width()) / 2, (height - fitted.height()) / 2), fitted);
    if (!DrawImage(painter, QRectF(target), image, quality))
        return {};
    return result;
}

QImage CUtilBitmap::ScaleBitmapToRect(const QImage& image, const QRect& rect)
{
    if (image.isNull())
        return {};
    QSize fitted = image.size();
    ScaleToFit(fitted, rect.width(), rect.height());
    QImage result = NewBitmap(fitted.width(), fitted.height(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    QPainter painter(&result);
    const GraphicsQuality quality = SetGraphicsQuality(painter);
    if (!DrawImage(painter, QRectF(result.rect()), image, quality))
        return {};
    painter.end();
    return result.convertToFormat(QImage::Format_ARGB32);
}

QImage CUtilBitmap::CopyBitmapRect(
    const QImage& image, const QRect& source, const QRect& target, bool tile, int interpolation)
{
    if (image.isNull())
        return {};
    QImage result = NewBitmap(target.width(), target.height(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    QPainter painter(&result);
    // The interpolation alone decides: no look at the program INI, whose object belongs to the
    // GUI thread, so workers (film making, batch conversion) may cut pictures.
    const GraphicsQuality quality = ApplyInterpolation(painter, interpolation);
    if (tile)
        painter.fillRect(result.rect(), QBrush(image));
    else if (!DrawImage(painter, QRectF(result.rect()), image, QRectF(source), quality))
        return {};
    painter.end();
    return result.convertToFormat(QImage::Format_ARGB32);
}

CUtilBitmap::RotatedPlacement CUtilBitmap::PlaceRotated(QSize source, double angle)
{
    const double width = source.width(), height = source.height();
    const double theta = angle * 2.0 * std::numbers::pi / 360.0;
    const double cosine = std::cos(theta), sine = std::sin(theta);
    // The picture centred on the origin (by half its size, rounded), three corners
    // turned and moved back by the exact centre.
    const double halfWidth = std::round(width / 2.0), halfHeight = std::round(height / 2.0);
    QPointF corners[3] = { { -halfWidth, -halfHeight }, { width - halfWidth, -halfHeight },
        { -halfWidth, height - halfHeight } };
    for (QPointF& corner : corners) {
        const double x = corner.x(), y = corner.y();
        corner = QPointF(cosine * x + sine * y + width / 2.0, cosine * y - sine * x + height / 2.0);
    }
    // The corners that stick out decide the growth; the last one that does wins (the
    // rectangle is symmetric, so they agree).
    double overX = 0, overY = 0;
    for (const QPointF& corner : corners) {
        if (corner.x() < 0)
            overX = -corner.x();
        else if (corner.x() > width)
            overX = corner.x() - width;
        if (corner.y() < 0)
            overY = -corner.y();
        else if (corner.y() > height)
            overY = corner.y() - height;
    }
    RotatedPlacement placement;
    placement.origin = corners[0] + QPointF(overX, overY);
    placement.edgeX = corners[1] - corners[0];
    placement.edgeY = corners[2] - corners[0];
    placement.size
        = QSize(int(width) + int(std::lround(2 * overX)), int(height) + int(std::lround(2 * overY)));
    return placement;
}

QImage CUtilBitmap::RotateBitmap(const QImage& image, double angle, Argb background)
{
    if (image.isNull())
        return {};
    const double width = image.width(), height = image.height();
    const RotatedPlacement placement = PlaceRotated(image.size(), angle);
    QImage result
        = NewBitmap(placement.size.width(), placement.size.height(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    result.fill(background.toQColor());
    QPainter painter(&result);
    SetGraphicsQuality(painter);
    painter.setTransform(
        QTransform(placement.edgeX.x() / width, placement.edgeX.y() / width, placement.edgeY.x() / height,
            placement.edgeY.y() / height, placement.origin.x(), placement.origin.y()));
    painter.drawImage(QPointF(0, 0), image);
    painter.end();
    return result.convertToFormat(QImage::Format_ARGB32);
}

QImage CUtilBitmap::KonvertToBitmap(const QImage& image, const QSize& box, Argb background)
{
    const CMyWaitCursor wait;
    if (image.isNull())
        return {};
    QSize fitted = image.size();
    ScaleToFit(fitted, box.width(), box.height());
    QImage result = NewBitmap(fitted.width(), fitted.height(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return result;
    {
        QPainter painter(&result);
        const GraphicsQuality quality = SetGraphicsQuality(painter);
        if (!DrawImage(painter, QRectF(result.rect()), image, quality))
            return {};
    }
    result.convertTo(QImage::Format_ARGB32);
    const QRgb replacement = qRgba(background.red(), background.green(), background.blue(), 255);
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if (qAlpha(row[x]) < 255)
                row[x] = replacement;
        }
    }
    return result;
}

bool CUtilBitmap::MittelwertFilter(QImage& bitmap, int radiusX, int radiusY, const MittelwertAnzeige& anzeige)
{
    if (anzeige.setPos)
        anzeige.setPos(0);
    if (anzeige.setText)
        anzeige.setText(QString());
    if (radiusX == 0 && radiusY == 0)
        return false;
    if (bitmap.isNull()) {
        Rueckmeldung().ProgMessageBox(CRueckmeldung::ART_FEHLER, QStringLiteral("InvalidParameter"));
        return false;
    }
    radiusX = std::abs(radiusX);
    radiusY = std::abs(radiusY);
    const QImage::Format original = bitmap.format();
    if (original != QImage::Format_ARGB32)
        bitmap.convertTo(QImage::Format_ARGB32);
    const int width = bitmap.width(), height = bitmap.height();
    if (anzeige.setRange)
        anzeige.setRange(0, height);
    uchar* bits = bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    const auto pixel = [&](int x, int y) -> QRgb& { return reinterpret_cast<QRgb*>(bits + y * stride)[x]; };

    int step = 0;
    for (int y = 1; y < height; y += 2) {
        const int cy = std::min(y, height - 2);
        for (int x = 1; x < width; x += 2) {
            const int cx = std::min(x, width - 2);
            // Only blocks strictly inside are written; the others need no average.
            if (cx <= 0 || cy <= 0 || cx >= width - 1 || cy >= height - 1)
                continue;
            int red = 0, green = 0, blue = 0, count = 0;
            for (int j = -radiusY; j <= radiusY; ++j) {
                const int sy = cy + 3 * j;
                if (sy < 0 || sy >= height)
                    continue;
                for (int i = -radiusX; i <= radiusX; ++i) {
                    const int sx = cx + 3 * i;
                    if (sx < 0 || sx >= width)
                        continue;
                    const QRgb sample = pixel(sx, sy);
                    red += qRed(sample);
                    green += qGreen(sample);
                    blue += qBlue(sample);
                    ++count;
                }
            }
            // The centre itself is always a sample, so count > 0.
            const QRgb average = qRgba(red / count, green / count, blue / count, 255);
            for (int by = cy - 1; by <= cy + 1; ++by) {
                for (int bx = cx - 1; bx <= cx + 1; ++bx)
                    pixel(bx, by) = average;
            }
        }
        ++step;
        if (anzeige.setPos)
            anzeige.setPos(y + 1);
        if (anzeige.setText)
            anzeige.setText(QStringLiteral("%1%").arg(200 * step / height));
    }
    if (original != QImage::Format_ARGB32)
        bitmap.convertTo(original);
    if (anzeige.setPos)
        anzeige.setPos(0);
    if (anzeige.setText)
        anzeige.setText(QString());
    return true;
}

void CUtilBitmap::DrawBitmapBuffered(
    QPainter& painter, const QImage& image, const QRect& target, const QRect& source, Argb background)
{
    if (target.isEmpty() || !painter.isActive())
        return;
    // The buffer has the device's pixel density, so it is drawn without scaling.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    QImage buffer(target.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    if (buffer.isNull())
        return;
    buffer.setDevicePixelRatio(ratio);
    buffer.fill(background.toQColor());
    {
        QPainter bufferPainter(&buffer);
        const GraphicsQuality quality = SetGraphicsQuality(bufferPainter);
        DrawImage(
            bufferPainter, QRectF(QPointF(0, 0), QSizeF(target.size())), image, QRectF(source), quality);
    }
    painter.drawImage(target.topLeft(), buffer);
}

void CUtilBitmap::DrawSunkenFrame(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen black(QColor(0, 0, 0), 1);
    const QPen white(QColor(255, 255, 255), 1);
    for (int inset = 0; inset < 2; ++inset) {
        const int left = rect.x() + inset, top = rect.y() + inset;
        const int right = rect.x() + rect.width() - inset, bottom = rect.y() + rect.height() - inset;
        painter.setPen(black);
        painter.drawLine(left, bottom, left, top);
        painter.drawLine(left, top, right, top);
        painter.setPen(white);
        painter.drawLine(right, top, right, bottom);
        painter.drawLine(right, bottom, left, bottom);
    }
    painter.restore();
}

bool CUtilBitmap::DrawString(QPainter& painter, const QRect& rect, const QString& text, const QFont* font,
    const QBrush* brush, const QTextOption* format)
{
    return DrawStringF(painter, QRectF(rect), text, font, brush, format);
}

bool CUtilBitmap::DrawStringF(QPainter& painter, const QRectF& rect, const QString& text, const QFont* font,
    const QBrush* brush, const QTextOption* format)
{
    if (!font || !brush || !painter.isActive())
        return false;
    painter.save();
    painter.setFont(*font);
    painter.setPen(QPen(*brush, 1));
    QTextOption option;
    if (format)
        option = *format;
    else
        option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(rect, text, option);
    painter.restore();
    return true;
}

QBrush CUtilBitmap::CreateGradientBrush(const QSize& size, Argb colour1, Argb colour2)
{
    if (size.isEmpty())
        return QBrush();
    QImage texture(size, QImage::Format_ARGB32_Premultiplied);
    if (texture.isNull())
        return QBrush();
    const qreal middle = size.height() / 2.0;
    QLinearGradient gradient(QPointF(0, middle), QPointF(size.width(), middle));
    gradient.setColorAt(0, colour1.toQColor());
    gradient.setColorAt(1, colour2.toQColor());
    QPainter painter(&texture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(texture.rect(), gradient);
    painter.end();
    return QBrush(texture);
}

QString CUtilBitmap::BitmapResourcePath(int id, const char* type)
{
    if (id < 0 || !type || !*type)
        return {};
    const QString folder = QString::fromLatin1(type).toLower();
    for (const QChar c : folder) {
        if (!(c.isDigit() || (c >= u'a' && c <= u'z') || c == u'_'))
            return {};
    }
    return QStringLiteral(":/bitmaps/%1/%2.png").arg(folder).arg(id);
}

QImage CUtilBitmap::LoadBitmapResource(int id, const char* type)
{
    const QString path = BitmapResourcePath(id, type);
    if (path.isEmpty() || !QFile::exists(path))
        return {};
    QImageReader reader(path);
    configureReader(reader);
    return reader.read();
}

// ---- fixed lists ----

QList<std::pair<int, QString>> CUtilBitmap::InterpolationEntries()
{
    return {
        { InterpolationModeDefault, QStringLiteral("Standard") },
        { InterpolationModeLowQuality, QStringLiteral("niedrige Qualität") },
        { InterpolationModeHighQuality, QStringLiteral("hohe Qualität") },
        { InterpolationModeBilinear, QStringLiteral("Bilinear") },
        { InterpolationModeBicubic, QStringLiteral("Bicubic") },
        { InterpolationModeNearestNeighbor, QStringLiteral("Pixel") },
        { InterpolationModeHighQualityBilinear, QStringLiteral("Bilinear (hohe Qualität)") },
        { InterpolationModeHighQualityBicubic, QStringLiteral("Bicubic (hohe Qualität)") },
    };
}

QList<std::pair<int, QString>> CUtilBitmap::FormatEntries(bool withOriginal)
{
    QList<std::pair<int, QString>> entries {
        { 0, QStringLiteral("Windows oder OS/2 Bitmap (*.bmp)") },
        { 1, QStringLiteral("CompuServ Graphics Interchange (*.gif)") },
        { 2, QStringLiteral("JPEG - JFIF-kompatibel (*.jpg)") },
        { 3, QStringLiteral("Portable Network Graphics (*.png)") },
        { 4, QStringLiteral("Tagged Image File Format (*.tif)") },
    };
    if (withOriginal)
        entries.append({ 5, QStringLiteral("Format wie Originaldatei") });
    return entries;
}

QString CUtilBitmap::GetFormatExtension(int format)
{
    static const char* const extensions[] = { ".bmp", ".gif", ".jpg", ".png", ".tif" };
    if (format < 0 || format >= int(std::size(extensions)))
        return {};
    return QString::fromLatin1(extensions[format]);
}

void CUtilBitmap::GetScharfzeichnenFaktor(int level, float& factor1, float& factor2)
{
    switch (level) {
    case 1:
        factor1 = factor2 = 0.5f;
        break;
    case 2:
        factor1 = factor2 = 1.0f;
        break;
    case 3:
        factor1 = factor2 = 1.5f;
        break;
    default:
        factor1 = factor2 = 0.0f;
        break;
    }
}
