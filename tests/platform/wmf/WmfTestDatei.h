#pragma once
// A small placeable metafile written record by record, for the tests of the metafile
// layer and of the picture loader: the window covers the bounding box and one
// rectangle over all of it is filled with a solid brush.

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

/// A placeable WMF of `width` x `height` logical units at `unitsPerInch`, filled with
/// `colorRef` (0x00BBGGRR).
inline QByteArray Rechteck(qint16 width, qint16 height, quint16 unitsPerInch, quint32 colorRef)
{
    QByteArray records;
    putRecord(records, 0x020B, { 0, 0 }); // SetWindowOrg (y, x)
    putRecord(records, 0x020C, { quint16(height), quint16(width) }); // SetWindowExt (y, x)
    // CreateBrushIndirect: BS_SOLID, COLORREF, hatch
    putRecord(records, 0x02FC, { 0, quint16(colorRef & 0xFFFF), quint16(colorRef >> 16), 0 });
    putRecord(records, 0x012D, { 0 }); // SelectObject: the brush just made
    putRecord(records, 0x041B, { quint16(height), quint16(width), 0, 0 }); // Rectangle (b, r, t, l)
    putRecord(records, 0x0000, {}); // end of file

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
    putDword(out, 7); // largest record in words
    putWord(out, 0);
    out += records;
    return out;
}

} // namespace WmfTestDatei
