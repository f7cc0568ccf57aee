#pragma once
// Small placeable metafiles written record by record, for the tests of the metafile
// layer and of the picture loader: a window over the bounding box with one rectangle
// filled with a solid brush, or with one bitmap set onto the device (honest or crafted).

#include <QtCore/QByteArray>
#include <QtCore/QtEndian>
#include <initializer_list>

namespace WmfTestDatei {

inline void putWord(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

inline void putDword(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

/// One record: size in words (with its 3-word head), function number, parameters.
inline void putRecord(QByteArray& out, quint16 function, std::initializer_list<quint16> params)
{
    putDword(out, quint32(3 + params.size()));
    putWord(out, function);
    for (const quint16 param : params)
        putWord(out, param);
}

/// A record with raw parameter bytes (an even count).
inline void putRecordBytes(QByteArray& out, quint16 function, const QByteArray& params)
{
    putDword(out, quint32(3 + params.size() / 2));
    putWord(out, function);
    out += params;
}

/// The placeable header over `width` x `height` units at `unitsPerInch`, the standard
/// header claiming `maxRecordWords` as its largest record, then `records` as given.
inline QByteArray Datei(
    qint16 width, qint16 height, quint16 unitsPerInch, const QByteArray& records, quint32 maxRecordWords)
{
    QByteArray placeable;
    putDword(placeable, 0x9AC6CDD7);
    putWord(placeable, 0); // handle
    putWord(placeable, 0); // left
    putWord(placeable, 0); // top
    putWord(placeable, quint16(width)); // right
    putWord(placeable, quint16(height)); // bottom
    putWord(placeable, unitsPerInch);
    putDword(placeable, 0); // reserved
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(placeable.constData() + 2 * i);
    putWord(placeable, checksum);

    const quint32 headerWords = 9;
    QByteArray out = placeable;
    putWord(out, 1); // in memory
    putWord(out, quint16(headerWords));
    putWord(out, 0x0300);
    putDword(out, quint32(headerWords + records.size() / 2)); // file size in words
    putWord(out, 1); // objects
    putDword(out, maxRecordWords);
    putWord(out, 0);
    out += records;
    return out;
}

/// The records that set the window over `width` x `height` units.
inline QByteArray Fenster(qint16 width, qint16 height)
{
    QByteArray records;
    putRecord(records, 0x020B, { 0, 0 }); // SetWindowOrg (y, x)
    putRecord(records, 0x020C, { quint16(height), quint16(width) }); // SetWindowExt (y, x)
    return records;
}

/// A placeable WMF of `width` x `height` logical units at `unitsPerInch`, filled with
/// `colorRef` (0x00BBGGRR).
inline QByteArray Rechteck(qint16 width, qint16 height, quint16 unitsPerInch, quint32 colorRef)
{
    QByteArray records = Fenster(width, height);
    // CreateBrushIndirect: BS_SOLID, COLORREF, hatch
    putRecord(records, 0x02FC, { 0, quint16(colorRef & 0xFFFF), quint16(colorRef >> 16), 0 });
    putRecord(records, 0x012D, { 0 }); // SelectObject: the brush just made
    putRecord(records, 0x041B, { quint16(height), quint16(width), 0, 0 }); // Rectangle (b, r, t, l)
    putRecord(records, 0x0000, {}); // end of file
    return Datei(width, height, unitsPerInch, records, 7);
}

/// A BITMAPINFOHEADER (40 bytes) of `width` x `height` at `bitCount`, uncompressed unless
/// `compression` says otherwise; no colour table follows.
inline QByteArray DibKopf(
    qint32 width, qint32 height, quint16 bitCount, quint32 compression = 0, quint32 sizeImage = 0)
{
    QByteArray out;
    putDword(out, 40);
    putDword(out, quint32(width));
    putDword(out, quint32(height));
    putWord(out, 1); // planes
    putWord(out, bitCount);
    putDword(out, compression);
    putDword(out, sizeImage);
    putDword(out, 0); // pixels per metre, x
    putDword(out, 0); // pixels per metre, y
    putDword(out, 0); // colours used
    putDword(out, 0); // important colours
    return out;
}

/// A WMF whose one drawing record is a SETDIBTODEV of the device-independent bitmap
/// `dib` (header, colours, pixels) at 0, 0 over `width` x `height` units.
inline QByteArray DibZumGeraet(qint16 width, qint16 height, const QByteArray& dib)
{
    QByteArray records = Fenster(width, height);
    QByteArray params;
    for (const quint16 value : { quint16(0), quint16(height), quint16(0), quint16(0), quint16(0),
             quint16(height), quint16(width), quint16(0), quint16(0) })
        putWord(params, value); // ColorUsage RGB, ScanCount, StartScan, yDib, xDib, h, w, yDest, xDest
    params += dib;
    if (params.size() % 2)
        params.append('\0');
    putRecordBytes(records, 0x0D33, params);
    putRecord(records, 0x0000, {});
    return Datei(width, height, 96, records, quint32(3 + params.size() / 2));
}

} // namespace WmfTestDatei
