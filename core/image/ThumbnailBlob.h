#pragma once
// ThumbnailBlob: the bytes stored in a picture's row of the Thumbnail table, and the
// conversion between them and a QImage. Both storage engines store and fetch these bytes
// unchanged; this layer knows nothing of databases.
//
// Two forms:
// - JPEG: the thumbnail encoded as JPEG (any other picture format the decoder knows is
//   read as well: every blob that is not the raw form goes to the picture decoder). Plain
//   JPEG (8-bit colour or grey) is decoded by libjpeg straight into RGB32; anything else,
//   and any JPEG that libjpeg fails on there, goes to Qt's reader.
// - Raw, for picture types that need exact colours or transparency (IsRawThumbnailType):
//   the 32-byte THUMB_HEADER below, then the pixels (32-bit ARGB, each pixel B, G, R, A,
//   rows top to bottom, no row padding) packed by CLempelZiv, or, with compression 0,
//   as they are. The first 32-bit integer 1 marks this form.
//
// Blobs come from database files, which may be damaged or foreign. Decode checks every
// header field and length before it touches the data and never reads past the blob or
// writes past the image; a blob it refuses counts as no thumbnail (the picture record then
// builds a new one from the picture file and stores it).
//
// Reentrant: no shared state. QImage work only, so any thread may call it. The raw reader
// keeps one LZ codec per thread (its 32 KB table), made on the thread's first raw blob and
// freed when the thread ends.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>

class QImage;

/// Header of a raw thumbnail blob; 32 bytes, little-endian, in this order.
struct THUMB_HEADER
{
    quint32 nVersion = 0; ///< 1 for the raw form
    quint32 nWidth = 0; ///< pixels
    quint32 nHeight = 0; ///< pixels
    quint32 nStride = 0; ///< bytes per row, always 4 * nWidth
    quint32 nPixelFormat = 0; ///< PIXELFORMAT_32BPP_ARGB
    quint8 nCompression = 0; ///< 0 = pixels as they are; any other value = a CLempelZiv block
    quint8 abPadding[3] = { 0, 0, 0 }; ///< not interpreted; written as zeros
    quint32 nStoredSize = 0; ///< length of the CLempelZiv block after the header
    quint32 nRawSize = 0; ///< nWidth * nHeight * 4
};

class ThumbnailBlob
{
public:
    static constexpr qsizetype HEADER_SIZE = 32;
    static constexpr quint32 VERSION_RAW = 1;
    /// The pixel-format code stored in the header (32 bits per pixel, straight alpha).
    static constexpr quint32 PIXELFORMAT_32BPP_ARGB = 0x0026200A;
    static constexpr quint8 COMPRESSION_NONE = 0;
    /// Longest edge of a thumbnail that is written raw or read in either form. The program
    /// makes thumbnails of at most 200 x 200; the margin keeps thumbnails of other versions
    /// readable while it caps what a damaged header can make the reader allocate (4 MiB).
    static constexpr quint32 MAX_RAW_EDGE = 1024;
    /// Highest JPEG quality used for thumbnails; higher settings are cut to it.
    static constexpr int MAX_JPEG_QUALITY = 98;

    /// Why Decode refused a blob.
    enum class Result {
        Ok,
        Empty, ///< no bytes
        BadHeader, ///< raw form with a header field out of range or a length that does not fit
        BadData, ///< raw form whose pixel data does not unpack to exactly its raw size
        NotAPicture, ///< not the raw form, and the picture decoder cannot read it or it
                     ///< announces an edge beyond MAX_RAW_EDGE (or no size at all)
    };

    ThumbnailBlob() = delete;

    /// True for the picture types whose thumbnails are stored raw: "ico", "wmf", "gif",
    /// "emf", compared without regard to case. `strExt` is the extension without its dot.
    static bool IsRawThumbnailType(QStringView strExt);

    /// The JPEG quality for the setting [Write] ThumbnailQuality: the value itself when it
    /// is below MAX_JPEG_QUALITY, read as an unsigned number (so negative values count as
    /// huge), else MAX_JPEG_QUALITY.
    static int JpegQuality(qint32 nSetting);

    /// The blob for the thumbnail of a picture with extension `strExt`: the raw form when
    /// IsRawThumbnailType(strExt), else JPEG with quality JpegQuality(nJpegQuality) (pass
    /// the setting as read). Empty on failure (see EncodeRaw and EncodeJpeg); then
    /// *pstrFehler (may be null) receives the reason in English for the error list.
    static QByteArray Encode(
        const QImage& thumbnail, const QString& strExt, int nJpegQuality, QString* pstrFehler = nullptr);

    /// The raw form: header, then the pixels in 32-bit ARGB packed by CLempelZiv
    /// (compression byte CLempelZiv::METHOD). Empty when the image is null, an edge exceeds
    /// MAX_RAW_EDGE, or the codec has no work memory.
    static QByteArray EncodeRaw(const QImage& thumbnail, QString* pstrFehler = nullptr);

    /// The JPEG form with quality JpegQuality(nJpegQuality). Empty when the image is null
    /// or the encoder fails (*pstrFehler then holds the encoder's message).
    static QByteArray EncodeJpeg(const QImage& thumbnail, int nJpegQuality, QString* pstrFehler = nullptr);

    /// The thumbnail of a blob. True with `out` set: the raw form gives a
    /// QImage::Format_ARGB32 image with exactly the stored pixels; other blobs are decoded
    /// and flattened onto black into QImage::Format_RGB32. False with `out` null when the
    /// blob is empty, damaged, undecodable or announces a picture larger than a thumbnail
    /// can be (MAX_RAW_EDGE); *pWhy (may be null) tells which. The bytes are only read
    /// during the call (a view into a database row will do); the image does not share them.
    static bool Decode(QByteArrayView blob, QImage& out, Result* pWhy = nullptr);

    /// Decode's raw-form reader alone: `blob` must be the raw form (first integer 1).
    static bool DecodeRaw(QByteArrayView blob, QImage& out, Result* pWhy = nullptr);

    /// True when the blob starts with the 32-bit integer VERSION_RAW.
    static bool IsRawBlob(QByteArrayView blob);

    /// Reads the header fields from the first HEADER_SIZE bytes without checking them.
    /// False when the blob is shorter than that.
    static bool ReadHeader(QByteArrayView blob, THUMB_HEADER& header);

    /// The HEADER_SIZE bytes of a header.
    static QByteArray WriteHeader(const THUMB_HEADER& header);
};
