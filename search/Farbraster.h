#pragma once
// Farbraster: what the picture comparison (CDlgBildvergleich, command 32868) reduces a picture
// to and how it compares two of them, kept apart from the dialog so tests and the bench reach
// it without widgets.
//
// A grid is N × N cells of mean colours, a byte sequence of four-byte entries {1, R, G, B}, one
// per non-empty cell in cell order (row by row, left to right), ended by one 0 byte: at most
// 4 × N × N + 1 bytes. Two grids are walked in step until either ends; an entry pair is equal
// when each channel differs by at most the tolerance; the pictures are similar when equal pairs
// × 100 ÷ (N × N) (an integer division) reaches the threshold. The fast test stops as soon as
// the misses exceed N² − ⌈threshold × N² ÷ 100⌉, when the share can no longer reach it; its
// answers equal the full walk's (SchlichtAehnlich, kept for tests and the bench).
//
// Grouping follows the comparison's sequential walk: heads in index order, each opening a
// group with every candidate similar to it that has not joined an earlier group; a head that
// joined one still heads its own. The pair tests of a block of heads are independent of the
// grouping, so blocks run on workers (each filling its own rows of a bit matrix) and the
// groups are formed afterwards in index order on the caller's thread: the same groups as the
// walk that tested pair after pair.
//
// Plain data and pure functions; the grids of a comparison are read by several workers at
// once and changed by none.

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>
#include <cstdint>
#include <vector>

class QImage;

/// One row of the accuracy table (radios 1545 to 1549).
struct VERGLEICH_STUFE
{
    int nRaster; ///< N: the grid has N × N cells
    int nToleranz; ///< largest difference per colour channel of an equal entry pair
    int nSchwelle; ///< share of equal pairs in percent that makes two pictures similar
};

namespace Farbraster {

/// "sehr hoch", "hoch", "normal", "niedrig", "sehr niedrig".
inline constexpr VERGLEICH_STUFE kStufen[5]
    = { { 20, 1, 100 }, { 18, 8, 93 }, { 15, 15, 88 }, { 12, 30, 80 }, { 10, 40, 70 } };

/// The grid of `bild` (any format; alpha ignored) with `n` × `n` cells: cell width and height
/// are the picture's divided by `n`, rounded down, at least 1; the last row and column of cells
/// take the rest. A null picture or `n` below 1 gives an empty array.
QByteArray MakeFarbraster(const QImage& bild, int n);

/// The grids of a comparison packed for the pair test: the entries of every grid as 32-bit
/// words (byte 0 the marker 1, then red, green, blue), grid after grid.
class CRasterListe
{
public:
    /// Appends `raster` (a grid as MakeFarbraster makes it; its entries up to the ending 0
    /// byte or its last whole entry) and returns its index.
    int Add(const QByteArray& raster);
    int GetSize() const { return int(m_anfang.size()) - 1; }
    const quint32* Eintraege(int i) const { return m_worte.data() + m_anfang[size_t(i)]; }
    int Laenge(int i) const { return int(m_anfang[size_t(i) + 1] - m_anfang[size_t(i)]); }
    /// The first kKopf entries of grid `i` (fewer when it is shorter), kept grid after grid in
    /// one block: most pair tests stop within them, so a walk over the candidates of a head
    /// reads memory in sequence instead of one scattered cache line per grid.
    const quint32* Kopf(int i) const { return m_kopf.data() + size_t(i) * kKopf; }
    void Reserve(int n);

    static constexpr int kKopf = 32;

private:
    std::vector<quint32> m_worte;
    std::vector<std::size_t> m_anfang { 0 };
    std::vector<quint32> m_kopf;
};

/// The pair test with its early stop over packed entries.
bool Aehnlich(const quint32* a, int na, const quint32* b, int nb, const VERGLEICH_STUFE& stufe);
/// The same for grids `i` and `j` of `liste`, reading their first entries from its block of
/// heads.
bool Aehnlich(const CRasterListe& liste, int i, int j, const VERGLEICH_STUFE& stufe);
/// The same test walking both grids to the end (the comparison as first written); the
/// reference of the tests and the bench.
bool SchlichtAehnlich(const QByteArray& a, const QByteArray& b, const VERGLEICH_STUFE& stufe);

/// Which candidates each head of a comparison over `n` grids is similar to, as a bit matrix of
/// rows. Heads are 0 .. m − 1 with candidates m .. n − 1 when `m` (the marked records at the
/// front) is above 0; otherwise every record heads and its candidates are those after it.
class CAehnlichkeit
{
public:
    CAehnlichkeit(int n, int m);
    int Anzahl() const { return m_n; }
    int Koepfe() const { return m_m > 0 ? m_m : m_n; }
    /// First candidate of head `i`.
    int ErsterKandidat(int i) const { return m_m > 0 ? m_m : i + 1; }
    /// Tests heads `von` to `bis` − 1 against their candidates and fills their rows. Blocks
    /// of heads that do not overlap may be filled at once on different threads.
    void FuelleZeilen(const CRasterListe& raster, const VERGLEICH_STUFE& stufe, int von, int bis);
    bool Gesetzt(int i, int j) const;
    /// Blocks of heads of about equal pair count, at most `nBloecke`: the bounds 0 = b0 < b1 <
    /// ... < bk = Koepfe().
    std::vector<int> Bloecke(int nBloecke) const;

private:
    int m_n;
    int m_m;
    /// Row i's words, from its first candidate on.
    std::vector<std::vector<std::uint64_t>> m_zeilen;
};

/// The groups of heads 0 .. `nKoepfe` − 1 (not more than the matrix has), in index order:
/// each head with the candidates similar to it that joined no earlier group. Only groups of
/// more than one member are kept.
std::vector<std::vector<int>> Gruppieren(const CAehnlichkeit& aehnlich, int nKoepfe);

/// The groups as the sequential walk forms them, testing pair after pair in one thread (the
/// reference of the tests and the bench).
std::vector<std::vector<int>> SchlichtGruppieren(
    const std::vector<QByteArray>& raster, int m, const VERGLEICH_STUFE& stufe);

} // namespace Farbraster
