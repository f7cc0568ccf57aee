/*
 * Reduces a picture to a grid of at most n × n average colours, judges two grids similar by the
 * share of near-equal entries, and gathers similar pictures into groups. A grid goes from
 * MakeFarbraster through CRasterListe::Add into packed words; FuelleZeilen compares those pair by
 * pair and keeps one bit per pair, and Gruppieren reads only the bits. So the list must be
 * complete before rows are filled, and the rows filled before grouping. Bloecke cuts the heads
 * (the pictures that own a row) into ranges of similar cost that suit FuelleZeilen.
 * SchlichtAehnlich and SchlichtGruppieren work straight on the grid bytes, without list or bit
 * rows.
 */
#include "search/Farbraster.h"

#include "core/diag/Assert.h"

#include <QtGui/QImage>
#include <algorithm>
#include <cstring>

namespace Farbraster {

namespace {

/// Equal pairs two grids need to be similar: ⌈threshold × N² ÷ 100⌉. The integer share
/// equal × 100 ÷ N² reaches the threshold exactly when equal × 100 ≥ threshold × N².
int Benoetigt(const VERGLEICH_STUFE& stufe)
{
    const int nZellen = stufe.nRaster * stufe.nRaster;
    // Adding 99 rounds the division up. With a 16 × 16 grid and threshold 90: (23040 + 99) / 100 =
    // 231 pairs; 231 give a share of 90, 230 only 89.
    return (stufe.nSchwelle * nZellen + 99) / 100;
}

/// 1 when every colour channel of the two entries differs by at most `t`, else 0, without a
/// branch: whether a channel is near is a coin toss the processor cannot predict.
inline int Gleich(quint32 a, quint32 b, int t)
{
    // The lowest byte of an entry is its marker and takes no part in the comparison.
    const int dr = std::abs(int((a >> 8) & 0xFFu) - int((b >> 8) & 0xFFu));
    const int dg = std::abs(int((a >> 16) & 0xFFu) - int((b >> 16) & 0xFFu));
    const int db = std::abs(int(a >> 24) - int(b >> 24));
    return int(dr <= t) & int(dg <= t) & int(db <= t);
}

/// Walks entries `von` to `bis` − 1 of two grids, adding their misses to `nFehler`; false once
/// they exceed `nErlaubt`.
inline bool Walk(const quint32* a, const quint32* b, int von, int bis, int t, int nErlaubt, int& nFehler)
{
    for (int k = von; k < bis; ++k) {
        nFehler += 1 - Gleich(a[k], b[k], t);
        if (nFehler > nErlaubt)
            return false;
    }
    return true;
}

} // namespace

QByteArray MakeFarbraster(const QImage& bild, int n)
{
    if (bild.isNull() || n < 1)
        return QByteArray();
    // The pixel loop reads each row as QRgb, so any other format has to be converted first.
    const QImage argb = bild.format() == QImage::Format_ARGB32 || bild.format() == QImage::Format_RGB32
        ? bild
        : bild.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width();
    const int h = argb.height();
    // Cells are whole pixels wide, and the last column takes the remainder: at w = 200, n = 16 a
    // cell is 12 wide, x = 199 gives 199 / 12 = 16, clamped to 15, so column 15 covers 20 pixels.
    // The lower bound of 1 avoids a division by zero when the picture is smaller than the grid.
    const int nZellBreite = std::max(1, w / n);
    const int nZellHoehe = std::max(1, h / n);
    struct Summe
    {
        int nAnzahl = 0;
        int r = 0, g = 0, b = 0;
    };
    std::vector<Summe> zellen(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    std::vector<int> spalte(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x)
        spalte[size_t(x)] = std::min(x / nZellBreite, n - 1);
    int nLetzte = 0;
    for (int y = 0; y < h; ++y) {
        const int nZeile = std::min(y / nZellHoehe, n - 1);
        Summe* pZeile = zellen.data() + size_t(nZeile) * size_t(n);
        const auto* pPixel = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            Summe& s = pZeile[spalte[size_t(x)]];
            ++s.nAnzahl;
            s.r += qRed(pPixel[x]);
            s.g += qGreen(pPixel[x]);
            s.b += qBlue(pPixel[x]);
        }
        nLetzte = nZeile * n + spalte[size_t(w - 1)];
    }
    // Both cell indices are clamped, so the last cell lies inside the grid.
    KORVINAX_ASSERT(nLetzte < n * n);
    nLetzte = std::min(nLetzte, n * n - 1);
    QByteArray raster;
    raster.reserve(4 * (nLetzte + 1) + 1);
    for (int i = 0; i <= nLetzte; ++i) {
        const Summe& s = zellen[size_t(i)];
        // Cells stay empty when the picture has fewer than n columns. They are left out, so later
        // entries move up: 10 columns at n = 16 give 10 entries per row, and an entry's position
        // no longer equals its cell number.
        if (s.nAnzahl == 0)
            continue;
        // A colour byte may be 0, so the end of the grid is recognised by the marker in front of
        // each entry: 1 for an entry, 0 for the end.
        raster.append(char(1));
        raster.append(char(s.r / s.nAnzahl));
        raster.append(char(s.g / s.nAnzahl));
        raster.append(char(s.b / s.nAnzahl));
    }
    raster.append(char(0));
    return raster;
}

int CRasterListe::Add(const QByteArray& raster)
{
    const auto* p = reinterpret_cast<const unsigned char*>(raster.constData());
    const qsizetype n = raster.size();
    const std::size_t nAnfang = m_worte.size();
    // Stops at the end marker or at an incomplete entry. The marker lands in bits 0-7, red in
    // 8-15, green in 16-23 and blue in 24-31, the layout Gleich unpacks.
    for (qsizetype i = 0; i + 4 <= n && p[i] == 1; i += 4)
        m_worte.push_back(
            quint32(p[i]) | (quint32(p[i + 1]) << 8) | (quint32(p[i + 2]) << 16) | (quint32(p[i + 3]) << 24));
    m_anfang.push_back(m_worte.size());
    const std::size_t nKopf = std::min<std::size_t>(kKopf, m_worte.size() - nAnfang);
    m_kopf.insert(m_kopf.end(), m_worte.begin() + std::ptrdiff_t(nAnfang),
        m_worte.begin() + std::ptrdiff_t(nAnfang + nKopf));
    // Pads short grids so that every grid occupies exactly kKopf words here. The padding must not
    // be compared; Aehnlich stops at the shorter grid's length.
    m_kopf.resize(m_kopf.size() + (kKopf - nKopf), 0);
    return GetSize() - 1;
}

void CRasterListe::Reserve(int n)
{
    m_anfang.reserve(size_t(n) + 1);
    m_kopf.reserve(size_t(n) * kKopf);
}

bool Aehnlich(const quint32* a, int na, const quint32* b, int nb, const VERGLEICH_STUFE& stufe)
{
    const int nBenoetigt = Benoetigt(stufe);
    const int nSchritte = std::min(na, nb);
    if (nSchritte < nBenoetigt)
        return false;
    // Misses beyond this leave too few pairs to reach the threshold.
    const int nFehlerErlaubt = nSchritte - nBenoetigt;
    int nFehler = 0;
    return Walk(a, b, 0, nSchritte, stufe.nToleranz, nFehlerErlaubt, nFehler);
}

bool Aehnlich(const CRasterListe& liste, int i, int j, const VERGLEICH_STUFE& stufe)
{
    const int nSchritte = std::min(liste.Laenge(i), liste.Laenge(j));
    const int nBenoetigt = Benoetigt(stufe);
    if (nSchritte < nBenoetigt)
        return false;
    const int nFehlerErlaubt = nSchritte - nBenoetigt;
    int nFehler = 0;
    // The first entries come from the compact head array, and the full entries are touched only if
    // the pair survives that. nFehler runs on across both walks, so the allowance covers the whole
    // grid.
    const int nKopf = std::min(nSchritte, int(CRasterListe::kKopf));
    return Walk(liste.Kopf(i), liste.Kopf(j), 0, nKopf, stufe.nToleranz, nFehlerErlaubt, nFehler)
        && Walk(liste.Eintraege(i), liste.Eintraege(j), nKopf, nSchritte, stufe.nToleranz, nFehlerErlaubt,
            nFehler);
}

bool SchlichtAehnlich(const QByteArray& a, const QByteArray& b, const VERGLEICH_STUFE& stufe)
{
    const auto* pa = reinterpret_cast<const unsigned char*>(a.constData());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.constData());
    int nGleich = 0;
    qsizetype i = 0;
    // Entries pair up by position until either grid ends; the surplus of the longer one counts as
    // not equal, because the share below is always taken of the full N² cells.
    while (i + 4 <= a.size() && i + 4 <= b.size() && pa[i] != 0 && pb[i] != 0) {
        bool bGleich = true;
        for (int k = 1; k <= 3; ++k)
            if (std::abs(int(pa[i + k]) - int(pb[i + k])) > stufe.nToleranz)
                bGleich = false;
        if (bGleich)
            ++nGleich;
        i += 4;
    }
    const int nAnteil = nGleich * 100 / (stufe.nRaster * stufe.nRaster);
    return nAnteil >= stufe.nSchwelle;
}

// m_m is 0 when every picture is compared with the others, otherwise the number of leading
// pictures that act as heads. Its initialiser reads m_n, so m_n must stay declared before it.
CAehnlichkeit::CAehnlichkeit(int n, int m)
    : m_n(std::max(0, n))
    , m_m(m > 0 ? std::min(m, m_n) : 0)
    , m_zeilen(size_t(Koepfe()))
{
}

void CAehnlichkeit::FuelleZeilen(const CRasterListe& raster, const VERGLEICH_STUFE& stufe, int von, int bis)
{
    bis = std::min(bis, Koepfe());
    for (int i = std::max(0, von); i < bis; ++i) {
        const int nErster = ErsterKandidat(i);
        std::vector<std::uint64_t>& zeile = m_zeilen[size_t(i)];
        // Bit 0 stands for the head's first candidate, not for picture 0; 100 candidates need (100
        // + 63) / 64 = 2 words. Each head has a vector of its own, so calls with separate ranges
        // write to separate rows.
        zeile.assign(size_t(std::max(0, m_n - nErster) + 63) / 64, 0);
        for (int j = nErster; j < m_n; ++j)
            if (Aehnlich(raster, i, j, stufe))
                zeile[size_t(j - nErster) / 64] |= std::uint64_t(1) << ((j - nErster) % 64);
    }
}

bool CAehnlichkeit::Gesetzt(int i, int j) const
{
    if (i < 0 || i >= Koepfe())
        return false;
    const int k = j - ErsterKandidat(i);
    const std::vector<std::uint64_t>& zeile = m_zeilen[size_t(i)];
    // A row not filled yet has no words and answers false.
    if (k < 0 || size_t(k) / 64 >= zeile.size())
        return false;
    return (zeile[size_t(k) / 64] >> (k % 64)) & 1u;
}

// Returns the borders of the blocks: block b runs from entry b up to, but not including, entry b +
// 1. Without heads only the 0 comes back, which means no block.
std::vector<int> CAehnlichkeit::Bloecke(int nBloecke) const
{
    const int nKoepfe = Koepfe();
    std::vector<int> grenzen { 0 };
    if (nKoepfe == 0)
        return grenzen;
    nBloecke = std::clamp(nBloecke, 1, nKoepfe);
    // Pair tests of each head; a block closes once it holds its share of the total.
    double fGesamt = 0;
    for (int i = 0; i < nKoepfe; ++i)
        fGesamt += double(m_n - ErsterKandidat(i)) + 1;
    const double fJeBlock = fGesamt / nBloecke;
    double fBisher = 0;
    for (int i = 0; i < nKoepfe; ++i) {
        fBisher += double(m_n - ErsterKandidat(i)) + 1;
        // The size of grenzen is the number of the block being filled. With head costs 4, 3, 2, 1
        // and two blocks, a share is 5; the sum reaches 7 at head 1, giving 0, 2, 4. One head adds
        // at most one border, so a very costly head can leave fewer blocks than asked for.
        if (fBisher >= fJeBlock * double(grenzen.size()) && i + 1 < nKoepfe)
            grenzen.push_back(i + 1);
    }
    grenzen.push_back(nKoepfe);
    return grenzen;
}

std::vector<std::vector<int>> Gruppieren(const CAehnlichkeit& aehnlich, int nKoepfe)
{
    const int n = aehnlich.Anzahl();
    nKoepfe = std::min(nKoepfe, aehnlich.Koepfe());
    std::vector<char> gruppiert(size_t(n), 0);
    std::vector<std::vector<int>> gruppen;
    for (int i = 0; i < nKoepfe; ++i) {
        std::vector<int> gruppe { i };
        for (int j = aehnlich.ErsterKandidat(i); j < n; ++j) {
            // The first head that matches a picture takes it, so heads must be worked through in
            // ascending order. A taken picture may still act as a head itself: if 0 matches 1 and
            // 1 matches 2, but 0 does not match 2, the groups are {0, 1} and {1, 2}.
            if (gruppiert[size_t(j)] || !aehnlich.Gesetzt(i, j))
                continue;
            gruppe.push_back(j);
            gruppiert[size_t(j)] = 1;
        }
        if (gruppe.size() > 1)
            gruppen.push_back(std::move(gruppe));
    }
    return gruppen;
}

std::vector<std::vector<int>> SchlichtGruppieren(
    const std::vector<QByteArray>& raster, int m, const VERGLEICH_STUFE& stufe)
{
    const int n = int(raster.size());
    const int nKoepfe = m > 0 ? std::min(m, n) : n;
    std::vector<char> gruppiert(size_t(n), 0);
    std::vector<std::vector<int>> gruppen;
    for (int i = 0; i < nKoepfe; ++i) {
        std::vector<int> gruppe { i };
        // With m above 0 the first m pictures are compared only with those after them, not with
        // each other; otherwise each picture meets its successors, so no pair is tested twice.
        for (int j = m > 0 ? m : i + 1; j < n; ++j) {
            if (gruppiert[size_t(j)])
                continue;
            if (SchlichtAehnlich(raster[size_t(i)], raster[size_t(j)], stufe)) {
                gruppe.push_back(j);
                gruppiert[size_t(j)] = 1;
            }
        }
        if (gruppe.size() > 1)
            gruppen.push_back(std::move(gruppe));
    }
    return gruppen;
}

} // namespace Farbraster
