#include "platform/wmf/WmfBild.h"

#include "platform/wmf/MetafileChild.h"

#include <QtCore/QFile>
#include <QtCore/QtEndian>
#include <limits>

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"

// ---- the record walk ----

constexpr qint64 kPlaceableBytes = 22;
constexpr qint64 kHeaderBytes = 18;
constexpr qint64 kRecordHeadBytes = 6; // size in words (4), function (2)

quint16 word(const char* at)
{
    return qFromLittleEndian<quint16>(at);
}

quint32 dword(const char* at)
{
    return qFromLittleEndian<quint32>(at);
}

/// True when the device-independent bitmap at `dib` (`avail` bytes up to the record's
/// end) is one whose header, colour table and pixels all lie within those bytes. All
/// sizes in 64 bits: a 32-bit product of width, height and depth wraps (65535 x 16385 at
/// 32 bits is 196,604 bytes modulo 2^32).
bool dibFits(const char* dib, qint64 avail, quint16 colorUsage)
{
    if (avail < 4)
        return false;
    const quint32 headerBytes = dword(dib);
    qint64 width = 0, height = 0;
    quint32 bitCount = 0, compression = 0, sizeImage = 0, colorsUsed = 0;
    qint64 colorBytes = 4;
    if (headerBytes == 12) { // core header: 16-bit sizes, RGB triples
        if (avail < 12)
            return false;
        width = word(dib + 4);
        height = word(dib + 6);
        bitCount = word(dib + 10);
        colorBytes = 3;
    } else {
        if (headerBytes < 40 || headerBytes > avail)
            return false;
        width = qint32(dword(dib + 4));
        height = qint32(dword(dib + 8));
        bitCount = word(dib + 14);
        compression = dword(dib + 16);
        sizeImage = dword(dib + 20);
        colorsUsed = dword(dib + 32);
    }
    height = height < 0 ? -height : height; // negative: rows from the top
    if (width <= 0 || height <= 0)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    if (colorUsage == 1) // DIB_PAL_COLORS: 16-bit indices into the selected palette
        colorBytes = 2;
    qint64 colors = colorsUsed;
    if (colors == 0 && bitCount <= 8)
        colors = qint64(1) << bitCount;
    qint64 tableBytes = colors * colorBytes;
    if (compression == 3 && headerBytes == 40) // BI_BITFIELDS: three masks follow the header
        tableBytes += 12;
    const qint64 stride = (width * bitCount + 31) / 32 * 4;
    const qint64 pixelBytes = stride * height;
    if (pixelBytes > std::numeric_limits<qint32>::max())
        return false;
    qint64 storedBytes = 0;
    switch (compression) {
    case 0: // BI_RGB
    case 3: // BI_BITFIELDS
        storedBytes = pixelBytes;
        break;
    case 1: // BI_RLE8
    case 2: // BI_RLE4
        storedBytes = sizeImage;
        break;
    default: // JPEG, PNG and the rest: not drawn here
        return false;
    }
    return qint64(headerBytes) + tableBytes + storedBytes <= avail;
}

/// True when the old-style bitmap (BITMAP16) at `bits` fits its `avail` bytes.
bool bitmap16Fits(const char* bits, qint64 avail)
{
    if (avail < 10)
        return false;
    const qint64 height = qint16(word(bits + 4));
    const qint64 widthBytes = qint16(word(bits + 6));
    const qint64 planes = quint8(bits[8]);
    return height > 0 && widthBytes > 0 && planes > 0 && 10 + widthBytes * height * planes <= avail;
}

/// Checks the bitmap a record carries, if its function carries one. `record` points at
/// the record's start, `bytes` is its whole length.
bool recordBitmapFits(const char* record, qint64 bytes)
{
    const quint16 function = word(record + 4);
    const char* params = record + kRecordHeadBytes;
    const qint64 paramBytes = bytes - kRecordHeadBytes;
    // The blits without a bitmap are exactly (function >> 8) + 3 words long.
    const bool withoutBitmap = bytes == 2 * ((function >> 8) + 3);
    auto dibAt = [&](qint64 offset, quint16 colorUsage) {
        return paramBytes >= offset && dibFits(params + offset, paramBytes - offset, colorUsage);
    };
    switch (function) {
    case 0x0D33: // SETDIBTODEV: ColorUsage, ScanCount, StartScan, yDib, xDib, Height, Width, yDest, xDest
        return paramBytes >= 2 && dibAt(18, word(params));
    case 0x0F43: // STRETCHDIB: RasterOp (4), ColorUsage, 8 coordinates
        return paramBytes >= 6 && dibAt(22, word(params + 4));
    case 0x0940: // DIBBITBLT: RasterOp (4), 6 coordinates
        return withoutBitmap || dibAt(16, 0);
    case 0x0B41: // DIBSTRETCHBLT: RasterOp (4), 8 coordinates
        return withoutBitmap || dibAt(20, 0);
    case 0x0142: { // DIBCREATEPATTERNBRUSH: Style, ColorUsage, then the pattern
        if (paramBytes < 4)
            return false;
        if (word(params) == 3) // BS_PATTERN: an old-style bitmap
            return bitmap16Fits(params + 4, paramBytes - 4);
        return dibAt(4, word(params + 2));
    }
    case 0x0922: // BITBLT: RasterOp (4), 6 coordinates, old-style bitmap
        return withoutBitmap || (paramBytes >= 16 && bitmap16Fits(params + 16, paramBytes - 16));
    case 0x0B23: // STRETCHBLT: RasterOp (4), 8 coordinates, old-style bitmap
        return withoutBitmap || (paramBytes >= 20 && bitmap16Fits(params + 20, paramBytes - 20));
    default:
        return true;
    }
}

/// The walk over an EMF's records: the header record is whole and names no more bytes
/// than the file has, every record is a whole number of 32-bit words of at least its
/// 8-byte head and lies inside the file, and the walk meets EMR_EOF.
bool emfRecordsFit(const QByteArray& data)
{
    constexpr qint64 kEmfHeaderBytes = 88;
    constexpr quint32 kEmrEof = 14;
    const qint64 size = data.size();
    const char* const base = data.constData();
    const qint64 headerBytes = dword(base + 4);
    if (size < kEmfHeaderBytes || headerBytes < kEmfHeaderBytes || headerBytes > size || headerBytes % 4)
        return false;
    if (qint64(dword(base + 48)) > size) // nBytes: the whole metafile
        return false;
    qint64 pos = headerBytes;
    while (size - pos >= 8) {
        const quint32 type = dword(base + pos);
        const qint64 bytes = dword(base + pos + 4);
        if (bytes < 8 || bytes % 4 || bytes > size - pos)
            return false;
        if (type == kEmrEof)
            return true;
        pos += bytes;
    }
    return false;
}

} // namespace

bool WmfBild::PreCheck(const QByteArray& data)
{
    const qint64 size = data.size();
    if (size > kMaxDateiBytes)
        return false;
    if (IsEmf(data))
        return emfRecordsFit(data);
    if (!IsWmf(data))
        return false;
    const char* const base = data.constData();
    qint64 pos = qFromLittleEndian<quint32>(base) == kPlaceableKey ? kPlaceableBytes : 0;
    if (size - pos < kHeaderBytes || !IsWmf(data.mid(pos, 6)))
        return false;
    // The player sets aside a buffer of the largest record's size before reading any:
    // a header asking for more than the file holds is damaged or crafted.
    const qint64 maxRecordWords = dword(base + pos + 12);
    pos += kHeaderBytes;
    if (maxRecordWords < 3 || 2 * maxRecordWords > size - pos)
        return false;
    while (size - pos >= kRecordHeadBytes) {
        const qint64 words = dword(base + pos);
        const qint64 bytes = 2 * words;
        if (words < 3 || words > maxRecordWords || bytes > size - pos)
            return false;
        if (word(base + pos + 4) == 0x0000) // end of the metafile
            return true;
        if (!recordBitmapFits(base + pos, bytes))
            return false;
        pos += bytes;
    }
    return false; // no end record
}

bool WmfBild::IsWmf(const QByteArray& head)
{
    if (head.size() >= 4 && qFromLittleEndian<quint32>(head.constData()) == kPlaceableKey)
        return true;
    if (head.size() < 6)
        return false;
    const quint16 type = qFromLittleEndian<quint16>(head.constData());
    const quint16 headerWords = qFromLittleEndian<quint16>(head.constData() + 2);
    const quint16 version = qFromLittleEndian<quint16>(head.constData() + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

bool WmfBild::IsEmf(const QByteArray& head)
{
    return head.size() >= 44 && qFromLittleEndian<quint32>(head.constData()) == 1
        && qFromLittleEndian<quint32>(head.constData() + 40) == kEmfSignature;
}

QSize WmfBild::NaturalSize(const QByteArray& data)
{
    if (!PreCheck(data))
        return {};
    return MetafileChild::Groesse(IsEmf(data) ? MetafileChild::Art::Emf : MetafileChild::Art::Wmf, data);
}

QImage WmfBild::Render(const QByteArray& data, const QSize& size)
{
    if (!PreCheck(data))
        return {};
    return MetafileChild::Bild(IsEmf(data) ? MetafileChild::Art::Emf : MetafileChild::Art::Wmf, data, size);
}

QByteArray WmfBild::ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxDateiBytes)
        return {};
    return file.readAll();
}
