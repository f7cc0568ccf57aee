#pragma once
// The picture encoders the program saves with, by type index as its format lists count
// them: 0 BMP, 1 GIF, 2 JPEG, 3 PNG, 4 TIFF. BMP, JPEG and PNG go through Qt's image
// writers; GIF through giflib and TIFF through libtiff (Qt writes neither here, and
// the TIFF compression and colour-depth choices are libtiff's anyway). Pictures of more
// than 256 colours get their GIF (and 8-bit TIFF) palette from libimagequant: 256
// colours chosen for the picture, with dithering.
//
// Encoding works on memory only: the callers decide where the bytes go (a file that is
// replaced in one step, a stream, a database blob). Stateless; any thread.

#include <QtCore/QByteArray>
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>

class QImage;
class QSize;

class CBildEncoder
{
public:
    CBildEncoder() = delete;

    enum Typ {
        TYP_BMP = 0,
        TYP_GIF = 1,
        TYP_JPEG = 2,
        TYP_PNG = 3,
        TYP_TIFF = 4,
        TYP_ANZAHL = 5,
    };

    /// Outcome of an encoding or saving step, numbered as the Windows imaging library
    /// numbered its status codes (the error texts name them).
    enum class Status : int {
        Ok = 0,
        GenericError = 1,
        InvalidParameter = 2,
        OutOfMemory = 3,
        Win32Error = 7, ///< the file system refused (details in the error text of the caller)
        ValueOverflow = 11, ///< the picture is too large for the format
        AccessDenied = 12,
        UnknownImageFormat = 13,
    };

    /// TIFF compression values as the program passes them (the imaging library's
    /// encoder values); -1 in Parameter::compression means LZW.
    static constexpr qint32 KOMPRESSION_LZW = 2;
    static constexpr qint32 KOMPRESSION_CCITT3 = 3;
    static constexpr qint32 KOMPRESSION_CCITT4 = 4;
    static constexpr qint32 KOMPRESSION_RLE = 5;
    static constexpr qint32 KOMPRESSION_NONE = 6;

    /// Encoder parameters; -1 = not passed (the encoder's default).
    struct Parameter
    {
        qint32 quality = -1; ///< JPEG quality 0 to 100 (default 75)
        qint32 compression = -1; ///< TIFF: one of the KOMPRESSION_ values (default LZW)
        qint32 colorDepth = -1; ///< TIFF: 1, 4, 8, 24 or 32 bits per pixel (default 24, 32 with alpha)
        double dpiX = 0; ///< TIFF: resolution to record in dots per inch; 0 = the picture's own
        double dpiY = 0;
    };

    /// MIME type of encoder `typ` ("image/bmp", "image/gif", "image/jpeg", "image/png",
    /// "image/tiff"); empty for other numbers.
    static QStringView MimeType(int typ);
    /// Type index of the encoder with exactly this MIME type; -1 when none.
    static int TypByMimeType(QStringView mimeType);
    /// True when encoder `typ` can be used in this build.
    static bool IsAvailable(int typ);

    /// Encodes `image` with encoder `typ`; the file's bytes come back in `out` (emptied
    /// on failure). The CCITT and RLE compressions write a 1-bit picture; asking for them
    /// with another explicit colour depth is an InvalidParameter. Pictures wider or
    /// higher than GIF (65535) or JPEG (65500) allow give ValueOverflow.
    static Status Encode(const QImage& image, int typ, const Parameter& parameter, QByteArray& out);

    /// True when `bytes` open again as a picture of encoder `typ` and of `size`, as the
    /// program's loader opens them (libtiff for TIFF, Qt's readers for the others); only
    /// the header is read. A TIFF file must also pass libtiff's walk over every directory
    /// (each image directory with its size, the EXIF and GPS directories) without an error.
    static bool IsReadable(const QByteArray& bytes, int typ, const QSize& size);

    /// Name of a status as error texts show it ("Ok", "GenericError", ...).
    static const char* StatusName(Status status);
};
