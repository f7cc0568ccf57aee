#pragma once
// Two colour encodings live side by side in stored settings: COLORREF (0x00BBGGRR,
// the old GDI colour) and ARGB (0xAARRGGBB, brushes and the newer keys). They are two
// types so that one can never be passed where the other is meant.

#include <QtCore/QtGlobal>
#include <QtGui/QColor>

struct ColorRef
{
    quint32 value = 0; // 0x00BBGGRR

    constexpr ColorRef() = default;
    constexpr explicit ColorRef(quint32 v)
        : value(v)
    {
    }
    static constexpr ColorRef fromRgb(int r, int g, int b)
    {
        return ColorRef(quint32(r & 0xFF) | (quint32(g & 0xFF) << 8) | (quint32(b & 0xFF) << 16));
    }
    constexpr int red() const { return int(value & 0xFF); }
    constexpr int green() const { return int((value >> 8) & 0xFF); }
    constexpr int blue() const { return int((value >> 16) & 0xFF); }
    QColor toQColor() const { return QColor(red(), green(), blue()); }
    friend constexpr bool operator==(ColorRef a, ColorRef b) { return a.value == b.value; }
};

struct Argb
{
    quint32 value = 0xFF000000; // 0xAARRGGBB

    constexpr Argb() = default;
    constexpr explicit Argb(quint32 v)
        : value(v)
    {
    }
    constexpr int alpha() const { return int(value >> 24); }
    constexpr int red() const { return int((value >> 16) & 0xFF); }
    constexpr int green() const { return int((value >> 8) & 0xFF); }
    constexpr int blue() const { return int(value & 0xFF); }
    QColor toQColor() const { return QColor(red(), green(), blue(), alpha()); }
    static Argb fromQColor(const QColor& c);
    /// Stored form in settings: the 32 bits as a signed decimal number.
    constexpr qint32 toSigned() const { return qint32(value); }
    friend constexpr bool operator==(Argb a, Argb b) { return a.value == b.value; }
};

/// COLORREF to ARGB with the given alpha (opaque by default).
constexpr Argb toArgb(ColorRef c, int alpha = 255)
{
    return Argb((quint32(alpha & 0xFF) << 24) | (quint32(c.red()) << 16) | (quint32(c.green()) << 8)
        | quint32(c.blue()));
}

/// ARGB to COLORREF; the alpha is dropped.
constexpr ColorRef toColorRef(Argb c)
{
    return ColorRef::fromRgb(c.red(), c.green(), c.blue());
}
