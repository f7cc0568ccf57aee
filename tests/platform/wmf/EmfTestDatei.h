#pragma once
// A small enhanced metafile written record by record, for the tests of the metafile layer
// and of the picture loader: a reference device of 96 dots per inch, a picture frame of
// `width` x `height` pixels, its left half a red rectangle and its right half a blue
// ellipse, both without an outline.

#include <QtCore/QByteArray>
#include <QtCore/QtEndian>
#include <initializer_list>

namespace EmfTestDatei {

inline void putDword(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

/// One record: type, size in bytes (from the parameters), parameters.
inline void putRecord(QByteArray& out, quint32 type, std::initializer_list<quint32> params)
{
    putDword(out, type);
    putDword(out, quint32(8 + 4 * params.size()));
    for (const quint32 param : params)
        putDword(out, param);
}

constexpr quint32 kRot = 0x000000FF; // COLORREF
constexpr quint32 kBlau = 0x00FF0000;

inline QByteArray Bild(quint32 width, quint32 height)
{
    const quint32 half = width / 2;
    QByteArray records;
    putRecord(records, 37, { 0x80000008 }); // SelectObject: the stock NULL_PEN
    putRecord(records, 39, { 1, 0, kRot, 0 }); // CreateBrushIndirect 1: BS_SOLID, colour, hatch
    putRecord(records, 37, { 1 }); // SelectObject 1
    putRecord(records, 43, { 0, 0, half, height }); // Rectangle (l, t, r, b)
    putRecord(records, 39, { 2, 0, kBlau, 0 });
    putRecord(records, 37, { 2 });
    putRecord(records, 42, { half, 0, width, height }); // Ellipse
    putRecord(records, 40, { 1 }); // DeleteObject
    putRecord(records, 40, { 2 });
    putRecord(records, 14, { 0, 16, 20 }); // EOF: no palette, its offset, this record's size

    constexpr quint32 kHeaderBytes = 108;
    QByteArray out;
    putDword(out, 1); // EMR_HEADER
    putDword(out, kHeaderBytes);
    for (const quint32 value : { 0u, 0u, width - 1, height - 1 }) // bounds, device pixels, inclusive
        putDword(out, value);
    // frame in 0.01 mm: at 96 dpi a pixel is 2540 / 96 of them
    for (const quint32 value : { 0u, 0u, width * 2540 / 96, height * 2540 / 96 })
        putDword(out, value);
    putDword(out, 0x464D4520); // " EMF"
    putDword(out, 0x00010000); // version
    putDword(out, quint32(kHeaderBytes + records.size())); // bytes
    putDword(out, 11); // records, the header included
    putDword(out, 3); // handles, index 0 included (low word), reserved (high word)
    putDword(out, 0); // description: characters
    putDword(out, 0); // description: offset
    putDword(out, 0); // palette entries
    for (const quint32 value : { 960u, 960u, 254u, 254u }) // device pixels, millimetres: 96 dpi
        putDword(out, value);
    for (const quint32 value : { 0u, 0u, 0u }) // pixel format, its offset, OpenGL
        putDword(out, value);
    for (const quint32 value : { 254000u, 254000u }) // device in micrometres
        putDword(out, value);
    out += records;
    return out;
}

} // namespace EmfTestDatei
