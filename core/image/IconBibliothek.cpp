/*
 * Finds the icon groups in a Windows executable held in memory and turns one icon into an ARGB32
 * image of the wanted edge length. Laden reads a file and passes its bytes to Lesen, which chooses
 * the NE or the PE walker by signature. Both walkers map icon numbers to byte ranges and let
 * LeseGruppe join them with the group entries in m_gruppen. The entries hold offsets into m_daten,
 * not pixels, so the two members must always change together. Symbol comes after a successful
 * load: Waehle picks an entry, BildKopfGroesse vets its header, and then the pixels are decoded.
 */
#include "core/image/IconBibliothek.h"

#include "core/image/UtilBitmap.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QImageReader>

#include <optional>
#include <span>

namespace {

// Windows resource type numbers: 3 is a single icon image, 14 the group directory that lists the
// sizes of one icon.
constexpr quint32 kTypIcon = 3;
constexpr quint32 kTypGruppe = 14;

/// Little-endian reads through a bounds-checked view of the file.
class Ansicht
{
public:
    // Keeps a pointer into the array without copying it, so the array must outlive the view and
    // stay unmodified meanwhile.
    explicit Ansicht(const QByteArray& daten)
        : m_bytes(reinterpret_cast<const std::uint8_t*>(daten.constData()), std::size_t(daten.size()))
    {
    }
    qint64 Groesse() const { return qint64(m_bytes.size()); }
    /// True when [nOffset, nOffset + nLaenge) lies inside the file.
    bool Innen(qint64 nOffset, qint64 nLaenge) const
    {
        // Subtracting instead of adding nOffset and nLaenge keeps huge values from overflowing.
        // With 100 bytes, offset 90 and length 20 fail because 20 > 10; offset 100 with length 0
        // passes.
        return nOffset >= 0 && nLaenge >= 0 && nOffset <= Groesse() && nLaenge <= Groesse() - nOffset;
    }
    std::optional<quint32> U8(qint64 n) const
    {
        if (!Innen(n, 1))
            return std::nullopt;
        return m_bytes[std::size_t(n)];
    }
    std::optional<quint32> U16(qint64 n) const
    {
        if (!Innen(n, 2))
            return std::nullopt;
        const auto i = std::size_t(n);
        return quint32(m_bytes[i]) | quint32(m_bytes[i + 1]) << 8;
    }
    std::optional<quint32> U32(qint64 n) const
    {
        if (!Innen(n, 4))
            return std::nullopt;
        const auto i = std::size_t(n);
        return quint32(m_bytes[i]) | quint32(m_bytes[i + 1]) << 8 | quint32(m_bytes[i + 2]) << 16
            | quint32(m_bytes[i + 3]) << 24;
    }
    std::span<const std::uint8_t> Teil(qint64 nOffset, qint64 nLaenge) const
    {
        if (!Innen(nOffset, nLaenge))
            return {};
        return m_bytes.subspan(std::size_t(nOffset), std::size_t(nLaenge));
    }

private:
    std::span<const std::uint8_t> m_bytes;
};

// A byte range in the file. The default offset of -1 fails Ansicht::Innen, so a default object
// doubles as "not found".
struct Stelle
{
    qint64 nOffset = -1;
    qint64 nLaenge = 0;
};

/// The size an icon image announces (DIB header or PNG header); invalid when unreadable.
QSize BildKopfGroesse(std::span<const std::uint8_t> bild, bool& bPng)
{
    auto u32be = [&](std::size_t i) {
        return quint32(bild[i]) << 24 | quint32(bild[i + 1]) << 16 | quint32(bild[i + 2]) << 8
            | quint32(bild[i + 3]);
    };
    auto u32le = [&](std::size_t i) {
        return quint32(bild[i]) | quint32(bild[i + 1]) << 8 | quint32(bild[i + 2]) << 16
            | quint32(bild[i + 3]) << 24;
    };
    static constexpr std::uint8_t kPng[8] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    bPng = bild.size() >= 8 && std::equal(kPng, kPng + 8, bild.begin());
    if (bPng) {
        // The width and height of a PNG are big-endian at bytes 16 and 20, so 24 bytes must be
        // there. The cap below keeps the conversion to int from turning negative.
        if (bild.size() < 24)
            return {};
        return QSize(int(qMin<quint32>(u32be(16), 0x7FFFFFFF)), int(qMin<quint32>(u32be(20), 0x7FFFFFFF)));
    }
    // A DIB starts with its own header size; headers under 40 bytes have another layout and are
    // refused.
    if (bild.size() < 40 || u32le(0) < 40)
        return {};
    const auto nBreite = qint32(u32le(4));
    const auto nHoehe = qint32(u32le(8));
    const quint32 nBits = quint32(bild[14]) | quint32(bild[15]) << 8;
    if (nBreite <= 0 || nHoehe <= 0
        || (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 16 && nBits != 24 && nBits != 32))
        return {};
    // The height counts the colour rows and the AND mask.
    const QSize groesse(nBreite, nHoehe / 2);
    // An empty or oversized result goes back before the byte count below; Symbol refuses both
    // cases itself.
    if (groesse.isEmpty() || groesse.width() > CIconBibliothek::kMaxSymbolKante
        || groesse.height() > CIconBibliothek::kMaxSymbolKante)
        return groesse;
    // The rows must lie in the image's bytes: nothing is decoded from outside them.
    const qint64 nFarbZeile = ((qint64(groesse.width()) * nBits + 31) / 32) * 4;
    const qint64 nMaskZeile = ((qint64(groesse.width()) + 31) / 32) * 4;
    const qint64 nPalette = nBits <= 8 ? (qint64(1) << nBits) * 4 : 0;
    // Header, full palette, colour rows and mask rows together. For 32x32 at 4 bits that is 40 +
    // 64 + (16 + 4) * 32 = 744 bytes. Symbol indexes the pixel and mask bytes without further
    // checks and depends on this test.
    const qint64 nNoetig = u32le(0) + nPalette + (nFarbZeile + nMaskZeile) * groesse.height();
    if (nNoetig > qint64(bild.size()))
        return {};
    return groesse;
}

} // namespace

int CIconBibliothek::Eintrag::Tiefe() const
{
    // Both come from the file: a product beyond any real depth counts as the deepest.
    if (nBits > 0)
        return int(qMin<qint64>(qint64(nBits) * qMax(nPlanes, 1), 64));
    // A colour count of 0 stands for 256 or more, since the field is a single byte.
    if (nFarben == 0)
        return 8;
    // The smallest depth that can hold the colours: 16 gives 4, 17 gives 5.
    int n = 1;
    while ((1 << n) < nFarben && n < 32)
        ++n;
    return n;
}

bool CIconBibliothek::Laden(const QString& strPfad)
{
    // Cleared before anything can fail, so a failed load leaves an empty library instead of the
    // previous file's icons.
    m_daten.clear();
    m_gruppen.clear();
    m_format = Format::Unbekannt;
    QFile datei(strPfad);
    if (!datei.open(QIODevice::ReadOnly) || datei.size() > kMaxDateiGroesse)
        return false;
    // Asks for one byte above the limit, so a file that delivers more than size() announced is
    // still noticed.
    QByteArray daten = datei.read(kMaxDateiGroesse + 1);
    if (daten.size() > kMaxDateiGroesse)
        return false;
    return Lesen(std::move(daten));
}

bool CIconBibliothek::Lesen(QByteArray daten)
{
    m_gruppen.clear();
    m_format = Format::Unbekannt;
    if (daten.size() > kMaxDateiGroesse)
        return false;
    m_daten = std::move(daten);
    // The view is created after the move because it points into m_daten's buffer.
    const Ansicht a(m_daten);
    // An empty optional compares unequal to any number, so data too short for the field also ends
    // here.
    if (a.U16(0) != quint32(0x5A4D)) // "MZ"
        return false;
    // The old DOS header stores the offset of the newer header at 0x3C.
    const auto nKopf = a.U32(0x3C);
    if (!nKopf || !a.Innen(*nKopf, 4))
        return false;
    if (a.U16(*nKopf) == quint32(0x454E)) // "NE"
        return LeseNE(*nKopf);
    if (a.U32(*nKopf) == quint32(0x00004550)) // "PE\0\0"
        return LesePE(*nKopf);
    return false;
}

// Reads one group directory: a 6-byte header, then 14 bytes per image. Finde turns an image number
// into its byte range, which keeps this code independent of NE and PE. A malformed directory gives
// an empty group.
template<typename Finder>
CIconBibliothek::Gruppe CIconBibliothek::LeseGruppe(qint64 nOffset, qint64 nLaenge, const Finder& finde) const
{
    const Ansicht a(m_daten);
    Gruppe gruppe;
    if (!a.Innen(nOffset, nLaenge) || nLaenge < 6)
        return gruppe;
    const quint32 nTyp = a.U16(nOffset + 2).value_or(0);
    const quint32 nAnzahl = a.U16(nOffset + 4).value_or(0);
    // Each entry takes 14 bytes inside the resource: the count cannot claim more.
    if (nTyp != 1 || 6 + qint64(nAnzahl) * 14 > nLaenge)
        return gruppe;
    for (quint32 i = 0; i < nAnzahl; ++i) {
        const qint64 p = nOffset + 6 + qint64(i) * 14;
        Eintrag e;
        e.nBreite = int(*a.U8(p));
        e.nHoehe = int(*a.U8(p + 1));
        e.nFarben = int(*a.U8(p + 2));
        e.nPlanes = int(*a.U16(p + 4));
        e.nBits = int(*a.U16(p + 6));
        e.nGroesseLaut = *a.U32(p + 8);
        e.nID = *a.U16(p + 12);
        const Stelle stelle = finde(e.nID);
        // An entry whose image is missing or out of range stays in the list without a position,
        // and Waehle passes over entries with a negative offset.
        if (a.Innen(stelle.nOffset, stelle.nLaenge) && stelle.nLaenge > 0) {
            e.nOffset = stelle.nOffset;
            e.nLaenge = stelle.nLaenge;
        }
        gruppe.eintraege.append(e);
    }
    return gruppe;
}

bool CIconBibliothek::LeseNE(qint64 nNe)
{
    const Ansicht a(m_daten);
    // Both table offsets count from the NE header, not from the start of the file.
    const auto nTabelle = a.U16(nNe + 0x24);
    const auto nNamen = a.U16(nNe + 0x26);
    if (!nTabelle || !nNamen)
        return false;
    const qint64 nStart = nNe + *nTabelle;
    // The table ends where the resident names begin (or at the file's end).
    const qint64 nEnde = *nNamen > *nTabelle ? qMin(nNe + qint64(*nNamen), a.Groesse()) : a.Groesse();
    const auto nShift = a.U16(nStart);
    // Also catches a table that starts behind its end, since Innen refuses a negative length.
    if (!nShift || !a.Innen(nStart, nEnde - nStart))
        return false;
    // Larger shifts place every resource beyond any file this reader accepts.
    if (*nShift > 24)
        return false;
    m_format = Format::NE;

    struct NeEintrag
    {
        quint32 nTyp;
        quint32 nID;
        Stelle stelle;
    };
    QList<NeEintrag> eintraege;
    // The type blocks follow the 2-byte shift count. Each has an 8-byte head and then 12 bytes per
    // resource.
    qint64 p = nStart + 2;
    while (true) {
        const auto nTyp = a.U16(p);
        // Type 0 ends the table. A block that does not fit ends the reading too, but the resources
        // collected so far are kept.
        if (!nTyp || *nTyp == 0 || p + 8 > nEnde)
            break;
        const auto nAnzahl = a.U16(p + 2);
        if (!nAnzahl || p + 8 + qint64(*nAnzahl) * 12 > nEnde)
            break;
        p += 8;
        for (quint32 i = 0; i < *nAnzahl; ++i, p += 12) {
            // Offsets are stored in alignment units: 0x10 with a shift of 4 is byte 256. The
            // widening to 64 bits comes before the shift so that no high bits are lost.
            const qint64 nOffset = qint64(*a.U16(p)) << *nShift;
            // Lengths count whole alignment units: the last resource may end with the file.
            qint64 nLaenge = qint64(*a.U16(p + 2)) << *nShift;
            if (nOffset < a.Groesse())
                nLaenge = qMin(nLaenge, a.Groesse() - nOffset);
            eintraege.append({ *nTyp, *a.U16(p + 6), { nOffset, nLaenge } });
        }
    }
    // The icons are collected in a pass of their own because a group may stand before its images
    // in the table. The top bit marks a numeric type or id; it is removed so that 0x8005 matches
    // the plain 5 in a group entry.
    QHash<quint32, Stelle> icons;
    for (const NeEintrag& e : std::as_const(eintraege))
        if (e.nTyp == (0x8000u | kTypIcon) && (e.nID & 0x8000u))
            icons.insert(e.nID & 0x7FFFu, e.stelle);
    for (const NeEintrag& e : std::as_const(eintraege)) {
        if (e.nTyp != (0x8000u | kTypGruppe))
            continue;
        // An unreadable group is appended as an empty one, so the indexes still follow the order
        // of the groups in the table.
        m_gruppen.append(LeseGruppe(
            e.stelle.nOffset, e.stelle.nLaenge, [&](quint32 nID) { return icons.value(nID, Stelle {}); }));
    }
    return true;
}

bool CIconBibliothek::LesePE(qint64 nPe)
{
    const Ansicht a(m_daten);
    // The offsets count from the signature: 4 bytes of signature and 20 of file header put the
    // optional header at 24.
    const auto nSektionen = a.U16(nPe + 6);
    const auto nOptGroesse = a.U16(nPe + 20);
    const qint64 nOpt = nPe + 24;
    const auto nMagic = a.U16(nOpt);
    if (!nSektionen || !nOptGroesse || !nMagic)
        return false;
    const bool b64 = *nMagic == 0x20B;
    if (!b64 && *nMagic != 0x10B)
        return false;
    // The 64-bit optional header has wider fields, so the directory count and the directories lie
    // 16 bytes further on than in the 32-bit one.
    const qint64 nAnzahlDirs = b64 ? 108 : 92;
    const qint64 nDirs = b64 ? 112 : 96;
    const auto nRvaAnzahl = a.U32(nOpt + nAnzahlDirs);
    // Resources are the third data directory, at nDirs + 2 * 8, so at least three must be declared
    // and fit in the optional header.
    if (!nRvaAnzahl || *nRvaAnzahl < 3 || nDirs + 3 * 8 > *nOptGroesse)
        return false;
    const auto nResRva = a.U32(nOpt + nDirs + 16);
    if (!nResRva || *nResRva == 0)
        return false;
    // From here on the file counts as a recognised PE: missing or damaged resources give true with
    // no groups.
    m_format = Format::PE;

    // The section table maps addresses to file offsets.
    struct Sektion
    {
        quint32 nRva, nGroesse, nRoh, nRohGroesse;
    };
    QList<Sektion> sektionen;
    const qint64 nTabelle = nOpt + *nOptGroesse;
    if (!a.Innen(nTabelle, qint64(*nSektionen) * 40))
        return true;
    for (quint32 i = 0; i < *nSektionen; ++i) {
        const qint64 s = nTabelle + qint64(i) * 40;
        // The members are filled from address, virtual size, raw offset and raw size, which is not
        // the order they have in the 40-byte section header.
        sektionen.append({ *a.U32(s + 12), *a.U32(s + 8), *a.U32(s + 20), *a.U32(s + 16) });
    }
    // Address 0x5010 in a section mapped at 0x5000 and stored at 0x3000 becomes 0x3010. The first
    // section that covers the address decides; the answer is -1 if none does or the range leaves
    // the file.
    auto zuOffset = [&](quint32 nRva, qint64 nLaenge) -> qint64 {
        for (const Sektion& s : std::as_const(sektionen)) {
            const qint64 nSpanne = qMax(s.nGroesse, s.nRohGroesse);
            if (nRva >= s.nRva && qint64(nRva) - s.nRva < nSpanne) {
                const qint64 n = qint64(s.nRoh) + (qint64(nRva) - s.nRva);
                return a.Innen(n, nLaenge) ? n : -1;
            }
        }
        return -1;
    };
    const qint64 nWurzel = zuOffset(*nResRva, 16);
    if (nWurzel < 0)
        return true;

    // One directory: its entries (name or id, and the offset of what they point to).
    struct DirEintrag
    {
        quint32 nName;
        quint32 nZiel;
    };
    // Named and numbered entries lie one after the other behind a 16-byte head, so both counts are
    // added. A directory that leaves the file gives an empty list.
    auto verzeichnis = [&](qint64 nOffset) {
        QList<DirEintrag> liste;
        const auto nNamen = a.U16(nOffset + 12);
        const auto nIds = a.U16(nOffset + 14);
        if (!nNamen || !nIds)
            return liste;
        const qint64 nAnzahl = qint64(*nNamen) + *nIds;
        if (!a.Innen(nOffset + 16, nAnzahl * 8))
            return liste;
        for (qint64 i = 0; i < nAnzahl; ++i)
            liste.append({ *a.U32(nOffset + 16 + i * 8), *a.U32(nOffset + 20 + i * 8) });
        return liste;
    };
    // Resolves an entry's target, which counts from the resource root. The top bit tells a
    // subdirectory from a data entry, and a target of the wrong kind gives -1. The 16 bytes
    // checked are the size of a directory head as well as of a data entry.
    auto unter = [&](quint32 nZiel, bool bVerzeichnis) -> qint64 {
        if (bool(nZiel & 0x80000000u) != bVerzeichnis)
            return -1;
        const qint64 n = nWurzel + (nZiel & 0x7FFFFFFFu);
        return a.Innen(n, 16) ? n : -1;
    };
    // The data of a name entry: the first language's data entry, as an offset and length.
    auto daten = [&](quint32 nZiel) -> Stelle {
        const qint64 nSprachen = unter(nZiel, true);
        if (nSprachen < 0)
            return {};
        const QList<DirEintrag> sprachen = verzeichnis(nSprachen);
        if (sprachen.isEmpty())
            return {};
        const qint64 nDaten = unter(sprachen.first().nZiel, false);
        if (nDaten < 0)
            return {};
        const quint32 nRva = *a.U32(nDaten);
        const quint32 nGroesse = *a.U32(nDaten + 4);
        // Unlike the directory offsets, a data entry holds a memory address, so it goes through
        // the section table.
        const qint64 nOffset = zuOffset(nRva, nGroesse);
        if (nOffset < 0)
            return {};
        return { nOffset, qint64(nGroesse) };
    };

    // The tree is walked through its three fixed levels (type, name, language) without recursion,
    // so entries that point back at a parent cannot cause an endless loop.
    qint64 nIconTyp = -1;
    qint64 nGruppenTyp = -1;
    for (const DirEintrag& e : verzeichnis(nWurzel)) {
        if (e.nName == kTypIcon)
            nIconTyp = unter(e.nZiel, true);
        else if (e.nName == kTypGruppe)
            nGruppenTyp = unter(e.nZiel, true);
    }
    if (nGruppenTyp < 0)
        return true;
    QHash<quint32, Stelle> icons;
    // Without icon images the groups are still listed, with entries that have no position. Images
    // with a text name are skipped because group entries refer to images by number.
    if (nIconTyp >= 0)
        for (const DirEintrag& e : verzeichnis(nIconTyp))
            if (!(e.nName & 0x80000000u))
                icons.insert(e.nName, daten(e.nZiel));
    for (const DirEintrag& e : verzeichnis(nGruppenTyp)) {
        const Stelle stelle = daten(e.nZiel);
        m_gruppen.append(LeseGruppe(
            stelle.nOffset, stelle.nLaenge, [&](quint32 nID) { return icons.value(nID, Stelle {}); }));
    }
    return true;
}

// Returns the entry nearest to the wanted edge, or -1 for a bad index or a group without usable
// images.
int CIconBibliothek::Waehle(int nIndex, int nKante) const
{
    if (nIndex < 0 || nIndex >= m_gruppen.size())
        return -1;
    const QList<Eintrag>& eintraege = m_gruppen[nIndex].eintraege;
    int nBest = -1;
    int nBestAbstand = 0;
    int nBestTiefe = 0;
    for (int i = 0; i < eintraege.size(); ++i) {
        const Eintrag& e = eintraege[i];
        if (e.nOffset < 0)
            continue;
        // The size bytes cannot hold 256, so 0 stands for it.
        const int nBreite = e.nBreite == 0 ? 256 : e.nBreite;
        const int nHoehe = e.nHoehe == 0 ? 256 : e.nHoehe;
        const int nAbstand = qAbs(nBreite - nKante) + qAbs(nHoehe - nKante);
        const int nTiefe = e.Tiefe();
        // For an edge of 32, both 16x16 and 48x48 are 32 away, and the greater depth wins. With
        // equal depth the earlier entry stays.
        if (nBest < 0 || nAbstand < nBestAbstand || (nAbstand == nBestAbstand && nTiefe > nBestTiefe)) {
            nBest = i;
            nBestAbstand = nAbstand;
            nBestTiefe = nTiefe;
        }
    }
    return nBest;
}

QImage CIconBibliothek::Symbol(int nIndex, int nKante) const
{
    const int nEintrag = Waehle(nIndex, nKante);
    if (nEintrag < 0 || nKante <= 0)
        return {};
    const Eintrag& e = m_gruppen[nIndex].eintraege[nEintrag];
    const Ansicht a(m_daten);
    const std::span<const std::uint8_t> bild = a.Teil(e.nOffset, e.nLaenge);
    if (bild.empty())
        return {};
    bool bPng = false;
    const QSize groesse = BildKopfGroesse(bild, bPng);
    // The image's own header decides here, not the sizes in the group entry, which may differ. The
    // check comes before any raster is allocated.
    if (!groesse.isValid() || groesse.isEmpty() || groesse.width() > kMaxSymbolKante
        || groesse.height() > kMaxSymbolKante
        || qint64(groesse.width()) * groesse.height() * 4 > CUtilBitmap::kFullPixelBudget)
        return {};
    // A PNG's pixels are compressed; its raster may not be larger than the budget allows for the
    // bytes it has (at most 1032 times deflate's ratio).
    if (bPng && qint64(groesse.width()) * groesse.height() * 4 > qint64(bild.size()) * 1032)
        return {};

    // 32-bit colours are taken as they are stored: Qt's reader goes through premultiplied alpha
    // and would round the colours of translucent pixels.
    const auto u32le = [&](std::size_t i) {
        return quint32(bild[i]) | quint32(bild[i + 1]) << 8 | quint32(bild[i + 2]) << 16
            | quint32(bild[i + 3]) << 24;
    };
    // Compression 0 means plain pixel rows; other 32-bit images take the reader path below.
    if (!bPng && (quint32(bild[14]) | quint32(bild[15]) << 8) == 32 && u32le(16) == 0) {
        const std::size_t nKopf = u32le(0);
        const int w = groesse.width();
        const int h = groesse.height();
        const std::size_t nMaskZeile = std::size_t((w + 31) / 32) * 4;
        // The mask follows the colour rows directly, as 32-bit rows need no padding.
        const std::size_t nMaske = nKopf + std::size_t(w) * 4 * std::size_t(h);
        QImage symbol(w, h, QImage::Format_ARGB32);
        bool bAlpha = false;
        for (int y = 0; y < h; ++y) {
            // DIB rows are stored from the bottom up, so stored row 0 becomes the last scan line.
            auto* zeile = reinterpret_cast<QRgb*>(symbol.scanLine(h - 1 - y));
            const std::size_t nZeile = nKopf + std::size_t(y) * std::size_t(w) * 4;
            for (int x = 0; x < w; ++x) {
                const std::size_t i = nZeile + std::size_t(x) * 4;
                zeile[x] = qRgba(bild[i + 2], bild[i + 1], bild[i], bild[i + 3]);
                bAlpha = bAlpha || bild[i + 3] != 0;
            }
        }
        // Without any alpha the AND mask says what is transparent.
        if (!bAlpha)
            for (int y = 0; y < h; ++y) {
                auto* zeile = reinterpret_cast<QRgb*>(symbol.scanLine(h - 1 - y));
                for (int x = 0; x < w; ++x) {
                    // One bit per pixel, highest bit first: x = 10 is in byte 1 under the mask
                    // 0x80 >> 2 = 0x20.
                    const bool bTransparent
                        = bild[nMaske + std::size_t(y) * nMaskZeile + std::size_t(x / 8)] & (0x80 >> (x % 8));
                    // The stored alpha is 0 throughout in this case, so the visible pixels must be
                    // made opaque.
                    zeile[x] = bTransparent ? qRgba(0, 0, 0, 0) : (zeile[x] | 0xFF000000u);
                }
            }
        // Skipped when the size already fits, which keeps the stored colours exact.
        if (w != nKante || h != nKante)
            symbol = symbol.scaled(nKante, nKante, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return symbol;
    }

    // A one-image ".ico" around the entry's bytes.
    QByteArray ico;
    // 22 bytes are the 6-byte file head and one 16-byte directory entry; the same number is
    // written below as the offset of the image.
    ico.reserve(22 + qsizetype(bild.size()));
    auto u16 = [&](quint32 n) {
        ico.append(char(n & 0xFF));
        ico.append(char((n >> 8) & 0xFF));
    };
    auto u32 = [&](quint32 n) {
        u16(n & 0xFFFF);
        u16(n >> 16);
    };
    u16(0);
    u16(1);
    u16(1);
    // The field is one byte wide, so 256 is written as 0.
    ico.append(char(groesse.width() >= 256 ? 0 : groesse.width()));
    ico.append(char(groesse.height() >= 256 ? 0 : groesse.height()));
    ico.append(char(e.nFarben));
    ico.append(char(0));
    u16(quint32(e.nPlanes));
    u16(quint32(e.nBits));
    u32(quint32(bild.size()));
    u32(22);
    ico.append(reinterpret_cast<const char*>(bild.data()), qsizetype(bild.size()));

    // The buffer reads from ico without owning it, so ico must stay alive and unchanged until the
    // reader is done.
    QBuffer puffer(&ico);
    puffer.open(QIODevice::ReadOnly);
    QImageReader leser(&puffer, "ico");
    QImage symbol = leser.read();
    if (symbol.isNull())
        return {};
    // Brings the reader's result to the same pixel format as the direct path above.
    symbol = symbol.convertToFormat(QImage::Format_ARGB32);
    if (symbol.width() != nKante || symbol.height() != nKante)
        symbol = symbol.scaled(nKante, nKante, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return symbol;
}
