#pragma once
// The colour test of the colour search ("Bilder nach Farben durchsuchen"): the window around the
// chosen colour in hue, lightness and saturation (0 .. 240, CRGBtoHLS), the rule a pixel passes
// by, and the share of a thumbnail's pixels that pass.
//
// A thumbnail has up to 40,000 pixels and a search reads every thumbnail of a database, so a
// pixel never pays for an HLS conversion: FarbTabelle holds one bit per 24-bit colour (2 MiB),
// filled from the window once per search, and a pixel costs one lookup in a table of cells
// that stays in the first-level cache. The table and the rule give the same answer for every
// colour (the tests compare them).
//
// FarbFenster and the rule are plain values; a filled FarbTabelle is read-only and may be read
// by any number of threads at once.

#include "core/image/RGBtoHLS.h"

#include <QtCore/QtGlobal>
#include <cstdint>
#include <vector>

class QImage;

/// The accepted window: hue (may wrap round: low above high), lightness and saturation,
/// each bound included.
struct FarbFenster
{
    std::uint16_t hueLow = 0;
    std::uint16_t hueHigh = 0;
    std::uint16_t lightnessLow = 0;
    std::uint16_t lightnessHigh = 0;
    std::uint16_t saturationLow = 0;
    std::uint16_t saturationHigh = 0;

    /// The window around `farbe` with hue tolerance `nFarbToleranz` and lightness tolerance
    /// `nHellToleranz`: hue h ± th wrapping at 240, lightness clamped to 0 .. 240, saturation
    /// always ± 50 clamped to 0 .. 240.
    static FarbFenster Berechne(const HLSDATEN& farbe, int nFarbToleranz, int nHellToleranz);

    /// Pixels of this saturation or less are greys: they skip the hue test.
    static constexpr int GRAU_SAETTIGUNG = 5;

    /// The rule: the hue within the window (unless a grey), lightness and saturation within
    /// theirs.
    bool Passt(const HLSDATEN& pixel) const;
    /// The rule for a colour value (red in bits 0-7, CRGBtoHLS's order).
    bool PasstFarbe(std::uint32_t colorref) const;
};

/// The rule for every 24-bit colour, one bit each, and per cell of 512 colours whether all,
/// none or some of them pass.
class FarbTabelle
{
public:
    /// An empty table: no colour passes.
    FarbTabelle();
    /// Fills the table from `fenster`; with `bParallel` on one thread per core (joined before
    /// it returns).
    void Fuellen(const FarbFenster& fenster, bool bParallel = true);
    /// Whether the colour `rgb` (QRgb: 0xAARRGGBB, alpha ignored) passes.
    bool Passt(quint32 rgb) const
    {
        const quint8 zelle = m_zellen[Zelle(rgb)];
        if (zelle != GEMISCHT)
            return zelle;
        return Bit(rgb);
    }
    /// Which processor instructions the count may use; every choice gives the same count.
    enum class Befehlssatz {
        Bester, ///< the fastest this processor has (AVX2 where present)
        Basis, ///< those of every processor of its family (SSE2 on x86-64)
    };
    /// The passing pixels of `bild` (any format; alpha ignored). RGB32 and ARGB32 pictures
    /// (what thumbnails decode to) are read in place; others are converted to RGB32 once.
    qint64 ZaehleTreffer(const QImage& bild, Befehlssatz satz = Befehlssatz::Bester) const;
    /// Share of passing pixels in percent, cut to an integer: passing × 100 ÷ (w × h);
    /// 0 for an empty picture.
    int Anteil(const QImage& bild) const;

private:
    /// A cell: the 512 colours that share the top five bits of each channel, numbered
    /// red, green, blue from the top (15 bits). Its bits lie in one row of eight words of
    /// m_bits. Most cells lie wholly inside or outside the window, so nearly every pixel is
    /// answered from the cells' table (32 KiB); the number comes from shifts alone, which the
    /// count works out for several pixels in one vector step.
    static quint32 Zelle(quint32 rgb)
    {
        return ((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x3E0) | ((rgb >> 3) & 0x1F);
    }
    /// The colour's bit within its cell: the low three bits of red, green and blue.
    static quint32 Stelle(quint32 rgb) { return ((rgb >> 10) & 0x1C0) | ((rgb >> 5) & 0x38) | (rgb & 7); }
    bool Bit(quint32 rgb) const
    {
        const quint32 stelle = Stelle(rgb);
        return (m_bits[std::size_t(Zelle(rgb)) * 8 + (stelle >> 6)] >> (stelle & 63)) & 1u;
    }
    /// Count one row of `n` RGB32/ARGB32 pixels.
    qint64 ZaehleZeileBasis(const quint32* pZeile, int n) const;
    qint64 ZaehleZeileAvx2(const quint32* pZeile, int n) const;

    static constexpr quint8 GEMISCHT = 2;

    std::vector<std::uint64_t> m_bits;
    /// 0 no colour passes, 1 every colour, GEMISCHT some; three spare bytes at the end.
    std::vector<quint8> m_zellen;
};

/// The tables of the dialog's three radio groups, by choice 0 .. 4.
namespace FarbStufen {
inline constexpr int kSchwelle[5] = { 25, 20, 15, 10, 5 }; ///< "Häufigkeit der Farbe", percent
inline constexpr int kFarbToleranz[5] = { 10, 20, 30, 40, 50 }; ///< "Farbabweichung"
inline constexpr int kHellToleranz[5] = { 10, 30, 50, 70, 90 }; ///< "Helligkeitsabweichung"
} // namespace FarbStufen
