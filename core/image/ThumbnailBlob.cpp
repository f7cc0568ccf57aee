#include "core/image/ThumbnailBlob.h"

#include "core/image/LempelZiv.h"

#include <QtCore/QBuffer>
#include <QtCore/QtEndian>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace {

constexpr bool kLittleEndianHost = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

quint32 ReadLe32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

void WriteLe32(char* p, quint32 value)
{
    qToLittleEndian<quint32>(value, p);
}

// QImage keeps ARGB32 pixels as native 32-bit words; the blob keeps them little-endian
// (bytes B, G, R, A). On a little-endian host the two are the same bytes.
void SwapPixelsIfNeeded(uchar* pixels, qsizetype nBytes)
{
    if constexpr (!kLittleEndianHost) {
        for (qsizetype i = 0; i + 4 <= nBytes; i += 4) {
            quint32 v;
            std::memcpy(&v, pixels + i, 4);
            qToLittleEndian<quint32>(v, pixels + i);
        }
    } else {
        Q_UNUSED(pixels);
        Q_UNUSED(nBytes);
    }
}

void SetWhy(ThumbnailBlob::Result* pWhy, ThumbnailBlob::Result why)
{
    if (pWhy)
        *pWhy = why;
}

void SetFehler(QString* pstrFehler, const QString& text)
{
    if (pstrFehler)
        *pstrFehler = text;
}

// ---- JPEG blobs straight through libjpeg ----
//
// The grid reads hundreds of JPEG thumbnails a second. Qt's reader decodes them to 24-bit
// rows and widens every row to 32 bits in a second pass, after looking up its image
// plugin; libjpeg can write RGB32's own byte order directly. Only the plain kinds take
// this way (8-bit samples, YCbCr, RGB or grey); whatever this decoder refuses or fails
// on goes to Qt's reader, which decides as before.

struct JpegFehler
{
    jpeg_error_mgr mgr;
    std::jmp_buf sprung;
};

[[noreturn]] void JpegAbbruch(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegFehler*>(info->err)->sprung, 1);
}

// Warnings about damaged data: the picture is taken as libjpeg restores it (grey where data
// is missing), as Qt's reader does too.
void JpegWarnung(j_common_ptr) { }

enum class JpegErgebnis {
    Ok,
    ZuGross, ///< the header announces an edge beyond MAX_RAW_EDGE; nothing decoded
    Anders, ///< not for this decoder (or it failed): Qt's reader decides
};

// Only plain data and pointers live in this frame, so the jump from libjpeg's error exit
// skips no destructor; the image is the caller's.
JpegErgebnis DecodeJpegDirekt(QByteArrayView blob, quint32 nMaxEdge, QImage* pOut)
{
    jpeg_decompress_struct info;
    JpegFehler fehler;
    info.err = jpeg_std_error(&fehler.mgr);
    fehler.mgr.error_exit = JpegAbbruch;
    fehler.mgr.output_message = JpegWarnung;
    jpeg_create_decompress(&info);
    if (setjmp(fehler.sprung)) {
        jpeg_destroy_decompress(&info);
        *pOut = QImage();
        return JpegErgebnis::Anders;
    }
    jpeg_mem_src(
        &info, reinterpret_cast<const unsigned char*>(blob.data()), static_cast<unsigned long>(blob.size()));
    jpeg_read_header(&info, TRUE);
    // Checked before anything is allocated for the pixels, as the reader's size check.
    if (info.image_width > nMaxEdge || info.image_height > nMaxEdge) {
        jpeg_destroy_decompress(&info);
        return JpegErgebnis::ZuGross;
    }
    const bool bFarbe = info.num_components == 3
        && (info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB);
    const bool bGrau = info.num_components == 1 && info.jpeg_color_space == JCS_GRAYSCALE;
    if (info.data_precision != 8 || (!bFarbe && !bGrau)) {
        jpeg_destroy_decompress(&info);
        return JpegErgebnis::Anders;
    }
    // RGB32 keeps 0xFFRRGGBB words: bytes B, G, R, X on a little-endian host. libjpeg sets
    // the X byte to 0xFF.
    info.out_color_space = kLittleEndianHost ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    jpeg_start_decompress(&info);
    *pOut = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (pOut->isNull() || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        *pOut = QImage();
        return JpegErgebnis::Anders;
    }
    uchar* const bits = pOut->bits();
    const qsizetype nZeile = pOut->bytesPerLine();
    while (info.output_scanline < info.output_height) {
        JSAMPROW zeilen[8];
        const JDIMENSION nErste = info.output_scanline;
        const JDIMENSION nAnzahl = std::min<JDIMENSION>(8, info.output_height - nErste);
        for (JDIMENSION i = 0; i < nAnzahl; ++i)
            zeilen[i] = bits + qsizetype(nErste + i) * nZeile;
        if (jpeg_read_scanlines(&info, zeilen, nAnzahl) == 0) {
            jpeg_destroy_decompress(&info);
            *pOut = QImage();
            return JpegErgebnis::Anders;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegErgebnis::Ok;
}

} // namespace

bool ThumbnailBlob::IsRawThumbnailType(QStringView strExt)
{
    for (const char* raw : { "ico", "wmf", "gif", "emf" }) {
        if (strExt.compare(QLatin1StringView(raw), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int ThumbnailBlob::JpegQuality(qint32 nSetting)
{
    const quint32 value = quint32(nSetting);
    return value < quint32(MAX_JPEG_QUALITY) ? int(value) : MAX_JPEG_QUALITY;
}

QByteArray ThumbnailBlob::Encode(
    const QImage& thumbnail, const QString& strExt, int nJpegQuality, QString* pstrFehler)
{
    if (IsRawThumbnailType(strExt))
        return EncodeRaw(thumbnail, pstrFehler);
    return EncodeJpeg(thumbnail, nJpegQuality, pstrFehler);
}

QByteArray ThumbnailBlob::EncodeRaw(const QImage& thumbnail, QString* pstrFehler)
{
    if (thumbnail.isNull()) {
        SetFehler(pstrFehler, QStringLiteral("no thumbnail"));
        return {};
    }
    if (quint32(thumbnail.width()) > MAX_RAW_EDGE || quint32(thumbnail.height()) > MAX_RAW_EDGE) {
        SetFehler(pstrFehler,
            QStringLiteral("thumbnail of %1 x %2 pixels exceeds %3 x %3")
                .arg(thumbnail.width())
                .arg(thumbnail.height())
                .arg(MAX_RAW_EDGE));
        return {};
    }
    QImage argb = thumbnail.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull()) {
        SetFehler(pstrFehler, QStringLiteral("out of memory"));
        return {};
    }
    const quint32 nStride = quint32(argb.width()) * 4;
    const quint32 nRawSize = nStride * quint32(argb.height());
    // 32-bit pixels are never padded, so the whole image is one run of nRawSize bytes.
    Q_ASSERT(argb.bytesPerLine() == qsizetype(nStride));
    const uchar* pixels = argb.constBits();
    if constexpr (!kLittleEndianHost) {
        SwapPixelsIfNeeded(argb.bits(), nRawSize);
        pixels = argb.constBits();
    }

    QByteArray blob(HEADER_SIZE + qsizetype(nRawSize) + CLempelZiv::MAX_EXPANSION, Qt::Uninitialized);
    quint32 nStoredSize = 0;
    quint8 nMethod = 0;
    CLempelZiv codec;
    if (!codec.Process(CLempelZiv::MODE_COMPRESS, pixels, nRawSize,
            reinterpret_cast<quint8*>(blob.data() + HEADER_SIZE), nRawSize + CLempelZiv::MAX_EXPANSION,
            &nStoredSize, &nMethod)) {
        SetFehler(pstrFehler, QStringLiteral("out of memory"));
        return {};
    }

    THUMB_HEADER header;
    header.nVersion = VERSION_RAW;
    header.nWidth = quint32(argb.width());
    header.nHeight = quint32(argb.height());
    header.nStride = nStride;
    header.nPixelFormat = PIXELFORMAT_32BPP_ARGB;
    header.nCompression = nMethod;
    header.nStoredSize = nStoredSize;
    header.nRawSize = nRawSize;
    const QByteArray headerBytes = WriteHeader(header);
    std::memcpy(blob.data(), headerBytes.constData(), HEADER_SIZE);
    blob.truncate(HEADER_SIZE + qsizetype(nStoredSize));
    return blob;
}

QByteArray ThumbnailBlob::EncodeJpeg(const QImage& thumbnail, int nJpegQuality, QString* pstrFehler)
{
    if (thumbnail.isNull()) {
        SetFehler(pstrFehler, QStringLiteral("no thumbnail"));
        return {};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JpegQuality(nJpegQuality));
    if (!writer.canWrite()) {
        // No JPEG encoder at all: the caller reports that with its own text.
        SetFehler(pstrFehler, QString());
        return {};
    }
    if (!writer.write(thumbnail)) {
        SetFehler(pstrFehler, writer.errorString());
        return {};
    }
    return bytes;
}

bool ThumbnailBlob::IsRawBlob(QByteArrayView blob)
{
    return blob.size() >= 4 && ReadLe32(blob.data()) == VERSION_RAW;
}

bool ThumbnailBlob::ReadHeader(QByteArrayView blob, THUMB_HEADER& header)
{
    if (blob.size() < HEADER_SIZE)
        return false;
    const char* p = blob.data();
    header.nVersion = ReadLe32(p + 0);
    header.nWidth = ReadLe32(p + 4);
    header.nHeight = ReadLe32(p + 8);
    header.nStride = ReadLe32(p + 12);
    header.nPixelFormat = ReadLe32(p + 16);
    header.nCompression = quint8(p[20]);
    header.abPadding[0] = quint8(p[21]);
    header.abPadding[1] = quint8(p[22]);
    header.abPadding[2] = quint8(p[23]);
    header.nStoredSize = ReadLe32(p + 24);
    header.nRawSize = ReadLe32(p + 28);
    return true;
}

QByteArray ThumbnailBlob::WriteHeader(const THUMB_HEADER& header)
{
    QByteArray bytes(HEADER_SIZE, '\0');
    char* p = bytes.data();
    WriteLe32(p + 0, header.nVersion);
    WriteLe32(p + 4, header.nWidth);
    WriteLe32(p + 8, header.nHeight);
    WriteLe32(p + 12, header.nStride);
    WriteLe32(p + 16, header.nPixelFormat);
    p[20] = char(header.nCompression);
    p[21] = char(header.abPadding[0]);
    p[22] = char(header.abPadding[1]);
    p[23] = char(header.abPadding[2]);
    WriteLe32(p + 24, header.nStoredSize);
    WriteLe32(p + 28, header.nRawSize);
    return bytes;
}

bool ThumbnailBlob::DecodeRaw(QByteArrayView blob, QImage& out, Result* pWhy)
{
    out = QImage();
    THUMB_HEADER header;
    if (!ReadHeader(blob, header) || header.nVersion != VERSION_RAW || header.nWidth == 0
        || header.nHeight == 0 || header.nWidth > MAX_RAW_EDGE || header.nHeight > MAX_RAW_EDGE
        || header.nStride != header.nWidth * 4 || header.nPixelFormat != PIXELFORMAT_32BPP_ARGB) {
        SetWhy(pWhy, Result::BadHeader);
        return false;
    }
    // Both edges are at most MAX_RAW_EDGE, so this cannot overflow.
    const quint32 nRawSize = header.nStride * header.nHeight;
    const quint64 nData = quint64(blob.size() - HEADER_SIZE);
    if (header.nCompression == COMPRESSION_NONE) {
        // The writers of this form left the two size fields unset; the blob length is the
        // only length there is.
        if (nData != nRawSize) {
            SetWhy(pWhy, Result::BadHeader);
            return false;
        }
    } else if (header.nStoredSize != nData || header.nRawSize != nRawSize) {
        SetWhy(pWhy, Result::BadHeader);
        return false;
    }

    QImage image(int(header.nWidth), int(header.nHeight), QImage::Format_ARGB32);
    if (image.isNull() || image.sizeInBytes() != qsizetype(nRawSize)) {
        SetWhy(pWhy, Result::BadData);
        return false;
    }
    const auto* data = reinterpret_cast<const quint8*>(blob.data() + HEADER_SIZE);
    if (header.nCompression == COMPRESSION_NONE) {
        std::memcpy(image.bits(), data, nRawSize);
    } else {
        quint32 nUnpacked = 0;
        // One codec per thread: its table is made once, not for every thumbnail.
        thread_local CLempelZiv codec;
        if (!codec.Process(CLempelZiv::MODE_DECOMPRESS, data, header.nStoredSize, image.bits(), nRawSize,
                &nUnpacked, nullptr)
            || nUnpacked != nRawSize) {
            SetWhy(pWhy, Result::BadData);
            return false;
        }
    }
    SwapPixelsIfNeeded(image.bits(), nRawSize);
    out = std::move(image);
    SetWhy(pWhy, Result::Ok);
    return true;
}

bool ThumbnailBlob::Decode(QByteArrayView blob, QImage& out, Result* pWhy)
{
    out = QImage();
    if (blob.isEmpty()) {
        SetWhy(pWhy, Result::Empty);
        return false;
    }
    if (IsRawBlob(blob))
        return DecodeRaw(blob, out, pWhy);

    static constexpr char kJpegStart[] = { char(0xFF), char(0xD8), char(0xFF) };
    const bool bJpeg = blob.startsWith(QByteArrayView(kJpegStart, sizeof kJpegStart));
    if (bJpeg) {
        switch (DecodeJpegDirekt(blob, MAX_RAW_EDGE, &out)) {
        case JpegErgebnis::Ok:
            SetWhy(pWhy, Result::Ok);
            return true;
        case JpegErgebnis::ZuGross:
            SetWhy(pWhy, Result::NotAPicture);
            return false;
        case JpegErgebnis::Anders:
            break;
        }
    }

    // The reader sees the caller's bytes in place: the decoded image never points into
    // them, so they need to live only as long as this call.
    QByteArray bytes = QByteArray::fromRawData(blob.data(), blob.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // A blob that starts like a JPEG is read as one without asking every image plugin
    // about the bytes first; anything else is left to the reader's own detection.
    QImageReader reader(&buffer, bJpeg ? QByteArrayLiteral("jpeg") : QByteArray());
    // A damaged or foreign row may announce any size in a few bytes; a thumbnail larger
    // than a raw one may be is refused before the decoder allocates anything.
    const QSize announced = reader.size();
    if (!announced.isValid() || quint32(announced.width()) > MAX_RAW_EDGE
        || quint32(announced.height()) > MAX_RAW_EDGE) {
        SetWhy(pWhy, Result::NotAPicture);
        return false;
    }
    QImage image = reader.read();
    if (image.isNull()) {
        SetWhy(pWhy, Result::NotAPicture);
        return false;
    }
    if (image.hasAlphaChannel()) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::black);
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        image = std::move(flat);
    } else if (image.format() != QImage::Format_RGB32) {
        image = std::move(image).convertToFormat(QImage::Format_RGB32);
    }
    if (image.isNull()) {
        SetWhy(pWhy, Result::NotAPicture);
        return false;
    }
    out = std::move(image);
    SetWhy(pWhy, Result::Ok);
    return true;
}
