#include "core/image/BildEncoder.h"

#include "core/image/TiffSpeicher.h"

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <cmath>
#include <cstring>
#include <gif_lib.h>
#include <libimagequant.h>
#include <limits>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace {

using Status = CBildEncoder::Status;

constexpr int kGifMaxSide = 65535;
constexpr int kJpegMaxSide = 65500;

const char* qtFormat(int typ)
{
    switch (typ) {
    case CBildEncoder::TYP_BMP:
        return "bmp";
    case CBildEncoder::TYP_JPEG:
        return "jpeg";
    case CBildEncoder::TYP_PNG:
        return "png";
    default:
        return nullptr;
    }
}

Status encodeQt(const QImage& image, int typ, const CBildEncoder::Parameter& parameter, QByteArray& out)
{
    if (typ == CBildEncoder::TYP_JPEG && (image.width() > kJpegMaxSide || image.height() > kJpegMaxSide))
        return Status::ValueOverflow;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, qtFormat(typ));
    if (typ == CBildEncoder::TYP_JPEG && parameter.quality != -1)
        writer.setQuality(qBound(0, parameter.quality, 100));
    if (!writer.write(image)) {
        return writer.error() == QImageWriter::UnsupportedFormatError ? Status::UnknownImageFormat
                                                                      : Status::GenericError;
    }
    return Status::Ok;
}

// ---- GIF ----

int gifWrite(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct LiqDelete
{
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// 256 colours chosen for `argb` (fully transparent pixels share one entry, partly
// transparent ones count as opaque) and the picture mapped onto them with dithering;
// null when the quantiser fails.
QImage quantised(const QImage& argb)
{
    QImage rgba = argb.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return {};
    for (int y = 0; y < rgba.height(); ++y) {
        uchar* p = rgba.scanLine(y);
        for (int x = 0; x < rgba.width(); ++x, p += 4) {
            if (p[3] == 0)
                p[0] = p[1] = p[2] = 0;
            else
                p[3] = 255;
        }
    }
    QImage indexed(rgba.size(), QImage::Format_Indexed8);
    if (indexed.isNull())
        return {};
    std::vector<const void*> in(size_t(rgba.height()));
    std::vector<unsigned char*> out(size_t(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y) {
        in[size_t(y)] = rgba.constScanLine(y);
        out[size_t(y)] = indexed.scanLine(y);
    }
    const std::unique_ptr<liq_attr, LiqDelete> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), 256) != LIQ_OK)
        return {};
    const std::unique_ptr<liq_image, LiqDelete> image(liq_image_create_rgba_rows(
        attr.get(), const_cast<void**>(in.data()), rgba.width(), rgba.height(), 0));
    if (!image)
        return {};
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw)
        return {};
    const std::unique_ptr<liq_result, LiqDelete> result(raw);
    liq_set_dithering_level(result.get(), 1.0f);
    if (liq_write_remapped_image_rows(result.get(), image.get(), out.data()) != LIQ_OK)
        return {};
    const liq_palette* palette = liq_get_palette(result.get());
    if (!palette || palette->count == 0 || palette->count > 256)
        return {};
    QList<QRgb> table;
    for (unsigned int i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        table.append(c.a < 128 ? 0u : qRgb(c.r, c.g, c.b));
    }
    indexed.setColorTable(table);
    return indexed;
}

// An 8-bit palette picture of `image`. A picture with at most 256 colours keeps them
// exactly in a palette of just those colours (fully transparent pixels share one entry,
// partly transparent ones count as opaque); others are quantised to 256 colours.
QImage toIndexed(const QImage& image)
{
    if (image.format() == QImage::Format_Indexed8)
        return image;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    if (argb.isNull() || indexed.isNull())
        return {};
    QHash<QRgb, int> entries;
    QList<QRgb> table;
    bool exact = true;
    for (int y = 0; exact && y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb colour = qAlpha(in[x]) == 0 ? 0u : (in[x] | 0xFF000000u);
            auto it = entries.constFind(colour);
            if (it == entries.constEnd()) {
                if (table.size() == 256) {
                    exact = false;
                    break;
                }
                it = entries.insert(colour, int(table.size()));
                table.append(colour);
            }
            out[x] = uchar(*it);
        }
    }
    if (exact) {
        indexed.setColorTable(table);
    } else {
        indexed = quantised(argb);
        if (indexed.isNull())
            indexed = argb.convertToFormat(QImage::Format_Indexed8, Qt::AutoColor | Qt::DiffuseDither);
    }
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    return indexed;
}

Status encodeGif(const QImage& image, QByteArray& out)
{
    if (image.width() > kGifMaxSide || image.height() > kGifMaxSide)
        return Status::ValueOverflow;
    QImage indexed = toIndexed(image);
    if (indexed.isNull() || indexed.colorCount() == 0)
        return Status::OutOfMemory;

    const QList<QRgb> table = indexed.colorTable();
    int bits = 1;
    while ((1 << bits) < table.size())
        ++bits;
    std::vector<GifColorType> colours(size_t(1) << bits, GifColorType { 0, 0, 0 });
    int transparent = -1;
    for (qsizetype i = 0; i < table.size(); ++i) {
        colours[size_t(i)] = GifColorType { GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
            GifByteType(qBlue(table[i])) };
        if (transparent < 0 && qAlpha(table[i]) == 0)
            transparent = int(i);
    }

    int error = 0;
    GifFileType* gif = EGifOpen(&out, gifWrite, &error);
    if (!gif)
        return Status::OutOfMemory;
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    bool ok = map != nullptr;
    EGifSetGifVersion(gif, true);
    ok = ok && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), bits, 0, map) == GIF_OK;
    if (ok && transparent >= 0) {
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = transparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(size_t(indexed.width()));
    for (int y = 0; ok && y < indexed.height(); ++y) {
        std::memcpy(row.data(), indexed.constScanLine(y), row.size());
        ok = EGifPutLine(gif, row.data(), indexed.width()) == GIF_OK;
    }
    // Closing writes the trailer and frees the handle in every case.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    if (map)
        GifFreeMapObject(map);
    return ok ? Status::Ok : Status::GenericError;
}

// ---- TIFF ----

// libtiff's messages would go to stderr; the caller learns of failures from the result.
int tiffSilent(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

// The same, noting in the caller's flag that libtiff found an error.
int tiffNoteError(TIFF*, void* failed, const char*, const char*, va_list)
{
    *static_cast<bool*>(failed) = true;
    return 1;
}

// libtiff's own walk over every image directory of an open file and over the EXIF and GPS
// directories of the first: false when a directory lacks its size (other readers refuse
// such a file) or libtiff reports an error on the way.
bool everyDirectoryReads(TIFF* tif, const bool& failed)
{
    toff_t exifOffset = 0;
    toff_t gpsOffset = 0;
    const bool hasExif = TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifOffset) == 1 && exifOffset != 0;
    const bool hasGps = TIFFGetField(tif, TIFFTAG_GPSIFD, &gpsOffset) == 1 && gpsOffset != 0;
    for (;;) {
        uint32_t width = 0;
        uint32_t height = 0;
        if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) != 1
            || TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) != 1 || failed)
            return false;
        if (!TIFFReadDirectory(tif))
            break; // the last directory, or an error that `failed` tells
    }
    if (failed)
        return false;
    if (hasExif && (!TIFFReadEXIFDirectory(tif, exifOffset) || failed))
        return false;
    if (hasGps && (!TIFFReadGPSDirectory(tif, gpsOffset) || failed))
        return false;
    return true;
}

// The 16 colours of the classic 4-bit palette.
const QList<QRgb>& palette16()
{
    static const QList<QRgb> table {
        qRgb(0, 0, 0),
        qRgb(128, 0, 0),
        qRgb(0, 128, 0),
        qRgb(128, 128, 0),
        qRgb(0, 0, 128),
        qRgb(128, 0, 128),
        qRgb(0, 128, 128),
        qRgb(128, 128, 128),
        qRgb(192, 192, 192),
        qRgb(255, 0, 0),
        qRgb(0, 255, 0),
        qRgb(255, 255, 0),
        qRgb(0, 0, 255),
        qRgb(255, 0, 255),
        qRgb(0, 255, 255),
        qRgb(255, 255, 255),
    };
    return table;
}

// A row of 32-bit pixels (RGB32 or ARGB32, QRgb in memory) as RGB888: the colour bytes as they
// are, the alpha dropped, as Qt's own conversion does it.
void rgb32ToRgb888(const uchar* in, uchar* out, int width)
{
    const auto* pixel = reinterpret_cast<const QRgb*>(in);
    for (int x = 0; x < width; ++x, out += 3) {
        out[0] = uchar(qRed(pixel[x]));
        out[1] = uchar(qGreen(pixel[x]));
        out[2] = uchar(qBlue(pixel[x]));
    }
}

// RGBA8888 or RGBX8888 as RGB888: the fourth byte dropped.
void rgba8888ToRgb888(const uchar* in, uchar* out, int width)
{
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
}

// ARGB32 (not premultiplied) as RGBA8888.
void argb32ToRgba8888(const uchar* in, uchar* out, int width)
{
    const auto* pixel = reinterpret_cast<const QRgb*>(in);
    for (int x = 0; x < width; ++x, out += 4) {
        out[0] = uchar(qRed(pixel[x]));
        out[1] = uchar(qGreen(pixel[x]));
        out[2] = uchar(qBlue(pixel[x]));
        out[3] = uchar(qAlpha(pixel[x]));
    }
}

// RGB32 as RGBA8888: opaque, whatever its unused byte holds.
void rgb32ToRgba8888(const uchar* in, uchar* out, int width)
{
    const auto* pixel = reinterpret_cast<const QRgb*>(in);
    for (int x = 0; x < width; ++x, out += 4) {
        out[0] = uchar(qRed(pixel[x]));
        out[1] = uchar(qGreen(pixel[x]));
        out[2] = uchar(qBlue(pixel[x]));
        out[3] = 255;
    }
}

using ZeilenWandler = void (*)(const uchar*, uchar*, int);

// The rows of a picture in the layout libtiff is told about, handed out one at a time on the
// encoding thread. A 24- or 32-bit file needs no converted copy of the whole picture: rows
// already in its layout go to libtiff as they are, the 32-bit layouts pictures usually come in
// are reordered row by row, and any other layout is converted by Qt a band of rows at a time
// (the same per-pixel conversion as for the whole picture, so the file is the same). The
// palette layouts (8 and 4 bits) choose their colours and dither over the whole picture and are
// prepared once; 1 bit takes each pixel's grey level against a threshold, band by band.
class TiffZeilen
{
public:
    int depth = 24;
    std::vector<quint16> red, green, blue; ///< colour map for 4 and 8 bits

    /// False when `depth` is not one of 1, 4, 8, 24 and 32, or memory ran out.
    bool prepare(const QImage& source, int bits)
    {
        depth = bits;
        m_width = source.width();
        switch (depth) {
        case 32:
            m_format = QImage::Format_RGBA8888;
            if (source.format() == QImage::Format_ARGB32)
                m_wandler = argb32ToRgba8888;
            else if (source.format() == QImage::Format_RGB32)
                m_wandler = rgb32ToRgba8888;
            m_image = source;
            break;
        case 24:
            m_format = QImage::Format_RGB888;
            if (source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32)
                m_wandler = rgb32ToRgb888;
            else if (source.format() == QImage::Format_RGBA8888 || source.format() == QImage::Format_RGBX8888)
                m_wandler = rgba8888ToRgb888;
            m_image = source;
            break;
        case 8:
        case 4:
            if (!preparePalette(source))
                return false;
            break;
        case 1:
            // Grey levels (qGray, on the stored values) against a fixed threshold: a scanned
            // page stays crisp. Qt's own grey conversion works in linear light, which would
            // turn pure red white.
            m_format = QImage::Format_RGB32;
            m_image = source;
            break;
        default:
            return false;
        }
        if (m_image.isNull())
            return false;
        m_row.assign(rowBytes() + 4, 0);
        return true;
    }

    /// Bytes of one packed row as libtiff takes it.
    size_t rowBytes() const
    {
        const int samples = depth == 32 ? 4 : (depth == 24 ? 3 : 1);
        return size_t((qint64(m_width) * samples * (depth >= 8 ? 8 : depth) + 7) / 8);
    }

    /// Row `y` (counted from 0, in order) packed for libtiff; valid until the next call. Null
    /// when memory for a converted band ran out. The bytes may be the picture's own: libtiff
    /// only reads them with the codecs of 8 bits and more (LZW and none).
    const uchar* row(int y)
    {
        const uchar* line = inLayout(y);
        if (!line || depth >= 8)
            return line;
        if (depth == 4) {
            std::fill(m_row.begin(), m_row.end(), uchar(0));
            for (int x = 0; x < m_width; ++x)
                m_row[size_t(x / 2)] |= uchar((line[x] & 0x0F) << (x % 2 ? 0 : 4));
            return m_row.data();
        }
        std::fill(m_row.begin(), m_row.end(), uchar(0));
        const auto* pixel = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < m_width; ++x) {
            if (qGray(pixel[x]) >= 128)
                m_row[size_t(x / 8)] |= uchar(0x80 >> (x % 8));
        }
        return m_row.data();
    }

private:
    // Up to this many pixels are converted at a time: small enough to stay in the cache and for
    // Qt to convert on this thread, large enough to keep the conversions' own cost low.
    static constexpr int kBandPixel = 65536;

    QImage m_image; // the source, or the prepared palette picture
    QImage::Format m_format = QImage::Format_RGB888; // the layout of inLayout's rows
    ZeilenWandler m_wandler = nullptr;
    QImage m_band; // converted rows m_bandStart ..
    int m_bandStart = 0;
    int m_width = 0;
    std::vector<uchar> m_row;

    bool preparePalette(const QImage& source)
    {
        if (depth == 8) {
            m_image = toIndexed(source);
        } else {
            const Qt::ImageConversionFlags flags = Qt::AutoColor | Qt::DiffuseDither;
            m_image = source.convertToFormat(QImage::Format_Indexed8, palette16(), flags);
            // A palette picture comes back as it is (Qt converts no picture to its own
            // layout): one of more than 16 colours goes through 32 bits onto the 16.
            if (m_image.isNull() || m_image.colorCount() > 16)
                m_image = source.convertToFormat(QImage::Format_ARGB32)
                              .convertToFormat(QImage::Format_Indexed8, palette16(), flags);
        }
        m_format = QImage::Format_Indexed8;
        if (m_image.isNull())
            return false;
        const QList<QRgb> table = m_image.colorTable();
        const size_t n = size_t(1) << depth;
        if (size_t(table.size()) > n)
            return false;
        red.assign(n, 0);
        green.assign(n, 0);
        blue.assign(n, 0);
        for (qsizetype i = 0; i < table.size(); ++i) {
            red[size_t(i)] = quint16(qRed(table[i]) * 257);
            green[size_t(i)] = quint16(qGreen(table[i]) * 257);
            blue[size_t(i)] = quint16(qBlue(table[i]) * 257);
        }
        return true;
    }

    // Row `y` in m_format.
    const uchar* inLayout(int y)
    {
        if (m_image.format() == m_format)
            return m_image.constScanLine(y);
        if (m_wandler) {
            m_wandler(m_image.constScanLine(y), m_row.data(), m_width);
            return m_row.data();
        }
        if (m_band.isNull() || y < m_bandStart || y >= m_bandStart + m_band.height()) {
            const int rows = qBound(1, kBandPixel / qMax(m_width, 1), m_image.height() - y);
            // The band's rows as a picture of their own, on the source's memory (no copy).
            QImage band(m_image.constScanLine(y), m_width, rows, m_image.bytesPerLine(), m_image.format());
            if (m_image.colorCount() > 0)
                band.setColorTable(m_image.colorTable());
            m_band = band.convertToFormat(m_format);
            m_bandStart = y;
            if (m_band.isNull())
                return nullptr;
        }
        return m_band.constScanLine(y - m_bandStart);
    }
};

Status encodeTiff(const QImage& image, const CBildEncoder::Parameter& parameter, QByteArray& out)
{
    int compression = COMPRESSION_LZW;
    bool bilevel = false;
    switch (parameter.compression) {
    case -1:
    case CBildEncoder::KOMPRESSION_LZW:
        break;
    case CBildEncoder::KOMPRESSION_CCITT3:
        compression = COMPRESSION_CCITTFAX3;
        bilevel = true;
        break;
    case CBildEncoder::KOMPRESSION_CCITT4:
        compression = COMPRESSION_CCITTFAX4;
        bilevel = true;
        break;
    case CBildEncoder::KOMPRESSION_RLE:
        compression = COMPRESSION_CCITTRLE;
        bilevel = true;
        break;
    case CBildEncoder::KOMPRESSION_NONE:
        compression = COMPRESSION_NONE;
        break;
    default:
        return Status::InvalidParameter;
    }
    int depth = parameter.colorDepth;
    if (depth == -1)
        depth = bilevel ? 1 : (image.hasAlphaChannel() ? 32 : 24);
    if (bilevel && depth != 1)
        return Status::InvalidParameter;

    TiffZeilen zeilen;
    if (!zeilen.prepare(image, depth))
        return depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32
            ? Status::OutOfMemory
            : Status::InvalidParameter;

    // One reservation for the whole file: its rows as written uncompressed and room for the
    // tags. LZW rarely writes more, and when it does the array simply grows on.
    TiffSpeicher stream { &out };
    TiffSpeicherReservieren(stream, qint64(zeilen.rowBytes()) * image.height() + 65536);
    std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
        TIFFOpenOptionsAlloc(), &TIFFOpenOptionsFree);
    if (!options)
        return Status::OutOfMemory;
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), tiffSilent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), tiffSilent, nullptr);
    TIFF* tif = TiffSpeicherOeffnen(stream, "w", options.get());
    if (!tif)
        return Status::GenericError;

    const int width = image.width();
    const int height = image.height();
    const int samples = depth == 32 ? 4 : (depth == 24 ? 3 : 1);
    const int bitsPerSample = depth >= 8 ? 8 : depth;
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width))
        && TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height))
        && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bitsPerSample))
        && TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples))
        && TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG))
        && TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(compression))
        && TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
    if (depth >= 24) {
        ok = ok && TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
        if (depth == 32) {
            const uint16_t extra[] = { EXTRASAMPLE_UNASSALPHA };
            ok = ok && TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
        }
    } else if (depth == 1) {
        ok = ok && TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
    } else {
        ok = ok && TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_PALETTE))
            && TIFFSetField(
                tif, TIFFTAG_COLORMAP, zeilen.red.data(), zeilen.green.data(), zeilen.blue.data());
    }
    auto dpi = [](double asked, int dotsPerMeter) {
        if (asked > 0)
            return asked;
        return dotsPerMeter > 0 ? dotsPerMeter * 0.0254 : 96.0;
    };
    const double dpiX = dpi(parameter.dpiX, image.dotsPerMeterX());
    const double dpiY = dpi(parameter.dpiY, image.dotsPerMeterY());
    ok = ok && TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH))
        && TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(std::round(dpiX)))
        && TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(std::round(dpiY)))
        && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));

    for (int y = 0; ok && y < height; ++y) {
        const uchar* row = zeilen.row(y);
        ok = row && TIFFWriteScanline(tif, const_cast<uchar*>(row), uint32_t(y), 0) == 1;
    }
    ok = ok && TIFFFlush(tif) == 1;
    TIFFClose(tif);
    // What the reservation held beyond the file goes back (a shrink in place, no copy).
    if (ok && out.capacity() - out.size() > out.size() / 8)
        out.squeeze();
    return ok ? Status::Ok : Status::GenericError;
}

} // namespace

QStringView CBildEncoder::MimeType(int typ)
{
    switch (typ) {
    case TYP_BMP:
        return u"image/bmp";
    case TYP_GIF:
        return u"image/gif";
    case TYP_JPEG:
        return u"image/jpeg";
    case TYP_PNG:
        return u"image/png";
    case TYP_TIFF:
        return u"image/tiff";
    default:
        return {};
    }
}

int CBildEncoder::TypByMimeType(QStringView mimeType)
{
    for (int typ = 0; typ < TYP_ANZAHL; ++typ) {
        if (MimeType(typ) == mimeType && IsAvailable(typ))
            return typ;
    }
    return -1;
}

bool CBildEncoder::IsAvailable(int typ)
{
    if (typ == TYP_GIF || typ == TYP_TIFF)
        return true;
    const char* format = qtFormat(typ);
    return format && QImageWriter::supportedImageFormats().contains(QByteArray(format));
}

CBildEncoder::Status CBildEncoder::Encode(
    const QImage& image, int typ, const Parameter& parameter, QByteArray& out)
{
    out.clear();
    if (image.isNull() || typ < 0 || typ >= TYP_ANZAHL)
        return Status::InvalidParameter;
    if (!IsAvailable(typ))
        return Status::UnknownImageFormat;
    Status status = Status::GenericError;
    switch (typ) {
    case TYP_GIF:
        status = encodeGif(image, out);
        break;
    case TYP_TIFF:
        status = encodeTiff(image, parameter, out);
        break;
    default:
        status = encodeQt(image, typ, parameter, out);
        break;
    }
    if (status != Status::Ok || out.isEmpty()) {
        out.clear();
        return status == Status::Ok ? Status::GenericError : status;
    }
    return Status::Ok;
}

bool CBildEncoder::IsReadable(const QByteArray& bytes, int typ, const QSize& size)
{
    if (bytes.isEmpty())
        return false;
    if (typ == TYP_TIFF) {
        QByteArray shared = bytes; // read only: the bytes are not copied
        TiffSpeicher stream { &shared };
        std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
            TIFFOpenOptionsAlloc(), &TIFFOpenOptionsFree);
        if (!options)
            return false;
        bool failed = false;
        TIFFOpenOptionsSetErrorHandlerExtR(options.get(), tiffNoteError, &failed);
        TIFFOpenOptionsSetWarningHandlerExtR(options.get(), tiffSilent, nullptr);
        // Opening reads and checks the first directory, as the loader's open does; the other
        // directories are walked too, as stricter readers than ours walk them.
        TIFF* tif = TiffSpeicherOeffnen(stream, "rm", options.get());
        if (!tif)
            return false;
        uint32_t width = 0;
        uint32_t height = 0;
        const bool ok = !failed && TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) == 1
            && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height) == 1 && qint64(width) == size.width()
            && qint64(height) == size.height() && everyDirectoryReads(tif, failed);
        TIFFClose(tif);
        return ok;
    }
    const char* format = typ == TYP_GIF ? "gif" : qtFormat(typ);
    if (!format)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, format);
    return reader.canRead() && reader.size() == size;
}

const char* CBildEncoder::StatusName(Status status)
{
    switch (status) {
    case Status::Ok:
        return "Ok";
    case Status::GenericError:
        return "GenericError";
    case Status::InvalidParameter:
        return "InvalidParameter";
    case Status::OutOfMemory:
        return "OutOfMemory";
    case Status::Win32Error:
        return "Win32Error";
    case Status::ValueOverflow:
        return "ValueOverflow";
    case Status::AccessDenied:
        return "AccessDenied";
    case Status::UnknownImageFormat:
        return "UnknownImageFormat";
    }
    return "GenericError";
}
